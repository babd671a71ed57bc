// Parameter popup: the kind table, creation, opening and closing, and the confirmations.
#include "program/editor/InputValueLayer.h"

#include <algorithm>
#include <cstdio>

#include "app/AdaptUIManager.h"
#include "app/BackKey.h"
#include "app/base/CultrureService.h"
#include "app/GlobalFunction.h"
#include "app/LayerMask.h"
#include "config/ConfigDataManager.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/LayoutLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "program/blocks/ElementBase.h"
#include "program/blocks/ElementData.h"

namespace {

constexpr float kTitleWidth = 200.0f;
// Total for both sides: a name centred in its box has at least 10 free on the left and on the
// right.
constexpr float kBoxMargin = 20.0f;
constexpr float kBoxMinWidth = 100.0f;
constexpr float kBoxMaxWidth = 200.0f;
// This scale and the drop below apply to number pad owners that report the classic component set.
constexpr float kClassicScale = 0.5f;
constexpr float kClassicDrop = 20.0f;

constexpr const char* kNumberLayout = "Scene/ProgrammingScene/ImputNumberLayer_new";
constexpr const char* kVariableLayout = "Scene/ProgrammingScene/InputVariableLayer2";
constexpr const char* kMotorLayout = "Scene/ProgrammingScene/InputEMLayer2";
constexpr const char* kMusicLayout = "Scene/ProgrammingScene/ImputMusicTypeLayer2";
constexpr const char* kLoopLayout = "Scene/ProgrammingScene/InputLoopLayer2";
constexpr const char* kSymbolLayout = "Scene/ProgrammingScene/InputSymbolLayer2";
constexpr const char* kTrigLayout = "Scene/ProgrammingScene/InputTrigLayer2";
constexpr const char* kJudgementLayout = "Scene/ProgrammingScene/InputJudgementSyLayer2";
constexpr const char* kSensorLayout = "Scene/ProgrammingScene/InputSensorLayer";
constexpr const char* kKeyCLayout = "Scene/ProgrammingScene/InputKeyCLayer";
constexpr const char* kKeyboardLayout = "Scene/ProgrammingScene/InputKeyboradLayer";

// Panel names are looked up among the children of the layout's root. If a name does not match,
// there is no panel and the popup removes itself when it enters.
constexpr const char* kNumberPanel = "img_imputNumberBg";
constexpr const char* kVariablePanel = "img_inputVariableBg";
constexpr const char* kMotorPanel = "img_imputEMBg";
constexpr const char* kMusicPanel = "img_imputMusicBg";
constexpr const char* kLoopPanel = "img_imputLoopBg";
constexpr const char* kSymbolPanel = "imputSymbolBg";
constexpr const char* kJudgementPanel = "img_inputJudgementSy";
constexpr const char* kSensorPanel = "img_inputSensorBg";
constexpr const char* kKeyPanel = "imputBg";

using L = InputValueLayer;

}  // namespace

// One row describes one kind completely, so a new kind needs a row here plus its builder and OK
// handler. Kinds may share parts: the trigonometric popup uses the symbol builder and handler with
// a layout of its own. A null title leaves the layout's title alone, and a null handler leaves the
// OK button unwired by initUI, as for the loop popup. The table is built on the first call and
// then stays, so pointers to its rows remain valid.
const std::vector<InputValueLayer::KindRow>& InputValueLayer::kindRows() {
    // kind, layout, panel, title, plain title, builder, OK handler
    static const std::vector<KindRow> rows = {
        {ImputShowNumber, kNumberLayout, kNumberPanel, "InputTitleNumber", false, &L::buildNumber,
         &L::onTouchNumberOK},
        {ImputShowComponentNumber, kNumberLayout, kNumberPanel, "InputTitleNumber", false, &L::buildNumber,
         &L::onTouchNumberOK},
        {ImputShowVariable, kVariableLayout, kVariablePanel, "variable", false, &L::buildVariable,
         &L::onTouchVariableOK},
        {ImputShowMotor, kMotorLayout, kMotorPanel, "The motor", false, &L::buildMotor, &L::onTouchEMOK},
        {ImputShowKD4Motor, kMotorLayout, kMotorPanel, "The KD4 motor", false, &L::buildMotor,
         &L::onTouchEMOK},
        {ImputShowScreen, kMusicLayout, kMusicPanel, "Screen", false, &L::buildScreen, &L::onTouchScreenOK},
        {ImputShowLoop, kLoopLayout, kLoopPanel, nullptr, false, &L::buildLoop, nullptr},
        {ImputShowSymbol, kSymbolLayout, kSymbolPanel, "Symbol", false, &L::buildSymbol, &L::onTouchSymbolOK},
        {ImputShowColor, kSensorLayout, kSensorPanel, "SensorColorName", false, &L::buildColor,
         &L::onTouchSensorTypeOK},
        {ImputShowTrig, kTrigLayout, kSymbolPanel, "Trigonometric", false, &L::buildSymbol,
         &L::onTouchSymbolOK},
        {ImputShowGeneralFun, kTrigLayout, kSymbolPanel, "GeneralFun", false, &L::buildGeneralFun,
         &L::onTouchDataKeyNameOK},
        {ImputShowJudgementSy, kJudgementLayout, kJudgementPanel, "ConditionalSymbol", false,
         &L::buildJudgementSy, &L::onTouchJudgementSyOK},
        {ImputShowSensorWired, kSensorLayout, kSensorPanel, "Sensor", false, &L::buildSensorWired,
         &L::onTouchSensorOK},
        {ImputShowSensorLine, kSensorLayout, kSensorPanel, "Sensor", false, &L::buildSensorLine,
         &L::onTouchSensorOK},
        {ImputShowSensorAny, kSensorLayout, kSensorPanel, "Sensor", false, &L::buildSensorAny,
         &L::onTouchSensorOK},
        {ImputShowSensorReading, kSensorLayout, kSensorPanel, "Sensor", false, &L::buildSensorReading,
         &L::onTouchSensorTypeOK},
        {ImputShowColorReading, kSensorLayout, kSensorPanel, "Sensor", false, &L::buildColorReading,
         &L::onTouchSensorTypeOK},
        {ImputShowPhoneSensor, kSensorLayout, kSensorPanel, "Sensor", false, &L::buildPhoneSensor,
         &L::onTouchPhoneSensorOK},
        {ImputShowMasterSensor, kSensorLayout, kSensorPanel, "Sensor", false, &L::buildMasterSensor,
         &L::onTouchSensorTypeOK},
        {ImputShowRocker, kSensorLayout, kSensorPanel, "Sensor", false, &L::buildRocker,
         &L::onTouchSensorTypeOK},
        {ImputShowSlider, kSensorLayout, kSensorPanel, "Sensor", false, &L::buildSlider,
         &L::onTouchSensorTypeOK},
        {ImputShowTimer, kSensorLayout, kSensorPanel, "Sensor", false, &L::buildTimer,
         &L::onTouchSensorTypeOK},
        {ImputShowTimerUnit, kSensorLayout, kSensorPanel, "Sensor", false, &L::buildTimerUnit,
         &L::onTouchSensorTypeOK},
        {ImputShowSlave, kSensorLayout, kSensorPanel, "Sensor", false, &L::buildSlave,
         &L::onTouchMainSlaveSensorOK},
        {ImputShowSlaveType, kSensorLayout, kSensorPanel, "Slave mode", false, &L::buildSlaveType,
         &L::onTouchSensorTypeOK},
        {ImputShowMusicTypeType, kMusicLayout, kMusicPanel, "Prog Sound", false, &L::buildMusicTypeType,
         &L::onTouchMusicTypeTypeOK},
        {ImputShowMusicType, kMusicLayout, kMusicPanel, "Prog Sound", false, &L::buildMusicType,
         &L::onTouchMusicTypeOK},
        {ImputShowMidiTypeType, kMusicLayout, kMusicPanel, "MIDI", true, &L::buildMidiTypeType,
         &L::onTouchMidiTypeTypeOK},
        {ImputShowMidiType, kMusicLayout, kMusicPanel, "MIDI", true, &L::buildMidiType,
         &L::onTouchMidiTypeOK},
        {ImputShowMidiTones, kMusicLayout, kMusicPanel, "MIDI", true, &L::buildMidiTones,
         &L::onTouchMidiTypeTypeOK},
        {ImputShowMidiChord, kMusicLayout, kMusicPanel, "MIDI", true, &L::buildMidiChord,
         &L::onTouchMidiTypeTypeOK},
        {ImputShowPercussion, kMusicLayout, kMusicPanel, "Percussion", false, &L::buildPercussion,
         &L::onTouchPercussionOK},
        {ImputShowKeyC, kKeyCLayout, kKeyPanel, nullptr, false, &L::buildKeyC, &L::onTouchKeyCSelectOK},
        {ImputShowKeyValue, kKeyboardLayout, kKeyPanel, nullptr, false, &L::buildKeyValue,
         &L::onTouchSelectKeyOK},
        {ImputShowBoardReading, kSensorLayout, kSensorPanel, "DevelopmentBoardType", false,
         &L::buildBoardReading, &L::onTouchSensorTypeOK},
    };
    return rows;
}

// Returns the first row of the kind, so a second row for the same kind would have no effect. Null
// means the kind has no popup.
const InputValueLayer::KindRow* InputValueLayer::findKindRow(int kind) {
    for (const KindRow& row : kindRows()) {
        if (row.kind == kind) return &row;
    }
    return nullptr;
}

// ---- Creation ----

InputValueLayer* InputValueLayer::createWithShowType(ImputShowType kind, engine::Node* target) {
    return engine::createAndInit<InputValueLayer>(kind, target);
}

engine::Node* InputValueLayer::openForParameter(int kind, engine::Node* button) {
    return createWithShowType(static_cast<ImputShowType>(kind), button);
}

// Succeeds even when the kind has no row or its layout is missing; onEnter then takes the empty
// popup away again.
bool InputValueLayer::init(ImputShowType kind, engine::Node* target) {
    if (!engine::Layer::init()) return false;
    m_layerMask = LayerMask::create();
    if (m_layerMask) addChild(m_layerMask);
    initUI(kind, target);
    // The back key closes the popup as a tap beside it would: the value stays as it was.
    backkey::closeWith(this, [this] {
        if (!m_closing) exitAction();
    });
    return true;
}

// The order matters: the title, the builder and the OK button all look up children of the panel
// that loadLayout finds. The builder also runs when no panel was found, so it has to cope with
// missing children.
void InputValueLayer::initUI(ImputShowType kind, engine::Node* target) {
    m_showType = kind;
    m_targetNode = target;
    const KindRow* row = findKindRow(kind);
    if (!row) return;
    loadLayout(row->layout, row->panel);
    // A plain title is shown as written in the table; the others are keys that are translated
    // first.
    if (row->title) setTitle(row->plainTitle ? std::string(row->title) : text(row->title), kTitleWidth);
    (this->*row->build)();
    if (row->ok) wire(panelChild("btn_ok"), row->ok);
    // m_actionNode is set when there is a panel to animate, and onEnter uses it to tell whether
    // the popup has anything to show. The centred anchor makes the panel grow and shrink around
    // its middle.
    if (m_imgBg) {
        m_imgBg->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        m_actionNode = m_imgBg;
    }
}

// On failure m_mainUI or m_imgBg is left null, which the lookup helpers accept.
void InputValueLayer::loadLayout(const char* layout, const char* panel) {
    m_mainUI = engine::LayoutLoader::createNode(ConfigDataManager::getInstance()->fullPathForSkin(layout));
    if (!m_mainUI) return;
    // The keys' words (OK, Del) are text keys of the layout.
    GlobalFunction::StudioChangeLanguage(m_mainUI);
    addChild(m_mainUI);
    m_imgBg = m_mainUI->getChildByName(panel);
}

void InputValueLayer::onEnter() {
    engine::Layer::onEnter();
    if ((!findKindRow(m_showType) || !m_actionNode) && !m_closing) {
        // A kind without a row, or whose layout did not load, shows nothing and has no OK:
        // it lets the touches through at once and goes with the next frame (not from inside
        // the addChild that entered it).
        m_closing = true;
        if (m_layerMask) {
            m_layerMask->removeFromParentAndCleanup(true);
            m_layerMask = nullptr;
        }
        runAction(engine::CallFunc::create([this] { removeFromParentAndCleanup(true); }));
        return;
    }
    enterAction();
}

// ---- Opening and closing ----

namespace {

// Gives the target's anchor point in the coordinates of space, or in world coordinates when space
// is null. The target must not be null; both callers check it first.
engine::Vec2 targetPointIn(engine::Node* target, engine::Node* space) {
    const engine::Vec2 world = target->convertToWorldSpace(target->getAnchorPointInPoints());
    return space ? space->convertToNodeSpace(world) : world;
}

}  // namespace

// Lets the panel grow out of the touched parameter while it moves to its resting place. Without a
// target there is no animation and the panel stays where the layout put it.
void InputValueLayer::enterAction() {
    if (!m_actionNode || !m_targetNode) return;
    engine::Node* panel = m_actionNode;
    AdaptUIManager* adapt = AdaptUIManager::getInstance();
    // The panel is placed in its parent's coordinates, so the target's position has to be
    // converted from its own branch of the node tree.
    panel->setPosition(targetPointIn(m_targetNode, panel->getParent()));
    engine::Vec2 destination = adapt->getToLBInByRatio(panel, 0.5f, 0.5f, AnchorPointCenter);
    // Targets that own a number pad and use the classic component set get a panel of half size,
    // resting 20 lower.
    auto* component = dynamic_cast<NumberPadOwner*>(m_targetNode);
    if (component && component->isClassicComponentSet()) {
        panel->setScale(kClassicScale);
        destination.y -= kClassicDrop;
    }
    // The final scale has to be read before the panel is set to its small starting scale. It is
    // then multiplied by the screen fit: 0.5 with a fit of 1.2 ends at 0.6.
    const float sx = panel->getScaleX();
    const float sy = panel->getScaleY();
    const engine::Vec2 fit = adapt->setScaleScreenMin(panel, true);
    panel->setScale(kSmallScale);
    panel->runAction(engine::Spawn::create(engine::MoveTo::create(kActionTime, destination),
                                           engine::ScaleTo::create(kActionTime, sx * fit.x, sy * fit.y)));
}

// Walks the whole tree below the popup with a stack of its own. Nodes that are not widgets are
// walked through as well, because widgets may sit beneath them.
void InputValueLayer::stopTouches() {
    std::vector<engine::Node*> pending{this};
    while (!pending.empty()) {
        engine::Node* node = pending.back();
        pending.pop_back();
        if (auto* widget = dynamic_cast<engine::ui::Widget*>(node)) widget->setTouchEnabled(false);
        for (engine::Node* child : node->getChildren()) pending.push_back(child);
    }
}

void InputValueLayer::exitAction() {
    // One closing: a second OK during the shrink neither writes nor closes again.
    if (m_closing) return;
    m_closing = true;
    // The panel stays visible while it shrinks, so its buttons must stop reacting now and not when
    // the layer is removed.
    stopTouches();
    // The mask goes before the animation, so the canvas is free again during the shrink. The
    // pointer is cleared because the node may be gone after its removal.
    if (m_layerMask) {
        m_layerMask->removeFromParentAndCleanup(true);
        m_layerMask = nullptr;
    }
    if (!m_actionNode || !m_targetNode) {
        // Nothing to shrink: a popup that shows nothing must not stay behind.
        removeFromParentAndCleanup(true);
        return;
    }
    // The target's position is worked out again, so the panel shrinks towards where the parameter
    // is now, even if it has moved since the opening.
    const engine::Vec2 end = targetPointIn(m_targetNode, m_actionNode->getParent());
    m_actionNode->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::MoveTo::create(kActionTime, end),
                              engine::ScaleTo::create(kActionTime, kSmallScale, kSmallScale)),
        engine::CallFunc::create([this] { removeFromParentAndCleanup(true); })));
}

// Scales a node down to the given width and leaves one that already fits as it is. A node 300 wide
// with a limit of 200 gets a scale of about 0.67. The height and the position are not used, and a
// limit of 0 or less scales the node to nothing.
void InputValueLayer::setTextSizeCenterPos(engine::Node* node, const engine::Size& size) {
    if (!node) return;
    const float width = node->getContentSize().width;
    if (width <= size.width || width <= 0.0f) return;
    node->setScale(size.width > 0.0f ? size.width / width : 0.0f);
}

void InputValueLayer::refreshTitleSize(engine::Node* node, float width) {
    GlobalFunction::setScaleByWidth(node, width);
}

// The factor is applied to the current scale, so calls add up: 0.5 twice leaves a quarter of the
// size.
void InputValueLayer::setMainUIScale(float factor) {
    if (m_mainUI) m_mainUI->setScale(m_mainUI->getScaleX() * factor, m_mainUI->getScaleY() * factor);
}

// Sizes the box around the name, between 100 and 200 wide, and centres the name in it. A name 50
// wide asks for 70 and gets the minimum of 100; one 150 wide gets 170; one 300 wide gets 200 and
// is fitted to 180. The width is measured on the unscaled content, so the result does not depend
// on an earlier fit.
void InputValueLayer::refreshInputNameSize(engine::Node* shown) {
    if (!shown || !shown->getParent()) return;
    engine::Node* box = shown->getParent();
    const float wanted = shown->getContentSize().width + kBoxMargin;
    const float width = std::min(kBoxMaxWidth, std::max(kBoxMinWidth, wanted));
    box->setContentSize(engine::Size(width, box->getContentSize().height));
    GlobalFunction::setScaleByWidth(shown, width - kBoxMargin);
    shown->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    shown->setPositionX(width * 0.5f);
}

// ---- Shared helpers ----

ElementData* InputValueLayer::holder() const { return elementDataOf(m_targetNode); }

// A target without data reads as an empty value.
std::string InputValueLayer::holderValue() const {
    ElementData* data = holder();
    return data ? data->value : std::string();
}

// The block redraws the one parameter that was edited. It reads the value from the data, so the
// new value must be stored before this call.
void InputValueLayer::refreshOwner() {
    ElementData* data = holder();
    if (data && data->owner) data->owner->freshShow(data->key);
}

// Common end of most OK handlers: store, redraw, close. The guard tells whether something valid
// was chosen; if not, the popup still closes and the old value stays.
void InputValueLayer::confirm(bool guard, const std::string& value) {
    if (m_closing) return;
    ElementData* data = holder();
    if (guard && data) {
        data->value = value;
        refreshOwner();
    }
    exitAction();
}

// Null without a panel or a matching child, so callers can pass the result on to wire or a cast
// unchecked.
engine::Node* InputValueLayer::panelChild(const std::string& name) const {
    return m_imgBg ? m_imgBg->getChildByName(name) : nullptr;
}

// Finds a text inside a named box of the panel. Null if the box or the text is missing, or if the
// child is not a text.
engine::ui::Text* InputValueLayer::panelText(const std::string& box, const std::string& name) const {
    engine::Node* holderBox = panelChild(box);
    return holderBox ? dynamic_cast<engine::ui::Text*>(holderBox->getChildByName(name)) : nullptr;
}

void InputValueLayer::setTitle(const std::string& title, float width) {
    auto* label = dynamic_cast<engine::ui::Text*>(panelChild("txt_title"));
    if (!label) return;
    // The text is set before the fit, because the fit depends on the new width.
    label->setString(title);
    GlobalFunction::setScaleByWidth(label, width);
}

// Connects a widget to a member function. A null node, a node that is no widget and a null handler
// are ignored, which lets initUI and the builders wire children that a layout may lack.
void InputValueLayer::wire(engine::Node* node, TouchHandler handler) {
    auto* widget = dynamic_cast<engine::ui::Widget*>(node);
    if (!widget || !handler) return;
    widget->addTouchEventListener(
        [this, handler](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            // Covers events that still arrive during the shrink. The handlers receive all touch
            // phases and pick out the finished tap themselves.
            if (m_closing) return;
            (this->*handler)(sender, type);
        });
}

// Keeps one button of a group chosen. The chosen button is disabled, so it cannot be tapped again,
// and the earlier one is enabled first, so choosing the same button twice still leaves it
// disabled. Passing null clears the choice. The reference lets the same code serve the selection
// member of each popup.
void InputValueLayer::choose(engine::ui::Button*& chosen, engine::ui::Button* touched) {
    if (chosen) chosen->setEnabled(true);
    chosen = touched;
    if (chosen) chosen->setEnabled(false);
}

std::string InputValueLayer::text(const std::string& key) {
    return CultrureService::getInstance()->getString(key);
}

// ---- Confirmations ----

namespace {

std::string decimal(int value) { return std::to_string(value); }

// Builders keep an item's value in its button's tag, and this turns it into the stored text: tag
// 12 gives "12". Null gives empty text, which the callers' guards keep from being stored.
std::string tagOf(engine::Node* node) { return node ? decimal(node->getTag()) : std::string(); }

}  // namespace

void InputValueLayer::onTouchNumberOK(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (!ended(type)) return;
    ElementData* data = holder();
    if (!data) return;
    data->value = m_txtNumber ? m_txtNumber->getString() : data->value;
    // A number pad owner redraws itself through its own call; other targets are redrawn through
    // the block that owns the data.
    if (auto* component = dynamic_cast<NumberPadOwner*>(m_targetNode)) {
        component->refreshShowLayer();
    } else {
        refreshOwner();
    }
    exitAction();
}

void InputValueLayer::onTouchVariableOK(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    // The value is worked out before confirm looks at the guard, so the null check is needed in
    // both arguments.
    if (ended(type)) confirm(m_txtVar != nullptr, m_txtVar ? m_txtVar->getString() : "");
}

void InputValueLayer::onTouchEMOK(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    // The label alone is not enough: unless a motor button was chosen, the old value is kept.
    if (ended(type)) confirm(m_selectEMBtn && m_txtEM, m_txtEM ? m_txtEM->getString() : "");
}

void InputValueLayer::onTouchScreenOK(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (ended(type)) confirm(m_selectScreenBtn != nullptr, tagOf(m_selectScreenBtn));
}

// Stores the loop mode and its amount in one text, joined by an underscore. With the time tab and
// "5" entered the value becomes "LoopTime_5"; the count works the same way.
void InputValueLayer::onTouchLoopOK(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (!ended(type)) return;
    ElementData* data = holder();
    if (data && m_selectLoopTab) {
        const std::string mode = symbolOf(m_selectLoopTab->getName());
        if (mode == "LoopTime") data->value = mode + "_" + m_loopTimeStr;
        if (mode == "LoopCount") data->value = mode + "_" + m_loopCountStr;
        // The underscore is kept although no amount follows, so all three modes have the same
        // form.
        if (mode == "LoopInfinite") data->value = mode + "_";
    }
    refreshOwner();
    exitAction();
}

void InputValueLayer::onTouchSymbolOK(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (!ended(type)) return;
    confirm(sender != m_selectSymbolBtn && m_txtSymbol, m_txtSymbol ? m_txtSymbol->getString() : "");
}

void InputValueLayer::onTouchJudgementSyOK(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (ended(type)) {
        // Both the chosen button and the text are required, as the text is what gets stored.
        confirm(m_selectSymbolBtn && m_txtJudgementSy, m_txtJudgementSy ? m_txtJudgementSy->getString() : "");
    }
}

void InputValueLayer::onTouchDataKeyNameOK(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (ended(type)) confirm(m_selectDataKeyBtn != nullptr, tagOf(m_selectDataKeyBtn));
}

// Stores the sensor's tag in lower case hexadecimal, unlike the other handlers, which store tags
// in decimal: tag 26 becomes "1a" here and "26" in onTouchSensorTypeOK. Whoever reads the value
// has to know which popup wrote it.
void InputValueLayer::onTouchSensorOK(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (!ended(type)) return;
    // Starts as empty text, so the argument is valid even when no sensor was chosen. An unsigned
    // int of 32 bits needs at most 8 digits and the terminator.
    char id[16] = "";
    if (m_selectSensorBtn)
        std::snprintf(id, sizeof id, "%x", static_cast<unsigned>(m_selectSensorBtn->getTag()));
    confirm(m_selectSensorBtn != nullptr, id);
}

// Shared by the popups whose choice is a plain number, such as colours, readings, rockers, sliders
// and timers. A change here affects all of them.
void InputValueLayer::onTouchSensorTypeOK(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (ended(type)) confirm(m_selectSensorBtn != nullptr, tagOf(m_selectSensorBtn));
}

void InputValueLayer::onTouchPhoneSensorOK(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (ended(type)) confirm(m_selectSensorBtn != nullptr, tagOf(m_selectSensorBtn));
}

// Does not go through confirm, which would write the value again; what is left to do is redraw and
// close.
void InputValueLayer::onTouchMainSlaveSensorOK(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (!ended(type)) return;
    // The item touch has stored the value already.
    if (m_selectSensorBtn) refreshOwner();
    exitAction();
}

void InputValueLayer::onTouchMusicTypeTypeOK(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (ended(type)) confirm(m_selectMusicBtn != nullptr, tagOf(m_selectMusicBtn));
}

void InputValueLayer::onTouchMusicTypeOK(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (ended(type)) confirm(m_selectMusicBtn != nullptr, tagOf(m_selectMusicBtn));
}

// Serves three kinds of MIDI popup, type, tones and chord, which all keep their choice in
// m_selectMidiBtn.
void InputValueLayer::onTouchMidiTypeTypeOK(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (ended(type)) confirm(m_selectMidiBtn != nullptr, tagOf(m_selectMidiBtn));
}

void InputValueLayer::onTouchMidiTypeOK(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (ended(type)) confirm(m_selectMidiBtn != nullptr, tagOf(m_selectMidiBtn));
}

void InputValueLayer::onTouchPercussionOK(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (ended(type)) confirm(m_selectPercussionBtn != nullptr, tagOf(m_selectPercussionBtn));
}

void InputValueLayer::onTouchSelectKeyOK(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    // The tag of the chosen key is stored as a decimal key code, the form VarKeyValueElement reads
    // back to find the caption.
    if (ended(type)) confirm(m_selectKeyBtn != nullptr, tagOf(m_selectKeyBtn));
}
