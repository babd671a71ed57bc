#include "link/commands/QVGroupCommand.h"

#include <cstdint>
#include <cstdio>

#include "link/commands/QVEndDataCommand.h"
#include "link/commands/QVStartDataCommand.h"

QVGroupCommand::~QVGroupCommand() {
    for (QVCommand* command : commands_) command->release();
    commands_.clear();
}

void QVGroupCommand::addCommand(QVCommand* command) {
    if (!command) return;
    command->retain();
    commands_.push_back(command);
}

std::vector<QVCommand*> QVGroupCommand::toVectorCommands(int a, int b, int c, int d, int count) {
    std::vector<QVCommand*> list;
    list.reserve(commands_.size() + 2);
    list.push_back(new QVStartDataCommand(a, b, c, d, count));
    for (QVCommand* command : commands_) {
        command->retain();
        list.push_back(command);
    }
    list.push_back(new QVEndDataCommand(a, b, c, d, count));
    return list;
}

std::string QVGroupCommand::SixteenFun(std::string text) {
    if (text.size() < 2) text.insert(text.begin(), '0');
    return text;
}

std::string QVGroupCommand::BitData(int value) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%x", static_cast<unsigned int>(static_cast<std::uint32_t>(value)));
    return SixteenFun(digits);
}
