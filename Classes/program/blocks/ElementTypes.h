/*
 * Defines the vocabulary the block code shares: the type names as string members of one record,
 * and small enumerations for a block's state, its way of attaching and the place of a drop. Code
 * takes names from the instance elementTypes() returns, while at and indexOf translate between a
 * name and its position. Several enumeration values are also passed or matched as plain integers,
 * so the numbers matter as well as the names.
 */
#pragma once
// Block type names and the three small enumerations every block uses.
#include <string>

// The 87 block type names, in their fixed order. Type names are compared by
// exact, case-sensitive text equality.
struct sElementTpye {
    // Must equal the number of entries in the member table of the source file, where a
    // static_assert compares the two. Valid indices run from 0 to kCount - 1.
    static constexpr int kCount = 87;
    // The member at index i; empty for an index outside the table.
    static const std::string& at(int index);
    // Index of a type name, or -1.
    static int indexOf(const std::string& name);

    // Each text repeats its member's name letter for letter, unusual spellings included, and
    // lookups compare the text, so a rename has to change both. The members are not static: the
    // lookup table addresses them by member pointer, and each further instance would carry its own
    // copy of all the strings. initTouchListener compares with this name to leave the start block
    // without a touch listener.
    const std::string BeginE = "BeginE";
    // The placeholder shown while a block is held; its row in flowBlockRows has no emitter.
    const std::string CopyE = "CopyE";
    const std::string DeltaTimeE = "DeltaTimeE";
    const std::string MusicE = "MusicE";
    const std::string MidiE = "MidiE";
    const std::string MidiChordE = "MidiChordE";
    const std::string PercussionE = "PercussionE";
    const std::string EMTimeE = "EMTimeE";
    const std::string EMKDTimeE = "EMKDTimeE";
    const std::string EMPTimeE = "EMPTimeE";
    const std::string EMAngleE = "EMAngleE";
    const std::string EMPAngleE = "EMPAngleE";
    const std::string EMCircleE = "EMCircleE";
    const std::string EMTAE = "EMTAE";
    const std::string VarShowE = "VarShowE";
    // Like CopyE, this has a row without an emitter and counts no statement, so it takes no place
    // in the instruction list.
    const std::string DisconnectE = "DisconnectE";
    const std::string VariableE = "VariableE";
    const std::string NumberE = "NumberE";
    const std::string WLColorSensorE = "WLColorSensorE";
    const std::string ColorSensorE = "ColorSensorE";
    const std::string ColorSensorRGBE = "ColorSensorRGBE";
    const std::string ColorSensorVTRGBE = "ColorSensorVTRGBE";
    const std::string ColorSensorNTRGBE = "ColorSensorNTRGBE";
    const std::string LaserSensorE = "LaserSensorE";
    const std::string FireSensorE = "FireSensorE";
    const std::string CompassSensorE = "CompassSensorE";
    const std::string SixAxisSensorE = "SixAxisSensorE";
    const std::string SteeringSensorE = "SteeringSensorE";
    const std::string CaSteeringSensorE = "CaSteeringSensorE";
    const std::string PKSensorE = "PKSensorE";
    const std::string TimerSensorE = "TimerSensorE";
    // This name and EMResetASensorE have their rows in encoderBlockRows, both using the same face
    // file.
    const std::string EMSensorE = "EMSensorE";
    const std::string EMResetASensorE = "EMResetASensorE";
    const std::string SlaveSensorE = "SlaveSensorE";
    const std::string VirtualSensorE = "VirtualSensorE";
    const std::string MasterSensorE = "MasterSensorE";
    const std::string VTimeSensorE = "VTimeSensorE";
    const std::string VirBtnSensorE = "VirBtnSensorE";
    const std::string VarKeyValueE = "VarKeyValueE";
    const std::string HIDKeyboardSensorE = "HIDKeyboardSensorE";
    const std::string HIDMouseSensorE = "HIDMouseSensorE";
    const std::string HIDMediaSensorE = "HIDMediaSensorE";
    const std::string MICSensorE = "MICSensorE";
    const std::string RockerBtnSensorE = "RockerBtnSensorE";
    const std::string RockerBtnSensor2E = "RockerBtnSensor2E";
    const std::string SliderBtnSensorE = "SliderBtnSensorE";
    const std::string RecordSensorE = "RecordSensorE";
    const std::string ConditionTrueE = "ConditionTrueE";
    const std::string ConContainE = "ConContainE";
    const std::string ConContainCE = "ConContainCE";
    const std::string ConditionE1 = "ConditionE1";
    const std::string ConditionE2 = "ConditionE2";
    // flowBlockRows marks this row as LoopPart::Loop and the LoopEndE row as LoopPart::End.
    const std::string LoopE = "LoopE";
    const std::string LoopEndE = "LoopEndE";
    const std::string BreakE = "BreakE";
    const std::string VarAssignmentE = "VarAssignmentE";
    const std::string VarSelfAssignmentE = "VarSelfAssignmentE";
    const std::string AssignmentE = "AssignmentE";
    const std::string RanAssignmentE = "RanAssignmentE";
    const std::string TrigE = "TrigE";
    const std::string Trig2E = "Trig2E";
    const std::string GeneralFunE = "GeneralFunE";
    const std::string HumitureSE = "HumitureSE";
    const std::string HallSE = "HallSE";
    const std::string PhotosensitiveSE = "PhotosensitiveSE";
    const std::string KeySE = "KeySE";
    const std::string TiltSwitchSE = "TiltSwitchSE";
    const std::string VibrationSE = "VibrationSE";
    const std::string NaturalGasSE = "NaturalGasSE";
    const std::string PhotocouplerSE = "PhotocouplerSE";
    const std::string TouchSE = "TouchSE";
    const std::string BuzzerSE = "BuzzerSE";
    const std::string LEDSE = "LEDSE";
    const std::string RGBSE = "RGBSE";
    const std::string NixieTubeSE = "NixieTubeSE";
    const std::string WifiSE = "WifiSE";
    const std::string RelaySE = "RelaySE";
    const std::string AdapterPlateSE = "AdapterPlateSE";
    const std::string ArdunioSE = "ArdunioSE";
    const std::string MicroBitSE = "MicroBitSE";
    const std::string InfraredPSE = "InfraredPSE";
    const std::string SmokeSE = "SmokeSE";
    const std::string DryReedPipeSE = "DryReedPipeSE";
    const std::string LaserETSE = "LaserETSE";
    const std::string LaserRTSE = "LaserRTSE";
    const std::string AtmosphericPSE = "AtmosphericPSE";
    // Last in the table, at index 86.
    const std::string ProgrammingEndE = "ProgrammingEndE";
};

// The one shared instance of the type-name record.
const sElementTpye& elementTypes();

// Where a block is in its life.
enum eElementState {
    // setAllCurState spreads one of these over a chain with its conditions, bodies and plugged
    // blocks; a chain being inserted takes the state of the block it joins.
    eElementStateNew = 0,  // new block or palette sample
    eElementStateDragging = 1,
    eElementStateProgram = 2,  // hangs under the start block
    eElementStateLoose = 3,    // on the canvas, not connected; drawn grey
};

// How a block attaches to others.
enum eElementPosType {
    // The CopyE row names this value while the DisconnectE row writes a plain 0 in the same place,
    // so the number has to stay 0.
    eElementPosStatement = 0,
    eElementPosData = 1,
    eElementPosCondition = 2,
};

// Where a dropped block or the placeholder goes relative to a target.
enum eCopyPosType {
    eCopyPosNone = -1,
    // isContainAndAdd offers this position to its callback first, and calls insertAfter only when
    // the callback returns false.
    eCopyPosNext = 0,
    // The values 1 and 2 match the body numbers that insertBodyHead and resizeBodyOf take.
    eCopyPosCenter1 = 1,
    eCopyPosCenter2 = 2,
};
