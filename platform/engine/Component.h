#pragma once
// A named piece of data or behaviour attached to a node.
#include <string>

#include "engine/Ref.h"

namespace engine {

class Node;

class Component : public Ref {
public:
    static Component* create(const std::string& name);

    Component() = default;
    ~Component() override = default;
    bool init(const std::string& name);

    const std::string& getName() const { return fixedName_ ? *fixedName_ : name_; }
    void setName(const std::string& name) {
        name_ = name;
        fixedName_ = nullptr;
    }

    // The node the component is attached to; null while detached. Not retained.
    Node* getOwner() const { return owner_; }
    void setOwner(Node* owner) { owner_ = owner; }

    // Hooks for subclasses, called by the owner on add and remove.
    virtual void onAdd() {}
    virtual void onRemove() {}

    // A detached copy for a copied node, held by the caller (one reference, not
    // autoreleased); null for a kind of component that cannot be copied (a
    // subclass that does not override this).
    virtual Component* clone() const;
    // True for a kind whose clone() gives a copy whenever memory allows: a
    // copied node may then hold this one until its own copy is needed.
    virtual bool clonesOnDemand() const { return false; }

protected:
    // A name held for the whole process, shared instead of copied (a kind of
    // component that every node of a layout carries).
    void setFixedName(const std::string* name) { fixedName_ = name; }

private:
    std::string name_;
    const std::string* fixedName_ = nullptr;
    Node* owner_ = nullptr;
};

}  // namespace engine
