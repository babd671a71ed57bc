#include "program/blocks/BlockGroupJson.h"

#include "engine/Log.h"
#include "program/blocks/ElementBase.h"
#include "program/blocks/ProgramCompiler.h"

namespace {

// Members that make a block the parent of another; checked before building.
constexpr const char* kParentLinks[] = {"nextE", "centerE1", "centerE2"};
// Members that name a block's parent; rebuilt from the parent links instead.
constexpr const char* kChildLinks[] = {"proE", "proCE1", "proCE2"};

std::string typeOf(const rapidjson::Value& entry) {
    if (!entry.IsObject()) return {};
    const auto it = entry.FindMember("typeName");
    if (it == entry.MemberEnd() || !it->value.IsString()) return {};
    return std::string(it->value.GetString(), it->value.GetStringLength());
}

}  // namespace

rapidjson::Value BlockGroupJson::writeElements(ElementBase* first, Allocator& allocator) {
    rapidjson::Value elements(rapidjson::kArrayType);
    std::vector<ElementBase*> list;
    ProgramCompiler::setElementCurIndex(first, list, true);
    for (ElementBase* block : list) {
        rapidjson::Value object(rapidjson::kObjectType);
        block->getRapidjson(object, allocator);
        elements.PushBack(object, allocator);
    }
    return elements;
}

ElementBase* BlockGroupJson::readElements(const rapidjson::Value& elements, int state,
                                          std::vector<std::string>* problems) {
    const auto report = [problems](const std::string& line) {
        engine::log("BlockGroupJson: %s", line.c_str());
        if (problems) problems->push_back(line);
    };
    if (!elements.IsArray() || elements.Empty()) {
        report("no element list");
        return nullptr;
    }
    const sElementTpye& types = elementTypes();
    const std::size_t count = elements.Size();
    rapidjson::Document cleaned;
    cleaned.SetArray();
    Allocator& allocator = cleaned.GetAllocator();
    std::vector<ElementBase*> blocks(count, nullptr);
    std::vector<bool> claimed(count, false);
    std::vector<std::string> claimedBy(count);

    for (std::size_t i = 0; i < count; ++i) {
        const rapidjson::Value& entry = elements[static_cast<rapidjson::SizeType>(i)];
        rapidjson::Value copy(rapidjson::kObjectType);
        const std::string type = typeOf(entry);
        const std::string at = "element " + std::to_string(i);
        bool usable = !type.empty() && type != types.CopyE && type != types.ProgrammingEndE;
        if (usable && type == types.LoopEndE && claimedBy[i] != types.LoopE) usable = false;
        if (usable && i > 0 && !claimed[i]) {
            report(at + " (" + type + ") hangs under no block");
            usable = false;
        } else if (!usable) {
            report(at + " (" + (type.empty() ? std::string("no type") : type) +
                   ") is not a block of a program");
        }
        ElementBase* block = usable ? ElementBase::createWithType(type) : nullptr;
        if (usable && !block) report(at + " (" + type + ") has no block");
        if (block) {
            block->retain();
            blocks[i] = block;
            copy.CopyFrom(entry, allocator);
            for (const char* member : kChildLinks) copy.RemoveMember(member);
            for (const char* member : kParentLinks) {
                const auto it = copy.FindMember(member);
                if (it == copy.MemberEnd()) continue;
                const bool isIndex = it->value.IsInt();
                const int j = isIndex ? it->value.GetInt() : -1;
                bool ok = isIndex && j > static_cast<int>(i) && j < static_cast<int>(count) && !claimed[j];
                if (ok && std::string(member) == "nextE" && type == types.LoopE &&
                    typeOf(elements[static_cast<rapidjson::SizeType>(j)]) != types.LoopEndE) {
                    ok = false;
                }
                if (ok) {
                    claimed[j] = true;
                    claimedBy[j] = std::string(member) == "nextE" ? type : std::string();
                } else {
                    report(at + " (" + type + "): link " + member + " dropped");
                    copy.RemoveMember(member);
                }
            }
        }
        cleaned.PushBack(copy, allocator);
    }

    ElementBase* first = blocks[0];
    if (first) {
        for (std::size_t i = 0; i < count; ++i) {
            if (!blocks[i]) continue;
            blocks[i]->setAllCurState(state);
            if (!blocks[i]->initRapidjson(cleaned[static_cast<rapidjson::SizeType>(i)], blocks)) {
                engine::log("element->initRapidjson fail");
                report("element " + std::to_string(i) + " (" + blocks[i]->getElementType() +
                       "): members skipped");
            }
        }
        // The back links follow from the parent links.
        std::vector<ElementBase*> list;
        ProgramCompiler::setElementCurIndex(first, list, true);
        for (ElementBase* block : list) {
            if (ElementBase* next = block->getNextElement()) block->setNextElementWithPro(next);
            if (ElementBase* head = block->getCenterElement1()) block->setCenterElement1(head);
            if (ElementBase* head = block->getCenterElement2()) block->setCenterElement2(head);
        }
        first->setAllCurState(state);
        ElementTree root;
        root.refreshSize(first);
        first->retain();
        first->autorelease();
    } else {
        report("the first element is no block");
    }
    for (ElementBase* block : blocks) {
        if (block) block->release();
    }
    return first;
}
