#pragma once
// A walk through the app for someone who cannot click: one command a line. Words are
// separated by blanks; a word in double quotes may hold blanks ("Build manual").
//
//   tap NAME [N]         taps the first node of that name (the N-th, counted from 1 in the
//                        order the node tree lists them) as a finger does: inside its drawn
//                        rectangle, off its centre. "OUTER/INNER" names a node INNER held
//                        by a node OUTER.
//   touch X Y            taps a point (design coordinates, origin bottom left)
//   drag FROM TO         presses a node name or "X,Y", holds a quarter of a second
//                        (long enough to pick a block up), then moves to the other
//
// A node that is missing, hidden, without size or off the screen cannot be
// touched: the script stops there with an error.
//   back                 the back key
//   wait N | wait Ns     N frames, or N seconds
//   snapshot [LABEL]     a screenshot now
//   expect STATE [WORD...]
//                        stops the script unless the screen is in state STATE, every WORD
//                        names something shown (a node's kind as the node tree prints it,
//                        its name or its text; "@KEY" the text of KEY in the language's
//                        text table; "OUTER/INNER" a node held by another), nothing shown
//                        answers to a "!WORD", and a pop-up open in front is one of them
//                        (see Showing.h)
//   type TEXT            types the rest of the line into the text box being edited, a
//                        key at a time, then presses the keyboard's return key
//   erase                the keyboard's delete key until the text box being edited is empty
//   add TYPE             in the block editor, a block of that type name (a row of the
//                        block tables) hung under the last block of the start's chain,
//                        as a drop there hangs it
//   close                the window system's request to close the window (its close
//                        button): the app saves what going to the background saves
//                        and ends; without a window the app takes the same way out.
//                        Nothing after it runs.
//   include FILE         the commands of another script, here (FILE is taken relative
//                        to the folder of the script that names it)
//   # ...                a comment; blank lines are skipped
#include <functional>
#include <string>
#include <vector>

#include "engine/Geometry.h"

class Script {
public:
    using SnapshotFn = std::function<void(const std::string& label)>;

    // What `close` does; without it the command only says so.
    void setCloseRequest(std::function<void()> request) { closeRequest_ = std::move(request); }

    // False, with the line and reason in `error`, when a line is not a command.
    bool load(const std::string& path, std::string* error);
    // Runs what is due this frame; false once every command has run and its time is over.
    bool onFrame(float dt, const SnapshotFn& snapshot);
    // A `close` that the window is still to see keeps the script going: the app ends
    // through the window's own way out, not at the script's end.
    bool finished() const {
        return failed_ || (!closing_ && next_ >= commands_.size() && dragStep_ == 0 && dragHold_ <= 0.0f &&
                           waitFrames_ == 0 && waitSeconds_ <= 0.0f);
    }
    // The line and reason of the command that stopped the script; empty when none did.
    const std::string& failure() const { return failure_; }

private:
    struct Command {
        std::string verb;
        std::vector<std::string> args;
        int line = 0;
        // The included script the line is in; empty for the script given to the app.
        std::string file;
    };
    // Reads the commands of `path` (an included script when `depth` > 0) into `commands_`.
    bool loadFile(const std::string& path, int depth, std::string* error);
    // Where a command stands, for messages: "line 3", or "start.txt line 3" when included.
    static std::string where(const Command& command);
    // False, with the reason in `why`, when `where` names no touchable node (the `nth` of
    // that name) and is no point.
    bool pointOf(const std::string& where, int nth, engine::Vec2* point, std::string* why) const;
    void fail(const Command& command, const std::string& why);
    // False, with the reason, when the editor is not open or the type makes no statement block.
    bool addBlock(const std::string& type, std::string* why);
    // False, with the reason, when no text box is being edited.
    static bool typeText(const std::string& text, bool erase, std::string* why);
    void run(const Command& command, const SnapshotFn& snapshot);

    std::vector<Command> commands_;
    std::size_t next_ = 0;
    int waitFrames_ = 0;
    float waitSeconds_ = 0.0f;
    // A drag in progress.
    engine::Vec2 dragFrom_;
    engine::Vec2 dragTo_;
    int dragStep_ = 0;
    float dragHold_ = 0.0f;
    bool failed_ = false;
    // A `close` was asked for: nothing more runs, the app is on its way out.
    bool closing_ = false;
    std::string failure_;
    std::function<void()> closeRequest_;
};
