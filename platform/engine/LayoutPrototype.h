#pragma once
// A layout read once and used many times (the faces of the program blocks):
// the first use builds it and keeps a copy that is never shown, the
// prototype; every later use gets a copy of the prototype, which is what
// building the layout again would give, without reading the document,
// creating the widgets and measuring the texts again.
//
// The prototype takes no touches and is in no scene. Where a copy cannot be
// made the layout is built again, so callers never see the difference: a
// kind of node that cannot be copied, a build that logged something (a
// missing picture), other fonts for measuring text, or a picture that is no
// longer what the prototype shows.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <rapidjson/document.h>

#include "engine/Node.h"
#include "engine/Ref.h"
#include "engine/SharedString.h"

namespace engine {

class LayoutPrototype {
public:
    // Takes the parsed layout; `source` names it in log lines.
    LayoutPrototype(std::unique_ptr<rapidjson::Document> document, std::string source);
    LayoutPrototype(const LayoutPrototype&) = delete;
    LayoutPrototype& operator=(const LayoutPrototype&) = delete;

    // The root of a new tree, autoreleased, as LayoutLoader::createNodeFromDocument
    // gives it; null (logged) when the layout is malformed.
    Node* create();
    // The node kept to copy from; null before the first use or when the layout cannot be copied.
    const Node* getPrototype() const { return prototype_.get(); }
    // False when the nodes create() now gives are known to carry no custom
    // property (the text keys of a layout): walking a copy for them finds none.
    bool mayCarryCustomProperties() const { return !prototype_ || customProperties_; }
    // The node root->findChildByName(name) gives, for a root create() has just
    // given, before anything is added to it or taken from it: the copies are one
    // tree, so where a name sits is found once in the prototype and kept.
    Node* findNamed(Node* root, std::string_view name);

    // Where the first node of a name sits in the trees create() gives, kept by
    // callers that look the same names up in every copy: found once by name,
    // then reached without a search. Good for the prototype it was found in.
    struct Place {
        std::uint32_t at = kNoPlace;
        std::uint32_t generation = 0;
        bool valid() const { return at != kNoPlace; }
    };
    static constexpr std::uint32_t kNoPlace = ~std::uint32_t{0};
    // Changes whenever the prototype is replaced or dropped: places found before are stale.
    std::uint32_t generation() const { return generation_; }
    // Whether `root` is the tree create() gave last and the prototype matches it
    // node for node: a copy of it, or the build it was copied from. Told by its
    // address only: ask right after create(), while that tree is alive and unchanged.
    bool isFresh(const Node* root) const { return root && root == fresh_; }
    // The place of `name` for `root`, a fresh tree (as above), before anything is
    // added to it or taken from it; not valid when the root is not fresh, or its
    // node there does not share its name with the prototype's.
    Place placeOf(Node* root, std::string_view name);
    // The node at `place` in `root`, as placeOf found it; null when no node has
    // the name, the place is stale or the root is not fresh.
    Node* nodeAt(Node* root, Place place) const {
        Node* node = nullptr;
        nodesAt(root, &place, 1, &node);
        return node;
    }
    // The nodes at `count` places in `root`, each as nodeAt gives it; false, with
    // none set, when the root is not fresh.
    bool nodesAt(Node* root, const Place* places, std::size_t count, Node** nodes) const {
        if (!isFresh(root)) return false;
        for (std::size_t i = 0; i < count; ++i) {
            const Place place = places[i];
            const bool good = place.generation == generation_ && place.at < places_.size();
            nodes[i] = good ? walk(root, places_[place.at]) : nullptr;
        }
        return true;
    }

private:
    struct Named;
    Node* copyPrototype();
    void keepCopyOf(Node* fresh);
    void renew();
    // The entry of a name, made when first asked; found by where the caller's text is first.
    std::size_t namedAt(std::string_view name);
    std::size_t namedAnew(std::string_view name);
    static Node* walk(Node* root, const Named& named);

    std::unique_ptr<rapidjson::Document> document_;
    std::string source_;
    RefPtr<Node> prototype_;
    // The fonts the prototype's texts were measured with.
    unsigned long fontGeneration_ = 0;
    // False once a fresh build could not be copied: that layout is always built.
    bool copyable_ = true;
    // Whether a node of the prototype carries a custom property.
    bool customProperties_ = true;
    // The tree create() gave last, when the prototype matches it; only compared.
    const Node* fresh_ = nullptr;
    std::uint32_t generation_ = 0;
    // Child indices from the root down to the first node of a name, in the
    // prototype; found false when no node has it.
    struct Named {
        std::string name;
        bool found = false;
        std::vector<std::uint32_t> path;
        // The name of the node found, as the copies share it.
        SharedString shared;
        // Where the caller's text of the name was the last time: callers name
        // the parts of a face with the same literals each time.
        const char* asked = nullptr;
    };
    std::vector<Named> places_;
};

inline Node* LayoutPrototype::walk(Node* root, const Named& named) {
    if (!named.found) return nullptr;
    Node* node = root;
    for (std::uint32_t at : named.path) {
        const auto& children = node->getChildren();
        if (at >= children.size()) return nullptr;
        node = children[at];
    }
    return node;
}

}  // namespace engine
