#pragma once

#include <string>
#include <vector>

#include "link/commands/QVCommand.h"

// Turns commands into one data group: a start frame, the members in order and
// an end frame. The group itself is never sent; its own buffer stays zero and
// its type unknown.
//
// Members are reference counted here: the group retains each one it is given
// and releases them when destroyed. A member must therefore not be deleted
// while a group holds it; give up the creator's reference with release().
class QVGroupCommand : public QVCommand {
public:
    QVGroupCommand() = default;
    ~QVGroupCommand() override;

    // Appends the command and retains it. Null is ignored.
    void addCommand(QVCommand* command);

    // A new list: a new start frame (a, b, c, d, count), every member, a new end
    // frame with the same values. Each element carries one reference for the
    // list's holder, who releases it.
    std::vector<QVCommand*> toVectorCommands(int a, int b, int c, int d, int count);

    // The text with a leading "0" when shorter than two characters.
    static std::string SixteenFun(std::string text);
    // Lower-case hexadecimal, at least two digits; negatives as their 32-bit
    // two's complement.
    static std::string BitData(int value);

private:
    std::vector<QVCommand*> commands_;
};
