// The program-flow blocks: start, end, loop, loop end, break, wait, switch.
#include "program/blocks/BeginElement.h"
#include "program/blocks/BreakElement.h"
#include "program/blocks/CopyElement.h"
#include "program/blocks/DeltaTimeElement.h"
#include "program/blocks/DisconnectElement.h"
#include "program/blocks/LoopElement.h"
#include "program/blocks/LoopEndElement.h"
#include "program/blocks/ProgrammingEndElement.h"

namespace {

constexpr const char* kFaces = "Scene/ProgrammingScene/ElementNode/";

// The part comes after the fields with defaults: set here, a row need not spell them.
BlockRow withLoopPart(LoopPart part, BlockRow row) {
    row.loopPart = part;
    return row;
}

}  // namespace

const BlockRows& flowBlockRows() {
    static const std::string begin = std::string(kFaces) + "BeginElementNode";
    static const std::string loop = std::string(kFaces) + "LoopElementNode";
    static const std::string brk = std::string(kFaces) + "BreakElementNode";
    static const std::string wait = std::string(kFaces) + "DeltaTimeElementNode";
    static const std::string sw = std::string(kFaces) + "DisconnectElementNode";
    static const BlockRows rows = {
        {elementTypes().BeginE.c_str(),
         &createBlock<BeginElement>,
         begin.c_str(),
         {{"mode", "", "", "btn_beginInputF", kNoPopup, ParamMap::Self, "", &BeginElement::showMode,
           &BeginElement::defaultMode}},
         &BeginElement::emit,
         {{"txt_begin"}, {"btn_beginInputF"}}},
        // The placeholder a held block shows emits nothing: a Run from a second finger
        // compiles the program as it stands without it.
        {elementTypes().CopyE.c_str(),
         &createBlock<CopyElement>,
         "",
         {},
         nullptr,
         {},
         "img_programFrame",
         -1,
         eElementPosStatement,
         0},
        {elementTypes().ProgrammingEndE.c_str(),
         &createBlock<ProgrammingEndElement>,
         "",
         {},
         &ProgrammingEndElement::emit},
        withTwoParts(
            withLoopPart(LoopPart::Loop, {elementTypes().LoopE.c_str(),
                                          &createBlock<LoopElement>,
                                          loop.c_str(),
                                          {{"looptype", "LoopInfinite_", kNumberSocket, "btn_inputBg",
                                            ImputShowLoop, ParamMap::Self, "", &LoopElement::showLoopType}},
                                          &LoopElement::emit,
                                          {},
                                          ""})),
        withLoopPart(
            LoopPart::End,
            {elementTypes().LoopEndE.c_str(), &createBlock<LoopEndElement>, "", {}, &LoopEndElement::emit}),
        {elementTypes().BreakE.c_str(),
         &createBlock<BreakElement>,
         brk.c_str(),
         {},
         &BreakElement::emit,
         {},
         "",
         1000},
        {elementTypes().DeltaTimeE.c_str(),
         &createBlock<DeltaTimeElement>,
         wait.c_str(),
         {{"time", "1", kNumberSocket, "btn_inputTimeBg", ImputShowNumber, ParamMap::Socket, kVariableSocket,
           &DeltaTimeElement::showTime}},
         &DeltaTimeElement::emit,
         {{"img_timeIcon"}, {"btn_inputTimeBg"}},
         "img_programFrame",
         1000},
        // Emits nothing and counts no statement, so the blocks after it keep
        // their places in the instruction list.
        {elementTypes().DisconnectE.c_str(),
         &createBlock<DisconnectElement>,
         sw.c_str(),
         {{"isDelayed", "1", "", "btn_switch", kNoPopup, ParamMap::Socket}},
         nullptr,
         {{"btn_switch"}},
         "img_programFrame",
         -1,
         0,
         0},
    };
    return rows;
}
