/*
 * Serves the block type names by position and by text from one shared record. sElementTpye::at
 * reads a name through a table of member pointers, and indexOf goes the other way through a map
 * filled by calling at for each index, so both directions rest on the order of that one table. The
 * record, the empty string and the map are function statics, each built on first use.
 */
#include "program/blocks/ElementTypes.h"

#include <unordered_map>

// Being built on the first call, the record is complete even for callers that run during static
// initialisation. Its strings are const and stay in place, so the c_str() pointers the block rows
// take from it hold until the program's statics are destroyed.
const sElementTpye& elementTypes() {
    static const sElementTpye types;
    return types;
}

namespace {

// The members in table order.
const std::string sElementTpye::*const kMembers[] = {
    &sElementTpye::BeginE,
    &sElementTpye::CopyE,
    &sElementTpye::DeltaTimeE,
    &sElementTpye::MusicE,
    &sElementTpye::MidiE,
    &sElementTpye::MidiChordE,
    &sElementTpye::PercussionE,
    &sElementTpye::EMTimeE,
    &sElementTpye::EMKDTimeE,
    &sElementTpye::EMPTimeE,
    &sElementTpye::EMAngleE,
    &sElementTpye::EMPAngleE,
    &sElementTpye::EMCircleE,
    &sElementTpye::EMTAE,
    &sElementTpye::VarShowE,
    &sElementTpye::DisconnectE,
    &sElementTpye::VariableE,
    &sElementTpye::NumberE,
    &sElementTpye::WLColorSensorE,
    &sElementTpye::ColorSensorE,
    &sElementTpye::ColorSensorRGBE,
    &sElementTpye::ColorSensorVTRGBE,
    &sElementTpye::ColorSensorNTRGBE,
    &sElementTpye::LaserSensorE,
    &sElementTpye::FireSensorE,
    &sElementTpye::CompassSensorE,
    &sElementTpye::SixAxisSensorE,
    &sElementTpye::SteeringSensorE,
    &sElementTpye::CaSteeringSensorE,
    &sElementTpye::PKSensorE,
    &sElementTpye::TimerSensorE,
    &sElementTpye::EMSensorE,
    &sElementTpye::EMResetASensorE,
    &sElementTpye::SlaveSensorE,
    &sElementTpye::VirtualSensorE,
    &sElementTpye::MasterSensorE,
    &sElementTpye::VTimeSensorE,
    &sElementTpye::VirBtnSensorE,
    &sElementTpye::VarKeyValueE,
    &sElementTpye::HIDKeyboardSensorE,
    &sElementTpye::HIDMouseSensorE,
    &sElementTpye::HIDMediaSensorE,
    &sElementTpye::MICSensorE,
    &sElementTpye::RockerBtnSensorE,
    &sElementTpye::RockerBtnSensor2E,
    &sElementTpye::SliderBtnSensorE,
    &sElementTpye::RecordSensorE,
    &sElementTpye::ConditionTrueE,
    &sElementTpye::ConContainE,
    &sElementTpye::ConContainCE,
    &sElementTpye::ConditionE1,
    &sElementTpye::ConditionE2,
    &sElementTpye::LoopE,
    &sElementTpye::LoopEndE,
    &sElementTpye::BreakE,
    &sElementTpye::VarAssignmentE,
    &sElementTpye::VarSelfAssignmentE,
    &sElementTpye::AssignmentE,
    &sElementTpye::RanAssignmentE,
    &sElementTpye::TrigE,
    &sElementTpye::Trig2E,
    &sElementTpye::GeneralFunE,
    &sElementTpye::HumitureSE,
    &sElementTpye::HallSE,
    &sElementTpye::PhotosensitiveSE,
    &sElementTpye::KeySE,
    &sElementTpye::TiltSwitchSE,
    &sElementTpye::VibrationSE,
    &sElementTpye::NaturalGasSE,
    &sElementTpye::PhotocouplerSE,
    &sElementTpye::TouchSE,
    &sElementTpye::BuzzerSE,
    &sElementTpye::LEDSE,
    &sElementTpye::RGBSE,
    &sElementTpye::NixieTubeSE,
    &sElementTpye::WifiSE,
    &sElementTpye::RelaySE,
    &sElementTpye::AdapterPlateSE,
    &sElementTpye::ArdunioSE,
    &sElementTpye::MicroBitSE,
    &sElementTpye::InfraredPSE,
    &sElementTpye::SmokeSE,
    &sElementTpye::DryReedPipeSE,
    &sElementTpye::LaserETSE,
    &sElementTpye::LaserRTSE,
    &sElementTpye::AtmosphericPSE,
    &sElementTpye::ProgrammingEndE,
};
// A new name needs its member, its table entry and a higher kCount. This catches a wrong number of
// entries, but not a wrong order or a name listed twice.
static_assert(sizeof(kMembers) / sizeof(kMembers[0]) == sElementTpye::kCount, "87 type names");

}  // namespace

const std::string& sElementTpye::at(int index) {
    static const std::string empty;
    // The result is a reference, so the fallback must be a static too. Index 0 gives "BeginE", 86
    // gives "ProgrammingEndE", and -1 or 87 gives the empty string.
    if (index < 0 || index >= kCount) return empty;
    return elementTypes().*kMembers[index];
}

int sElementTpye::indexOf(const std::string& name) {
    // The lambda runs once, on the first lookup; later calls only search the map. "CopyE" gives 1,
    // "copye" gives -1.
    static const std::unordered_map<std::string, int> byName = [] {
        std::unordered_map<std::string, int> map;
        for (int i = 0; i < kCount; ++i) map.emplace(at(i), i);
        return map;
    }();
    const auto it = byName.find(name);
    return it == byName.end() ? -1 : it->second;
}
