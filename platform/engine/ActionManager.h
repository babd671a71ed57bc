#pragma once
// Runs the actions of every node, frame by frame. A node with running actions
// is retained until they end.
#include <cstddef>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    ActionManager() = default;
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts the action on a running target at once, on any other target at
    // its first unpaused frame; it advances only while the target is not
    // paused. `paused` applies when the target has no actions yet.
    void addAction(Action* action, Node* target, bool paused);

    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);

    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    std::size_t getNumberOfRunningActions() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    // Steps every action of every unpaused target; finished actions stop and go.
    void update(float dt);

private:
    struct Element {
        Node* target = nullptr;        // retained while it has actions
        std::vector<Action*> actions;  // retained; null marks a removed slot
        std::vector<bool> started;     // per action: startWithTarget done
        bool paused = false;
        std::size_t live = 0;
    };

    Element* find(const Node* target) const;
    void removeAt(Element& element, std::size_t index);
    void collect();

    std::vector<Element*> elements_;  // in order of first action
    std::unordered_map<const Node*, Element*> index_;
    bool updating_ = false;
    bool dirty_ = false;
};

}  // namespace engine
