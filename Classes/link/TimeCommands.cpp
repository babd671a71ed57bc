#include "link/TimeCommands.h"

#include "engine/Clock.h"
#include "link/commands/QVCommand.h"

TimeCommands::TimeCommands(std::int64_t time, QVCommand* command) : time_(time), command_(command) {}

TimeCommands::TimeCommands(QVCommand* command)
    : TimeCommands(engine::Clock::wallClockMillis() / 1000, command) {}

TimeCommands::~TimeCommands() {
    if (command_) command_->release();
}
