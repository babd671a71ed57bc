/*
 * Shows the connected robot's name in an edit field and stores a new one when the user confirms
 * it. The field puts one blank before the name; typedName() takes it off again before anything is
 * compared or saved. Each way out of editBoxReturn() records its result in m_lastOutcome, and all
 * but an unchanged name bring up a dialog. Two further handlers send a charging choice and a
 * factory reset to the controller through the same service call with different values.
 */
#include "screens/settings/AdvancedSetScene.h"

#include "app/AudioCache.h"
#include "app/base/CultrureService.h"
#include "config/ConfigDataManager.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/ui/ControlSwitch.h"
#include "engine/ui/Widget.h"
#include "link/BlueNameData.h"
#include "link/BlueService.h"

// Removes one blank at most: " Max" becomes "Max", "  Max" keeps one blank, and " " becomes empty.
// The empty check comes first, so fieldText[0] is read only when there is a character.
std::string AdvancedSetScene::typedName(const std::string& fieldText) {
    if (!fieldText.empty() && fieldText[0] == ' ') return fieldText.substr(1);
    return fieldText;
}

// Carries the same leading blank as a real name, so both texts start at the same place in the
// field.
std::string AdvancedSetScene::noRobotName() {
    return " " + CultrureService::getInstance()->getString(kNoRobotNameKey);
}

engine::Scene* AdvancedSetScene::createScene() { return sceneWith(AdvancedSetScene::create(), ""); }

bool AdvancedSetScene::init() {
    if (!engine::Layer::init()) return false;
    BlueService* link = BlueService::getInstance();
    ConfigDataManager* config = ConfigDataManager::getInstance();
    const engine::Size box = boxSize();
    const float cx = box.width / 2.0f;
    const float cy = box.height / 2.0f;

    m_label = engine::Label::createWithTTF(CultrureService::getInstance()->getString("BluetoothName"),
                                           kBoldFont, 22.0f);
    m_label->setColor(engine::Color3B::WHITE);
    m_label->setOpacity(178);
    m_label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // Both languages at one place: further left, the Chinese name touched the panel's border.
    if (config->getLanguageType() == LanguageChinese || config->getLanguageType() == LanguageEnglish) {
        m_label->setPosition(engine::Vec2(cx - 145.0f, cy));
    }
    addChild(m_label, 10);

    // This sprite only measures the skin's picture, which gives the field the size of its own
    // background.
    const engine::Size fieldSize = skinSprite("ui_bluetooth_edit1.png")->getContentSize();
    m_editBox = engine::ui::EditBox::create(fieldSize, config->fullPathForSkin("ui_bluetooth_edit1.png"));
    // Both a stored ID and a live connection are required; if either is missing, the field shows
    // the text for no robot.
    const bool named = !link->getReSaveID().empty() && link->getIsConnected();
    m_editBox->setText(named ? " " + link->getReSaveName() : noRobotName());
    m_editBox->setFont(kBoldFont, 22);
    m_editBox->setFontColor(engine::Color3B::WHITE);
    m_editBox->setPosition(engine::Vec2(cx + 89.0f, cy));
    m_editBox->setName("editBox");
    m_editBox->setMaxLength(kMaxLength);
    m_editBox->setInputMode(engine::ui::EditBox::InputMode::SINGLE_LINE);
    m_editBox->setReturnType(engine::ui::EditBox::KeyboardReturnType::DONE);
    m_editBox->setInputFlag(engine::ui::EditBox::InputFlag::INITIAL_CAPS_ALL_CHARACTERS);
    m_editBox->setDelegate(this);
    addChild(m_editBox, 100);
    return true;
}

// This and the next two callbacks only log; nothing is checked or stored before editBoxReturn().
void AdvancedSetScene::editBoxEditingDidBegin(engine::ui::EditBox* editBox) {
    engine::log("editBoxEditingDidBegin: %s", editBox->getText().c_str());
}

void AdvancedSetScene::editBoxEditingDidEnd(engine::ui::EditBox* editBox) {
    engine::log("editBoxEditingDidEnd: %s", editBox->getText().c_str());
}

void AdvancedSetScene::editBoxTextChanged(engine::ui::EditBox*, const std::string& text) {
    engine::log("editBoxTextChanged: %s", text.c_str());
}

// The checks run in a fixed order: connection, unchanged, empty, allowed characters, length. Every
// refusal puts a valid text back into the field, so a rejected name does not stay visible.
void AdvancedSetScene::editBoxReturn(engine::ui::EditBox* editBox) {
    BlueService* link = BlueService::getInstance();
    CultrureService* texts = CultrureService::getInstance();
    if (!link->getIsConnected()) {
        m_lastOutcome = RenameOutcome::NotConnected;
        editBox->setText(noRobotName());
        afterDelay(kDialogDelay, []() {
            AudioCache::getInstance()->playEffect(kWarnSound);
            showNotConnected(200);
        });
        return;
    }
    // The field shows the name after one blank; that blank is not part of the name, or
    // every confirmation of an unchanged field would store one blank more.
    const std::string text = typedName(editBox->getText());
    const std::string current = link->getReSaveName();
    // Compared before the empty check, so a blank field for a robot without a name counts as
    // unchanged and brings up no dialog.
    if (text == current) {
        m_lastOutcome = RenameOutcome::Unchanged;
        return;
    }
    BlueNameData* names = BlueNameData::getInstance();
    if (text.empty()) {
        m_lastOutcome = RenameOutcome::Empty;
        editBox->setText(" " + current);
        addLayer(texts->getString("SavesFaild"));
    } else if (names->checkTextChineseOrNumberOrLetter(text)) {
        m_lastOutcome = RenameOutcome::Saved;
        // Updates the current name as well as the record under the robot's ID. Without the first,
        // the next confirmation would still compare with the old name.
        link->setReSaveName(text);
        names->saveData(link->getReSaveID(), text);
        addLayer(texts->getString("SavesSuccess"));
    } else if (text.size() < static_cast<std::size_t>(kMaxLength)) {
        // Reached only by a text the character check has turned down; the length merely picks the
        // message. size() counts bytes without the leading blank: kMaxLength - 1 bytes is reported
        // as a failed save, kMaxLength as too long.
        m_lastOutcome = RenameOutcome::Refused;
        editBox->setText(" " + current);
        addLayer(texts->getString("SavesFaild"));
    } else {
        m_lastOutcome = RenameOutcome::TooLong;
        editBox->setText(" " + current);
        addLayer(texts->getString("beyond length"));
    }
}

void AdvancedSetScene::addLayer(std::string text) {
    // The text is captured by value, because the caller's string is gone by the time the delayed
    // dialog is built.
    afterDelay(kDialogDelay, [text]() {
        showDialog(
            "", text, CultrureService::getInstance()->getString("OK"), "", 1, []() {}, nullptr);
    });
}

void AdvancedSetScene::switchChange(engine::Ref* sender, bool on) {
    auto* control = dynamic_cast<engine::ui::ControlSwitch*>(sender);
    // If the sender is not a switch or has no thumb, only the picture is skipped; the value below
    // is still sent and stored.
    if (control && control->getThumbSprite()) {
        const std::string path =
            ConfigDataManager::getInstance()->fullPathForSkin(on ? "ui_music_slider3.png" : kBallOff);
        control->getThumbSprite()->setTexture(path);
    }
    // On gives 2 and off gives 3, as BtnClick() uses 1 in the same call for the reset. The
    // controller and the configuration get the same number.
    const int value = on ? 2 : 3;
    engine::log(on ? "充电时限制外设" : "充电时不限制外设");
    BlueService::getInstance()->restoreFacetoyMode(value);
    ConfigDataManager::getInstance()->setChargingboot(value);
}

void AdvancedSetScene::BtnClick(engine::Ref* sender) {
    engine::log("factory reset");
    // With the handshake done, the reset is sent at once, without asking the user again.
    if (BlueService::getInstance()->getIsShakeHands()) {
        AudioCache::getInstance()->playEffect(kClickSound);
        BlueService::getInstance()->restoreFacetoyMode(1);
        return;
    }
    auto* widget = dynamic_cast<engine::ui::Widget*>(sender);
    // The widget stays disabled until the dialog appears, so repeated taps open only one. A sender
    // that is no widget still gets the dialog.
    if (widget) widget->setEnabled(false);
    afterDelay(kDialogDelay, [widget]() {
        if (widget) widget->setEnabled(true);
        AudioCache::getInstance()->playEffect(kWarnSound);
        showNotConnected();
    });
}
