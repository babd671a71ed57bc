/*
 * Serves repeated requests for one layout by cloning a kept tree, and remembers where named nodes
 * sit as child-index paths. create() clones the prototype when it can and otherwise builds from
 * the document, after which a build that logged nothing is cloned to become the next prototype.
 * Replacing or dropping the prototype goes through renew(), which empties the name table and
 * changes the generation, so places found earlier no longer match. findNamed and placeOf both read
 * that table, which fills as names are first asked for.
 */
#include "engine/LayoutPrototype.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/ComExtensionData.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FontMetrics.h"
#include "engine/LayoutLoader.h"
#include "engine/Log.h"
#include "engine/TextureCache.h"

namespace engine {

namespace {

// Stops at the first node whose text is not empty. Having the component is not enough, since the
// loader gives one to every node.
bool carriesCustomProperty(const Node* root) {
    static const std::string name(ComExtensionData::COMPONENT_NAME);
    std::vector<const Node*> pending{root};
    while (!pending.empty()) {
        const Node* node = pending.back();
        pending.pop_back();
        const auto* extension = dynamic_cast<const ComExtensionData*>(node->getComponent(name));
        if (extension && !extension->getCustomProperty().empty()) return true;
        for (const Node* child : node->getChildren()) pending.push_back(child);
    }
    return false;
}

}  // namespace

LayoutPrototype::LayoutPrototype(std::unique_ptr<rapidjson::Document> document, std::string source)
    : document_(std::move(document)), source_(std::move(source)) {}

Node* LayoutPrototype::create() {
    // isFresh compares addresses only, so the old one must not outlast a call that fails or ends
    // without a prototype.
    fresh_ = nullptr;
    if (prototype_) {
        if (Node* copy = copyPrototype()) {
            fresh_ = copy;
            return copy;
        }
        // copyable_ stays true here, so the build below can supply a new prototype.
        prototype_ = nullptr;
        renew();
    }
    const unsigned long long lines = Log::lineCount();
    Node* node = LayoutLoader::createNodeFromDocument(*document_, source_);
    // A build that logged is built every time, so every build logs.
    if (node && copyable_ && Log::lineCount() == lines) keepCopyOf(node);
    // Set only if keepCopyOf succeeded: the build then matches the prototype as well as a clone
    // would.
    if (prototype_) fresh_ = node;
    return node;
}

void LayoutPrototype::renew() {
    places_.clear();
    // Taken from one count for all layouts: a place is never good for another
    // layout that lives where this one did.
    static std::atomic<std::uint32_t> generations{0};
    generation_ = ++generations;
}

Node* LayoutPrototype::copyPrototype() {
    // Text sizes in the prototype hold only for the fonts they were measured with; null makes
    // create() build again.
    if (FontMetrics::fontGeneration() != fontGeneration_) return nullptr;
    TextureCache* textures = TextureCache::getInstance();
    const std::size_t asked = textures->getRequestedCount();
    struct Copying {
        Copying() { Node::copyingPrototype_ = true; }
        ~Copying() { Node::copyingPrototype_ = false; }
    };
    Node* copy = nullptr;
    {
        Copying copying;
        copy = prototype_->clone();
    }
    // The build that follows asks for the pictures itself.
    if (!copy) textures->forgetRequestedNamesAfter(asked);
    return copy;
}

void LayoutPrototype::keepCopyOf(Node* fresh) {
    TextureCache* textures = TextureCache::getInstance();
    const std::size_t asked = textures->getRequestedCount();
    Node* copy = fresh->clone();
    // Never shown: the pictures it asked for were not on screen, and it takes no touches.
    textures->forgetRequestedNamesAfter(asked);
    if (!copy) {
        copyable_ = false;
        return;
    }
    Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(copy, true);
    prototype_ = copy;
    renew();
    // Never changed from here on: its copies may share its components.
    std::vector<Node*> pending{copy};
    while (!pending.empty()) {
        Node* node = pending.back();
        pending.pop_back();
        node->fixedForCopies_ = true;
        for (Node* child : node->getChildren()) pending.push_back(child);
    }
    fontGeneration_ = FontMetrics::fontGeneration();
    customProperties_ = carriesCustomProperty(copy);
}

// The address is a quick filter and is never read through. Size and bytes are still compared,
// because a caller's buffer may hold another name later.
inline std::size_t LayoutPrototype::namedAt(std::string_view name) {
    for (std::size_t at = 0; at < places_.size(); ++at) {
        const Named& p = places_[at];
        if (p.asked == name.data() && p.name.size() == name.size() &&
            std::memcmp(p.name.data(), name.data(), name.size()) == 0)
            return at;
    }
    return namedAnew(name);
}

// Names the prototype lacks are stored too, so asking again costs no tree search. The result is an
// index because a later insertion may move the entries.
std::size_t LayoutPrototype::namedAnew(std::string_view name) {
    auto place = std::find_if(places_.begin(), places_.end(), [&](const Named& p) {
        return p.name.size() == name.size() && std::memcmp(p.name.data(), name.data(), name.size()) == 0;
    });
    if (place == places_.end()) {
        Named found;
        found.name = std::string(name);
        if (const Node* node = prototype_->findChildByName(found.name)) {
            found.found = true;
            found.shared = node->name_;
            // Climbs from the node to the root, so indices come out deepest first. For the third
            // child of the root's second child it gathers 2, 1, reversed to 1, 2 for walk().
            for (; node != prototype_.get(); node = node->getParent()) {
                const auto& siblings = node->getParent()->getChildren();
                const auto at = std::find(siblings.begin(), siblings.end(), node) - siblings.begin();
                found.path.push_back(static_cast<std::uint32_t>(at));
            }
            std::reverse(found.path.begin(), found.path.end());
        }
        place = places_.insert(places_.end(), std::move(found));
    }
    place->asked = name.data();
    return static_cast<std::size_t>(place - places_.begin());
}

Node* LayoutPrototype::findNamed(Node* root, std::string_view name) {
    if (!root) return nullptr;
    if (!prototype_) return root->findChildByName(std::string(name));
    const Named& place = places_[namedAt(name)];
    if (!place.found) return nullptr;
    Node* node = walk(root, place);
    // A root that is not a fresh copy of this tree is searched.
    if (!node) return root->findChildByName(place.name);
    if (node->name_.sharesTextWith(place.shared)) return node;
    // Unshared text may still be equal, so the names are compared before the whole tree is
    // searched.
    const std::string& found = node->getName();
    const bool same = found.size() == name.size() && std::memcmp(found.data(), name.data(), name.size()) == 0;
    return same ? node : root->findChildByName(place.name);
}

// A name that no node has still gives a valid place, for which nodeAt returns null. An invalid
// place means the position could not be vouched for, and the caller has to search by name.
LayoutPrototype::Place LayoutPrototype::placeOf(Node* root, std::string_view name) {
    if (!prototype_ || !isFresh(root)) return Place();
    const std::size_t at = namedAt(name);
    const Named& named = places_[at];
    // Copies share their names with the prototype's nodes.
    const Node* node = walk(root, named);
    if (named.found && (!node || !node->name_.sharesTextWith(named.shared))) return Place();
    Place place;
    place.at = static_cast<std::uint32_t>(at);
    place.generation = generation_;
    return place;
}

}  // namespace engine
