#pragma once
// A block family is a table: one BlockRow per type name. The factory
// (ElementBase::createWithType) finds the row by name and calls its create
// function; the base builds the face from the row's layout, makes one
// ElementData per parameter row and compiles through the row's emit function.
//
// A family keeps its rows and emit functions in one file (FlowBlocks.cpp,
// LogicBlocks.cpp, ...) and is listed once in BlockFamilies.cpp:
//
//   const BlockRows& logicBlockRows() {
//       static const BlockRows rows = {
//           {"VarShowE", &createBlock<VarShowElement>,
//           "Scene/ProgrammingScene/ElementNode/VarShowElementNode",
//            {{"Screen", "1", "", "btn_screen", ImputShowScreen, ParamMap::Self},
//             {"ShowVar", "A", kVariableSocket, "btn_variable", ImputShowVariable, ParamMap::Self}},
//            &emitVarShow,
//            {{"txt_show"}, {"btn_screen"}, {"btn_variable"}}},
//       };
//       return rows;
//   }
//
// A parameter button tapped while its block is part of the program ends in
// ElementBase::openParameterPopup(kind, button), which asks the popup factory
// (ElementBase::setPopupFactory) for the popup and shows it.
#include <string>
#include <string_view>
#include <vector>

#include "program/blocks/ImputShowType.h"

class ElementBase;
class ElementData;
class ProgrammingStatement;
struct BlockRow;

// The socket texts of parameter rows: the data type a parameter holds and the data block
// type a socket takes (the type names of the number and variable blocks).
inline constexpr const char kNumberSocket[] = "NumberE";
inline constexpr const char kVariableSocket[] = "VariableE";

// A parameter button opens the popup of its kind (ImputShowType); kNoPopup: the
// button opens nothing.
constexpr int kNoPopup = -1;

// Where a parameter's button is recorded, and under which JSON map it is saved.
enum class ParamMap {
    Self,    // mapSelfNode, "selfMap": takes no dropped blocks
    Socket,  // mapDefaulNode, "defaultMap": a drop socket for data blocks
};

// Normalises a parameter's value text on every redraw and returns the text its
// label shows. Null: the label shows the value as it is.
using ShowFn = std::string (*)(ElementBase& block, ElementData& data);

// A default value computed when the block is made (instead of defaultValue).
using DefaultFn = std::string (*)();

// Emits the block's instruction(s) with its nextIndex/proIndex and returns the
// (last) instruction, owned by the emitter; null when it emits nothing.
using EmitFn = unsigned char* (*)(ElementBase& block, ProgrammingStatement& out);

// Makes the block of a row: `typeName` is the name the factory was asked for
// (the row's own name, or a board name for a row that serves every board).
using CreateFn = ElementBase* (*)(const BlockRow& row, const std::string& typeName);

struct ParamRow {
    ParamRow(const char* key, const char* defaultValue, const char* dataType, const char* button,
             int popupKind = kNoPopup, ParamMap map = ParamMap::Socket, const char* accepts = "",
             ShowFn show = nullptr, DefaultFn makeDefault = nullptr)
        : key(key),
          defaultValue(defaultValue),
          dataType(dataType),
          button(button),
          popupKind(popupKind),
          map(map),
          accepts(accepts),
          show(show),
          makeDefault(makeDefault),
          keyText(measured(key)),
          defaultText(measured(defaultValue)),
          dataTypeText(measured(dataType)),
          buttonText(measured(button)) {}

    // Set by the constructor only: the texts below are measured from them.
    const char* key;
    const char* defaultValue;
    const char* dataType;      // kNumberSocket, kVariableSocket, ... or ""
    const char* button;        // node name in the block's layout
    int popupKind = kNoPopup;  // opened when the button is tapped in a program
    ParamMap map = ParamMap::Socket;
    // Comma-separated type names that may be dropped on the socket, or "".
    const char* accepts = "";
    ShowFn show = nullptr;
    DefaultFn makeDefault = nullptr;
    // The texts above, measured once when the row is made: every block built and
    // every value shown looks them up.
    std::string_view keyText;
    std::string_view defaultText;
    std::string_view dataTypeText;
    std::string_view buttonText;

private:
    static std::string_view measured(const char* text) {
        return text ? std::string_view(text) : std::string_view();
    }
};

// One node of the row, left to right. A node that is a parameter row's button
// stands for that parameter's key.
struct RowSlot {
    const char* node;
    float leftMargin = 10.0f;
    float rightMargin = 10.0f;
};

// What a block is to the loops: the loop, which makes its end as its next block, or
// that end. The reader, the numbering and the break ask the row, not the type name.
enum class LoopPart : unsigned char { None, Loop, End };

struct BlockRow {
    const char* typeName;
    CreateFn create;
    // Layout path under the skin folder; "" for a block without a face.
    const char* layout;
    std::vector<ParamRow> params;
    EmitFn emit = nullptr;
    std::vector<RowSlot> row = {};
    // The frame node that becomes imgProgramFrame; "" for none.
    const char* frame = "img_programFrame";
    int layoutTag = -1;  // tag given to the loaded layout root (-1: none)
    int posType = 0;     // eElementPosType
    int sentenceCount = 1;
    // True for the one row that serves every name of the board table.
    bool anyBoard = false;
    LoopPart loopPart = LoopPart::None;
    // The block makes its second part as its next block (the loop its end, the rocker its
    // companion): taken out of a chain, the two go together.
    bool twoParts = false;
};

using BlockRows = std::vector<BlockRow>;

// The row with its two parts marked. The field is the row's last: a row need not spell
// the defaults before it.
inline BlockRow withTwoParts(BlockRow row) {
    row.twoParts = true;
    return row;
}

// Constructs T, attaches the row, runs init(); autoreleased, or null.
// Defined in ElementBase.h.
template <class T>
ElementBase* createBlock(const BlockRow& row, const std::string& typeName);

// Every family's rows, in BlockFamilies.cpp order.
const std::vector<const BlockRows*>& blockFamilies();
// The row of a type name (exact match), or null. Board names are not rows.
const BlockRow* findBlockRow(const std::string& typeName);
// The row that serves board names, or null while no family provides one.
const BlockRow* findBoardRow();
