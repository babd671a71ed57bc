// Feeds arbitrary bytes as a custom joystick's layout file. The placements read never share a
// cell, lie on the two 2 by 2 grids in the shape of their kind, and so never outnumber the
// cells (a longer list is reported as damaged); each placed entry's bindings are read into a control of its
// kind, and written and read again they settle.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "KitPaths.h"
#include "control/CustomComponentBase.h"
#include "control/CustomJoystickLayout.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace {

// One control of every kind, made once: reading bindings needs no screen.
gf::CustomComponentBase* controlOf(int kind) {
    static const std::map<int, gf::CustomComponentBase*> controls = [] {
        engine::Log::setEcho(false);
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(std::string(KIT_SOURCE_DIR) +
                                                                     "/resources/");
        std::map<int, gf::CustomComponentBase*> made;
        for (const gf::ComponentKindRow& row : gf::componentKindRows()) {
            gf::CustomComponentBase* control = gf::CustomComponentBase::createCustomComponentByType(row.type);
            if (!control) std::abort();
            control->retain();
            made[row.type] = control;
        }
        return made;
    }();
    return controls.at(kind);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    controlOf(0);
    rapidjson::Document document;
    std::vector<joysticklayout::Placement> placements;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const joysticklayout::Outcome outcome = joysticklayout::read(text, document, placements);
    if (outcome == joysticklayout::Outcome::Unparsable || outcome == joysticklayout::Outcome::NoList) {
        if (!placements.empty()) std::abort();
        return 0;
    }
    constexpr rapidjson::SizeType kCells =
        joysticklayout::kGrids * joysticklayout::kGridSide * joysticklayout::kGridSide;
    if ((outcome == joysticklayout::Outcome::PastTheGrids) != (document["componentArry"].Size() > kCells))
        std::abort();
    std::array<bool, joysticklayout::kGrids * joysticklayout::kGridSide * joysticklayout::kGridSide> used{};
    for (const joysticklayout::Placement& placement : placements) {
        const gf::ComponentKindRow* kind = gf::findComponentKind(placement.kind);
        if (!kind || placement.cells.size() != kind->offsets.size()) std::abort();
        const joysticklayout::Cell& anchor = placement.cells.front();
        for (std::size_t i = 0; i < placement.cells.size(); ++i) {
            const joysticklayout::Cell& cell = placement.cells[i];
            if (cell.mapIndex != anchor.mapIndex || cell.mapIndex < 1 ||
                cell.mapIndex > joysticklayout::kGrids || cell.row < 0 ||
                cell.row >= joysticklayout::kGridSide || cell.column < 0 ||
                cell.column >= joysticklayout::kGridSide)
                std::abort();
            if (cell.row - anchor.row != static_cast<int>(kind->offsets[i].first) ||
                cell.column - anchor.column != static_cast<int>(kind->offsets[i].second))
                std::abort();
            const int slot =
                ((cell.mapIndex - 1) * joysticklayout::kGridSide + cell.row) * joysticklayout::kGridSide +
                cell.column;
            if (used[static_cast<std::size_t>(slot)]) std::abort();
            used[static_cast<std::size_t>(slot)] = true;
        }
        gf::CustomComponentBase* control = controlOf(placement.kind);
        const rapidjson::Value& entry =
            document["componentArry"][static_cast<rapidjson::SizeType>(placement.entry)];
        control->readJsonData(entry);
        // Written and read again, the bindings settle after one round (a car pad's direction
        // without a group is written as 0 and read as group 1).
        rapidjson::Document written(rapidjson::kObjectType);
        rapidjson::Value rounds[3];
        for (rapidjson::Value& round : rounds) {
            round.SetObject();
            round.AddMember("componentType", placement.kind, written.GetAllocator());
            control->dataToJson(round, written.GetAllocator());
            control->readJsonData(round);
        }
        if (rounds[1] != rounds[2]) std::abort();
    }
    return 0;
}
