#include "cards/ElementUnit.h"

#include "app/ColorEdit.h"
#include "cards/BaseProgrammingActor.h"
#include "cards/ElementImage.h"
#include "engine/ui/Button.h"
#include "engine/ui/ControlColourPicker.h"
#include "engine/ui/ControlPotentiometer.h"
#include "engine/ui/ControlSwitch.h"

namespace {

// Canvas spacing between a card and the card below it, in design units.
constexpr float kRowHeight = 60.0f;
constexpr float kMouthIndent = 14.0f;

}  // namespace

ElementUnit::~ElementUnit() {
    for (ElementImage* image : m_elementImages) {
        image->release();
    }
}

bool ElementUnit::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    setCascadeOpacityEnabled(true);
    return true;
}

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

void ElementUnit::addChildrenElement(ElementUnit* card) {
    if (card == nullptr || card == this) {
        return;
    }
    if (card->getIsLoadCentr()) {
        if (m_childrenCentr != nullptr) {
            m_childrenCentr->setVisible(false);
        }
        card->setElementParent(this);
        return;
    }
    m_childrenBottom = card;
    card->setElementParent(this);
}

void ElementUnit::orderChildren() {
    // Iterative over the chain below and the mouths: a program can be long.
    std::vector<ElementUnit*> pending{this};
    while (!pending.empty()) {
        ElementUnit* card = pending.back();
        pending.pop_back();
        const engine::Vec2 at = card->getPosition();
        if (ElementUnit* centre = card->getChildrenCentr()) {
            centre->setPosition(at + engine::Vec2(88, -8));
        }
        float depth = kRowHeight;
        for (ElementImage* image : card->getElementImages()) {
            if (!image->getIsGroupImage() || image->getChildrenElement() == nullptr) {
                continue;
            }
            image->getChildrenElement()->setPosition(at + engine::Vec2(kMouthIndent, -depth));
            pending.push_back(image->getChildrenElement());
            depth += kRowHeight;
        }
        if (ElementUnit* below = card->getChildrenBottom()) {
            below->setPosition(at + engine::Vec2(0, -depth));
            pending.push_back(below);
        }
    }
}

// ---- Widgets ----

engine::ui::Button* ElementUnit::getPickerButton(const std::string& picker) const {
    engine::Node* node = getChildByName(picker);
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
    const engine::Node* holder = this;
    if (!group.empty()) {
        holder = getChildByName(group);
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
    engine::Node* node = getChildByName(name);
    return node != nullptr && node->isVisible();
}

void ElementUnit::setShown(const std::string& name, bool shown) {
    if (engine::Node* node = getChildByName(name)) {
        node->setVisible(shown);
    }
}

void ElementUnit::setSwitchState(bool on) {
    setShown("Button_3", on);
    setShown("Button_2", !on);
}

engine::ui::ControlPotentiometer* ElementUnit::getDial(const std::string& group) const {
    engine::Node* node = getChildByName(group);
    return node != nullptr ? node->getChildByName<engine::ui::ControlPotentiometer*>("ControlPotentiometer")
                           : nullptr;
}

engine::ui::ControlColourPicker* ElementUnit::getColourPicker(const std::string& group) const {
    engine::Node* node = getChildByName(group);
    return node != nullptr ? node->getChildByName<engine::ui::ControlColourPicker*>("ControlColourPicker") : nullptr;
}

engine::ui::ControlSwitch* ElementUnit::getOnOffSwitch() const {
    return getChildByName<engine::ui::ControlSwitch*>("switch");
}
