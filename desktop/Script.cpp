/*
 * Reads a text file of commands and plays it against the running app, sending touches and keys
 * through the engine's dispatcher. Loading checks every line and puts included files in place, so
 * a misspelt verb or wrong argument count is found before anything runs. Playing is done by
 * onFrame, called once a frame: it first works off a drag or wait in progress, then runs commands
 * until one needs time, fails or closes the app. Commands that find their target by name look it
 * up in the scene as it is at that moment.
 */
#include "Script.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <limits>

#include "app/GameSceneManager.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventKeyboard.h"
#include "engine/EventTouch.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/TouchTarget.h"
#include "engine/Utf8.h"
#include "engine/ui/EditBox.h"
#include "program/blocks/ElementBase.h"
#include "program/editor/ProgrammingScene.h"
#include "Showing.h"

namespace {

// Counts the release too: seven moves, then the end of the touch.
constexpr int kDragSteps = 8;
// How long a drag holds still before it moves: picking a block from the
// palette takes a 0.2 s hold.
constexpr float kDragHoldSeconds = 0.25f;

// Every scripted touch uses finger 0, so one must end before the next begins.
void touch(engine::EventTouch::EventCode code, const engine::Vec2& point) {
    engine::Director::getInstance()->getEventDispatcher()->dispatchTouches(code, {0}, {point});
}

bool parseFloat(const std::string& text, float* out) {
    // Without this test an empty text would pass as 0, since strtof would stop at its end at once.
    if (text.empty()) return false;
    char* end = nullptr;
    *out = std::strtof(text.c_str(), &end);
    // The whole text has to be a number: "12" passes and "12px" does not. Infinity and NaN are
    // numbers to strtof, so a caller that cannot use them must check.
    return end && *end == '\0';
}

// An unknown verb fits no count, so this is also the test for valid verbs.
bool arity(const std::string& verb, std::size_t n) {
    if (verb == "wait" || verb == "open" || verb == "add" || verb == "include") return n == 1;
    if (verb == "tap") return n == 1 || n == 2;
    if (verb == "touch" || verb == "drag") return n == 2;
    if (verb == "back" || verb == "close" || verb == "erase") return n == 0;
    if (verb == "snapshot") return n <= 1;
    if (verb == "expect" || verb == "type") return n >= 1;
    return false;
}

// The words of a line: blanks separate them, double quotes hold a word with blanks. False
// for a quote left open.
bool splitWords(const std::string& line, std::vector<std::string>* words) {
    std::size_t i = 0;
    while (i < line.size()) {
        if (std::isspace(static_cast<unsigned char>(line[i]))) {
            ++i;
            continue;
        }
        std::string word;
        if (line[i] == '"') {
            const std::size_t close = line.find('"', i + 1);
            if (close == std::string::npos) return false;
            // A pair of quotes with nothing between gives an empty word. The closing quote ends
            // the word even without a blank after it.
            word = line.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) word += line[i++];
        }
        words->push_back(word);
    }
    return true;
}

// What follows the verb, as written (typed text keeps its blanks and quotes).
std::string restOfLine(const std::string& line, const std::string& verb) {
    // The verb is the first word of the line, so the first match is the verb itself. Blanks at
    // both ends go, those inside stay.
    std::size_t at = line.find(verb) + verb.size();
    while (at < line.size() && std::isspace(static_cast<unsigned char>(line[at]))) ++at;
    std::size_t end = line.size();
    while (end > at && std::isspace(static_cast<unsigned char>(line[end - 1]))) --end;
    return line.substr(at, end - at);
}

// The `nth` node (from 1) under `root` named `name`, in the order the node tree lists them; a
// name "OUTER/INNER" is a node named INNER held by one named OUTER.
engine::Node* nthNamed(engine::Node* root, const std::string& name, int nth) {
    const std::vector<std::string> parts = Showing::pathParts(name);
    auto heldAsNamed = [&](const engine::Node* node) {
        // The outer parts name holders, innermost last, not necessarily next to each other.
        std::size_t part = parts.size() - 1;
        // For "Panel/Row/Icon" the climb from Icon looks for Row, then for Panel, passing over
        // nodes with other names. The root is not tested, so naming it as a holder finds nothing.
        for (const engine::Node* holder = node->getParent(); holder && holder != root && part > 0;
             holder = holder->getParent()) {
            if (holder->getName() == parts[part - 1]) --part;
        }
        return part == 0;
    };
    std::vector<engine::Node*> pending{root};
    while (!pending.empty()) {
        engine::Node* node = pending.back();
        pending.pop_back();
        // The count drops last, after name and holders have matched, so near misses do not use up
        // a number.
        if (node != root && node->getName() == parts.back() && heldAsNamed(node) && --nth == 0) return node;
        const engine::NodeList& children = node->getChildren();
        // Pushed in reverse so that the first child is popped first, which gives the order of the
        // tree from top to bottom.
        for (auto it = children.rbegin(); it != children.rend(); ++it) pending.push_back(*it);
    }
    return nullptr;
}

// Deep enough for scripts that share a start; a script that includes itself stops here.
constexpr int kIncludeDepth = 8;

}  // namespace

bool Script::load(const std::string& path, std::string* error) { return loadFile(path, 0, error); }

std::string Script::where(const Command& command) {
    const std::string line = "line " + std::to_string(command.line);
    return command.file.empty() ? line : command.file + " " + line;
}

// Commands of an included file are appended where the include stands, so they run as if written
// there. On failure the commands read so far remain in commands_.
bool Script::loadFile(const std::string& path, int depth, std::string* error) {
    std::ifstream in(path);
    if (!in) {
        *error = "cannot read " + path;
        return false;
    }
    const std::size_t slash = path.find_last_of('/');
    // Keeps its slash: "tests/start.txt" gives "tests/", and a bare file name gives an empty
    // folder.
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        ++number;
        Command command;
        command.line = number;
        // Commands of the outermost file carry no file name, and messages then give the line
        // alone.
        if (depth > 0) command.file = path.substr(slash == std::string::npos ? 0 : slash + 1);
        std::vector<std::string> words;
        const bool split = splitWords(text, &words);
        // An empty first word is no trouble here: its character 0 is the terminator, so the line
        // goes on to be refused as an unknown verb.
        if (split && (words.empty() || words[0][0] == '#')) continue;
        if (split) {
            command.verb = words[0];
            command.args.assign(words.begin() + 1, words.end());
            // Taken from the raw line, because splitting has already lost the quotes and the
            // number of blanks.
            if (command.verb == "type") command.args = {restOfLine(text, command.verb)};
        }
        // After the step above "type" has exactly one argument, so a missing text shows as an
        // empty one and needs its own test.
        if (!split || !arity(command.verb, command.args.size()) ||
            (command.verb == "type" && command.args[0].empty())) {
            *error = path + ":" + std::to_string(number) + ": not a command: " + text;
            return false;
        }
        if (command.verb == "include") {
            const std::string& named = command.args[0];
            // The outermost file has depth 0, so files down to depth 7 are read and an include
            // inside one of those is refused.
            if (depth + 1 >= kIncludeDepth) {
                *error =
                    path + ":" + std::to_string(number) + ": scripts include each other too deep: " + named;
                return false;
            }
            // A relative name is taken from the folder of the file that includes it, not from the
            // working directory.
            if (!loadFile(named[0] == '/' ? named : folder + named, depth + 1, error)) return false;
            continue;
        }
        commands_.push_back(command);
    }
    return true;
}

// A comma decides that the text is a point, so a node with a comma in its name cannot be reached
// this way. For a point, nth has no effect.
bool Script::pointOf(const std::string& where, int nth, engine::Vec2* point, std::string* why) const {
    const std::size_t comma = where.find(',');
    if (comma != std::string::npos) {
        if (parseFloat(where.substr(0, comma), &point->x) && parseFloat(where.substr(comma + 1), &point->y))
            return true;
        *why = "not a point: " + where;
        return false;
    }
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    engine::Node* node = scene ? nthNamed(scene, where, nth) : nullptr;
    if (!node) {
        *why = nth == 1 ? "no node named \"" + where + "\""
                        : "no node " + std::to_string(nth) + " named \"" + where + "\"";
        return false;
    }
    // The node may still be refused here; the reason is then passed on to the caller.
    return engine::TouchTarget::fingerPoint(node, point, why);
}

bool Script::addBlock(const std::string& type, std::string* why) {
    ProgrammingScene* editor = GameSceneManager::getInstance()->getCurProgrammingScene();
    // No editor and an editor without a begin block are reported alike.
    ElementBase* start = editor ? editor->getNodeBeginElement() : nullptr;
    if (!start) {
        *why = "no block editor open";
        return false;
    }
    ElementBase* block = ElementBase::createWithType(type);
    if (!block) {
        *why = "no block of type " + type;
        return false;
    }
    if (block->getElementPosType() != eElementPosStatement) {
        *why = type + " is no statement block";
        return false;
    }
    // Goes after the last block of the chain that starts at the begin block, so repeated adds keep
    // the script's order.
    start->getLastElement()->insertAfter(block);
    return true;
}

bool Script::typeText(const std::string& text, bool erase, std::string* why) {
    engine::ui::EditBox* box = engine::ui::EditBox::beingEdited();
    if (!box) {
        *why = "no text box is being edited (a tap on one opens its keyboard)";
        return false;
    }
    // Editing is tested on each turn, because a deletion may end it and the loop could then go on
    // without the text getting shorter.
    if (erase) {
        while (box->isEditing() && !box->getText().empty()) box->deleteBackward();
        return true;
    }
    // A key at a time, each reported as the keyboard reports it; a delegate may end the edit.
    for (std::size_t at = 0; at < text.size() && box->isEditing();) {
        // One whole UTF-8 character is sent at a time: "aé" is three bytes and makes two calls,
        // the second with both bytes of "é".
        std::size_t next = at + 1;
        while (next < text.size() && engine::utf8::isContinuation(static_cast<unsigned char>(text[next])))
            ++next;
        box->typeText(text.substr(at, next - at));
        at = next;
    }
    // The return key follows the text, so a script needs no command of its own for it; erasing
    // leaves it out.
    box->pressReturn();
    return true;
}

void Script::fail(const Command& command, const std::string& why) {
    // Stops the loop in onFrame for good, so the reason kept in failure_ is not replaced by that
    // of a later command.
    failed_ = true;
    dragStep_ = 0;
    failure_ = where(command) + ": " + why;
    std::cout << "== script " << where(command) << ": stopped: " << why << std::endl;
}

bool Script::onFrame(float dt, const SnapshotFn& snapshot) {
    // After a close request no more commands run, yet the script still counts as under way.
    if (closing_) return true;
    // The finger is already down and stays still while the time runs out, about 15 frames at 60 a
    // second.
    if (dragHold_ > 0.0f) {
        dragHold_ -= dt;
        return true;
    }
    if (dragStep_ > 0) {
        // Runs from 1/8 to exactly 1, so the touch ends on the target. A drag from x 100 to 180
        // visits 110, 120 and so on up to 180.
        const float t = static_cast<float>(kDragSteps - dragStep_ + 1) / kDragSteps;
        const engine::Vec2 at = engine::Vec2::lerp(dragFrom_, dragTo_, t);
        if (--dragStep_ == 0)
            touch(engine::EventTouch::EventCode::ENDED, at);
        else
            touch(engine::EventTouch::EventCode::MOVED, at);
        return true;
    }
    // "wait 3" lets three whole frames pass and the next command runs in the fourth; "wait 0" does
    // not hold the script up at all.
    if (waitFrames_ > 0) {
        --waitFrames_;
        return true;
    }
    if (waitSeconds_ > 0.0f) {
        waitSeconds_ -= dt;
        return true;
    }
    // Everything up to the next command that takes time runs in this frame.
    while (!failed_ && !closing_ && next_ < commands_.size() && dragStep_ == 0 && waitFrames_ == 0 &&
           waitSeconds_ <= 0.0f) {
        // The index moves on before the command runs, so no command is run twice. The hold time
        // needs no test in the loop, as a drag sets its step count along with it.
        run(commands_[next_++], snapshot);
    }
    return !finished();
}

void Script::run(const Command& command, const SnapshotFn& snapshot) {
    // Printed before the command acts, so that its own output and any failure follow its line in
    // the log.
    std::cout << "== script " << (command.file.empty() ? std::to_string(command.line) : where(command))
              << ": " << command.verb;
    for (const std::string& arg : command.args) std::cout << ' ' << arg;
    std::cout << std::endl;
    const std::string& verb = command.verb;
    if (verb == "tap" || verb == "touch") {
        engine::Vec2 point;
        std::string why = "not a point";
        float nth = 1.0f;
        // The optional number picks among nodes of the same name, counted from 1.
        if (verb == "tap" && command.args.size() == 2 && (!parseFloat(command.args[1], &nth) || nth < 1.0f)) {
            fail(command, "not a count from 1: " + command.args[1]);
            return;
        }
        const bool found =
            verb == "tap" ? pointOf(command.args[0], static_cast<int>(nth), &point, &why)
                          : parseFloat(command.args[0], &point.x) && parseFloat(command.args[1], &point.y);
        if (!found) {
            fail(command, why);
            return;
        }
        touch(engine::EventTouch::EventCode::BEGAN, point);
        touch(engine::EventTouch::EventCode::ENDED, point);
    } else if (verb == "drag") {
        std::string why;
        // Both ends are settled before the finger goes down, so a failure leaves no touch open. If
        // the target moves later, the drag still goes to where it was.
        if (!pointOf(command.args[0], 1, &dragFrom_, &why) || !pointOf(command.args[1], 1, &dragTo_, &why)) {
            fail(command, why);
            return;
        }
        touch(engine::EventTouch::EventCode::BEGAN, dragFrom_);
        dragHold_ = kDragHoldSeconds;
        dragStep_ = kDragSteps;
    } else if (verb == "back") {
        // Sent to the listeners even while a text box is edited, unlike Escape in the window,
        // which closes the keyboard first.
        engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
        engine::EventKeyboard press(engine::EventKeyboard::KeyCode::KEY_BACK, true);
        dispatcher->dispatchEvent(&press);
        engine::EventKeyboard release(engine::EventKeyboard::KeyCode::KEY_BACK, false);
        dispatcher->dispatchEvent(&release);
    } else if (verb == "wait") {
        const std::string& amount = command.args[0];
        // "1.5s" is a time in seconds and "30" a count of frames. The test below is written as not
        // at least 0, which refuses NaN as well as negative values.
        const bool seconds = !amount.empty() && amount.back() == 's';
        // The largest int becomes 2147483648 as a float, one more than an int holds, so the limit
        // itself has to be refused too.
        float value = 0.0f;
        // A wait that never ends, or a count of frames past what the frame counter holds, is
        // as unreadable as a word.
        if (!parseFloat(seconds ? amount.substr(0, amount.size() - 1) : amount, &value) || !(value >= 0.0f) ||
            !std::isfinite(value) ||
            (!seconds && value >= static_cast<float>(std::numeric_limits<int>::max()))) {
            fail(command, "not a number of frames or seconds: " + amount);
            return;
        }
        if (seconds) {
            waitSeconds_ = value;
        } else {
            // A fraction of a frame is cut off: "2.9" waits for two.
            waitFrames_ = static_cast<int>(value);
        }
    } else if (verb == "open") {
        // As the app's own screens switch: through the scene manager, here without a transition.
        float value = 0.0f;
        if (!parseFloat(command.args[0], &value) ||
            !GameSceneManager::getInstance()->changeCurScene(static_cast<eGameState>(static_cast<int>(value)),
                                                             GameSceneManager::kTransitionNone)) {
            fail(command, "no screen " + command.args[0]);
            return;
        }
    } else if (verb == "snapshot") {
        snapshot(command.args.empty() ? std::string() : command.args[0]);
    } else if (verb == "expect") {
        float state = 0.0f;
        std::string why;
        if (!parseFloat(command.args[0], &state)) {
            fail(command, "not a screen state: " + command.args[0]);
            return;
        }
        // Nothing but the state is required; the words after it may be absent.
        const std::vector<std::string> words(command.args.begin() + 1, command.args.end());
        if (!Showing::now().matches(static_cast<int>(state), words, &why)) fail(command, why);
    } else if (verb == "type" || verb == "erase") {
        std::string why;
        // For "erase" the text is empty and plays no part.
        if (!typeText(verb == "type" ? command.args[0] : std::string(), verb == "erase", &why))
            fail(command, why);
    } else if (verb == "add") {
        std::string why;
        if (!addBlock(command.args[0], &why)) fail(command, why);
    } else if (verb == "close") {
        if (closeRequest_) {
            // Set before the callback, so the state is already right if the callback leads back
            // into the script. With no callback installed, the script notes it and goes on.
            closing_ = true;
            closeRequest_();
        } else {
            std::cout << "== script " << command.line << ": nothing to close" << std::endl;
        }
    }
}
