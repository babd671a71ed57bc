#pragma once

#include <cstdint>

class QVCommand;

// A pending steering or drive value of the link: when it was made (seconds
// since the epoch) and the command, which the entry owns.
class TimeCommands {
public:
    // Takes over the creator's reference of `command`.
    TimeCommands(std::int64_t time, QVCommand* command);
    // Stamped with the engine's clock.
    explicit TimeCommands(QVCommand* command);
    ~TimeCommands();
    TimeCommands(const TimeCommands&) = delete;
    TimeCommands& operator=(const TimeCommands&) = delete;

    std::int64_t getTime() const { return time_; }
    QVCommand* getCommand() const { return command_; }

private:
    std::int64_t time_;
    QVCommand* command_;
};
