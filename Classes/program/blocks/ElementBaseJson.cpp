// The block object of saved programs: links as positions in the group's list,
// parameter maps in ascending key order, plugged blocks nested.
//
// Documents come from the table that archive sync and the program hall fill,
// so reading trusts nothing: a link outside the list, a link that would make a
// block its own ancestor, a member of the wrong kind or a nested block of an
// unknown type is skipped (logged) and the rest is read.
#include <string_view>
#include <utility>

#include "engine/Log.h"
#include "program/ProgrammingData.h"
#include "program/blocks/BlockGroupJson.h"
#include "program/blocks/ElementBase.h"

namespace {

// Nested data and condition blocks deeper than this are not read.
constexpr int kMaxNestedDepth = 16;

// Member names are literals: the document refers to them instead of copying them.
void addInt(rapidjson::Value& object, const char* key, int number, ElementBase::Allocator& allocator) {
    object.AddMember(rapidjson::StringRef(key), rapidjson::Value(number), allocator);
}

using CheckedEntry = BlockGroupJson::CheckedEntry;

// The block at a list position, or null when the position is outside the list.
ElementBase* blockAtIndex(int index, const std::vector<ElementBase*>& blocks) {
    if (index < 0 || static_cast<size_t>(index) >= blocks.size()) return nullptr;
    return blocks[static_cast<size_t>(index)];
}

// A parent link of the list entry being read: whether it is there, and the block it names
// (null when it names none).
struct LinkRead {
    bool present = false;
    ElementBase* block = nullptr;
};

LinkRead checkedLink(const CheckedEntry& checked, CheckedEntry::Link link,
                     const std::vector<ElementBase*>& blocks) {
    const int index = checked.target(link);
    if (index < 0) return {};
    return {true, blockAtIndex(index, blocks)};
}

// The members a block reads of its object.
enum ReadMember {
    kNextLink,
    kProLink,
    kProCenterLink1,
    kProCenterLink2,
    kDefaultMap,
    kSelfMap,
    kChangeMap,
    kReadMembers  // a member the block does not read
};

// Which member a name is, told by its length first: most names are passed by one compare.
int readMemberOf(std::string_view name) {
    switch (name.size()) {
        case 4:
            return name == "proE" ? kProLink : kReadMembers;
        case 5:
            return name == "nextE" ? kNextLink : kReadMembers;
        case 6:
            return name == "proCE1" ? kProCenterLink1 : name == "proCE2" ? kProCenterLink2 : kReadMembers;
        case 7:
            return name == "selfMap" ? kSelfMap : kReadMembers;
        case 9:
            return name == "changeMap" ? kChangeMap : kReadMembers;
        case 10:
            return name == "defaultMap" ? kDefaultMap : kReadMembers;
        default:
            return kReadMembers;
    }
}

bool isAncestorOrSelf(const engine::Node* candidate, const engine::Node* node) {
    for (const engine::Node* n = node; n; n = n->getParent()) {
        if (n == candidate) return true;
    }
    return false;
}

void writeTexts(rapidjson::Value& object, const char* member, const ElementBase::NodeMap& nodes,
                ElementBase::Allocator& allocator) {
    rapidjson::Value map(rapidjson::kObjectType);
    for (const auto& [key, node] : nodes) {
        const ElementData* data = elementDataOf(node);
        if (!data) continue;
        map.AddMember(rapidjson::Value(key.c_str(), allocator),
                      rapidjson::Value(data->value.c_str(), allocator), allocator);
    }
    object.AddMember(rapidjson::StringRef(member), map, allocator);
}

// Reads the string members (of a map member, null when absent) whose keys the block
// knows; false when a member was unusable. `changed` is set when a value read differs
// from the one the block had.
bool readTexts(const rapidjson::Value* map, const ElementBase::NodeMap& nodes, bool& changed) {
    if (!map) return true;
    if (!map->IsObject()) return false;
    bool ok = true;
    for (const auto& entry : map->GetObject()) {
        const auto node = nodes.find(std::string_view(entry.name.GetString(), entry.name.GetStringLength()));
        if (node == nodes.end()) continue;
        ElementData* data = elementDataOf(node->second);
        if (!data) continue;
        if (!entry.value.IsString()) {
            ok = false;
            continue;
        }
        const std::string_view text(entry.value.GetString(), entry.value.GetStringLength());
        if (data->value == text) continue;
        data->value.assign(text.data(), text.size());
        changed = true;
    }
    return ok;
}

}  // namespace

rapidjson::Value& ElementBase::getRapidjson(rapidjson::Value& value, Allocator& allocator) {
    if (!value.IsObject()) value.SetObject();
    value.AddMember("typeName", rapidjson::Value(m_elementType.c_str(), allocator), allocator);
    if (m_nextElement) addInt(value, "nextE", m_nextElement->getCurIndex(), allocator);
    if (m_proElement) addInt(value, "proE", m_proElement->getCurIndex(), allocator);
    if (ElementBase* c = getProCenterElement1()) addInt(value, "proCE1", c->getCurIndex(), allocator);
    if (ElementBase* c = getProCenterElement2()) addInt(value, "proCE2", c->getCurIndex(), allocator);
    if (!m_mapDefaulNode.empty()) writeTexts(value, "defaultMap", m_mapDefaulNode, allocator);
    if (!m_mapSelfNode.empty()) writeTexts(value, "selfMap", m_mapSelfNode, allocator);
    if (!m_mapChangeElement.empty()) {
        rapidjson::Value map(rapidjson::kObjectType);
        for (const auto& [key, block] : m_mapChangeElement) {
            if (!block) continue;
            rapidjson::Value nested(rapidjson::kObjectType);
            block->getRapidjson(nested, allocator);
            map.AddMember(rapidjson::Value(key.c_str(), allocator), nested, allocator);
        }
        value.AddMember("changeMap", map, allocator);
    }
    return value;
}

ElementBase* ElementBase::blockAt(const rapidjson::Value& value, const char* member,
                                  const std::vector<ElementBase*>& blocks) {
    const auto it = value.FindMember(member);
    return it == value.MemberEnd() ? nullptr : blockAt(it->value, blocks);
}

ElementBase* ElementBase::blockAt(const rapidjson::Value& link, const std::vector<ElementBase*>& blocks) {
    return link.IsInt() ? blockAtIndex(link.GetInt(), blocks) : nullptr;
}

ElementBase* ElementBase::createNested(const rapidjson::Value& object, const std::vector<ElementBase*>&) {
    if (!object.IsObject() || m_jsonDepth >= kMaxNestedDepth) return nullptr;
    const auto type = object.FindMember("typeName");
    if (type == object.MemberEnd() || !type->value.IsString()) return nullptr;
    ElementBase* block = nullptr;
    {
        const ValuesFollow read;
        block = createWithType(std::string(type->value.GetString(), type->value.GetStringLength()));
    }
    if (!block) return nullptr;
    block->setAllCurState(m_curState);
    block->m_jsonDepth = m_jsonDepth + 1;
    // A nested block is not a list member: it resolves no list links.
    static const std::vector<ElementBase*> noBlocks;
    block->initRapidjson(object, noBlocks);
    return block;
}

bool ElementBase::initRapidjson(const rapidjson::Value& value, const std::vector<ElementBase*>& blocks) {
    if (!value.IsObject()) {
        // Nothing to read: the block shows the values it was built with.
        if (m_showDeferred) {
            m_showDeferred = false;
            refreshData();
        }
        return false;
    }
    bool ok = true;
    // The members read here, found in one pass (the first of a name, as FindMember finds it).
    const rapidjson::Value* found[kReadMembers] = {};
    for (const auto& member : value.GetObject()) {
        const int read =
            readMemberOf(std::string_view(member.name.GetString(), member.name.GetStringLength()));
        if (read != kReadMembers && !found[read]) found[read] = &member.value;
    }
    const rapidjson::Value* nextLink = found[kNextLink];
    const rapidjson::Value* proLink = found[kProLink];
    const rapidjson::Value* proCenterLink1 = found[kProCenterLink1];
    const rapidjson::Value* proCenterLink2 = found[kProCenterLink2];
    const rapidjson::Value* defaultMap = found[kDefaultMap];
    const rapidjson::Value* selfMap = found[kSelfMap];
    const rapidjson::Value* changeMap = found[kChangeMap];

    // An entry of a list read takes the links the list kept, and none that name its parent.
    const CheckedEntry* checked = CheckedEntry::of(*this);
    LinkRead nextRead;
    if (checked) {
        nextRead = checkedLink(*checked, CheckedEntry::kNext, blocks);
        proLink = proCenterLink1 = proCenterLink2 = nullptr;
    } else if (nextLink) {
        nextRead = {true, blockAt(*nextLink, blocks)};
    }
    if (nextRead.present) {
        ElementBase* next = nextRead.block;
        if (next && next != this && (linksChecked() || !isAncestorOrSelf(next, this))) {
            if (m_nextElement && m_nextElement != next) {
                ElementBase* old = m_nextElement;
                if (old->m_proElement == this) old->m_proElement = nullptr;
                m_nextElement = nullptr;
                old->removeFromParentAndCleanup(true);
            }
            m_nextElement = next;
            next->setPosition(getNextElementPos());
            next->addToParent(this, 0);
        } else {
            ok = false;
        }
    }
    if (proLink) {
        ElementBase* pro = blockAt(*proLink, blocks);
        if (pro && pro != this)
            m_proElement = pro;
        else
            ok = false;
    }
    if (proCenterLink1) {
        ElementBase* c = blockAt(*proCenterLink1, blocks);
        if (c && c != this)
            setProCenterElement1(c);
        else
            ok = false;
    }
    if (proCenterLink2) {
        ElementBase* c = blockAt(*proCenterLink2, blocks);
        if (c && c != this)
            setProCenterElement2(c);
        else
            ok = false;
    }
    // A block just built shows its built values: only a value read or a block
    // plugged makes its face differ from that.
    bool changed = !m_faceAsBuilt || m_showDeferred;
    m_faceAsBuilt = false;
    ok = readTexts(defaultMap, m_mapDefaulNode, changed) && ok;
    ok = readTexts(selfMap, m_mapSelfNode, changed) && ok;

    if (changeMap) {
        if (!changeMap->IsObject()) {
            ok = false;
        } else {
            for (const auto& entry : changeMap->GetObject()) {
                const std::string key(entry.name.GetString(), entry.name.GetStringLength());
                const auto socket = m_mapDefaulNode.find(key);
                if (socket == m_mapDefaulNode.end() || m_mapChangeElement.count(key)) {
                    ok = false;
                    continue;
                }
                ElementBase* block = createNested(entry.value, blocks);
                if (!block || block->getElementPosType() != eElementPosData) {
                    ok = false;
                    continue;
                }
                ProgrammingData::getInstance()->addChangeElement(this, socket->second, block, key);
                changed = true;
            }
        }
    }
    // Shown once, with every value read and every block plugged.
    m_showDeferred = false;
    if (changed) refreshData();
    if (!ok) engine::log("ElementBase: %s read with members skipped", m_elementType.c_str());
    return ok;
}

// ---- Container members ----

void ElementBase::writeCenterLinks(rapidjson::Value& value, Allocator& allocator) {
    if (m_centerElement1) addInt(value, "centerE1", m_centerElement1->getCurIndex(), allocator);
    if (m_centerElement2) addInt(value, "centerE2", m_centerElement2->getCurIndex(), allocator);
}

bool ElementBase::readCenterLinks(const rapidjson::Value& value, const std::vector<ElementBase*>& blocks) {
    bool ok = true;
    const char* members[] = {"centerE1", "centerE2"};
    const CheckedEntry::Link checkedLinks[] = {CheckedEntry::kCenter1, CheckedEntry::kCenter2};
    const CheckedEntry* checked = CheckedEntry::of(*this);
    for (int body = 1; body <= 2; ++body) {
        LinkRead read;
        if (checked) {
            read = checkedLink(*checked, checkedLinks[body - 1], blocks);
        } else {
            const auto link = value.FindMember(members[body - 1]);
            if (link != value.MemberEnd()) read = {true, blockAt(link->value, blocks)};
        }
        if (!read.present) continue;
        ElementBase* head = read.block;
        if (!head || head == this || (!linksChecked() && isAncestorOrSelf(head, this))) {
            ok = false;
            continue;
        }
        if (body == 1) {
            setCenterElement1(head);
            head->setPosition(getCenterElementPos1());
        } else {
            setCenterElement2(head);
            head->setPosition(getCenterElementPos2());
        }
        head->addToParent(this, 0);
    }
    return ok;
}

void ElementBase::writeConditions(rapidjson::Value& value, Allocator& allocator) {
    if (m_defaultConElement) {
        rapidjson::Value nested(rapidjson::kObjectType);
        m_defaultConElement->getRapidjson(nested, allocator);
        value.AddMember("defaultC", nested, allocator);
    }
    if (m_conditionElement) {
        rapidjson::Value nested(rapidjson::kObjectType);
        m_conditionElement->getRapidjson(nested, allocator);
        value.AddMember("changeC", nested, allocator);
    }
}

bool ElementBase::readConditions(const rapidjson::Value& value, const std::vector<ElementBase*>& blocks) {
    bool ok = true;
    const auto def = value.FindMember("defaultC");
    if (def != value.MemberEnd()) {
        // The default condition made at creation reads its saved values.
        if (m_defaultConElement && def->value.IsObject()) {
            static const std::vector<ElementBase*> noBlocks;
            m_defaultConElement->m_jsonDepth = m_jsonDepth + 1;
            ok = m_defaultConElement->initRapidjson(def->value, noBlocks) && ok;
        } else {
            ok = false;
        }
    }
    const auto change = value.FindMember("changeC");
    if (change != value.MemberEnd()) {
        ElementBase* condition = createNested(change->value, blocks);
        if (condition && condition->getElementPosType() == eElementPosCondition && m_defaultConElement &&
            m_defaultConElement->getParent()) {
            const engine::Node* d = m_defaultConElement;
            const engine::Size ds = m_defaultConElement->getTouchRect().size;
            const engine::Size cs = condition->getTouchRect().size;
            condition->setPosition(engine::Vec2(d->getPositionX() + ds.width / 2.0f - cs.width / 2.0f,
                                                d->getPositionY() - ds.height / 2.0f + cs.height / 2.0f));
            condition->addToParent(m_defaultConElement->getParent(), 0);
            setConditionElement(condition);
        } else {
            ok = false;
        }
    }
    return ok;
}
