/*
 * Converts a tree of cards to nested JSON and back, with lists instead of recursive calls, so a
 * long chain of cards does not use up the call stack. Saving lists the cards level by level,
 * writes one object for each, then folds the objects into their parents from the back. Loading
 * creates and fills the cards from a stack of child arrays, notes how they hang together, and
 * links them at the end. What a card stores besides its index and children is left to the
 * CardFamilyRow of its index.
 */
#include "cards/CardDocument.h"

#include "app/base/JsonRead.h"
#include "cards/CardFamilyRow.h"
#include "cards/ElementImage.h"
#include "cards/ElementNormal.h"
#include "cards/ElementUnit.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <unordered_set>

namespace carddocument {

namespace {

// The way a card hangs from its owner, matching the members "BottomArray", "CentrArray" and one
// entry of "GroupArray".
enum class Slot { Bottom, Centre, Group };

// One card to save. Item i belongs to objects[i], and its parent has a lower number than itself;
// the second pass of recursiveSave relies on both.
struct SaveItem {
    ElementUnit* card;
    int parent;  // item index, -1 for the root
    Slot slot;
    std::size_t group;
};

}  // namespace

void saveElement(ElementUnit* card, rapidjson::Value& object, Allocator& allocator) {
    // "Index" always comes first; a card that was never built (its object had no index,
    // or one that is no integer) writes 0 and still holds what hangs from it.
    object.AddMember("Index", card->getIndex(), allocator);
    // A kind without a row or a save handler is written with its index alone.
    if (const CardFamilyRow* row = cardFamilyRow(card->getIndex()); row != nullptr && row->save != nullptr) {
        row->save(*card, object, allocator);
    }
}

// Appends one object holding the whole tree below `card`, or nothing for a null card.
void recursiveSave(ElementUnit* card, rapidjson::Value& array, Allocator& allocator) {
    if (card == nullptr) {
        return;
    }
    std::vector<SaveItem> items{{card, -1, Slot::Bottom, 0}};
    std::vector<rapidjson::Value> objects;
    // Each card is written once. A card reached a second time counts as no child, which also ends
    // the walk if the links form a ring.
    std::unordered_set<ElementUnit*> seen{card};
    for (std::size_t i = 0; i < items.size(); ++i) {
        ElementUnit* current = items[i].card;
        rapidjson::Value object(rapidjson::kObjectType);
        saveElement(current, object, allocator);
        // Queues a child and tells whether it did. The empty array is added to the parent only on
        // true, so the second pass finds a place for every queued item. Queuing may move the
        // storage of `items`, which is why `current` is a copied pointer and not a reference to
        // the item.
        auto child = [&](ElementUnit* next, Slot slot, std::size_t group) {
            if (next == nullptr || !seen.insert(next).second) return false;
            items.push_back({next, static_cast<int>(i), slot, group});
            return true;
        };
        if (child(current->getChildrenBottom(), Slot::Bottom, 0)) {
            object.AddMember("BottomArray", rapidjson::Value(rapidjson::kArrayType), allocator);
        }
        if (child(current->getChildrenCentr(), Slot::Centre, 0)) {
            object.AddMember("CentrArray", rapidjson::Value(rapidjson::kArrayType), allocator);
        }
        if (current->getIsGroup()) {
            rapidjson::Value groups(rapidjson::kArrayType);
            const std::vector<ElementImage*>& images = current->getElementImages();
            for (std::size_t j = 0; j < images.size(); ++j) {
                if (child(images[j]->getChildrenElement(), Slot::Group, j)) {
                    groups.PushBack(rapidjson::Value(rapidjson::kArrayType), allocator);
                } else {
                    // An empty object holds the place of an empty slot, so positions stay equal to
                    // slot numbers. Three slots with the middle one free give [[...], {}, [...]],
                    // and the loader skips the entry that is no array.
                    groups.PushBack(rapidjson::Value(rapidjson::kObjectType), allocator);
                }
            }
            object.AddMember("GroupArray", groups, allocator);
        }
        objects.push_back(std::move(object));
    }
    // Children come after their parents, so from the back every object is complete
    // before it moves into its parent.
    for (std::size_t i = items.size(); i-- > 1;) {
        rapidjson::Value& parent = objects[static_cast<std::size_t>(items[i].parent)];
        // PushBack moves the object and leaves objects[i] null, so a child has to be in place
        // before its parent moves. In a chain 0, 1, 2, object 2 goes into 1 and then 1 into 0.
        switch (items[i].slot) {
            case Slot::Bottom:
                parent["BottomArray"].PushBack(objects[i], allocator);
                break;
            case Slot::Centre:
                parent["CentrArray"].PushBack(objects[i], allocator);
                break;
            case Slot::Group:
                parent["GroupArray"][static_cast<rapidjson::SizeType>(items[i].group)].PushBack(objects[i],
                                                                                                allocator);
                break;
        }
    }
    array.PushBack(objects[0], allocator);
}

// The handler is chosen by the card's own index, not by the one in `object`, so the card's kind
// has to be set first.
void loadingElement(ElementUnit* card, const rapidjson::Value& object) {
    if (const CardFamilyRow* row = cardFamilyRow(card->getIndex()); row != nullptr && row->load != nullptr) {
        row->load(*card, object);
    }
}

namespace {

// Card objects to apply to one card: the entries of a child array, or one object.
struct LoadItem {
    // Points into the parsed document, which must stay alive and unchanged until loading ends.
    const rapidjson::Value* objects;
    rapidjson::SizeType count;
    ElementUnit* card;
};

// A connection noted while cards are being created and carried out after all of them exist.
struct Link {
    ElementUnit* owner;
    ElementUnit* card;
    Slot slot;
    std::size_t group;
};

// A member of another type is treated like a missing one, so callers see just "no children".
const rapidjson::Value* arrayMember(const rapidjson::Value& object, const char* name) {
    const auto found = object.FindMember(name);
    return found != object.MemberEnd() && found->value.IsArray() ? &found->value : nullptr;
}

// Whether the objects of a child array may be built: card objects other than a second
// start card. Any other index builds a card (one this app does not know shows nothing and
// emits nothing), and every object's subtrees are read, so saving again keeps them all.
bool buildable(const rapidjson::Value& array, LoadReport* report) {
    // One refused object refuses the whole array. For [{"Index": 5}, {"Index": 1}] neither entry
    // is built, and the report gets a single line.
    for (const rapidjson::Value& object : array.GetArray()) {
        if (!object.IsObject()) {
            report->dropped.push_back("an entry that is not a card object");
            return false;
        }
        const auto index = object.FindMember("Index");
        if (index == object.MemberEnd() || !index->value.IsInt()) {
            continue;
        }
        if (index->value.GetInt() == 1) {
            report->dropped.push_back("a second start card");
            return false;
        }
    }
    return true;
}

}  // namespace

namespace {

void loadItems(LoadItem root, CardFactory create, LoadReport* report);

}  // namespace

// Applies the entries of `array` to the one given card and builds what hangs below them.
void recursiveLoading(const rapidjson::Value& array, ElementUnit* card, CardFactory create,
                      LoadReport* report) {
    LoadReport ignored;
    if (!array.IsArray() || card == nullptr) {
        return;
    }
    loadItems({array.Begin(), array.Size(), card}, create, report != nullptr ? report : &ignored);
}

namespace {

void loadItems(LoadItem root, CardFactory create, LoadReport* report) {
    std::vector<LoadItem> pending{root};
    std::vector<Link> links;
    while (!pending.empty()) {
        // Copied, because the entries pushed further down may move the storage of `pending`.
        const LoadItem item = pending.back();
        pending.pop_back();
        // All objects of one array go to the same card in turn, each setting its kind and fields
        // again, and the children of each are created. Saved documents hold one object per array.
        for (rapidjson::SizeType k = 0; k < item.count; ++k) {
            const rapidjson::Value& object = item.objects[k];
            if (!object.IsObject()) {
                continue;
            }
            const auto index = object.FindMember("Index");
            // With index 0 or none the card stays blank, but its children are still read below.
            // That matches saving, which writes 0 for a card that was never built.
            if (index != object.MemberEnd() && index->value.IsInt() && index->value.GetInt() != 0) {
                // The kind comes before the fields, since loadingElement picks its handler by it.
                // A card of another class keeps the kind it has.
                if (auto* normal = dynamic_cast<ElementNormal*>(item.card)) {
                    normal->initElementByIndex(index->value.GetInt());
                }
                loadingElement(item.card, object);
            } else if (index != object.MemberEnd() && !index->value.IsInt()) {
                report->dropped.push_back("the kind of a card whose index is no integer");
            }
            auto descend = [&](const rapidjson::Value* child, Slot slot, std::size_t group) {
                if (child == nullptr || child->Empty() || !buildable(*child, report)) return;
                // Whether the card has slots, and how many, is asked of the card itself, so this
                // works only after its kind was set above.
                if (slot == Slot::Group &&
                    (!item.card->getIsGroup() || group >= item.card->getElementImages().size())) {
                    report->dropped.push_back("a slot the card does not have");
                    return;
                }
                // Created only after the checks, so a refused subtree leaves no blank card behind
                // in the factory's canvas or lists.
                ElementUnit* next = create();
                if (next == nullptr) return;
                links.push_back({item.card, next, slot, group});
                pending.push_back({child->Begin(), child->Size(), next});
            };
            descend(arrayMember(object, "BottomArray"), Slot::Bottom, 0);
            descend(arrayMember(object, "CentrArray"), Slot::Centre, 0);
            if (const rapidjson::Value* groups = arrayMember(object, "GroupArray")) {
                for (rapidjson::SizeType j = 0; j < groups->Size(); ++j) {
                    if ((*groups)[j].IsArray()) descend(&(*groups)[j], Slot::Group, j);
                }
            }
        }
    }
    // Leaves first: a card is linked once it and everything below it are built.
    for (auto link = links.rbegin(); link != links.rend(); ++link) {
        switch (link->slot) {
            case Slot::Bottom:
                // As the document says, also for a centre-slot card found in a chain.
                link->owner->setChildrenBottom(link->card);
                break;
            case Slot::Centre:
                link->owner->setChildrenCentr(link->card);
                break;
            case Slot::Group: {
                ElementImage* image = link->owner->getElementImages()[link->group];
                // A group slot has no single setter on the owner as the other two have, so the
                // image, the card and the owner are tied together here one by one.
                image->setChildrenElement(link->card);
                image->setCruElement(link->owner);
                link->card->setAnnexImage(image);
                link->card->setElementParent(link->owner);
                break;
            }
        }
    }
}

}  // namespace

std::string write(ElementUnit* start) {
    rapidjson::Document document(rapidjson::kObjectType);
    rapidjson::Value array(rapidjson::kArrayType);
    recursiveSave(start, array, document.GetAllocator());
    document.AddMember("array", array, document.GetAllocator());
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    document.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

bool read(rapidjson::Document& document, const std::string& text) {
    return jsonread::readJson(document, text, kMaxDepth);
}

// Looks only for the member, not its type: {"array": 5} counts as a card program here, and
// startObject refuses it later.
bool isCardProgram(const rapidjson::Value& root) { return root.IsObject() && root.HasMember("array"); }

// Finds the start card's object, which must be the first entry and have index 1; otherwise the
// result is null. Further entries are only reported, so an array of three adds two lines. The
// pointer leads into `root`.
const rapidjson::Value* startObject(const rapidjson::Value& root, LoadReport* report) {
    if (!root.IsObject()) return nullptr;
    const rapidjson::Value* array = arrayMember(root, "array");
    if (array == nullptr || array->Empty()) return nullptr;
    const rapidjson::Value& first = (*array)[0];
    if (!first.IsObject()) return nullptr;
    const auto index = first.FindMember("Index");
    if (index == first.MemberEnd() || !index->value.IsInt() || index->value.GetInt() != 1) return nullptr;
    if (report != nullptr) {
        for (rapidjson::SizeType i = 1; i < array->Size(); ++i) {
            report->dropped.push_back("a card program after the first");
        }
    }
    return &first;
}

// False is returned only before the factory is first called, so a caller has no card but its own
// `start` to remove.
bool load(const rapidjson::Value& root, ElementUnit* start, CardFactory create, LoadReport* report) {
    const rapidjson::Value* first = startObject(root, report);
    if (first == nullptr || start == nullptr) return false;
    LoadReport ignored;
    // Only the start card's object is built; the ones after it were reported.
    loadItems({first, 1, start}, create, report != nullptr ? report : &ignored);
    return true;
}

}  // namespace carddocument
