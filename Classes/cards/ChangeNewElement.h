#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <rapidjson/document.h>

class ElementBase;

namespace engine {
class Node;
}  // namespace engine

// Turns a card program's document into a chain of blocks linked as the cards were:
// next card, first and second body, condition slot. One object per conversion.
class ChangeNewElement {
public:
    using Converter = std::function<ElementBase*(const rapidjson::Value& card)>;

    ChangeNewElement() = default;
    virtual ~ChangeNewElement() = default;
    ChangeNewElement(const ChangeNewElement&) = delete;
    ChangeNewElement& operator=(const ChangeNewElement&) = delete;

    // The block made from the start card, with everything converted below it; null for
    // a document without a start card first in "array".
    ElementBase* getFirstElement(const rapidjson::Value& document);
    // Card index -> converter, filled on first use.
    std::map<int, Converter>& getMapFuction();

    // Cards left out of the last conversion (no block of their own, or unknown), one
    // text each: "card 16", with the cards that hung from it.
    const std::vector<std::string>& getNotConverted() const { return m_notConverted; }

    // A block's parameter node: its "selfMap" first, then its "defaultMap"; or null.
    engine::Node* getNode(const std::string& key, ElementBase* block);
    void setElementData(const std::string& key, const std::string& text, ElementBase* block);
    // Plugs a new variable block naming `name` into the parameter `key`.
    void setElementVarData(const std::string& key, const std::string& name, ElementBase* block);
    // Fills a condition block's slot from the card in the condition card's centre slot.
    void setConElementData(const rapidjson::Value& card, ElementBase* block);
    // Every block of each recorded body gets its container as its back-link.
    void setProElementCentor();

    ElementBase* getElementByRapidjson1(const rapidjson::Value& card);
    ElementBase* getElementByRapidjson2(const rapidjson::Value& card);
    ElementBase* getElementByRapidjson4(const rapidjson::Value& card);
    ElementBase* getElementByRapidjson5(const rapidjson::Value& card);
    ElementBase* getElementByRapidjson6(const rapidjson::Value& card);
    ElementBase* getElementByRapidjson7(const rapidjson::Value& card);
    ElementBase* getElementByRapidjson11(const rapidjson::Value& card);
    ElementBase* getElementByRapidjson12(const rapidjson::Value& card);
    ElementBase* getElementByRapidjson13(const rapidjson::Value& card);
    ElementBase* getElementByRapidjson14(const rapidjson::Value& card);
    ElementBase* getElementByRapidjson15(const rapidjson::Value& card);
    ElementBase* getElementByRapidjson17(const rapidjson::Value& card);
    ElementBase* getElementByRapidjson18(const rapidjson::Value& card);
    ElementBase* getElementByRapidjson19(const rapidjson::Value& card);
    ElementBase* getElementByRapidjson20(const rapidjson::Value& card);
    ElementBase* getElementByRapidjson21(const rapidjson::Value& card);
    ElementBase* getElementByRapidjson27(const rapidjson::Value& card);
    ElementBase* getElementByRapidjson28(const rapidjson::Value& card);
    ElementBase* getElementByRapidjson30(const rapidjson::Value& card);
    ElementBase* getElementByRapidjson31(const rapidjson::Value& card);
    ElementBase* getElementByRapidjson32(const rapidjson::Value& card);
    ElementBase* getElementByRapidjson33(const rapidjson::Value& card);
    ElementBase* getElementByRapidjson34(const rapidjson::Value& card);
    ElementBase* getElementByRapidjson35(const rapidjson::Value& card);
    ElementBase* getElementByRapidjson36(const rapidjson::Value& card);
    ElementBase* getElementByRapidjson37(const rapidjson::Value& card);
    ElementBase* getElementByRapidjson38(const rapidjson::Value& card);
    ElementBase* getElementByRapidjson40(const rapidjson::Value& card);
    ElementBase* getElementByRapidjson41(const rapidjson::Value& card);
    ElementBase* getElementByRapidjson42(const rapidjson::Value& card);
    ElementBase* getElementByRapidjson43(const rapidjson::Value& card);
    ElementBase* getElementByRapidjson44(const rapidjson::Value& card);
    ElementBase* getElementByRapidjson48(const rapidjson::Value& card);
    ElementBase* getElementByRapidjson49(const rapidjson::Value& card);
    ElementBase* getElementByRapidjson52(const rapidjson::Value& card);
    ElementBase* getMasterSensor(const rapidjson::Value& card);

private:
    // The members of a card the conversion reads, found in one walk over the card.
    struct Card;
    // A block converted, and the child arrays of its card.
    struct Item {
        ElementBase* block;
        const rapidjson::Value* groups;
        const rapidjson::Value* bottom;
    };
    // Converts by the recipe of a card index.
    ElementBase* convert(int index, const rapidjson::Value& card);
    ElementBase* convert(int index, const Card& card);
    void setCondition(const Card& card, ElementBase* block);
    void linkChildElements(const Item& item, std::vector<Item>* next);
    // The block of a child card, or null (recorded as not converted); `walked` gets its members.
    ElementBase* childBlock(const rapidjson::Value& card, Card* walked);
    void noteLeftOut(const rapidjson::Value& card);

    std::map<int, Converter> m_mapFuction;
    // Grows in small pieces: one block for hundreds of owners would be a large request,
    // and a large request makes the allocator first merge every small block freed
    // since (the last program's blocks), which costs more than the conversion's own work.
    std::deque<ElementBase*> m_bodyOwners;
    std::vector<std::string> m_notConverted;
};
