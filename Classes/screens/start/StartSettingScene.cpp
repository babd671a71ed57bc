/*
 * Lets a tester pick a user group and tick update options before the normal start screen runs.
 * initData() loads the stored values into global variables, and initResources() shows them on the
 * layout's buttons and check boxes. Touches change only the widgets and m_selected; the globals
 * follow when the finish button is released, and they are then saved before StartScene opens.
 */
#include "screens/start/StartSettingScene.h"

#include "app/AdaptUIManager.h"
#include "app/base/GlobalConstants.h"
#include "config/ConfigDataManager.h"
#include "engine/Director.h"
#include "engine/LayoutLoader.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "screens/start/StartScene.h"

namespace {

// The user groups that can be chosen, one row per button. Only tags listed here get a touch
// listener, so a new group needs both a row and a button with that tag in the layout.
constexpr StartSettingScene::UserRow kUserRows[] = {
    {100, 0, 1, 0}, {101, 1, 5, 1}, {102, 2, 2, 1}, {103, 3, 3, 1}, {104, 4, 4, 1},
};
const engine::Color3B kRed(255, 0, 0);

// Ties a check box name to the global variable behind it. Loading and storing both loop over the
// same table, so one new row covers both directions.
struct ForceBox {
    const char* name;
    bool (*read)();
    void (*write)(bool ticked);
};
// VersionDivision is an integer, unlike the other three: any value but 1 shows as unticked and
// becomes 0 when the boxes are stored.
const ForceBox kForceBoxes[] = {
    {"cb_VersionDivision", []() { return VersionDivision == 1; },
     [](bool on) { VersionDivision = on ? 1 : 0; }},
    {"cb_firm", []() { return ConfigIsForceUpdataFirm; }, [](bool on) { ConfigIsForceUpdataFirm = on; }},
    {"cb_sensor", []() { return ConfigIsForceSensorUpdata; },
     [](bool on) { ConfigIsForceSensorUpdata = on; }},
    {"cb_board", []() { return IsDevelopmentBoard; }, [](bool on) { IsDevelopmentBoard = on; }},
};

}  // namespace

// The result points into a constant table, so it stays valid; a tag without a row gives null.
const StartSettingScene::UserRow* StartSettingScene::userRow(int tag) {
    for (const UserRow& row : kUserRows) {
        if (row.tag == tag) return &row;
    }
    return nullptr;
}

// The data must come first, because the widgets take their starting state from the globals it
// fills.
bool StartSettingScene::init() {
    if (!engine::Scene::init()) return false;
    initData();
    initResources();
    return true;
}

// A setting that was never stored reads as 0, which means user type 0 and all options off.
void StartSettingScene::initData() {
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    userType = settings->getIntegerForKey(kSettingUserType, 0);
    VersionDivision = settings->getIntegerForKey(kSettingVersionDivision, 0);
    // The flags are stored as booleans and read back as 0 or 1.
    ConfigIsForceUpdataFirm = settings->getIntegerForKey(kSettingConfigIsForceUpdataFirm, 0) != 0;
    ConfigIsForceSensorUpdata = settings->getIntegerForKey(kSettingConfigIsForceSensorUpdata, 0) != 0;
    IsDevelopmentBoard = settings->getIntegerForKey(kSettingIsDevelopmentBoard, 0) != 0;
}

// Every widget is looked up with a null check, so a layout without one of them still gives a
// working screen with the rest.
void StartSettingScene::initResources() {
    engine::Node* root =
        engine::LayoutLoader::createNode(ConfigDataManager::getInstance()->fullPathForSkin(kLayout));
    if (!root) return;
    addChild(root);
    // Must be set before initButtonState(), which returns at once without the panel; the same
    // holds for m_forcePanel and initForceUpdata().
    m_userPanel = root->getChildByTag(kUserPanelTag);
    initButtonState();
    m_forcePanel = root->getChildByName("pan_force");
    initForceUpdata();
    if (m_userPanel) {
        for (const UserRow& row : kUserRows) {
            if (auto* button = dynamic_cast<engine::ui::Button*>(m_userPanel->getChildByTag(row.tag))) {
                button->addTouchEventListener(
                    [this](engine::Ref* sender, engine::ui::Widget::TouchEventType event) {
                        onButtonTouch(sender, static_cast<int>(event));
                    });
            }
        }
    }
    auto* finish = dynamic_cast<engine::ui::Button*>(root->getChildByTag(kFinishTag));
    if (finish) {
        finish->addTouchEventListener([this](engine::Ref* sender, engine::ui::Widget::TouchEventType event) {
            onFinishTouch(sender, static_cast<int>(event));
        });
    }
    AdaptUIManager* adapt = AdaptUIManager::getInstance();
    // The root is scaled and centred before the parts are placed, as their positions are worked
    // out against the screen.
    adapt->setScaleScreenMin(root, true);
    adapt->setToScreenCentor(root);
    if (m_userPanel)
        m_userPanel->setPosition(adapt->getToLBInByRatio(m_userPanel, 0.5f, -1.0f, AnchorPointCenter));
    if (finish) finish->setPosition(adapt->getToLBInByRatio(finish, 0.5f, 0.1f, AnchorPointCenter));
    if (engine::Node* title = root->getChildByTag(kTitleTag))
        title->setPosition(adapt->getToLTInByRatio(title, 0.5f, 0.1f, AnchorPointCenter));
    if (m_forcePanel)
        m_forcePanel->setPosition(adapt->getToRBInByRatio(m_forcePanel, 0.05f, 0.5f, AnchorPointRightMiddle));
}

// Marks the stored user type as chosen by finding its button at kFirstUserTag plus the type. If
// there is no such button, or its tag has no row, nothing is selected.
void StartSettingScene::initButtonState() {
    if (!m_userPanel) return;
    auto* button = dynamic_cast<engine::ui::Button*>(m_userPanel->getChildByTag(kFirstUserTag + userType));
    if (!button || !userRow(button->getTag())) return;
    m_selected = button;
    button->setEnabled(false);
    button->setTitleColor(kRed);
}

void StartSettingScene::initForceUpdata() {
    if (!m_forcePanel) return;
    for (const ForceBox& box : kForceBoxes) {
        if (auto* check = dynamic_cast<engine::ui::CheckBox*>(m_forcePanel->getChildByName(box.name))) {
            check->setSelected(box.read());
        }
    }
}

// The touched button turns red and disabled at once, and a cancelled touch restores it. Only a
// completed touch moves the selection, so m_selected keeps the earlier group until then.
void StartSettingScene::onButtonTouch(engine::Ref* sender, int event) {
    using Type = engine::ui::Widget::TouchEventType;
    auto* button = static_cast<engine::ui::Button*>(sender);
    switch (static_cast<Type>(event)) {
        case Type::BEGAN:
            setButState(button, false);
            break;
        case Type::CANCELED:
            setButState(button, true);
            break;
        case Type::ENDED:
            // The comparison keeps the button just chosen from being enabled again; only a
            // different, earlier one is released.
            if (m_selected && m_selected != button) setButState(m_selected, true);
            m_selected = button;
            break;
        default:
            break;
    }
}

// Copies the chosen row into the three globals that depend on the user group, so they change
// together.
void StartSettingScene::settingUser() {
    const UserRow* row = m_selected ? userRow(m_selected->getTag()) : nullptr;
    if (!row) return;  // no group chosen: the groups stay as they are
    userType = row->userType;
    UpdateSensorUserType = row->updateSensorUserType;
    ManualIsPublish = row->manualIsPublish;
}

// The reverse of initForceUpdata(): a box missing from the layout leaves its global at the loaded
// value.
void StartSettingScene::settingForceUpdata() {
    if (!m_forcePanel) return;
    for (const ForceBox& box : kForceBoxes) {
        if (auto* check = dynamic_cast<engine::ui::CheckBox*>(m_forcePanel->getChildByName(box.name))) {
            box.write(check->isSelected());
        }
    }
}

// Writes the same five values that initData() reads, under the same keys. It takes them from the
// globals, so the widgets must have been copied there first.
void StartSettingScene::saveData() {
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    settings->setIntegerForKey(kSettingUserType, userType);
    settings->setIntegerForKey(kSettingVersionDivision, VersionDivision);
    settings->setBoolForKey(kSettingConfigIsForceUpdataFirm, ConfigIsForceUpdataFirm);
    settings->setBoolForKey(kSettingConfigIsForceSensorUpdata, ConfigIsForceSensorUpdata);
    settings->setBoolForKey(kSettingIsDevelopmentBoard, IsDevelopmentBoard);
}

// A disabled button with a red title is the mark of the chosen or pressed group; enabling it
// brings back the white title.
void StartSettingScene::setButState(engine::ui::Button* button, bool enabled) {
    if (!button) return;
    button->setEnabled(enabled);
    button->setTitleColor(enabled ? engine::Color3B::WHITE : kRed);
}

void StartSettingScene::finishSetting() {
    engine::Director::getInstance()->runWithScene(StartScene::createScene());
}

void StartSettingScene::onFinishTouch(engine::Ref* sender, int event) {
    using Type = engine::ui::Widget::TouchEventType;
    auto* button = static_cast<engine::ui::Button*>(sender);
    switch (static_cast<Type>(event)) {
        case Type::BEGAN:
            button->setTitleColor(kRed);
            break;
        case Type::CANCELED:
            button->setTitleColor(engine::Color3B::WHITE);
            break;
        case Type::ENDED:
            // The order matters: both steps fill the globals, saveData() stores them, and only
            // then does the start screen run, with the new values already in place.
            settingUser();
            settingForceUpdata();
            saveData();
            finishSetting();
            break;
        default:
            break;
    }
}
