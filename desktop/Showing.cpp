/*
 * Turns the running scene into a list of plain records and checks that list against an expected
 * state and words. The visible nodes are walked in drawing order, the last shade among them
 * decides what belongs to the pop-up, and each node becomes a record that refers to its holder by
 * position in the same list. Matching and describing then read only the records, except that a
 * word with "@" is looked up in the text table when it is matched.
 */
#include "Showing.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <set>
#include <typeinfo>

#include "app/GameSceneManager.h"
#include "app/LayerMask.h"
#include "app/PopupBaseLayer.h"
#include "app/base/CultrureService.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/TouchTarget.h"
#include "engine/ui/WebView.h"

namespace {

// The class of the node as the program names it: "GamesHelpScene", "engine::ui::Button".
std::string kindOf(const engine::Node* node) {
    const char* mangled = typeid(*node).name();
    int status = 0;
    char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string kind = status == 0 && plain ? plain : mangled;
    // The demangled name is allocated with malloc, so it is freed here, after `kind` has copied
    // it; on failure it is null, which free accepts.
    std::free(plain);
    return kind;
}

// The shown nodes under `top` (itself included) in the order they are drawn: the children
// below zero, the node, then the rest. A hidden node hides what it holds. Without recursion:
// the blocks of a long program hang from each other many thousands deep.
void drawn(engine::Node* top, std::vector<engine::Node*>* out) {
    struct Visit {
        engine::Node* node;
        std::size_t next;  // the child to visit next
        bool placed;       // the node itself is in `out`
    };
    if (!top || !top->isVisible()) return;
    std::vector<Visit> pending{{top, 0, false}};
    while (!pending.empty()) {
        // This reference dies when the push below makes the vector grow, so `next` is advanced
        // before the push and nothing reads `visit` after it.
        Visit& visit = pending.back();
        const engine::NodeList& children = visit.node->getChildren();
        // The node goes out before its first child at zero or above, or after the last child when
        // all are below zero. Children at -1, 0 and 2 give: child, node, child, child. This relies
        // on the list being sorted by z-order.
        if (!visit.placed && (visit.next == children.size() || children[visit.next]->getLocalZOrder() >= 0)) {
            out->push_back(visit.node);
            visit.placed = true;
        }
        if (visit.next == children.size()) {
            pending.pop_back();
            continue;
        }
        engine::Node* child = children[visit.next++];
        if (child->isVisible()) pending.push_back({child, 0, false});
    }
}

// A mask counts only while it is shading; a pop-up layer counts whenever it is drawn.
bool isShade(engine::Node* node) {
    if (auto* mask = dynamic_cast<LayerMask*>(node)) return mask->isShading();
    return dynamic_cast<PopupBaseLayer*>(node) != nullptr;
}

// The shade, the layers that hold it below the screen's own layer, and what each of them has
// drawn after it beside it.
std::set<const engine::Node*> popUpOf(engine::Node* shade, const engine::Node* scene,
                                      const engine::Node* screen, std::vector<const engine::Node*>* tops) {
    std::set<const engine::Node*> members;
    auto take = [&members](engine::Node* top) {
        std::vector<engine::Node*> nodes;
        drawn(top, &nodes);
        members.insert(nodes.begin(), nodes.end());
    };
    // Climbs from the shade towards the screen's layer. With shade S and a later sibling T in
    // layer L, and M drawn after L, `tops` grows from S, T to L, S, T, M: holders go in front,
    // later siblings at the back. A shade that is itself the screen's layer yields nothing, so no
    // pop-up is reported.
    engine::Node* part = shade;
    while (part && part != scene && part != screen) {
        take(part);
        tops->insert(tops->begin(), part);
        engine::Node* holder = part->getParent();
        if (!holder) break;
        bool after = false;
        for (engine::Node* sibling : holder->getChildren()) {
            if (after && sibling->isVisible()) {
                take(sibling);
                tops->push_back(sibling);
            }
            // Set after the test above, so `part` is not taken as its own later sibling.
            after |= sibling == part;
        }
        part = holder;
    }
    return members;
}

std::string wordsFor(const engine::Node* node) {
    std::string words = kindOf(node);
    if (!node->getName().empty()) words += " \"" + node->getName() + "\"";
    return words;
}

}  // namespace

// Copies everything out of the nodes, so the result stays usable after the scene is gone. Without
// a running scene only the state is filled in: a plain word then finds nothing, while a "!WORD"
// holds.
Showing Showing::now() {
    Showing showing;
    showing.state_ = GameSceneManager::getInstance()->getGameState();
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return showing;
    std::vector<engine::Node*> nodes;
    drawn(scene, &nodes);
    const engine::Node* screen = nullptr;
    // The screen's own layer is the first direct child of the scene to be drawn.
    for (engine::Node* node : nodes) {
        if (node->getParent() == scene) {
            screen = node;
            break;
        }
    }
    engine::Node* front = nullptr;
    for (engine::Node* node : nodes) {
        if (isShade(node)) front = node;
    }
    std::set<const engine::Node*> popUp;
    if (front) {
        std::vector<const engine::Node*> tops;
        popUp = popUpOf(front, scene, screen, &tops);
        for (const engine::Node* top : tops) {
            if (!showing.popUp_.empty()) showing.popUp_ += ", ";
            showing.popUp_ += wordsFor(top);
        }
    }
    engine::Director* director = engine::Director::getInstance();
    const engine::Rect screenRect(director->getVisibleOrigin(), director->getVisibleSize());
    // A child below zero is drawn before its holder: the places are known first.
    std::map<const engine::Node*, std::size_t> index;
    // The size is read before the insertion, so the first node gets 0, the next 1. The loop below
    // must add one record for each node in this same order, or the holder positions point at the
    // wrong records.
    for (engine::Node* node : nodes) index.emplace(node, index.size());
    for (engine::Node* node : nodes) {
        Shown shown;
        shown.kind = kindOf(node);
        shown.name = node->getName();
        // A page's address is not what it shows.
        if (!dynamic_cast<engine::ui::WebView*>(node)) shown.text = node->getDebugText();
        shown.popUp = popUp.count(node) != 0;
        // A node without a size, such as a mere group, keeps `onScreen` true, as it has no area to
        // test.
        const engine::Size size = node->getContentSize();
        if (size.width > 0.0f && size.height > 0.0f)
            shown.onScreen = engine::TouchTarget::worldRect(node).intersectsRect(screenRect);
        if (node->getParent()) {
            const auto found = index.find(node->getParent());
            if (found != index.end()) shown.holder = found->second;
        }
        showing.shown_.push_back(std::move(shown));
    }
    return showing;
}

bool Showing::answers(const Shown& shown, const std::string& word) {
    if (word.size() > 1 && word[0] == '@') {
        const std::string text = CultrureService::getInstance()->getString(word.substr(1));
        // An empty text is refused, since it would otherwise match every node that has no text.
        return !text.empty() && shown.text == text;
    }
    if (shown.name == word || shown.text == word || shown.kind == word) return true;
    // "Button" for "engine::ui::Button".
    const std::size_t colon = shown.kind.rfind("::");
    return colon != std::string::npos && shown.kind.compare(colon + 2, std::string::npos, word) == 0;
}

// Returns at least one part, even for an empty path, which lets answersPath take the last one
// unchecked. A slash always splits, so a text that contains one cannot be named whole.
std::vector<std::string> Showing::pathParts(const std::string& path) {
    std::vector<std::string> parts;
    for (std::size_t at = 0;;) {
        const std::size_t slash = path.find('/', at);
        parts.push_back(path.substr(at, slash == std::string::npos ? std::string::npos : slash - at));
        if (slash == std::string::npos) return parts;
        at = slash + 1;
    }
}

bool Showing::answersPath(const Shown& shown, const std::string& path) const {
    const std::vector<std::string> parts = pathParts(path);
    if (!shown.onScreen || !answers(shown, parts.back())) return false;
    // The outer parts name holders, innermost last, not necessarily next to each other.
    std::size_t part = parts.size() - 1;
    for (std::size_t at = shown.holder; at != std::string::npos && part > 0; at = shown_[at].holder) {
        if (answers(shown_[at], parts[part - 1])) --part;
    }
    return part == 0;
}

// Stops at the first difference and writes `why` only then, so `why` must not be null.
bool Showing::matches(int state, const std::vector<std::string>& words, std::string* why) const {
    if (state_ != state) {
        *why = "the screen is state " + std::to_string(state_) + ", not " + std::to_string(state);
        return false;
    }
    bool popUpNamed = false;
    for (const std::string& word : words) {
        // "!WORD": nothing shown answers to it (a guide that should have gone).
        if (word.size() > 1 && word[0] == '!') {
            for (const Shown& shown : shown_) {
                if (!answersPath(shown, word.substr(1))) continue;
                *why = "\"" + word.substr(1) + "\" is still shown";
                return false;
            }
            continue;
        }
        bool found = false;
        // Goes on after the first hit: the same word may answer on the screen first and in the
        // pop-up later, and only the latter sets `popUpNamed`. A "!WORD" never names the pop-up.
        for (const Shown& shown : shown_) {
            if (!answersPath(shown, word)) continue;
            found = true;
            popUpNamed |= shown.popUp;
        }
        if (!found) {
            *why = "nothing shown answers to \"" + word + "\"";
            return false;
        }
    }
    if (!popUp_.empty() && !popUpNamed) {
        *why = "a pop-up is open in front (" + popUp_ + ") that the expectation does not name";
        return false;
    }
    return true;
}

std::string Showing::describe() const {
    std::string out = "state " + std::to_string(state_) + "\n";
    out += "pop-up " + (popUp_.empty() ? std::string("none") : popUp_) + "\n";
    // Each kind is listed once, and "(pop-up)" follows the first on-screen node of that kind;
    // texts are repeated as often as they are shown.
    std::set<std::string> kinds;
    for (const Shown& shown : shown_) {
        // The app's own kinds; the engine's are in the tree.
        if (!shown.onScreen || shown.kind.compare(0, 8, "engine::") == 0 || !kinds.insert(shown.kind).second)
            continue;
        out += "kind " + shown.kind + (shown.popUp ? " (pop-up)" : "") + "\n";
    }
    for (const Shown& shown : shown_) {
        if (shown.onScreen && !shown.text.empty())
            out += std::string(shown.popUp ? "pop-up text " : "text ") + shown.text + "\n";
    }
    return out;
}
