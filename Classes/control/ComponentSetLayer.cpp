/*
 * Builds the settings pop-up of one control, either four motor panels for a pad or one servo panel
 * for a slider, and writes changes straight into the control's bindings. Numbers and picked values
 * come from a second layer opened on top. Before that, the handler makes the edited record the
 * user object and, for a number, puts its text into value and a code into editField. When the
 * second layer is done, refreshShowLayer uses that code to decide which number to take over,
 * limits it and redraws the texts.
 */
#include "control/ComponentSetLayer.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <string>

#include "app/AdaptUIManager.h"
#include "app/BackKey.h"
#include "app/AudioCache.h"
#include "app/base/CultrureService.h"
#include "config/ConfigDataManager.h"
#include "control/ComponentImputValueLayer.h"
#include "control/CustomComponentKinds.h"
#include "control/RemoteLinkPrompt.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/LayoutLoader.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Text.h"
#include "link/BlueService.h"

using popuphelp::addToRunningScene;
using popuphelp::onEnded;
using popuphelp::play;
using popuphelp::setText;
using popuphelp::text;

namespace {

// Accepts a null parent, so a panel missing from the layout simply yields no box.
engine::ui::CheckBox* checkBox(engine::Node* parent, const char* name) {
    return parent ? parent->getChildByName<engine::ui::CheckBox*>(name) : nullptr;
}

}  // namespace

ComponentSetLayer* ComponentSetLayer::create(gf::CustomComponentBase* component) {
    return createFor<ComponentSetLayer>(component);
}

// The control's type decides which of the two forms is built, and other types make init fail. The
// control is read without a check, so it must be set before this runs.
bool ComponentSetLayer::init() {
    if (!engine::Layer::init()) return false;
    popuphelp::swallowTouchesBelow(this);
    const gf::CustomCompType type = mComponent->getType();
    if (type == gf::FourDir || type == gf::HorDir || type == gf::VerDir) return initPad();
    if (type == gf::HorRudder || type == gf::VerRudder) return initServo();
    return false;
}

bool ComponentSetLayer::initPad() {
    AdaptUIManager* adapt = AdaptUIManager::getInstance();
    engine::Node* line = nullptr;
    mRootNode = loadPadRoot(kPadLayout, 0, &line);
    if (!mRootNode) return false;
    // A vertical pad has no left direction, so it starts at the top one. This has to be set before
    // the panels are filled, because the motor record is looked up by the selected direction.
    mSelectDir = mComponent->getType() == gf::VerDir ? gf::Top : gf::Left;
    if (!buildDirectionNode(line, [this] {
            // The callback reads mPanels when it is called. The panels are added further down, so
            // a call before then would do nothing.
            for (engine::Node* panel : mPanels) updateErectricMachineUI(panel);
        }))
        return false;
    const char* names[] = {"Panme_A", "Panme_B", "Panme_C", "Panme_D"};
    for (int i = 0; i < 4; ++i) {
        engine::Node* panel = mRootNode->getChildByName(names[i]);
        if (!panel) return false;
        // The tag is the motor's index within the selected direction; getEletricMachineData passes
        // it on to the pad.
        panel->setTag(i);
        mPanels.push_back(panel);
    }
    onEnded(mRootNode->getChildByName("Button_sure"), [this] {
        play(kClick);
        removeFromParent();
    });
    const auto back = [this] {
        play("backbtn.wav");
        removeFromParent();
    };
    onEnded(mRootNode->getChildByName("Button_back"), back);
    backkey::closeWith(this, back);
    placeCornerButtons(mRootNode);
    // Needs the complete panel list, since it attaches the handlers to each panel and fills in its
    // texts.
    updateComponentFourDirUI();
    updateFourDirUIDirButton();
    if (engine::Node* background = mRootNode->getChildByName("new_bg_3")) adapt->setFillScreen(background);
    return true;
}

void ComponentSetLayer::updateComponentFourDirUI() {
    for (engine::Node* panel : mPanels) {
        if (engine::ui::CheckBox* box = checkBox(panel, "CheckBox_yunsu"))
            box->addEventListener([this, panel](engine::Ref*, engine::ui::CheckBox::EventType type) {
                if (type != engine::ui::CheckBox::EventType::SELECTED) return;
                play(kClick);
                // The record is looked up at the tap and not captured, because the same panel
                // stands for another motor once the user changes direction.
                if (ElectricMachineData* data = getEletricMachineData(panel)) data->turnType = 2;
                updateErectricMachineUI(panel);
            });
        if (engine::ui::CheckBox* box = checkBox(panel, "CheckBox_guding"))
            box->addEventListener([this, panel](engine::Ref*, engine::ui::CheckBox::EventType type) {
                if (type != engine::ui::CheckBox::EventType::SELECTED) return;
                play(kClick);
                if (ElectricMachineData* data = getEletricMachineData(panel)) data->turnType = 1;
                updateErectricMachineUI(panel);
            });
        onEnded(panel->getChildByName("Image_sudu"), [this, panel] {
            ElectricMachineData* data = getEletricMachineData(panel);
            if (!data) return;
            play(kClick);
            // Remembered so that refreshShowLayer redraws only the panel whose motor was edited.
            mEditedPanel = panel;
            // The keypad starts from the current speed, so 90 is handed over as the text "90".
            // Code 2 makes refreshShowLayer read the text back into turnSpeed.
            data->value = std::to_string(data->turnSpeed);
            data->editField = 2;
            openKeypad(data, 0, kTurnSpeedMax);
        });
        onEnded(panel->getChildByName("Image_type"), [this, panel] {
            ElectricMachineData* data = getEletricMachineData(panel);
            if (!data) return;
            play(kClick);
            mEditedPanel = panel;
            // Code 0 keeps refreshShowLayer from reading a number out of value. With a 2 left from
            // an earlier speed entry, choosing a turning mode would also write the old text into
            // turnSpeed.
            data->editField = 0;
            openPicker(InputMarchineTurn, data);
        });
        updateErectricMachineUI(panel);
    }
}

// Takes a motor panel or a direct child of one. Gives null when the control isn't a pad or no
// panel can be found, so callers test the result.
ElectricMachineData* ComponentSetLayer::getEletricMachineData(engine::Node* control) {
    auto* pad = dynamic_cast<gf::ComponentPad*>(mComponent);
    if (!pad || !control) return nullptr;
    // A panel is tagged with its motor; its controls are asked through their panel.
    engine::Node* panel =
        std::find(mPanels.begin(), mPanels.end(), control) != mPanels.end() ? control : control->getParent();
    return panel ? pad->getElectricMachineData(static_cast<gf::ComponentType>(mSelectDir), panel->getTag())
                 : nullptr;
}

void ComponentSetLayer::updateErectricMachineUI(engine::Node* panel) {
    ElectricMachineData* data = getEletricMachineData(panel);
    if (!data) return;
    showMotorRow(panel, data);
    // The tag completes the text key, so the panel with tag 0 asks for "CustomJoystick_mortor0".
    setText(panel, "Text_dianji", text("CustomJoystick_mortor" + std::to_string(panel->getTag())));
}

bool ComponentSetLayer::initServo() {
    ConfigDataManager* config = ConfigDataManager::getInstance();
    AdaptUIManager* adapt = AdaptUIManager::getInstance();
    mRootNode = engine::LayoutLoader::createNode(config->fullPathForSkin(kServoLayout));
    if (!mRootNode) return false;
    addChild(mRootNode);
    // The root is scaled before it is centred.
    adapt->setScaleScreenMin(mRootNode, true);
    adapt->setToScreenCentor(mRootNode);
    RudderData* servo = mComponent->getRudderData();
    if (!servo) return false;
    const auto& servos = gf::CustomComponentBase::mDuoJiSensorvec;
    // Opening the pop-up already settles the binding. A servo that is still listed stays bound,
    // otherwise the first one takes its place: with servos A and B, a binding to B is kept and one
    // to C becomes A. With an empty list only the number is set to -1; the register id stays, so a
    // later opening can find the servo again.
    if (servos.empty()) {
        servo->rudder_id = -1;
    } else {
        auto bound = std::find_if(servos.begin(), servos.end(), [servo](const Sensor& s) {
            return s.registerId == servo->rudder_registeNum;
        });
        const Sensor& chosen =
            !servo->rudder_registeNum.empty() && bound != servos.end() ? *bound : servos.front();
        servo->rudder_id = chosen.number;
        servo->rudder_registeNum = chosen.registerId;
        servo->rudderName = chosen.name;
    }
    engine::Node* sure = mRootNode->getChildByName("Button_sure");
    engine::Node* back = mRootNode->getChildByName("Button_back");
    engine::Node* panel = mRootNode->getChildByName("Panel_text");
    if (!sure || !back || !panel) return false;
    // The handlers below capture the servo record, which belongs to the control, so the control
    // must outlive this layer.
    onEnded(sure, [this] {
        play(kClick);
        removeFromParent();
    });
    sure->setPosition(adapt->getToRTInByDis(sure, 55.0f, 55.0f, AnchorPointCenter));
    onEnded(panel->getChildByName("Image_rudder"), [this, servo] {
        // Without a completed handshake the tap leads to the link prompt after a short delay, and
        // no picker opens. The running scene is looked up when the delay is over, not at the tap.
        if (!BlueService::getInstance()->getIsShakeHands()) {
            runAction(engine::Sequence::create(
                engine::DelayTime::create(RemoteLinkPrompt::kDelay), engine::CallFunc::create([] {
                    RemoteLinkPrompt::show(engine::Director::getInstance()->getRunningScene());
                }),
                nullptr));
            return;
        }
        // Must come before the picker opens, because the picker builds its rows from this list.
        gf::CustomComponentBase::refreshDuojiVec();
        play(kClick);
        openPicker(InputRudderSelect, servo);
    });
    // The numbers are the editField codes: 4 is the speed, 6 the lower and 7 the upper end of the
    // angle range. refreshShowLayer tests for the same codes, so both places have to change
    // together.
    const std::pair<const char*, int> numbers[] = {
        {"Image_speed", 4}, {"Image_speed_min", 6}, {"Image_speed_max", 7}};
    for (const auto& row : numbers) {
        const int field = row.second;
        onEnded(panel->getChildByName(row.first), [this, servo, field] {
            play(kClick);
            const int current = field == 4   ? servo->rudder_speed
                                : field == 6 ? servo->rudder_auto_minspeed
                                             : servo->rudder_auto_manspeed;
            // Seeds the keypad with the number now stored in the field that was tapped.
            servo->value = std::to_string(current);
            servo->editField = field;
            // The speed uses the keypad's default limits and the angles run from -160 to 160.
            // refreshShowLayer applies its own limits afterwards.
            if (field == 4)
                openKeypad(servo, InputValueLayer::kDefaultNumMin, InputValueLayer::kDefaultNumMax);
            else
                openKeypad(servo, -kAngleLimit, kAngleLimit);
        });
    }
    if (engine::ui::CheckBox* box = checkBox(panel, "CheckBox_huizheng")) {
        box->setSelected(servo->rudder_auto_back);
        box->addEventListener([servo](engine::Ref*, engine::ui::CheckBox::EventType type) {
            play(kClick);
            // Stored at once, without a pass through refreshShowLayer.
            servo->rudder_auto_back = type == engine::ui::CheckBox::EventType::SELECTED;
        });
    }
    if (engine::Node* line = mRootNode->getChildByName("new_line_4")) {
        adapt->setScaleByScreenWidth(line, false);
        line->setPosition(adapt->getToLTInByDis(line, -1.0f, 110.0f, AnchorPointCenter));
    }
    updateComponentRudder();
    const auto goBack = [this] {
        play("backbtn.wav");
        removeFromParent();
    };
    onEnded(back, goBack);
    backkey::closeWith(this, goBack);
    back->setPosition(adapt->getToLTInByDis(back, 55.0f, 55.0f, AnchorPointCenter));
    placeServoEdge(mRootNode);
    if (engine::Node* background = mRootNode->getChildByName("new_bg_3")) adapt->setFillScreen(background);
    return true;
}

void ComponentSetLayer::updateComponentRudder() {
    RudderData* servo = mComponent->getRudderData();
    engine::Node* panel = mRootNode ? mRootNode->getChildByName("Panel_text") : nullptr;
    if (!servo || !panel) return;
    // A number of -1 means that no servo is available, so the name still stored in the record is
    // not shown.
    setText(panel->getChildByName("Image_rudder"), "Text_rudder",
            servo->rudder_id == -1 ? text("CustomJoystick_no_steering") : servo->rudderName);
    // The three number fields each have a child called "Text_speed", so every lookup has to start
    // from its own image.
    setText(panel->getChildByName("Image_speed"), "Text_speed", std::to_string(servo->rudder_speed));
    setText(panel->getChildByName("Image_speed_min"), "Text_speed",
            std::to_string(servo->rudder_auto_minspeed));
    setText(panel->getChildByName("Image_speed_max"), "Text_speed",
            std::to_string(servo->rudder_auto_manspeed));
    setText(panel, "Text_speed_label", text("CustomJoystick_servo_speed"));
    setText(panel, "Text_1_0", text("CustomJoystick_Steering"));
    setText(panel, "Text_1_1", text("CustomJoystick_auto_back"));
    setText(panel, "Text_1_1_0", text("CustomJoystick_Rotation_interval"));
}

// Called when a layer opened from here has finished. The type of the user object tells whether a
// motor or a servo was being edited; anything else is ignored.
void ComponentSetLayer::refreshShowLayer() {
    engine::Ref* edited = getUserObject();
    if (auto* motor = dynamic_cast<ElectricMachineData*>(edited)) {
        if (motor->editField == 2)
            motor->turnSpeed = std::max(0, std::min(kTurnSpeedMax, typedValue(motor->value)));
        if (mEditedPanel) updateErectricMachineUI(mEditedPanel);
        return;
    }
    auto* servo = dynamic_cast<RudderData*>(edited);
    if (!servo) return;
    const int typed = typedValue(servo->value);
    const int angle = std::max(-kAngleLimit, std::min(kAngleLimit, typed));
    // Each end of the range stops at the other, so the lower one can't pass the upper. With a
    // range of -40 to 90, typing -60 as the upper end gives -40, and typing 120 as the lower end
    // gives 90.
    if (servo->editField == 7) servo->rudder_auto_manspeed = std::max(angle, servo->rudder_auto_minspeed);
    if (servo->editField == 6) servo->rudder_auto_minspeed = std::min(angle, servo->rudder_auto_manspeed);
    // Uses the typed number and not the limited angle, since speeds may exceed 160: 200 stays 200
    // and 300 becomes 256.
    if (servo->editField == 4) servo->rudder_speed = std::max(0, std::min(kServoSpeedMax, typed));
    updateComponentRudder();
}

void ComponentSetLayer::openKeypad(ElementData* data, int min, int max) {
    // The keypad is given only this layer, so the record to edit has to be its user object before
    // the keypad is created.
    setUserObject(data);
    InputValueLayer* pad = InputValueLayer::createWithShowType(ImputShowComponentNumber, this);
    if (!pad) return;
    pad->setInputNumMin(min);
    pad->setInputNumMax(max);
    addToRunningScene(pad, 10);
}
