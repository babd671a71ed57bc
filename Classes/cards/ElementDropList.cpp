#include "cards/ElementDropList.h"

#include "cards/CardScene.h"
#include "cards/CardTexts.h"
#include "cards/ElementOperation.h"
#include "cards/ElementUnit.h"
#include "engine/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "program/ProgrammingData.h"

#include <algorithm>

namespace {

// The sounds of each of the four sound groups, by sound number (1-based).
const std::vector<int> kSoundGroups[4] = {
    {4, 12, 3, 13}, {1, 2, 5, 6, 7}, {8, 9, 10, 11}, {14, 15, 16, 17, 18, 19, 20, 21}};

ElementUnit* cardOf(const engine::Node* node) {
    // The chooser lies in the card's layout root, which lies in the card.
    const engine::Node* root = node->getParent();
    return root != nullptr ? dynamic_cast<ElementUnit*>(root->getParent()) : nullptr;
}

}  // namespace

ElementDropList* ElementDropList::create(const std::string& name) {
    ElementDropList* list = engine::createAndInit<ElementDropList>();
    if (list != nullptr) {
        list->setName(name);
    }
    return list;
}

bool ElementDropList::init() {
    if (!engine::Node::init()) {
        return false;
    }
    m_button = engine::ui::Button::create();
    m_button->setName("Button_1");
    m_button->setTag(-1);
    m_button->ignoreContentAdaptWithSize(false);
    m_button->setContentSize(engine::Size(90, 30));
    m_button->setTitleFontSize(14);
    m_button->setSwallowTouches(false);
    m_button->addClickEventListener([this](engine::Ref* sender) { onClickList(sender); });
    addChild(m_button);
    return true;
}

void ElementDropList::onEnter() {
    engine::Node::onEnter();
    ElementUnit* card = cardOf(this);
    m_button->setEnabled(card != nullptr && card->getType() == ElementTypeNormal);
}

void ElementDropList::setEntries(const std::vector<std::string>& titles, EntryKind kind) {
    if (m_list == nullptr) {
        m_list = engine::ui::ListView::create();
        m_list->setName("ListView_1");
        m_list->setVisible(false);
        m_list->setAnchorPoint(engine::Vec2(0.5f, 0));
        m_list->setScrollBarColor(engine::Color3B(255, 255, 255));
        m_list->setScrollBarOpacity(25);
        addChild(m_list, 5);
    }
    m_list->removeAllItems();
    for (std::size_t i = 0; i < titles.size(); ++i) {
        engine::ui::Button* entry = engine::ui::Button::create();
        entry->setName("Button_1_" + std::to_string(i));
        entry->ignoreContentAdaptWithSize(false);
        entry->setContentSize(engine::Size(90, kEntryHeight));
        entry->setTitleText(titles[i]);
        entry->setTitleFontSize(14);
        entry->setTag(static_cast<int>(i));
        entry->addClickEventListener([this, kind](engine::Ref* sender) {
            switch (kind) {
                case EntryKind::Item:
                    onClickItem(sender);
                    break;
                case EntryKind::SwitchModle:
                    onClickSwitchModleItem(sender);
                    break;
                case EntryKind::MusicType:
                    onClickItemMusicType(sender);
                    break;
            }
        });
        m_list->pushBackCustomItem(entry);
    }
    const float height = std::min(static_cast<float>(titles.size()) * kEntryHeight, 132.0f);
    m_list->setContentSize(engine::Size(90, height));
    m_list->setInnerContainerSize(engine::Size(90, static_cast<float>(titles.size()) * kEntryHeight));
    m_list->doLayout();
}

void ElementDropList::showListView(engine::Node* node) {
    ElementOperation* operation = ElementOperation::getInstance();
    engine::Node* open = operation->getCruShowListView();
    if (open == nullptr) {
        operation->setCruShowListView(node);
    } else if (open != node) {
        engine::Node* holder = open->getParent() != nullptr && open->getParent()->getParent() != nullptr
                                   ? open->getParent()->getParent()->getParent()
                                   : nullptr;
        if (holder != nullptr) {
            open->setVisible(false);
            holder->setLocalZOrder(1);
        }
        operation->setCruShowListView(node);
    }
    node->setVisible(!node->isVisible());
    engine::Node* recorded = operation->getCruShowListView();
    if (recorded->getParent() != nullptr && recorded->getParent()->getParent() != nullptr &&
        recorded->getParent()->getParent()->getParent() != nullptr) {
        recorded->getParent()->getParent()->getParent()->setLocalZOrder(2);
    }
}

void ElementDropList::placeList() {
    engine::Director* director = engine::Director::getInstance();
    const float centreY = director->getVisibleOrigin().y + director->getVisibleSize().height / 2;
    const float y = convertToWorldSpace(m_button->getPosition()).y;
    const float h = m_button->getContentSize().height;
    m_list->setPositionY(y > centreY ? -(h * 0.5f) - m_list->getContentSize().height : h * 0.5f);
}

void ElementDropList::onClickList(engine::Ref*) {
    if (m_list == nullptr || ProgrammingData::getInstance()->getIsMove()) return;
    showListView(m_list);
    placeList();
}

void ElementDropList::onClickItem(engine::Ref* entry) {
    auto* chosen = dynamic_cast<engine::ui::Button*>(entry);
    if (chosen == nullptr) return;
    m_button->setTitleText(chosen->getTitleText());
    m_button->setTag(chosen->getTag());
    if (m_list != nullptr) m_list->setVisible(false);
    m_actorStr = chosen->getTitleText();
}

void ElementDropList::onClickSwitchModleItem(engine::Ref* entry) {
    const std::string before = m_button->getTitleText();
    onClickItem(entry);
    if (m_button->getTitleText() == before) return;
    ElementOperation* operation = ElementOperation::getInstance();
    if (CardScene* scene = operation->currentScene()) scene->listInit();
}

void ElementDropList::onClickItemMusicType(engine::Ref* entry) {
    auto* chosen = dynamic_cast<engine::ui::Button*>(entry);
    if (chosen == nullptr) return;
    const int previousTag = m_button->getTag();
    m_button->setTitleText(chosen->getTitleText());
    if (m_list != nullptr) m_list->setVisible(false);
    m_actorStr = chosen->getTitleText();
    const std::vector<std::string>& groups = CardTexts::current().musicTypeNames;
    const auto found = std::find(groups.begin(), groups.end(), chosen->getTitleText());
    const int group = found == groups.end() ? 0 : static_cast<int>(found - groups.begin());
    if (chosen->getTag() != previousTag && getParent() != nullptr) {
        if (auto* sounds = dynamic_cast<ElementDropList*>(getParent()->getChildByName("FileNode_1"))) {
            const std::vector<std::string>& names = CardTexts::current().musicNames;
            std::vector<std::string> titles;
            for (int sound : kSoundGroups[group]) titles.push_back(cardtext::at(names, sound - 1));
            sounds->getButton()->setTitleText(titles.front());
            sounds->setEntries(titles, EntryKind::Item);
        }
    }
    m_button->setTag(chosen->getTag());
}
