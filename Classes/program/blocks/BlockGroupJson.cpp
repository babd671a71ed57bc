#include "program/blocks/BlockGroupJson.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "program/blocks/ElementBase.h"
#include "program/blocks/LoopElement.h"
#include "program/blocks/ProgramCompiler.h"

namespace {

// Members that make a block the parent of another; checked before building.
constexpr std::string_view kParentLinks[] = {"nextE", "centerE1", "centerE2"};
// Members that name a block's parent; rebuilt from the parent links instead.
constexpr std::string_view kChildLinks[] = {"proE", "proCE1", "proCE2"};
constexpr int kChildLink = static_cast<int>(std::size(kParentLinks));
constexpr int kOtherMember = kChildLink + 1;
// Blocks read together: about what the core's own cache holds of the blocks just built.
constexpr std::size_t kReadBatch = 128;

// Which of the links a member name is: the parent link's place, kChildLink,
// or kOtherMember.
int linkOf(const rapidjson::Value& name) {
    const std::string_view text(name.GetString(), name.GetStringLength());
    for (std::size_t k = 0; k < std::size(kParentLinks); ++k) {
        if (text == kParentLinks[k]) return static_cast<int>(k);
    }
    for (std::string_view child : kChildLinks) {
        if (text == child) return kChildLink;
    }
    return kOtherMember;
}

// The entry whose block is reading, if any (a read inside another stacks its own).
thread_local const BlockGroupJson::CheckedEntry* t_checkedEntry = nullptr;

// The entry's type name into `type` (empty when it has none); false when `type`
// already held it, as it does for most blocks of a program, one of a kind after another.
bool readTypeOf(const rapidjson::Value& entry, std::string& type) {
    std::string_view name;
    if (entry.IsObject()) {
        // A save writes it first: looked at there before the list is searched for it.
        constexpr std::string_view kType = "typeName";
        auto it = entry.MemberBegin();
        if (it == entry.MemberEnd() ||
            std::string_view(it->name.GetString(), it->name.GetStringLength()) != kType)
            it = entry.FindMember(rapidjson::StringRef(kType.data(), kType.size()));
        if (it != entry.MemberEnd() && it->value.IsString())
            name = std::string_view(it->value.GetString(), it->value.GetStringLength());
    }
    if (name == type) return false;
    type.assign(name.data(), name.size());
    return true;
}

LoopPart loopPartOf(const BlockRow* row) { return row ? row->loopPart : LoopPart::None; }

// What the reader knows of each entry, in one list.
struct Entry {
    bool claimed = false;
    // Under a block past the nesting limit: left out with it, reported once at its top.
    bool tooDeep = false;
    bool reached = false;
    // Links below the first block: a block's parent always comes before it.
    int depth = 0;
    int claimer = -1;
    // The last list position a kept link of the entry names (-1: none).
    int lastLink = -1;
    bool wasRead = false;
    bool badMember = false;
    // Claimed by the next link of a loop: the one place a loop's end may stand.
    bool nextOfLoop = false;
    // The entry whose last kept link names this one: it reads once this one is built.
    int reader = -1;
    // The entry's row, once looked up: a loop looks at its end's before the end is reached.
    bool rowKnown = false;
    const BlockRow* row = nullptr;
    // The list position each parent link kept names (-1: none kept): the block reads these.
    int kept[BlockGroupJson::CheckedEntry::kLinks] = {-1, -1, -1};
};

// The reader's lists, kept on the thread for the next group: most groups of a
// large program are a single loose block, read one call each, and lists of
// their own would take from the heap and give back three times a group. A
// read inside another (none is known) makes lists of its own; lists grown by
// a long group are given back.
struct ReadLists {
    std::vector<ElementBase*> blocks;
    std::vector<Entry> entries;
    std::vector<ElementBase*> list;
    // The type name read last and its row, kept for the next entry and the next group.
    std::string type;
    const BlockRow* typeRow = nullptr;
    bool busy = false;
};

class ListsInUse {
public:
    explicit ListsInUse(std::size_t count) {
        thread_local ReadLists kept;
        if (kept.busy) {
            own_ = std::make_unique<ReadLists>();
            lists_ = own_.get();
        } else {
            lists_ = &kept;
        }
        lists_->busy = true;
        lists_->blocks.assign(count, nullptr);
        lists_->entries.assign(count, Entry{});
        lists_->list.clear();
    }
    ~ListsInUse() {
        constexpr std::size_t kKept = 4096;
        if (lists_->entries.capacity() > kKept) {
            ReadLists fresh;
            std::swap(lists_->blocks, fresh.blocks);
            std::swap(lists_->entries, fresh.entries);
            std::swap(lists_->list, fresh.list);
        }
        lists_->blocks.clear();
        lists_->entries.clear();
        lists_->list.clear();
        lists_->busy = false;
    }
    ListsInUse(const ListsInUse&) = delete;
    ListsInUse& operator=(const ListsInUse&) = delete;
    ReadLists& operator*() const { return *lists_; }

private:
    std::unique_ptr<ReadLists> own_;
    ReadLists* lists_ = nullptr;
};

// How many blocks ahead of its turn a save asks for a block's lines.
constexpr std::size_t kSaveAhead = 8;

// What writing a block's object reads of the block itself: its numbers and links,
// its plugged blocks and its parameter lists.
void prefetchBlock(ElementBase& block) {
    block.prefetchForPass();
    __builtin_prefetch(&block.getMapDefaulNode());
    __builtin_prefetch(&block.getMapSelfNode());
}

// The entries of its parameter lists, read once the block's own lines are there.
void prefetchParameters(ElementBase& block) {
    for (const NodeMap* map : {&block.getMapDefaulNode(), &block.getMapSelfNode()}) {
        if (!map->empty()) __builtin_prefetch(&*map->begin());
    }
}

}  // namespace

BlockGroupJson::CheckedEntry::CheckedEntry(const ElementBase& block, const int (&targets)[kLinks])
    : block_(block), targets_{targets[kNext], targets[kCenter1], targets[kCenter2]}, outer_(t_checkedEntry) {
    t_checkedEntry = this;
}

BlockGroupJson::CheckedEntry::~CheckedEntry() { t_checkedEntry = outer_; }

const BlockGroupJson::CheckedEntry* BlockGroupJson::CheckedEntry::of(const ElementBase& block) {
    return t_checkedEntry && &t_checkedEntry->block_ == &block ? t_checkedEntry : nullptr;
}

rapidjson::Value BlockGroupJson::writeElements(ElementBase* first, Allocator& allocator) {
    std::vector<ElementBase*> list;
    ProgramCompiler::setElementCurIndex(first, list, true);
    return writeList(list, allocator);
}

bool BlockGroupJson::eachObject(const std::vector<ElementBase*>& list,
                                const std::function<bool(const rapidjson::Value&)>& take) {
    // Built in place, every object and map keeps room for sixteen members, five times
    // what a block needs: each object is built in a scratch pool that is emptied after
    // the block, and only what `take` makes of it stays.
    char scratchBuffer[16 * 1024];
    Allocator scratch(scratchBuffer, sizeof scratchBuffer);
    for (std::size_t i = 0; i < list.size(); ++i) {
        // A long program is far larger than the cache: a block's lines are asked for
        // some blocks ahead, then, once they are there, the lines of its parameter lists.
        if (i + kSaveAhead < list.size()) prefetchBlock(*list[i + kSaveAhead]);
        if (i + kSaveAhead / 2 < list.size()) prefetchParameters(*list[i + kSaveAhead / 2]);
        ElementBase* block = list[i];
        bool taken = false;
        {
            rapidjson::Value built(rapidjson::kObjectType);
            block->getRapidjson(built, scratch);
            taken = take(built);
        }
        scratch.Clear();
        if (!taken) return false;
    }
    return true;
}

rapidjson::Value BlockGroupJson::writeList(const std::vector<ElementBase*>& list, Allocator& allocator) {
    // The copy makes every object at its exact size, members in their order, so a
    // long program's document stays within reach of the cache.
    rapidjson::CrtAllocator stackAllocator;
    rapidjson::Document copy(&allocator, 1024, &stackAllocator);
    const auto generate = [&](rapidjson::Document& handler) {
        handler.StartArray();
        eachObject(list, [&handler](const rapidjson::Value& object) { return object.Accept(handler); });
        return handler.EndArray(static_cast<rapidjson::SizeType>(list.size()));
    };
    copy.Populate(generate);
    rapidjson::Value elements;
    elements = copy.Move();
    return elements;
}

ElementBase* BlockGroupJson::readElements(const rapidjson::Value& elements, int state,
                                          std::vector<BlockLoadProblem>* problems) {
    using Kind = BlockLoadProblem::Kind;
    const auto report = [problems](Kind kind, int element, const std::string& type) {
        const BlockLoadProblem problem{kind, -1, element, type};
        engine::log("BlockGroupJson: %s", problem.text().c_str());
        if (problems) problems->push_back(problem);
    };
    if (!elements.IsArray() || elements.Empty()) {
        report(Kind::NoElementList, -1, std::string());
        return nullptr;
    }
    const sElementTpye& types = elementTypes();
    const std::size_t count = elements.Size();
    const ListsInUse lists(count);
    std::vector<ElementBase*>& blocks = (*lists).blocks;
    std::vector<Entry>& entries = (*lists).entries;
    std::string laterType;
    const auto rowOf = [&](std::size_t j) {
        Entry& entry = entries[j];
        if (!entry.rowKnown) {
            readTypeOf(elements[static_cast<rapidjson::SizeType>(j)], laterType);
            entry.row = findBlockRow(laterType);
            entry.rowKnown = true;
        }
        return entry.row;
    };
    bool deepSaid = false;
    // Whether the first next link of a loop's entry will be kept (as checked below):
    // the saved end then follows, and the loop is made without an end of its own.
    const auto bringsItsEnd = [&](std::size_t i, const rapidjson::Value& entry) {
        for (const auto& member : entry.GetObject()) {
            if (linkOf(member.name) != 0) continue;
            if (!member.value.IsInt()) return false;
            const int j = member.value.GetInt();
            return j > static_cast<int>(i) && j < static_cast<int>(count) && !entries[j].claimed &&
                   loopPartOf(rowOf(static_cast<std::size_t>(j))) == LoopPart::End &&
                   entries[i].depth + 1 <= kMaxNesting;
        }
        return false;
    };

    // Each block reads its entry soon after every block its links name is built: the
    // reading follows the building closely, while what it touches of a block is still in
    // the cache. A long body is read as it is built, before the loop around it has its
    // end. Every link points forward to a block no other claims (checked as each entry is
    // taken), so a block may trust its links when it reads, and each block has at most
    // one reader waiting for it to be built.
    const ElementBase::CheckedLinks checked;
    const auto read = [&](std::size_t i) {
        // Only its own companion hangs under a fresh block; what is read into it takes
        // the state from it, and the whole chain gets it once more when linked.
        blocks[i]->setCurState(state);
        const BlockGroupJson::CheckedEntry links(*blocks[i], entries[i].kept);
        entries[i].wasRead = true;
        if (!blocks[i]->initRapidjson(elements[static_cast<rapidjson::SizeType>(i)], blocks))
            entries[i].badMember = true;
    };
    // Blocks whose links are all built, read a batch at a time in list order: one block
    // built and read in turn would keep neither the building's code nor the reading's in
    // the processor's cache.
    // An entry adds at most two: its waiting reader and itself.
    std::size_t ready[kReadBatch + 1];
    std::size_t readyCount = 0;
    const auto readReady = [&] {
        std::sort(ready, ready + readyCount);
        for (std::size_t k = 0; k < readyCount; ++k) read(ready[k]);
        readyCount = 0;
    };
    const auto readBuilt = [&](std::size_t i) {
        // Nothing is read without a first block.
        if (!blocks[0]) return;
        if (entries[i].reader >= 0) ready[readyCount++] = static_cast<std::size_t>(entries[i].reader);
        if (blocks[i] && entries[i].lastLink < 0) ready[readyCount++] = i;
        if (readyCount >= kReadBatch) readReady();
    };

    // Only a fresh list starts without a type: its empty name has no row either.
    std::string& type = (*lists).type;
    const BlockRow*& typeRow = (*lists).typeRow;
    for (std::size_t i = 0; i < count; ++i) {
        const rapidjson::Value& entry = elements[static_cast<rapidjson::SizeType>(i)];
        // Looked up once per name: the loop checks below and the factory read it.
        if (readTypeOf(entry, type)) typeRow = findBlockRow(type);
        const BlockRow* row = typeRow;
        const LoopPart part = loopPartOf(row);
        const int at = static_cast<int>(i);
        bool usable = !type.empty() && type != types.CopyE && type != types.ProgrammingEndE;
        if (entries[i].tooDeep) {
            if (entry.IsObject()) {
                for (const auto& member : entry.GetObject()) {
                    if (linkOf(member.name) >= kChildLink || !member.value.IsInt()) continue;
                    const int j = member.value.GetInt();
                    if (j > static_cast<int>(i) && j < static_cast<int>(count) && !entries[j].claimed)
                        entries[j].tooDeep = true;
                }
            }
            readBuilt(i);
            continue;
        }
        if (usable && part == LoopPart::End && !entries[i].nextOfLoop) usable = false;
        if (usable && i > 0 && !entries[i].claimed) {
            report(Kind::HangsUnderNoBlock, at, type);
            usable = false;
        } else if (!usable) {
            report(Kind::NotABlock, at, type);
        }
        ElementBase* block = nullptr;
        if (usable) {
            // Every block built here reads its entry below.
            const ElementBase::ValuesFollow read;
            block = part == LoopPart::Loop && bringsItsEnd(i, entry) ? LoopElement::createWithoutEnd()
                                                                     : ElementBase::createWithType(type, row);
        }
        if (usable && !block) report(Kind::UnknownType, at, type);
        if (block) {
            block->retain();
            blocks[i] = block;
            // The first of each parent link is checked, in the order above,
            // before the block is built on.
            const rapidjson::Value* links[std::size(kParentLinks)] = {};
            for (const auto& member : entry.GetObject()) {
                const int k = linkOf(member.name);
                if (k < kChildLink && !links[k]) links[k] = &member.value;
            }
            for (std::size_t k = 0; k < std::size(kParentLinks); ++k) {
                if (!links[k]) continue;
                const bool isIndex = links[k]->IsInt();
                const int j = isIndex ? links[k]->GetInt() : -1;
                if (!isIndex || j < 0 || j >= static_cast<int>(count)) {
                    report(Kind::LinkOutsideList, at, type);
                    continue;
                }
                if (j <= static_cast<int>(i) || entries[j].claimed) {
                    report(Kind::LinkBackOrShared, at, type);
                    continue;
                }
                if (k == 0 && part == LoopPart::Loop &&
                    loopPartOf(rowOf(static_cast<std::size_t>(j))) != LoopPart::End) {
                    report(Kind::LoopWithoutEnd, at, type);
                    continue;
                }
                if (entries[i].depth + 1 > kMaxNesting) {
                    // Said once: the program is cut at the limit wherever it reaches it.
                    if (!deepSaid) report(Kind::TooDeep, at, type);
                    deepSaid = true;
                    entries[j].tooDeep = true;
                    continue;
                }
                entries[j].claimed = true;
                entries[j].nextOfLoop = k == 0 && part == LoopPart::Loop;
                entries[j].depth = entries[i].depth + 1;
                entries[j].claimer = static_cast<int>(i);
                entries[i].lastLink = std::max(entries[i].lastLink, j);
                entries[i].kept[k] = j;
            }
            if (entries[i].lastLink >= 0) entries[static_cast<std::size_t>(entries[i].lastLink)].reader = at;
        }
        readBuilt(i);
    }

    readReady();
    ElementBase* first = blocks[0];
    if (first) {
        // Each read said after the list's own problems, in list order.
        // Written as the engine log writes a line without conversions, without
        // searching and measuring the same text for every block.
        static const std::string kEngineTag = "engine";
        static const std::string kReadLine = "element->initRapidjson success";
        static const std::string kFailedLine = "element->initRapidjson fail";
        for (std::size_t i = 0; i < count; ++i) {
            if (!entries[i].wasRead) continue;
            if (!entries[i].badMember) {
                engine::Log::write(engine::ANDROID_LOG_DEBUG, kEngineTag, kReadLine);
                continue;
            }
            engine::Log::write(engine::ANDROID_LOG_DEBUG, kEngineTag, kFailedLine);
            report(Kind::BadMember, static_cast<int>(i), blocks[i]->getElementType());
        }
        // The back links follow from the parent links. A block that was built but that
        // no link of the chain reaches (claimed by a member its claimer does not read) is
        // dropped, and said so once, at the top of what is dropped with it: the blocks of
        // the chain are marked in the same pass.
        std::vector<ElementBase*>& list = (*lists).list;
        list.reserve(count);
        ProgramCompiler::setElementCurIndex(first, list, true);
        const unsigned long walk = ElementBase::nextWalk();
        for (ElementBase* block : list) {
            if (ElementBase* next = block->getNextElement()) block->setNextElementWithPro(next);
            if (ElementBase* head = block->getCenterElement1()) block->setCenterElement1(head);
            if (ElementBase* head = block->getCenterElement2()) block->setCenterElement2(head);
            block->firstVisit(walk);
        }
        for (std::size_t i = 0; i < count; ++i)
            entries[i].reached = blocks[i] && !blocks[i]->firstVisit(walk);
        for (std::size_t i = 1; i < count; ++i) {
            const int up = entries[i].claimer;
            if (blocks[i] && !entries[i].reached && up >= 0 && entries[static_cast<std::size_t>(up)].reached)
                report(Kind::HangsUnderNoBlock, static_cast<int>(i), blocks[i]->getElementType());
        }
        first->setAllCurState(state);
        ElementTree root;
        root.refreshSize(first);
        first->retain();
        first->autorelease();
    } else {
        report(Kind::NoFirstBlock, 0, std::string());
    }
    for (ElementBase* block : blocks) {
        if (block) block->release();
    }
    return first;
}
