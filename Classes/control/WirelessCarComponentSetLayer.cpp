/*
 * Builds the settings pop-up for a wireless-car pad or servo slider and writes edits straight into
 * the component's own records. init() picks one of two layouts by component type; each path places
 * six group boxes first and then lines one data row up with each box. Touch handlers store the
 * current value and a field number in a record and open a keypad or picker on it.
 * refreshShowLayer() then turns the typed text back into a clamped number and redraws the rows.
 * The selected group is read back from the component at each redraw, so it has to be stored before
 * redrawing.
 */
#include "control/WirelessCarComponentSetLayer.h"

#include <algorithm>
#include <string>

#include "app/AdaptUIManager.h"
#include "app/BackKey.h"
#include "app/PopMenu.h"
#include "app/UIManager.h"
#include "config/ConfigDataManager.h"
#include "control/ComponentImputValueLayer.h"
#include "control/CustomComponentKinds.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/LayoutLoader.h"
#include "engine/Sprite.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "mesh/WirelessBlueService.h"

using popuphelp::addToRunningScene;
using popuphelp::onEnded;
using popuphelp::play;
using popuphelp::setText;
using popuphelp::text;

namespace {

constexpr const char* kBackground = "Texture/CustomPonentScene/edit_new_bg.png";
constexpr float kKeypadScale = 0.75f;

// Accepts a null parent, so a row or panel that was not found gives a null box for the caller to
// test.
engine::ui::CheckBox* checkBox(engine::Node* parent, const char* name) {
    return parent ? parent->getChildByName<engine::ui::CheckBox*>(name) : nullptr;
}

// Sets a named child to full opacity or to kDimmed, 38 of 255, which is about 15 percent. A null
// parent or a missing child is skipped, so callers can pass a fixed list of names.
void fade(engine::Node* parent, const char* name, bool full) {
    if (engine::Node* node = parent ? parent->getChildByName(name) : nullptr)
        node->setOpacity(full ? 255 : WirelessCarComponentSetLayer::kDimmed);
}

// Splits the accepted types in two: these three edit motor data per direction, and the other types
// that pass the range check in init() are handled as servo sliders.
bool isPad(gf::CustomCompType type) {
    return type == gf::WirelessCarFourDir || type == gf::WirelessCarHorDir || type == gf::WirelessCarVerDir;
}

}  // namespace

WirelessCarComponentSetLayer* WirelessCarComponentSetLayer::create(gf::CustomComponentBase* component) {
    return createFor<WirelessCarComponentSetLayer>(component);
}

// mComponent has to be set before this runs, as its type is read without a null check. A false
// return means that the type is out of range or that a required layout node was not found.
bool WirelessCarComponentSetLayer::init() {
    if (!engine::Layer::init()) return false;
    popuphelp::swallowTouchesBelow(this);
    const gf::CustomCompType type = mComponent->getType();
    // The range test relies on the wireless-car types being consecutive in the enum, with
    // WirelessCarFourDir first and WirelessCarVerRudder last. A new type placed between them would
    // be accepted here and, unless added to isPad(), treated as a servo.
    if (type < gf::WirelessCarFourDir || type > gf::WirelessCarVerRudder) return false;
    engine::Sprite* background =
        engine::Sprite::create(ConfigDataManager::getInstance()->fullPathForSkin(kBackground));
    // The background is optional: if the sprite cannot be created, the pop-up is still built
    // without it.
    if (background) {
        const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
        const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
        background->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        background->setPosition(origin + engine::Vec2(visible.width / 2.0f, visible.height / 2.0f));
        addChild(background);
        AdaptUIManager::getInstance()->setFillScreen(background);
    }
    return isPad(type) ? initPad() : initServo();
}

// Gives a row the height of its group panel. The two can have different parents, so the panel's
// position goes through world space and only its y is kept; x is already in the space of the row's
// parent. Call it after buildGroupBoxes(), which moves the panels to their final heights.
void WirelessCarComponentSetLayer::placeRow(engine::Node* row, int group, float x) {
    engine::Node* panel = mGroupNode->getChildByName("Panel_group_" + std::to_string(group));
    if (!panel || !row->getParent()) return;
    const engine::Vec2 world = panel->getParent()->convertToWorldSpace(panel->getPosition());
    row->setPosition(engine::Vec2(x, row->getParent()->convertToNodeSpace(world).y));
}

// Spreads the six panels evenly over the screen height below a 110 unit header and wires their
// boxes. rootScale converts the panel's layout height to its height on screen, so the root must
// already be scaled. Returns false as soon as a panel or its box is missing.
bool WirelessCarComponentSetLayer::buildGroupBoxes(float rootScale) {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    engine::Node* first = mGroupNode->getChildByName("Panel_group_1");
    if (!first) return false;
    const float h = first->getContentSize().height * rootScale;
    // Six panels leave seven gaps, counting the ones above the first and below the last. With a
    // visible height of 800 and h of 80, gap is (800 - 110 - 480) / 7 = 30.
    const float gap = (visible.height - 110.0f - 6.0f * h) / 7.0f;
    for (int i = 1; i <= 6; ++i) {
        engine::Node* panel = mGroupNode->getChildByName("Panel_group_" + std::to_string(i));
        engine::ui::CheckBox* box = checkBox(panel, "CheckBox");
        if (!panel || !box) return false;
        panel->setTag(i);
        box->setTag(i);
        setText(panel, "Text_color", text(UIManager::getColorName(i)));
        // Centre of panel i, measured from the bottom of the screen. With height 800, h 80 and gap
        // 30, panel 1 is at 620, panel 2 at 510 and panel 6 at 70, whose lower edge is again one
        // gap above the bottom.
        const float y = visible.height - 110.0f - gap - h / 2.0f - (h + gap) * static_cast<float>(i - 1);
        // The world x is there only to make a full point for the conversion; just the y of the
        // result is applied, so the panel keeps its horizontal place.
        const engine::Vec2 world(panel->getParent()->convertToWorldSpace(panel->getPosition()).x, y);
        panel->setPositionY(mGroupNode->convertToNodeSpace(world).y);
        box->addEventListener([this, i](engine::Ref*, engine::ui::CheckBox::EventType type) {
            if (type != engine::ui::CheckBox::EventType::SELECTED) return;
            play(kClick);
            // The choice is stored first because the redraws below ask the component which group
            // is selected. For a pad this call also redraws the motor rows; for a slider it does
            // not, which is why the servo rows are redrawn separately here.
            setSelectGroupIndex(i);
            updateGroupLayout(i);
            if (!isPad(mComponent->getType()))
                for (int g = 1; g <= 6; ++g) updateComponentRudder(g);
        });
    }
    return true;
}

// Builds the motor variant. The order matters: the direction node gives the group column its x,
// the column and its boxes give the rows their place, and a row must be in mMotorRows before it
// can be filled or wired.
bool WirelessCarComponentSetLayer::initPad() {
    AdaptUIManager* adapt = AdaptUIManager::getInstance();
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    engine::Node* line = nullptr;
    mRootNode = loadPadRoot(kPadLayout, 10, &line);
    if (!mRootNode) return false;
    if (auto* list = mRootNode->getChildByName<engine::ui::ListView*>("listview_dianji")) {
        list->setVisible(false);
        list->removeAllItems();
    }
    if (engine::Node* cover = mRootNode->getChildByName("Panel_4")) {
        cover->setVisible(false);
        cover->setContentSize(visible);
    }
    // The starting direction has to be one the pad offers: Top for the vertical pad, Left for the
    // horizontal and four-way pads.
    mSelectDir = mComponent->getType() == gf::WirelessCarVerDir ? gf::Top : gf::Left;
    // Runs when another direction is chosen. Each direction has its own group and motor data, so
    // both the ticked box and the six rows are refreshed. Before the group node and rows exist,
    // these two update methods return without doing anything.
    if (!buildDirectionNode(line, [this] {
            updateGroupLayout(getSelectGroupIndex());
            for (int g = 1; g <= 6; ++g) updateMortorDataLayoutUI(g);
        }))
        return false;
    const char* names[] = {"Panme_A", "Panme_B", "Panme_C", "Panme_D"};
    for (int i = 0; i < 4; ++i) {
        if (engine::Node* panel = mRootNode->getChildByName(names[i])) {
            // The tag keeps the position in the name list, 0 to 3. If a panel is missing, later
            // ones move up in mPanels, so the tag and the vector index can differ.
            panel->setTag(i);
            panel->setVisible(false);
            mPanels.push_back(panel);
        }
    }
    // Shared by both buttons and the back key. Edits are already in the component's records when
    // they are made, so closing has nothing to commit and going back does not undo them.
    const auto close = [this] {
        play(kClick);
        removeFromParent();
    };
    for (const char* name : {"Button_sure", "Button_back"}) {
        engine::Node* button = mRootNode->getChildByName(name);
        if (!button) return false;
        onEnded(button, close);
    }
    backkey::closeWith(this, close);
    placeCornerButtons(mRootNode);
    mGroupNode = mRootNode->getChildByName("Panel_Group");
    if (!mGroupNode) return false;
    // The content size is unscaled, so it is multiplied by the node's scale to get the width it
    // really takes up. A width of 200 at scale 0.75 moves the group column 150 past the direction
    // node's x.
    const float dirWidth = mDirNode->getContentSize().width * mDirNode->getScaleX();
    mGroupNode->setPosition(
        adapt->getToLBInByDis(mGroupNode, mDirNode->getPositionX() + dirWidth, -1.0f, AnchorPointLeftBottom));
    if (engine::Node* edge = mRootNode->getChildByName("new_line_4_0")) edge->setVisible(false);
    if (engine::Node* title = mRootNode->getChildByName("Text_15")) {
        setText(mRootNode, "Text_15", text("text_mortor_config"));
        title->setPosition(adapt->getToLTInByDis(title, visible.width / 2.0f, 55.0f, AnchorPointCenter));
    }
    if (!buildGroupBoxes(mRootNode->getScaleY())) return false;
    for (int group = 1; group <= 6; ++group) {
        engine::Node* row = mRootNode->getChildByName("Panel_dianji_data_" + std::to_string(group));
        if (!row) return false;
        placeRow(row, group, mGroupNode->getPositionX() + mGroupNode->getContentSize().width + 10.0f);
        // Rows are added in group order, so group g is at index g - 1. The two calls below look
        // the row up by that index and need it to be stored first.
        mMotorRows.push_back(row);
        updateMortorDataLayoutUI(group);
        setMortorDataButton(group);
    }
    updateGroupLayout(getSelectGroupIndex());
    updateFourDirUIDirButton();
    return true;
}

// Builds the servo variant. The root is scaled and centred before anything is placed, because the
// later placement and the panel heights read its scale.
bool WirelessCarComponentSetLayer::initServo() {
    ConfigDataManager* config = ConfigDataManager::getInstance();
    AdaptUIManager* adapt = AdaptUIManager::getInstance();
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    mRootNode = engine::LayoutLoader::createNode(config->fullPathForSkin(kServoLayout));
    if (!mRootNode) return false;
    addChild(mRootNode);
    adapt->setScaleScreenMin(mRootNode, true);
    adapt->setToScreenCentor(mRootNode);
    engine::Node* sure = mRootNode->getChildByName("Button_sure");
    engine::Node* back = mRootNode->getChildByName("Button_back");
    mGroupNode = mRootNode->getChildByName("Panel_Group");
    if (!sure || !back || !mGroupNode) return false;
    onEnded(sure, [this] {
        play(kClick);
        removeFromParent();
    });
    // Differs from the confirm button only in its sound; changes made to the servo data stay in
    // place either way.
    const auto goBack = [this] {
        play("backbtn.wav");
        removeFromParent();
    };
    onEnded(back, goBack);
    backkey::closeWith(this, goBack);
    placeCornerButtons(mRootNode);
    if (engine::Node* line = mRootNode->getChildByName("new_line_4")) {
        adapt->setScaleByScreenWidth(line, false);
        line->setPosition(adapt->getToLTInByDis(line, -1.0f, 110.0f, AnchorPointCenter));
    }
    placeServoEdge(mRootNode);
    mGroupNode->setPosition(
        adapt->getToLBInByDis(mGroupNode, notchWidth() + 110.0f, -1.0f, AnchorPointLeftBottom));
    if (engine::Node* hidden = mRootNode->getChildByName("new_line_4_0_1")) hidden->setVisible(false);
    if (engine::Node* title = mRootNode->getChildByName("Text_15")) {
        setText(mRootNode, "Text_15", text("text_steer_config"));
        title->setPosition(adapt->getToLTInByDis(title, visible.width / 2.0f, 55.0f, AnchorPointCenter));
    }
    // The panels are inside the group node, which is inside the root, so their height on screen
    // depends on the product of both scales.
    if (!buildGroupBoxes(mRootNode->getScaleY() * mGroupNode->getScaleY())) return false;
    // Can run before the rows exist, as it only touches the group boxes.
    updateGroupLayout(mComponent->getRudderGroupIndex());
    for (int group = 1; group <= 6; ++group) {
        engine::Node* row = mRootNode->getChildByName("Panel_text_" + std::to_string(group));
        if (!row) return false;
        row->setTag(group);
        mServoRows.push_back(row);
        placeRow(row, group, mGroupNode->getPositionX() + mGroupNode->getContentSize().width / 2.0f + 25.0f);
        wireServoRow(row, group);
        updateComponentRudder(group);
    }
    return true;
}

// Group bound to the currently selected direction of a pad, or -1 if the component is not a pad.
// As -1 matches no row or box, nothing would then be marked as selected.
int WirelessCarComponentSetLayer::getSelectGroupIndex() {
    auto* pad = dynamic_cast<gf::ComponentPad*>(mComponent);
    return pad ? pad->getGroupIndex(static_cast<gf::ComponentType>(mSelectDir)) : -1;
}

// For a pad the group is stored for the selected direction only, leaving the other directions'
// bindings alone. A slider has a single group. A component that is neither is left unchanged.
void WirelessCarComponentSetLayer::setSelectGroupIndex(int group) {
    if (auto* pad = dynamic_cast<gf::ComponentPad*>(mComponent)) {
        pad->setGroupIndex(static_cast<gf::ComponentType>(mSelectDir), group);
        for (int g = 1; g <= 6; ++g) updateMortorDataLayoutUI(g);
    } else if (auto* slider = dynamic_cast<gf::ComponentSlider*>(mComponent)) {
        slider->setGroupIndex(group);
    }
}

// Makes the six boxes act like radio buttons: the chosen one is ticked and stops taking touches,
// so it cannot be unticked by tapping it again. A group outside 1 to 6 leaves the boxes unticked
// and touchable.
void WirelessCarComponentSetLayer::updateGroupLayout(int group) {
    if (!mGroupNode) return;
    for (int i = 1; i <= 6; ++i) {
        engine::Node* panel = mGroupNode->getChildByName("Panel_group_" + std::to_string(i));
        if (!panel) continue;
        if (engine::Node* mark = panel->getChildByName("Image_9")) mark->setVisible(false);
        if (engine::ui::CheckBox* box = checkBox(panel, "CheckBox")) {
            box->setSelected(i == group);
            box->setTouchEnabled(i != group);
        }
    }
}

// The argument is ignored: the result is the record of the selected direction and selected group,
// not of the row that was touched. Handlers therefore call checkMotorIsCanTouch() first, so that
// both are the same group. Null if the component is not a pad.
ElectricMachineData* WirelessCarComponentSetLayer::getEletricMachineData(engine::Node*) {
    auto* pad = dynamic_cast<gf::ComponentPad*>(mComponent);
    return pad ? pad->getElectricMachineDataByGroupIndex(static_cast<gf::ComponentType>(mSelectDir),
                                                         getSelectGroupIndex())
               : nullptr;
}

void WirelessCarComponentSetLayer::updateMortorDataLayoutUI(int group) {
    auto* pad = dynamic_cast<gf::ComponentPad*>(mComponent);
    // The size check lets this be called for groups whose row has not been built yet, as happens
    // while initPad() is still adding rows, and on a slider, which has no motor rows.
    if (!pad || group < 1 || group > static_cast<int>(mMotorRows.size())) return;
    engine::Node* row = mMotorRows[static_cast<std::size_t>(group - 1)];
    // Uses the row's own group, so unselected rows show their own stored values too.
    ElectricMachineData* data =
        pad->getElectricMachineDataByGroupIndex(static_cast<gf::ComponentType>(mSelectDir), group);
    showMotorRow(row, data);
    // The row itself stays opaque and the dimming is done child by child, so only the names listed
    // below are affected.
    row->setOpacity(255);
    const bool selected = group == getSelectGroupIndex();
    for (const char* name : {"CheckBox_yunsu", "CheckBox_guding", "Text_sudu", "Text_yunsu", "Text_fuding",
                             "Text_type", "Image_sudu", "Image_type"})
        fade(row, name, selected);
    if (auto* top = row->getChildByName<engine::ui::Widget*>("Panel_top")) top->setTouchEnabled(false);
}

// Connects the touches of one motor row. The row is indexed without a range check, so it must
// already be in mMotorRows.
void WirelessCarComponentSetLayer::setMortorDataButton(int group) {
    engine::Node* row = mMotorRows[static_cast<std::size_t>(group - 1)];
    row->setTag(group);
    // The two boxes are alternatives for one field: CheckBox_yunsu stores turnType 2 and
    // CheckBox_guding stores 1. Redrawing after a choice updates both from the record.
    for (const auto& [name, mode] : {std::make_pair("CheckBox_yunsu", 2), {"CheckBox_guding", 1}}) {
        engine::ui::CheckBox* box = checkBox(row, name);
        if (!box) continue;
        // A plain copy, because before C++20 a lambda cannot capture a structured binding.
        const int turnType = mode;
        box->addEventListener(
            [this, box, group, turnType](engine::Ref*, engine::ui::CheckBox::EventType type) {
                if (!checkMotorIsCanTouch(group)) {
                    // The box has already changed its tick when the event arrives, so a refused
                    // touch must put the old state back: after SELECTED it is set to false,
                    // otherwise to true.
                    box->setSelected(type != engine::ui::CheckBox::EventType::SELECTED);
                    return;
                }
                if (type != engine::ui::CheckBox::EventType::SELECTED) return;
                play(kClick);
                if (ElectricMachineData* data = getEletricMachineData(box)) data->turnType = turnType;
                for (int g = 1; g <= 6; ++g) updateMortorDataLayoutUI(g);
            });
    }
    onEnded(row->getChildByName("Image_sudu"), [this, group] {
        if (!checkMotorIsCanTouch(group)) return;
        ElectricMachineData* data = getEletricMachineData(nullptr);
        if (!data) return;
        play(kClick);
        // value is the text the keypad works on, so it starts as the current speed. editField 2
        // tells refreshShowLayer() to write the result to turnSpeed.
        data->value = std::to_string(data->turnSpeed);
        data->editField = 2;
        openKeypad(data, 0, kTurnSpeedMax);
    });
    onEnded(row->getChildByName("Image_type"), [this, group] {
        if (!checkMotorIsCanTouch(group)) return;
        ElectricMachineData* data = getEletricMachineData(nullptr);
        if (!data) return;
        play(kClick);
        // 0 matches no field in refreshShowLayer(), so an old value text is not taken for a typed
        // speed when the picker is done.
        data->editField = 0;
        openPicker(InputMarchineTurn, data);
    });
}

// Connects the touches of one servo row. Image_rudder and Image_speed do not check the group and
// also respond on unselected rows, where they are not dimmed either; the interval fields and the
// auto-return box do check it.
void WirelessCarComponentSetLayer::wireServoRow(engine::Node* row, int group) {
    onEnded(row->getChildByName("Image_rudder"), [this] {
        RudderData* servo = mComponent->getRudderData();
        if (!servo) return;
        if (!WirelessBlueService::getInstance()->getCurConnectDevice()) {
            // A missing connection does not stop the handler: the picker below opens at once, and
            // the notice follows 0.1 seconds later.
            runAction(engine::Sequence::create(engine::DelayTime::create(0.1f), engine::CallFunc::create([] {
                                                   play("warn.wav");
                                                   PopMenu* box = PopMenu::create("", text("tip_no_device"),
                                                                                  text("Connect"), "", 1,
                                                                                  nullptr, nullptr);
                                                   addToRunningScene(box, 100);
                                               }),
                                               nullptr));
        }
        play(kClick);
        openPicker(InputRudderDevice, servo);
    });
    onEnded(row->getChildByName("Image_speed"), [this] {
        RudderData* servo = mComponent->getRudderData();
        if (!servo) return;
        play(kClick);
        servo->value = std::to_string(servo->rudder_speed);
        // 4 sends the typed number to rudder_speed, which refreshShowLayer() limits to 0 to 256
        // whatever limits the keypad was given.
        servo->editField = 4;
        openKeypad(servo, InputValueLayer::kDefaultNumMin, InputValueLayer::kDefaultNumMax);
    });
    // Both ends of the interval share one handler; the number, 6 for the lower and 7 for the
    // upper, selects the field to read here and the one to write in refreshShowLayer().
    for (const auto& [name, field] : {std::make_pair("Image_speed_min", 6), {"Image_speed_max", 7}}) {
        const int edited = field;
        onEnded(row->getChildByName(name), [this, group, edited] {
            if (!checkRudderIsCanTouch(group)) return;
            RudderData* servo = mComponent->getRudderData();
            if (!servo) return;
            play(kClick);
            servo->value =
                std::to_string(edited == 6 ? servo->rudder_auto_minspeed : servo->rudder_auto_manspeed);
            servo->editField = edited;
            openKeypad(servo, -160, 160);
        });
    }
    if (engine::ui::CheckBox* box = checkBox(row, "CheckBox_huizheng")) {
        box->addEventListener([this, box, group](engine::Ref*, engine::ui::CheckBox::EventType type) {
            const bool selected = type == engine::ui::CheckBox::EventType::SELECTED;
            if (!checkRudderIsCanTouch(group)) {
                box->setSelected(!selected);
                return;
            }
            play(kClick);
            // Unlike the motor mode boxes, this is a real on/off setting, so unticking is stored
            // as well.
            if (RudderData* servo = mComponent->getRudderData()) servo->rudder_auto_back = selected;
        });
    }
}

// Refills one servo row from its group's record. Without a record the name, numbers and tick stay
// as they were, but the labels and dimming are still updated. Groups with no row are ignored,
// which covers a pad.
void WirelessCarComponentSetLayer::updateComponentRudder(int group) {
    if (group < 1 || group > static_cast<int>(mServoRows.size())) return;
    engine::Node* row = mServoRows[static_cast<std::size_t>(group - 1)];
    RudderData* servo = mComponent->getRudderDataByroupIndex(group);
    if (servo) {
        // The name is chosen in order: a meshID other than 999 wins and is appended to the
        // steering text, so 3 gives that text followed by 3; otherwise rudderName is used if
        // rudder_id is not -1 and the name is not empty; otherwise the no-steering text stays.
        std::string name = text("CustomJoystick_no_steering");
        if (servo->meshID != 999)
            name = text("CustomJoystick_Steering") + std::to_string(servo->meshID);
        else if (servo->rudder_id != -1 && !servo->rudderName.empty())
            name = servo->rudderName;
        setText(row->getChildByName("Image_rudder"), "Text_rudder", name);
        setText(row->getChildByName("Image_speed"), "Text_speed", std::to_string(servo->rudder_speed));
        setText(row->getChildByName("Image_speed_min"), "Text_speed",
                std::to_string(servo->rudder_auto_minspeed));
        setText(row->getChildByName("Image_speed_max"), "Text_speed",
                std::to_string(servo->rudder_auto_manspeed));
        if (engine::ui::CheckBox* box = checkBox(row, "CheckBox_huizheng"))
            box->setSelected(servo->rudder_auto_back);
    }
    setText(row, "Text_speed_label", text("CustomJoystick_servo_speed"));
    setText(row, "Text_1_0", text("CustomJoystick_Steering"));
    setText(row, "Text_1_1", text("CustomJoystick_auto_back"));
    setText(row, "Text_1_1_0", text("CustomJoystick_Rotation_interval"));
    row->setOpacity(255);
    const bool selected = group == mComponent->getRudderGroupIndex();
    for (const char* name : {"Text_1_1", "Text_1_1_0", "Text_1_1_0_0", "CheckBox_huizheng", "Image_speed_min",
                             "Image_speed_max"})
        fade(row, name, selected);
    // The fade above dims the images of an unselected row; their numbers are explicitly set to
    // full opacity.
    for (const char* name : {"Image_speed_min", "Image_speed_max"})
        if (engine::Node* image = row->getChildByName(name))
            if (engine::Node* number = image->getChildByName("Text_speed")) number->setOpacity(255);
    if (auto* top = row->getChildByName<engine::ui::Widget*>("Panel_top")) top->setTouchEnabled(false);
}

// Gate for touches on a motor row. A refusal also opens the prompt, so call it in answer to a
// touch and not just to query the state.
bool WirelessCarComponentSetLayer::checkMotorIsCanTouch(int group) {
    if (group == getSelectGroupIndex()) return true;
    showPrompt();
    return false;
}

bool WirelessCarComponentSetLayer::checkRudderIsCanTouch(int group) {
    if (group == mComponent->getRudderGroupIndex()) return true;
    showPrompt();
    return false;
}

// kPromptZ is 900, which puts the prompt above the keypad at 10 and the connection notice at 100.
void WirelessCarComponentSetLayer::showPrompt() {
    addToRunningScene(
        PopMenu::create(text("prompt"), text("Touch_edit_tip"), text("OK"), "", 1, nullptr, nullptr),
        kPromptZ);
}

// Works for both variants without checking the type: the row list of the other variant is empty,
// so its update returns at its range check.
void WirelessCarComponentSetLayer::redrawRows() {
    for (int g = 1; g <= 6; ++g) {
        updateMortorDataLayoutUI(g);
        updateComponentRudder(g);
    }
}

// Takes over the result of an edit. The record is the user object set by openKeypad(), and its
// editField says which number the text in value belongs to. With no record, or another field
// number, the rows are just redrawn.
void WirelessCarComponentSetLayer::refreshShowLayer() {
    engine::Ref* edited = getUserObject();
    if (auto* motor = dynamic_cast<ElectricMachineData*>(edited)) {
        if (motor->editField == 2)
            motor->turnSpeed = std::max(0, std::min(kTurnSpeedMax, typedValue(motor->value)));
    } else if (auto* servo = dynamic_cast<RudderData*>(edited)) {
        const int typed = typedValue(servo->value);
        if (servo->editField == 7) servo->rudder_auto_manspeed = std::max(-160, std::min(160, typed));
        if (servo->editField == 6) servo->rudder_auto_minspeed = std::max(-160, std::min(160, typed));
        if (servo->editField == 4) servo->rudder_speed = std::max(0, std::min(256, typed));
    }
    redrawRows();
}

// Opens the number keypad for one record. The caller must have set value and editField first,
// since those are what refreshShowLayer() later reads.
void WirelessCarComponentSetLayer::openKeypad(ElementData* data, int min, int max) {
    // Remembers which record is being edited; the keypad is only given this layer and the limits.
    setUserObject(data);
    InputValueLayer* pad = InputValueLayer::createWithShowType(ImputShowComponentNumber, this);
    if (!pad) return;
    pad->setInputNumMin(min);
    pad->setInputNumMax(max);
    pad->setMainUIScale(kKeypadScale);
    addToRunningScene(pad, 10);
}
