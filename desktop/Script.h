#pragma once
// A walk through the app for someone who cannot click: one command a line.
//
//   tap NAME             taps the middle of the first node of that name
//   touch X Y            taps a point (design coordinates)
//   drag FROM TO         drags from a node name or "X,Y" to another, over a few frames
//   back                 the back key
//   wait N | wait Ns     N frames, or N seconds
//   snapshot [LABEL]     a screenshot now
//   # ...                a comment; blank lines are skipped
#include <functional>
#include <string>
#include <vector>

#include "engine/Geometry.h"

class Script {
public:
    using SnapshotFn = std::function<void(const std::string& label)>;

    // False, with the line and reason in `error`, when a line is not a command.
    bool load(const std::string& path, std::string* error);
    // Runs what is due this frame; false once every command has run.
    bool onFrame(float dt, const SnapshotFn& snapshot);
    bool finished() const { return next_ >= commands_.size() && dragStep_ == 0; }

private:
    struct Command {
        std::string verb;
        std::vector<std::string> args;
        int line = 0;
    };
    bool pointOf(const std::string& where, engine::Vec2* point) const;
    void run(const Command& command, const SnapshotFn& snapshot);

    std::vector<Command> commands_;
    std::size_t next_ = 0;
    int waitFrames_ = 0;
    float waitSeconds_ = 0.0f;
    // A drag in progress.
    engine::Vec2 dragFrom_;
    engine::Vec2 dragTo_;
    int dragStep_ = 0;
};
