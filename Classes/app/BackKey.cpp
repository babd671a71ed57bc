#include "app/BackKey.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventKeyboard.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/Node.h"
#include "engine/Scene.h"

namespace backkey {

namespace {

constexpr const char* kPopUpRule = "backKey.popUp";
constexpr const char* kHostRule = "backKey.host";
// Below zero: the key reaches this listener before any screen's.
constexpr int kRouterPriority = -1;

// What the node does with the back key. It lives as long as the node keeps it, so a pop-up
// that goes takes its entry with it.
class Rule : public engine::Component {
public:
    enum class Kind { Close, Keep, Host };

    static Rule* create(const char* name, Kind kind, std::function<void()> close) {
        auto* rule = new Rule();
        rule->init(name);
        rule->kind_ = kind;
        rule->close_ = std::move(close);
        rule->autorelease();
        return rule;
    }
    ~Rule() override { forget(); }

    void onAdd() override { all().push_back(this); }
    void onRemove() override { forget(); }

    Kind kind() const { return kind_; }
    const std::function<void()>& close() const { return close_; }

    static std::vector<Rule*>& all() {
        static std::vector<Rule*> rules;
        return rules;
    }

private:
    void forget() {
        std::vector<Rule*>& rules = all();
        rules.erase(std::remove(rules.begin(), rules.end(), this), rules.end());
    }

    Kind kind_ = Kind::Keep;
    std::function<void()> close_;
};

// The node and its parents up to the root, root first.
std::vector<engine::Node*> pathOf(engine::Node* node) {
    std::vector<engine::Node*> path;
    for (engine::Node* n = node; n; n = n->getParent()) path.push_back(n);
    std::reverse(path.begin(), path.end());
    return path;
}

// True when `b` is drawn after (above) `a`: children below zero before their parent, the
// others after it, siblings in the order of their list.
bool drawnAfter(engine::Node* a, engine::Node* b) {
    const std::vector<engine::Node*> pa = pathOf(a);
    const std::vector<engine::Node*> pb = pathOf(b);
    std::size_t i = 0;
    while (i < pa.size() && i < pb.size() && pa[i] == pb[i]) ++i;
    if (i == pb.size()) return i < pa.size() && pa[i]->getLocalZOrder() < 0;  // b holds a
    if (i == pa.size()) return pb[i]->getLocalZOrder() >= 0;                  // a holds b
    const auto& siblings = pa[i - 1]->getChildren();
    const auto at = [&siblings](engine::Node* n) { return std::find(siblings.begin(), siblings.end(), n); };
    return at(pb[i]) > at(pa[i]);
}

bool shown(const engine::Node* node) {
    for (const engine::Node* n = node; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    return true;
}

// A host's table knows the pop-ups it holds itself; a dialog opened inside one of them is
// closed here as anywhere else (the pop-up under it would only ignore the key).
bool heldByHost(const engine::Node* node) {
    for (const Rule* rule : Rule::all()) {
        if (rule->kind() == Rule::Kind::Host && rule->getOwner() == node->getParent()) return true;
    }
    return false;
}

Rule* topmostRule() {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (!running) return nullptr;
    Rule* top = nullptr;
    for (Rule* rule : Rule::all()) {
        engine::Node* node = rule->getOwner();
        if (rule->kind() == Rule::Kind::Host || !node || !node->isRunning() || !shown(node)) continue;
        if (pathOf(node).front() != running) continue;
        if (!top || drawnAfter(top->getOwner(), node)) top = rule;
    }
    if (top && heldByHost(top->getOwner())) return nullptr;
    return top;
}

void onKey(bool released, engine::EventKeyboard::KeyCode key, engine::Event* event) {
    Rule* rule = topmostRule();
    if (!rule) return;
    if (event) event->stopPropagation();
    if (!released || key != engine::EventKeyboard::KeyCode::KEY_BACK || rule->kind() != Rule::Kind::Close)
        return;
    // Closing may take the pop-up, and with it the rule, away.
    engine::Node* popUp = rule->getOwner();
    popUp->retain();
    std::function<void()> close = rule->close();
    if (close) close();
    popUp->release();
}

// One listener for the whole app, given again to a dispatcher that has dropped it.
void listen() {
    static engine::EventListenerKeyboard* router = [] {
        engine::EventListenerKeyboard* keys = engine::EventListenerKeyboard::create();
        keys->onKeyPressed = [](engine::EventKeyboard::KeyCode key, engine::Event* event) {
            onKey(false, key, event);
        };
        keys->onKeyReleased = [](engine::EventKeyboard::KeyCode key, engine::Event* event) {
            onKey(true, key, event);
        };
        keys->retain();
        return keys;
    }();
    if (!router->isRegistered())
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(
            router, kRouterPriority);
}

void attach(engine::Node* node, const char* name, Rule::Kind kind, std::function<void()> close) {
    if (!node) return;
    listen();
    node->removeComponent(name);
    node->addComponent(Rule::create(name, kind, std::move(close)));
}

}  // namespace

void closeWith(engine::Node* popUp, std::function<void()> close) {
    attach(popUp, kPopUpRule, Rule::Kind::Close, std::move(close));
}

void keep(engine::Node* popUp) { attach(popUp, kPopUpRule, Rule::Kind::Keep, nullptr); }

void screenRoutesItsPopUps(engine::Node* screen) { attach(screen, kHostRule, Rule::Kind::Host, nullptr); }

engine::Node* topmost() {
    Rule* rule = topmostRule();
    return rule ? rule->getOwner() : nullptr;
}

}  // namespace backkey
