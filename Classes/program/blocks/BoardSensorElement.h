#pragma once
// The expansion-board block: one class for every board name of the board
// table; the block's type name is the board's, and its board code is looked
// up from it. Reads three values or one reading into variables, or writes
// three values or one output (BoardBlocks.cpp holds its row).
#include "program/blocks/DeviceElement.h"

class BoardSensorElement : public DeviceElement {
public:
    // The factory's way to make a board block of a board type name.
    static ElementBase* create(const std::string& typeName);

    // The board code of this block's type name.
    int boardCode() const;

protected:
    bool initUI() override;
};
