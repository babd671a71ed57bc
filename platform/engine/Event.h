#pragma once
// Base of everything the event dispatcher delivers.
#include "engine/Ref.h"

namespace engine {

class Node;

class Event : public Ref {
public:
    enum class Type { TOUCH, KEYBOARD, ACCELERATION, CUSTOM };

    explicit Event(Type type) : type_(type) {}
    ~Event() override = default;

    Type getType() const { return type_; }
    // Listeners after the current one do not get this event.
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }
    // The node of the scene-graph listener being served, or null.
    Node* getCurrentTarget() const { return currentTarget_; }
    void setCurrentTarget(Node* target) { currentTarget_ = target; }
    // Lets a reused event object be dispatched again.
    void resetPropagation() { stopped_ = false; }

private:
    Type type_;
    bool stopped_ = false;
    Node* currentTarget_ = nullptr;
};

}  // namespace engine
