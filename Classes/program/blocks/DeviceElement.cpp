/*
 * Builds a device block's face from its row and its DeviceFace, flips two-valued parameters on
 * touch, and supplies the helpers that family tables name for showing, presetting and emitting
 * parameters. A parameter's text goes from its ElementData through a show helper to the button's
 * label, and through the register helpers into instruction arguments. The face must be set before
 * init runs, because initUI reads it there; createDevice keeps that order.
 */
#include "program/blocks/DeviceElement.h"

#include <cstdio>
#include <cstdlib>

#include "app/base/CultrureService.h"
#include "config/ConfigDataManager.h"
#include "engine/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "link/records/Sensor.h"
#include "program/ProgrammingData.h"
#include "program/blocks/GlobalFunctionBlocks.h"
#include "link/sensors/SensorTool.h"

bool DeviceElement::initUI() {
    if (!ElementBase::initUI()) return false;
    engine::Node* root = getLayoutRoot();
    // A block without a layout or a face still counts as built; false is kept for a layout that
    // failed to load.
    if (!root || !m_face) return true;
    for (const char* name : m_face->removed) {
        if (engine::Node* node = root->findChildByName(name)) node->removeFromParentAndCleanup(true);
    }
    for (const char* name : m_face->hidden) {
        if (engine::Node* node = root->findChildByName(name)) node->setVisible(false);
    }
    // Translation comes before the fixed texts, so a label named in both ends with the text its
    // DeviceFace gives.
    if (m_face->localise) localiseFace();
    for (const DeviceFace::Text& label : m_face->texts) {
        engine::Node* node = root->findChildByName(label.node);
        if (!node) continue;
        setLabelText(node, (label.isKey ? text(label.text) : std::string(label.text)) + label.suffix);
    }
    for (const DeviceFace::Picture& picture : m_face->pictures) {
        if (auto* image = dynamic_cast<engine::ui::ImageView*>(root->findChildByName(picture.node))) {
            image->loadTexture(ConfigDataManager::getInstance()->fullPathForSkin(picture.path));
        }
    }
    if (*m_face->instruction) m_txtInstruction = root->findChildByName(m_face->instruction);
    return true;
}

void DeviceElement::onParameterTouched(engine::Node* button, int eventType) {
    ElementData* data = elementDataOf(button);
    const ParamRow* param = data ? paramRow(data->key) : nullptr;
    // Other kinds, and buttons without a known parameter, go to the base, which opens a popup or
    // ignores the touch.
    if (!param || param->popupKind != kPopupToggle) {
        ElementBase::onParameterTouched(button, eventType);
        return;
    }
    if (eventType != static_cast<int>(engine::ui::Widget::TouchEventType::ENDED)) return;
    // Stricter than the base's popups: a toggle on a loose condition block does not flip.
    if (m_curState != eElementStateProgram) return;
    data->value = data->value == "0" ? "1" : "0";
    refreshParameter(*param);
    // A press-type text changes its button's width.
    changedData();
}

void DeviceElement::freshShow(const std::string& key) {
    // The base does nothing for an unknown key, so the refit has to happen here.
    if (!paramRow(key)) {
        changedData();
        return;
    }
    ElementBase::freshShow(key);
}

// resetDefaultData adds each record as a child of its button, so the parent is the button.
engine::Node* DeviceElement::buttonOf(ElementData& data) { return data.getParent(); }

std::string DeviceElement::shownText(engine::Node* button) {
    engine::Node* label = labelOf(button);
    if (auto* t = dynamic_cast<engine::ui::Text*>(label)) return t->getString();
    if (auto* l = dynamic_cast<engine::Label*>(label)) return l->getString();
    if (auto* b = dynamic_cast<engine::ui::Button*>(label)) return b->getTitleText();
    return std::string();
}

std::string DeviceElement::text(const std::string& key) {
    return CultrureService::getInstance()->getString(key);
}

int DeviceElement::variableRegister(const std::string& name) {
    return ProgrammingData::getInstance()->getVarValue(name);
}

int DeviceElement::valueOrVariable(const ElementBase& block, const std::string& key, int constant, int flag,
                                   int& flags) {
    // Calls for several parameters can share one flags variable, as bits are only added: with
    // flags 1 and flag 2, a plugged variable leaves 3, while an empty slot leaves 1 and returns
    // the constant.
    ElementBase* variable = block.pluggedBlock(key);
    if (!variable) return constant;
    flags |= flag;
    const ElementData* data = elementDataOf(variable);
    return variableRegister(data ? data->value : std::string());
}

bool DeviceElement::usedSensorId(const std::string& value, int& id) {
    if (value == "-1") return false;
    // Read as hexadecimal with or without the prefix: "0x1A" and "1A" both give 26.
    id = static_cast<int>(std::strtol(value.c_str(), nullptr, 16));
    ProgrammingData::getInstance()->VecSensorPushBackOld(id);
    return true;
}

std::string DeviceElement::showWaitSwitch(ElementBase&, ElementData& data) {
    if (auto* button = dynamic_cast<engine::ui::Button*>(buttonOf(data))) {
        // The two pictures of the current skin, spelled out once per skin: every
        // device block with a wait switch shows them.
        struct Pictures {
            int skin = -1;
            std::string on, off;
        };
        thread_local Pictures pictures;
        ConfigDataManager* config = ConfigDataManager::getInstance();
        if (pictures.skin != config->getSkinIndex()) {
            pictures.skin = config->getSkinIndex();
            pictures.on = config->fullPathForSkin("icon_waiting_001.png");
            pictures.off = config->fullPathForSkin("icon_waiting_002.png");
        }
        const bool waits = data.value != "0";
        // The two pictures trade places with the value: "0" puts the off picture first, anything
        // else the on picture.
        button->loadTextures(waits ? pictures.on : pictures.off, waits ? pictures.off : pictures.on, "");
    }
    return std::string();
}

std::string DeviceElement::showPressType(ElementBase&, ElementData& data) {
    return text(data.value == "0" ? "ShortPress" : "LongPress");
}

std::string DeviceElement::settleSensor(ElementBase& block, ElementData& data, int type, int mode) {
    engine::Node* button = buttonOf(data);
    GlobalFunction::RefreshSensorType(&block, button, type, mode);
    // Read back from the label because refreshParameter writes the returned text into that same
    // label; another text would replace the sensor's name.
    return shownText(button);
}

std::string DeviceElement::firstSensorOfType(int type) {
    char wanted[8];
    // Two lowercase hex digits, compared as text: type 5 looks for "0x05", type 26 for "0x1a". The
    // mask keeps the result within the buffer.
    std::snprintf(wanted, sizeof wanted, "0x%02x", type & 0xFF);
    for (const Sensor& sensor : SensorTool::getInstance()->getSensorList()) {
        if (sensor.typeText == wanted) return sensor.registerId;
    }
    return std::string();
}
