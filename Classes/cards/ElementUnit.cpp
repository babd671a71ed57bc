/*
 * Builds a card from its layout, links it to other cards and lays out the chains they form.
 * initElementByIndex loads the node tree, collects the pictures and derives size and connectors
 * from the index. Links are plain pointers: a parent, one card below, one in the centre slot, and
 * the cards held by group pictures. collectTree follows them for moving, greying, picking up and
 * deleting, while layoutChain turns them into positions. The type, and for indexes 4 and 5 the
 * parent and position, must be set before the index.
 */
#include "cards/ElementUnit.h"

#include "app/ColorEdit.h"
#include "app/GlobalFunction.h"
#include "app/base/JsonRead.h"
#include "cards/BaseProgrammingActor.h"
#include "cards/CardFaces.h"
#include "cards/ElementDropListReader.h"
#include "cards/ElementImage.h"
#include "cards/ElementOperation.h"
#include "config/ConfigDataManager.h"
#include "engine/ActionEase.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/FileUtils.h"
#include "engine/LayoutLoader.h"
#include "engine/Log.h"
#include "engine/Scale9Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ControlColourPicker.h"
#include "engine/ui/ControlPotentiometer.h"
#include "engine/ui/ControlSwitch.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <unordered_map>

namespace {

// Canvas and preview cards are drawn at this multiple of their layout size.
constexpr float kLayoutScale = 1.5f;

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// Connectors of a card index: top (hangs below a card), bottom (takes a card below),
// centre slot, condition card, bracket mouths.
struct Connectors {
    bool top, bottom, centre, load, group;
};

Connectors connectorsOf(eElementIndex index) {
    switch (index) {
        case 1:
            return {false, true, false, false, false};
        case 4:
        case 5:
            return {true, true, true, false, true};
        case 6:
            return {true, false, false, false, true};
        case 7:
        case 11:
            return {true, true, false, false, true};
        case 8:
        case 9:
        case 10:
        case 18:
        case 19:
        case 38:
            return {false, false, false, true, false};
        case 25:
        case 26:
        case 39:
            return {false, false, false, false, false};
        default:
            // Listed cases aside, indexes 2 to 55 chain above and below; others, such as the
            // custom lists 1000 and 1001, get no connector.
            if ((index >= 2 && index <= 55) || index == 15) return {true, true, false, false, false};
            return {false, false, false, false, false};
    }
}

// Card layouts are fixed resources, and palettes and loaded programs build many cards
// of an index: each file is read and parsed once, by its full path. Never destroyed.
const rapidjson::Document* cardLayout(const std::string& path) {
    // Callers get a pointer to a document the map owns. It stays valid as the map grows, because
    // unique_ptr keeps the document in place and no entry is erased.
    static auto* documents = new std::unordered_map<std::string, std::unique_ptr<rapidjson::Document>>();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string full = files->fullPathForFilename(engine::LayoutLoader::layoutFileName(path));
    if (full.empty()) return nullptr;
    auto cached = documents->find(full);
    if (cached != documents->end()) return cached->second.get();
    std::string text;
    auto document = std::make_unique<rapidjson::Document>();
    if (!files->getContents(full, &text) || !jsonread::readJson(*document, text)) return nullptr;
    return documents->emplace(full, std::move(document)).first->second.get();
}

void disableField(engine::Node* holder) {
    if (holder == nullptr) return;
    if (auto* field = dynamic_cast<ColorEdit*>(holder->getChildByName("TextField_1")))
        field->setEnabled(false);
}

void disableButton(engine::Node* root, const char* name) {
    if (root == nullptr) return;
    if (auto* button = dynamic_cast<engine::ui::Button*>(root->getChildByName(name)))
        button->setEnabled(false);
}

}  // namespace

ElementUnit::~ElementUnit() {
    for (ElementImage* image : m_elementImages) {
        image->release();
    }
    if (m_innerCondition != nullptr) m_innerCondition->release();
    if (m_listItemTemplate != nullptr) m_listItemTemplate->release();
}

bool ElementUnit::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    setCascadeOpacityEnabled(true);
    m_elementParent = nullptr;
    m_childrenBottom = nullptr;
    m_childrenCentr = nullptr;
    // An empty node holds the place until a layout is loaded, so lookups by name work, finding
    // nothing, even if the layout cannot be read.
    m_elementNode = engine::Node::create();
    m_elementNode->setCascadeOpacityEnabled(true);
    addChild(m_elementNode);
    return true;
}

std::string ElementUnit::layoutName(eElementIndex index) {
    char name[32];
    std::snprintf(name, sizeof name, "element_node_%03d", index);
    return name;
}

void ElementUnit::initWidgets() { cardfaces::build(*this, m_actor); }

void ElementUnit::listenOnImages(engine::EventListenerTouchOneByOne* listener) {
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    for (ElementImage* image : m_elementImages) {
        if (image->getImage() != nullptr) {
            // Every picture with a view gets its own clone; the listener passed in is not
            // registered itself. Call this after initElementByIndex, which fills the picture list.
            dispatcher->addEventListenerWithSceneGraphPriority(listener->clone(), image->getImage());
        }
    }
}

void ElementUnit::initElementByIndex(eElementIndex index) {
    // Index 0 means not built yet. A card is built once, and a later call with another index
    // changes nothing.
    if (m_index != 0) {
        return;
    }
    m_index = index;
    engine::LayoutLoader::registerReader("ElementDropListReader", ElementDropListReader::getInstance());
    const std::string path =
        ConfigDataManager::getInstance()->fullPathForSkin("Scene/Element/" + layoutName(index));
    const rapidjson::Document* layout = cardLayout(path);
    if (layout == nullptr) engine::log("ElementUnit: card layout %s could not be read", path.c_str());
    if (engine::Node* loaded =
            layout != nullptr ? engine::LayoutLoader::createNodeFromDocument(*layout, path) : nullptr) {
        m_elementNode->removeFromParent();
        m_elementNode = loaded;
        m_elementNode->setCascadeOpacityEnabled(true);
        addChild(m_elementNode);
        // The choosers' texts in the layout are text keys.
        GlobalFunction::StudioChangeLanguage(m_elementNode);
    }
    if (m_type != ElementTypeMenu) {
        m_elementNode->setScale(kLayoutScale);
    }
    initWidgets();

    float widest = 0;
    float height = 0;
    const engine::NodeList children = m_elementNode->getChildren();
    for (engine::Node* child : children) {
        const std::string& name = child->getName();
        if (startsWith(name, "Image")) {
            if (auto* view = dynamic_cast<engine::ui::ImageView*>(child)) {
                ElementImage* image = ElementImage::create();
                image->retain();
                image->initElementImage(view);
                image->setCruElement(this);
                m_elementImages.push_back(image);
                // Pictures are stacked, so widths take the maximum and heights add up: 200 by 50
                // over 180 by 30 gives 200 by 80.
                widest = std::max(widest, image->getImageSize().width);
                height += image->getImageSize().height;
            }
        }
        if (m_type == ElementTypeMenu) {
            if (startsWith(name, "TextField_1")) {
                if (auto* field = dynamic_cast<ColorEdit*>(child)) field->setEnabled(false);
            } else if (startsWith(name, "Node_")) {
                disableField(child);
            }
        }
    }
    m_imageSize = engine::Size(widest, height);

    const Connectors connectors = connectorsOf(index);
    m_isOpenTop = connectors.top;
    m_isOpenBottom = connectors.bottom;
    m_isOpenCentr = connectors.centre;
    m_isLoadCentr = connectors.load;
    m_isGroup = connectors.group;
    if (m_isGroup) {
        // Top to bottom order of the pictures, as positions in the list collected above. For index
        // 5 this links 0 to 3, 3 to 1, 1 to 4 and 4 to 2; the other groups link 0 to 2 and 2 to 1.
        const std::vector<int> chain =
            index == 5 ? std::vector<int>{0, 3, 1, 4, 2} : std::vector<int>{0, 2, 1};
        if (m_elementImages.size() >= chain.size()) {
            for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
                m_elementImages[chain[i]]->setChildrenBottom(m_elementImages[chain[i + 1]]);
            }
        }
    }
    if (m_isOpenCentr) {
        if (engine::Node* text = m_elementNode->getChildByName("Text_2"))
            m_initialPointText = text->getPosition();
    }
    if (m_type == ElementTypeMenu && (index == 8 || index == 15)) {
        disableButton(m_elementNode, index == 8 ? "Button_1" : "Button_3");
    }
    const bool customList = index == 1000 || index == 1001;
    if (m_type != ElementTypeNormal && !customList) {
        // Palette cards and drop previews show their controls but take no edits.
        std::vector<engine::Node*> pending{m_elementNode};
        while (!pending.empty()) {
            engine::Node* node = pending.back();
            pending.pop_back();
            if (auto* button = dynamic_cast<engine::ui::Button*>(node)) button->setEnabled(false);
            for (engine::Node* child : node->getChildren()) pending.push_back(child);
        }
    }
    if (m_isLoadCentr) {
        // Condition cards lie over the card whose slot they fill; changeStateImplement returns
        // them to the same order after a drag.
        setLocalZOrder(1);
    }
    if (index == 4 || index == 5) {
        buildInnerCondition();
    }
    if (customList) {
        const bool read = buildCustomList();
        if (index == 1000) m_imageSize.height += kCustomListHeight;
        if (!read) return;
    }
    // Comes last because it needs the picture chain, the image size and the built-in condition set
    // up above.
    orderChildren();
}

void ElementUnit::buildInnerCondition() {
    ElementUnit* inner = ElementUnit::create();
    if (inner == nullptr) return;
    if (m_type == ElementTypeMenu) inner->setType(ElementTypeMenu);
    inner->setPosition(getPosition() + engine::Vec2(65, -5));
    // The condition is a sibling of this card, not a child, so a move must shift both. Without a
    // parent it is linked but stands in no node tree.
    if (getParent() != nullptr) getParent()->addChild(inner);
    // Must run before addChildrenElement, which sends a card to the centre slot only if its index
    // has already made it a condition card; otherwise it would become the card below.
    inner->initElementByIndex(8);
    if (m_type == ElementTypeMenu) {
        inner->getElementNode()->setScale(1.0f);
        disableButton(inner->getElementNode(), "Button_1");
    }
    // Keeps the condition alive while another card fills the slot, so removeFromParentElement can
    // bring it back.
    inner->retain();
    m_innerCondition = inner;
    addChildrenElement(inner);
}

// Sets both ends of the link. Null clears this end alone; the card that was linked keeps its
// parent pointer.
void ElementUnit::setChildrenCentr(ElementUnit* card) {
    m_childrenCentr = card;
    if (card != nullptr) {
        card->setElementParent(this);
    }
}

void ElementUnit::setChildrenBottom(ElementUnit* card) {
    m_childrenBottom = card;
    if (card != nullptr) {
        card->setElementParent(this);
    }
}

// The card's own kind picks the link: condition cards go to the centre slot, others below. Linking
// a card to itself is refused, since it would close a loop.
void ElementUnit::addChildrenElement(ElementUnit* card) {
    if (card == nullptr || card == this) {
        return;
    }
    if (card->getIsLoadCentr()) {
        if (m_childrenCentr != nullptr && m_childrenCentr != card) {
            m_childrenCentr->setVisible(false);
        }
        m_childrenCentr = card;
    } else {
        m_childrenBottom = card;
    }
    card->setElementParent(this);
}

// Clears the links that lead to this card but leaves its own parent and picture pointers as they
// are. The cards below stay linked to it.
void ElementUnit::removeFromParentElement() {
    ElementUnit* parent = m_elementParent;
    if (parent == nullptr) return;
    if (parent->m_childrenCentr == this) {
        parent->m_childrenCentr = nullptr;
        // An if card is never left without a condition: the true card it was built with, hidden
        // when this card went in, takes the slot again. The marker's own restore covers previews.
        ElementUnit* inner = parent->m_innerCondition;
        if (m_type != ElementTypeSign && inner != nullptr && inner != this) {
            parent->setChildrenCentr(inner);
            inner->setVisible(true);
            // The hidden condition did not travel with the card, because collectTree follows the
            // current centre card, so it needs placing anew.
            parent->orderChildren();
        }
    }
    if (parent->m_childrenBottom == this) parent->m_childrenBottom = nullptr;
    if (m_annexImage != nullptr && m_annexImage->getChildrenElement() == this) {
        m_annexImage->setChildrenElement(nullptr);
    }
}

// Takes this card out of its chain and closes the gap. With A above B above C, calling it on B
// leaves C below A. If B was first in a mouth, C becomes the first card there. Cards in this
// card's own centre slot and mouths stay linked to it.
void ElementUnit::disconnectLink() {
    ElementUnit* bottom = m_childrenBottom;
    // Makes the lower chain a root of its own, which it stays unless this card has a parent to
    // pass on.
    if (bottom != nullptr) bottom->setElementParent(nullptr);
    if (m_elementParent != nullptr) {
        if (m_annexImage != nullptr) {
            if (bottom != nullptr) {
                m_annexImage->setChildrenElement(bottom);
                bottom->setElementParent(m_elementParent);
                // The new first card needs the picture as well as the parent, or it could not
                // empty the mouth when it leaves.
                bottom->setAnnexImage(m_annexImage);
            } else {
                m_annexImage->setChildrenElement(nullptr);
            }
            m_annexImage = nullptr;
        } else if (bottom != nullptr && bottom != m_elementParent) {
            m_elementParent->addChildrenElement(bottom);
        }
    }
    m_childrenBottom = nullptr;
    m_elementParent = nullptr;
}

ElementUnit* ElementUnit::getMostElementParent() {
    // Parent links also lead out of slots and mouths, so a card deep inside a group reaches the
    // top of the outermost chain. The walk stops if it comes back to this card.
    ElementUnit* top = this;
    while (top->m_elementParent != nullptr && top->m_elementParent != this) top = top->m_elementParent;
    return top;
}

ElementUnit* ElementUnit::getMostChildElement() {
    ElementUnit* last = this;
    while (last->m_childrenBottom != nullptr && last->m_childrenBottom != this) last = last->m_childrenBottom;
    return last;
}

void ElementUnit::collectTree(std::vector<ElementUnit*>& out) {
    // Iterative: a chain can be a thousand cards long.
    std::vector<ElementUnit*> pending{this};
    while (!pending.empty()) {
        ElementUnit* card = pending.back();
        pending.pop_back();
        // The result doubles as the visited list: a card linked twice is listed once, a loop ends,
        // and a null link is dropped here rather than at each push.
        if (card == nullptr || std::find(out.begin(), out.end(), card) != out.end()) continue;
        out.push_back(card);
        pending.push_back(card->m_childrenBottom);
        pending.push_back(card->m_childrenCentr);
        if (card->m_isGroup) {
            for (ElementImage* image : card->m_elementImages) pending.push_back(image->getChildrenElement());
        }
    }
}

void ElementUnit::deleteSelf() {
    std::vector<ElementUnit*> tree;
    collectTree(tree);
    // Removal from the controller and from the parent may drop the last references, so the tree is
    // held until the loop is over.
    for (ElementUnit* card : tree) card->retain();
    ElementOperation* operation = ElementOperation::getInstance();
    for (ElementUnit* card : tree) {
        if (card->m_index == 1) {
            // The start card stays; only what hangs from it goes.
            card->m_childrenBottom = nullptr;
            continue;
        }
        engine::Node* list = operation->getCruShowListView();
        // An open chooser list sits three levels under its card, so the controller's pointer is
        // cleared before that card goes.
        if (list != nullptr && list->getParent() != nullptr && list->getParent()->getParent() != nullptr &&
            list->getParent()->getParent()->getParent() == card) {
            operation->setCruShowListView(nullptr);
        }
        operation->removeElementUnit(card);
        // A built-in condition displaced by another card is not in the tree, so it has to be taken
        // off its parent separately.
        if (card->m_innerCondition != nullptr && card->m_innerCondition != card->m_childrenCentr) {
            card->m_innerCondition->removeFromParent();
        }
        card->removeFromParent();
    }
    for (ElementUnit* card : tree) card->release();
}

namespace {

// The size of one card's own layout: group cards follow their stretched pictures.
void layoutOwn(ElementUnit* card) {
    // Preview cards are left out because ElementSign gives them the sizes of the real cards; cards
    // without mouths keep the size they have.
    if (!card->getIsGroup() || card->getType() == ElementTypeSign) return;
    float widest = 0;
    float height = 0;
    for (ElementImage* image : card->getElementImages()) {
        image->orderChildren();
        widest = std::max(widest, image->getImageSize().width);
        height += image->getImageSize().height;
    }
    // Pictures 40, 60 and 40 high add up to 140, which gives a card 210 high.
    card->setImageSize(engine::Size(widest * kLayoutScale, height * kLayoutScale));
}

// On the canvas, a card at (100, 300) has its condition at (188, 292) in Chinese and at (170, 292)
// otherwise.
engine::Vec2 centreOffset(const ElementUnit* card) {
    const bool chinese = ConfigDataManager::getInstance()->getLanguageType() == LanguageChinese;
    if (card->getType() == ElementTypeMenu) return chinese ? engine::Vec2(58, -5) : engine::Vec2(45, -5);
    return chinese ? engine::Vec2(88, -8) : engine::Vec2(70, -8);
}

// Lays out a chain down its bottom links; the first card's own layout only when asked.
void layoutChain(ElementUnit* first, bool withFirst) {
    // Each card is placed from the one above, so a card's own size must be settled before the next
    // position is set. The first card is not moved. With the first at y 300 and 50 high, the
    // second goes to 250.
    for (ElementUnit* card = first; card != nullptr;) {
        if (withFirst || card != first) layoutOwn(card);
        if (ElementUnit* centre = card->getChildrenCentr()) {
            centre->setPosition(card->getPosition() + centreOffset(card));
            centre->orderChildren();
        }
        ElementUnit* below = card->getChildrenBottom();
        if (below == first) break;
        if (below != nullptr) {
            below->setPosition(
                engine::Vec2(card->getPositionX(), card->getPositionY() - card->getImageSize().height));
        }
        card = below;
    }
}

}  // namespace

void ElementUnit::orderChildren() { layoutChain(this, true); }

void ElementUnit::orderChildrenMove() { layoutChain(this, false); }

void ElementUnit::setElementMove(const engine::Vec2& delta) {
    std::vector<ElementUnit*> tree;
    collectTree(tree);
    for (ElementUnit* card : tree) card->setPosition(card->getPosition() + delta);
}

engine::Size ElementUnit::getElementSizeAndChildren() const {
    engine::Size size;
    // Counts the chain below, not mouths or the centre slot: 200 by 50 over 260 by 120 gives 260
    // by 170.
    for (const ElementUnit* card = this; card != nullptr; card = card->m_childrenBottom) {
        size.width = std::max(size.width, card->m_imageSize.width);
        size.height += card->m_imageSize.height;
        if (card->m_childrenBottom == this) break;
    }
    return size;
}

void ElementUnit::changeStateImplement(bool picked) {
    std::vector<ElementUnit*> tree;
    collectTree(tree);
    for (ElementUnit* card : tree) {
        if (picked) {
            // The jump has no displacement, so the card hops 15 units and ends where it was.
            card->runAction(
                engine::EaseBounceOut::create(engine::JumpBy::create(0.06f, engine::Vec2(0, 0), 15, 1)));
            card->setOpacity(180);
            card->setLocalZOrder(2);
        } else {
            card->setOpacity(255);
            card->setLocalZOrder(card->m_isLoadCentr ? 1 : 0);
        }
    }
}

void ElementUnit::changeSelectState(bool picked) {
    changeStateImplement(picked);
    // Runs after the state change, which resets the drawing order of the whole tree and would
    // otherwise undo the raising of a card with an open list.
    ElementOperation::getInstance()->changeCruShowListView();
}

void ElementUnit::setGreyScaleSingle(bool grey) {
    if (m_index == 1 || m_type == ElementTypeMenu) return;
    m_isGrey = grey;
    for (ElementImage* image : m_elementImages) {
        if (image->getImage() != nullptr && image->getImage()->getRenderer() != nullptr) {
            image->getImage()->getRenderer()->setState(grey ? engine::Scale9Sprite::State::GRAY
                                                            : engine::Scale9Sprite::State::NORMAL);
        }
    }
    // Matters when a single card is greyed; through setGreyScale the centre card is in the tree as
    // well and gets the same value twice.
    if (m_childrenCentr != nullptr) m_childrenCentr->setGreyScale(grey);
}

void ElementUnit::setGreyScale(bool grey) {
    std::vector<ElementUnit*> tree;
    collectTree(tree);
    for (ElementUnit* card : tree) card->setGreyScaleSingle(grey);
}

void ElementUnit::setTitleText(const std::string& text) {
    if (auto* title = dynamic_cast<engine::ui::Text*>(m_elementNode->getChildByName("Text_1")))
        title->setString(text);
}

std::string ElementUnit::getTitleText() const {
    auto* title = dynamic_cast<engine::ui::Text*>(m_elementNode->getChildByName("Text_1"));
    return title != nullptr ? title->getString() : std::string();
}

// ---- Widgets ----

engine::ui::Button* ElementUnit::getPickerButton(const std::string& picker) const {
    // A picker is a named holder with a Button_1 inside. With either absent the result is null,
    // and the picker methods built on this answer with an empty string or -1, or do nothing.
    engine::Node* node = m_elementNode->getChildByName(picker);
    return node != nullptr ? node->getChildByName<engine::ui::Button*>("Button_1") : nullptr;
}

std::string ElementUnit::getPickerTitle(const std::string& picker) const {
    engine::ui::Button* button = getPickerButton(picker);
    return button != nullptr ? button->getTitleText() : std::string();
}

void ElementUnit::setPickerTitle(const std::string& picker, const std::string& title) {
    if (engine::ui::Button* button = getPickerButton(picker)) {
        button->setTitleText(title);
    }
}

int ElementUnit::getPickerTag(const std::string& picker) const {
    engine::ui::Button* button = getPickerButton(picker);
    return button != nullptr ? button->getTag() : -1;
}

void ElementUnit::setPickerTag(const std::string& picker, int tag) {
    if (engine::ui::Button* button = getPickerButton(picker)) {
        button->setTag(tag);
    }
}

ColorEdit* ElementUnit::getField(const std::string& group) const {
    const engine::Node* holder = m_elementNode;
    // An empty group means the field directly under the layout node; otherwise the field is sought
    // in the holder of that name.
    if (!group.empty()) {
        holder = m_elementNode->getChildByName(group);
        if (holder == nullptr) {
            return nullptr;
        }
    }
    return holder->getChildByName<ColorEdit*>("TextField_1");
}

std::string ElementUnit::getFieldText(const std::string& group) const {
    ColorEdit* field = getField(group);
    return field != nullptr ? field->getText() : std::string();
}

void ElementUnit::setFieldText(const std::string& text, const std::string& group) {
    if (ColorEdit* field = getField(group)) {
        field->setText(text);
    }
}

bool ElementUnit::isShown(const std::string& name) const {
    engine::Node* node = m_elementNode->getChildByName(name);
    return node != nullptr && node->isVisible();
}

void ElementUnit::setShown(const std::string& name, bool shown) {
    if (engine::Node* node = m_elementNode->getChildByName(name)) {
        node->setVisible(shown);
    }
}

void ElementUnit::setSwitchState(bool on) {
    // Button_3 is the on face and Button_2 the off face; setting both together keeps one visible
    // and the other hidden.
    setShown("Button_3", on);
    setShown("Button_2", !on);
}

engine::ui::ControlPotentiometer* ElementUnit::getDial(const std::string& group) const {
    engine::Node* node = m_elementNode->getChildByName(group);
    return node != nullptr ? node->getChildByName<engine::ui::ControlPotentiometer*>("ControlPotentiometer")
                           : nullptr;
}

engine::ui::ControlColourPicker* ElementUnit::getColourPicker(const std::string& group) const {
    engine::Node* node = m_elementNode->getChildByName(group);
    return node != nullptr ? node->getChildByName<engine::ui::ControlColourPicker*>("ControlColourPicker")
                           : nullptr;
}

engine::ui::ControlSwitch* ElementUnit::getOnOffSwitch() const {
    // Unlike the dial and the colour picker, the switch lies directly under the layout node, with
    // no holder.
    return m_elementNode->getChildByName<engine::ui::ControlSwitch*>("switch");
}
