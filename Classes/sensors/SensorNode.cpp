/*
 * Builds one list row for a sensor record and keeps it running. init copies the record, loads the
 * layout, picks pictures and buttons by kind and type, and ends in showImageByIsActive; onEnter
 * then starts the updates: kind "01" recomputes its value from the stored record, "02" polls the
 * controller, "00" waits for status events. The touch handlers keep m_tap, which the button
 * handlers test so that a scroll does not count as a press, and m_isSearching holds back repaints
 * while a search is open. Deleting takes two stages: the dialog drops the sensor, and the
 * "sensorDelete" event animates the row out.
 */
#include "sensors/SensorNode.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/AudioCache.h"
#include "app/base/CultrureService.h"
#include "app/GameSceneManager.h"
#include "app/PopMenu.h"
#include "config/ConfigDataManager.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Downloader.h"
#include "engine/EventCustom.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerCustom.h"
#include "engine/LayoutLoader.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "engine/ui/Button.h"
#include "engine/ui/ControlPotentiometer.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "link/BlueService.h"
#include "link/commands/QVSensorStateRequestCommand.h"
#include "program/ProgrammingData.h"
#include "link/sensors/SensorTool.h"
#include "sensors/SensorDialogs.h"
#include "sensors/SensorPanels.h"

namespace {

// True while the link still holds a state request for the register: a controller gone quiet
// answers none, and one more a second would only pile up before every later command.
bool stateRequestWaits(int registerNumber) {
    // Builds the same frame that the one-second poll in onEnter asks for (register, 0, 0) and
    // looks for an equal one in the queue. The arguments here and in that poll have to stay alike,
    // or the check no longer finds the waiting request.
    const BlueService::Frame wanted = QVSensorStateRequestCommand(registerNumber, 0, 0).toFrame();
    const std::vector<BlueService::Frame> waiting = BlueService::getInstance()->getCommandQueueFrames();
    return std::find(waiting.begin(), waiting.end(), wanted) != waiting.end();
}

const engine::Color4B kWhite(255, 255, 255, 255);
const engine::Color4B kGrey(128, 128, 128, 255);

// The suffix goes in as an argument and not as part of the pattern, so a percent sign needs no
// escaping: "%d%s" with 80 and "%" gives "80%". Output beyond 63 characters is cut.
std::string format(const char* pattern, int value, const std::string& suffix) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, value, suffix.c_str());
    return buffer;
}

std::string grayText(int value) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "%s：%d",
                  CultrureService::getInstance()->getString("Gray scale").c_str(), value);
    return buffer;
}

// The pattern must hold exactly three %d. Each channel text is cut to a whole number first, so
// "12.7" shows as 12 and an unreadable text as 0.
std::string channelsText(const char* pattern, const Sensor& sensor) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, pattern, SensorNode::wholeNumber(sensor.value1Text),
                  SensorNode::wholeNumber(sensor.value2Text), SensorNode::wholeNumber(sensor.value3Text));
    return buffer;
}

std::string skin(const std::string& name) { return ConfigDataManager::getInstance()->fullPathForSkin(name); }

engine::EventDispatcher* dispatcher() { return engine::Director::getInstance()->getEventDispatcher(); }

}  // namespace

// Two-step construction: init can fail, and then the half-built row is deleted here. A good row
// comes back autoreleased, so the caller has to add it to a parent or retain it if it is to
// outlive the current frame.
SensorNode* SensorNode::create(const Sensor& sensor, engine::ui::ListView* list, int index) {
    auto* row = new SensorNode();
    if (row->init(sensor, list, index)) {
        row->autorelease();
        return row;
    }
    delete row;
    return nullptr;
}

SensorNode::~SensorNode() {
    // Type 0x93 is the one type with sound sending to stop when its row goes away. The code is
    // compared as a number, so "0x93" and "93" both match.
    if (hexNumber(m_sensor.typeText) == 0x93) SensorTool::getInstance()->stopSoundSend();
}

// Compares whole texts, not numbers: "0" or an empty state counts as not working.
bool SensorNode::isWorking(const std::string& workState) {
    return workState == "00" || workState == "01" || workState == "02";
}

// strtol in base 16 takes the text with or without a 0x prefix: "0x52" and "52" both give 82. When
// no digit was read, end stays at the start and the result is 0.
int SensorNode::hexNumber(const std::string& text) {
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 16);
    return end == text.c_str() ? 0 : static_cast<int>(value);
}

// Reads a decimal and drops the fraction, so "87.6" gives 87. Texts such as "nan" and "inf" parse
// as numbers but cannot be turned into an int, hence the isfinite test.
int SensorNode::wholeNumber(const std::string& text) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || !std::isfinite(value)) return 0;
    return static_cast<int>(value);
}

// Null both before init has set the root and when the layout lacks the name, so callers test the
// result before using it.
engine::Node* SensorNode::child(const std::string& name) const {
    return m_root ? m_root->getChildByName(name) : nullptr;
}

// Also makes the node visible, even when the text is empty or the node is not a label. Code that
// wants a reading hidden must hide it after this call.
void SensorNode::showText(const std::string& name, const std::string& text) {
    engine::Node* node = child(name);
    if (!node) return;
    node->setVisible(true);
    if (auto* label = dynamic_cast<engine::ui::Text*>(node)) label->setString(text);
}

// Hidden or touch-disabled buttons are passed over, so on rows where Find and Delete are not shown
// the large open button keeps its whole area.
bool SensorNode::onOtherButton(const engine::Vec2& worldPoint) const {
    for (const char* name : {"sensorSearchBt", "sensorDelete", "sensorBigDeleteBt"}) {
        auto* button = dynamic_cast<engine::ui::Button*>(child(name));
        if (button && button->isVisible() && button->isTouchEnabled() && button->hitTest(worldPoint))
            return true;
    }
    return false;
}

// Leaves the name where the layout put it when the marker is absent.
void SensorNode::placeNameAt(const std::string& marker) {
    if (engine::Node* at = child(marker); at && m_nameText) m_nameText->setPosition(at->getPosition());
}

bool SensorNode::init(const Sensor& sensor, engine::ui::ListView* list, int index) {
    if (!engine::ui::Widget::init()) return false;
    m_updateButton = nullptr;
    m_updateShown = false;
    m_list = list;
    m_currentViewIndex = list ? list->getTag() : 0;
    m_currentSensorIndex = index;
    m_sensor = sensor;
    m_active = isWorking(sensor.workStates);
    m_batteryLevel = wholeNumber(sensor.batteryText);

    setTouchEnabled(true);
    // Touches pass on to the list below, which needs them to scroll.
    setSwallowTouches(false);

    m_root = engine::LayoutLoader::createNode(skin(kLayout));
    // With an empty root in place of a missing layout, m_root is still there to add icons and
    // dials to, while every child lookup finds nothing and its step is skipped.
    if (!m_root) m_root = engine::Node::create();
    m_root->setName("sensorNode");
    addChild(m_root);

    for (const char* name : {"sensorBt", "sensorSearchBt", "sensorDelete", "sensorBigDeleteBt"}) {
        if (auto* button = dynamic_cast<engine::ui::Button*>(child(name))) button->setSwallowTouches(false);
    }
    if (auto* search = dynamic_cast<engine::ui::Button*>(child("sensorSearchBt")))
        search->addClickEventListener([this](engine::Ref* sender) { sensorSearchCall(sender); });
    for (const char* name : {"sensorDelete", "sensorBigDeleteBt"}) {
        if (auto* button = dynamic_cast<engine::ui::Button*>(child(name)))
            button->addClickEventListener([this](engine::Ref* sender) { sensorDeleteCall(sender); });
    }

    const std::string& kind = m_sensor.kind;
    const int type = hexNumber(m_sensor.typeText);
    engine::Node* marker = child("sensorNormal");
    if (marker) {
        // Kind "00" falls through to the third slot like "03", and then gets its own height below:
        // 35 for "0x52", 28 for the rest.
        const char* slot = kind == "01"   ? "sensorActive_1"
                           : kind == "02" ? "sensorActive_2"
                                          : "sensorActive_3";
        if (engine::Node* at = child(slot)) marker->setPosition(at->getPosition());
        if (kind == "00") marker->setPositionY(m_sensor.typeText == "0x52" ? 35.0f : 28.0f);
    }
    const engine::Vec2 markerAt = marker ? marker->getPosition() : engine::Vec2::ZERO;

    ConfigDataManager* config = ConfigDataManager::getInstance();
    // Types 0x52 and 0x72 of kind "00" keep the pair of active and inactive pictures; the other
    // "00" types and all of kind "03" have a single picture and can be tapped open.
    const bool linePictures = kind == "03" || (kind == "00" && type != 0x52 && type != 0x72);
    if (linePictures) {
        const std::string picture = config->getLineSenImageNameByType(m_sensor.typeText);
        m_activeIcon = engine::Sprite::create(skin(picture));
        m_inactiveIcon = engine::Sprite::create(skin(picture));
        // With only one picture file, the inactive look comes from tinting a second sprite of it
        // dark.
        if (m_inactiveIcon) m_inactiveIcon->setColor(engine::Color3B(120, 120, 120));
        if (auto* open = dynamic_cast<engine::ui::Button*>(child("sensorBt"))) {
            open->setVisible(true);
            open->setScale(1.5f);
            open->setPosition(markerAt);
            // The button is fully transparent; what the user sees at this place is the sensor
            // icon.
            open->setOpacity(0);
            open->setTouchEnabled(true);
            // Scaled up at the picture's place it reaches over Find and Delete, and no button
            // of the row swallows (the list scrolls under them): a tap that one of them takes
            // is theirs alone.
            open->addClickEventListener([this, open](engine::Ref* sender) {
                if (onOtherButton(open->getTouchEndPosition())) return;
                sensorValueShow(sender);
            });
        }
    } else {
        m_activeIcon =
            engine::Sprite::create(skin(config->getSenImageNameByType(m_sensor.typeText, "Active")));
        m_inactiveIcon =
            engine::Sprite::create(skin(config->getSenImageNameByType(m_sensor.typeText, "DisAct")));
    }
    for (engine::Sprite* icon : {m_activeIcon, m_inactiveIcon}) {
        if (!icon) continue;
        icon->setPosition(markerAt);
        m_root->addChild(icon);
    }

    m_nameText = dynamic_cast<engine::ui::Text*>(child("sensorName"));
    if (m_nameText) {
        m_nameText->setString(m_active ? m_sensor.name
                                       : CultrureService::getInstance()->getString("DISABLED"));
        if (!m_active) m_nameText->setTextColor(kGrey);
    }
    if (engine::Node* value = child("sensorValue")) {
        if (auto* label = dynamic_cast<engine::ui::Text*>(value))
            label->setString(SensorTool::getInstance()->getSensorValueByData(m_sensor));
        // Filled but hidden for now: only the branch for kinds other than "00" and "03" shows the
        // value again.
        value->setVisible(false);
    }

    if (kind == "00" || kind == "03") {
        placeNameAt("realSensorNamePos");
        for (const char* name : {"sensorSearchBt", "sensorDelete"})
            if (engine::Node* node = child(name)) node->setVisible(true);
        if (kind == "00") initBatteryBar();
        if (kind == "03") {
            auto* del = dynamic_cast<engine::ui::Button*>(child("sensorDelete"));
            if (del) {
                // For this kind the button is made invisible, and the guide picture added over it
                // shows that the row can be opened.
                del->setOpacity(0);
                del->addClickEventListener([this](engine::Ref* sender) { sensorValueShow(sender); });
                auto* guide = engine::ui::ImageView::create("buttonoption_guide.png");
                guide->setScale(0.45f);
                guide->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
                // Board types have no Find button and no dividing line, so the guide is drawn
                // larger (0.8 instead of 0.45) and the button moves to where the line was.
                if (SensorTool::getInstance()->getMapBoardType().count(type)) {
                    for (const char* name :
                         {"sensorSearchBt", "sensorVerticalLine", "sensorVerticalLineActive"})
                        if (engine::Node* node = child(name)) node->setVisible(false);
                    guide->setScale(0.8f);
                    if (engine::Node* line = child("sensorVerticalLine"))
                        del->setPositionX(line->getPositionX());
                }
                // Placed only now because the board branch above may have moved the button; set
                // earlier, the picture and the touch area would come apart.
                guide->setPosition(del->getPosition());
                if (del->getParent()) del->getParent()->addChild(guide);
            }
        }
    } else {
        placeNameAt(kind == "02" ? "innerSensorNamePos" : "mobileSensorNamePos");
        if (engine::Node* value = child("sensorValue")) value->setVisible(true);
        for (const char* name : {"sensorSearchBt", "sensorDelete", "sensorBigDeleteBt", "sensorVerticalLine",
                                 "sensorVerticalLineActive"})
            if (engine::Node* node = child(name)) node->setVisible(false);
        if (m_activeIcon) m_activeIcon->setVisible(true);
        if (m_inactiveIcon) m_inactiveIcon->setVisible(false);
    }
    addUpdateSensorUi(m_sensor);
    // Has to come after initBatteryBar, since it sets the visibility of the dials created there.
    // It also settles which of the two icons shows, overriding what was set above.
    showImageByIsActive(m_active);
    return true;
}

// Switches marks, icons, name, update badge and, for kind "00", the dial, lines and button
// pictures to one state. It is called from init and again for each accepted status record, so
// every property set for one state needs its counterpart for the other. It does not change
// m_active.
void SensorNode::showImageByIsActive(bool active) {
    // The list's tag selects the mark: 500 gives 1, 501 gives 2, 502 gives 3, and higher tags stay
    // at 3.
    const int n = std::min(m_currentViewIndex - 499, 3);
    engine::Node* activeMark = child("sensorActive_" + std::to_string(n));
    engine::Node* disabledMark = child("sensorDisActive");
    if (m_activeIcon) m_activeIcon->setVisible(active);
    if (m_inactiveIcon) m_inactiveIcon->setVisible(!active);
    if (activeMark) activeMark->setVisible(active);
    if (disabledMark) {
        disabledMark->setVisible(!active);
        // The layout has one disabled mark for all lists, so it is moved onto the active mark that
        // it replaces.
        if (activeMark && !active) disabledMark->setPosition(activeMark->getPosition());
    }
    if (m_nameText) {
        m_nameText->setString(active ? m_sensor.name : CultrureService::getInstance()->getString("DISABLED"));
        m_nameText->setTextColor(active ? kWhite : kGrey);
    }
    if (active) {
        showUpdateBg();
    } else {
        hideUpdateBg();
    }
    const float scale = m_currentViewIndex == 502 ? 0.73f : 1.0f;
    if (activeMark) activeMark->setScale(scale);
    if (disabledMark) disabledMark->setScale(scale);
    // What follows exists only on battery rows; the other kinds keep the line and button settings
    // made in init.
    if (m_sensor.kind != "00") return;
    if (m_activeDial) m_activeDial->setVisible(active);
    if (m_disabledDial) m_disabledDial->setVisible(false);
    if (engine::Node* line = child("sensorVerticalLine")) line->setVisible(!active);
    if (engine::Node* line = child("sensorVerticalLineActive")) line->setVisible(active);
    if (auto* search = dynamic_cast<engine::ui::Button*>(child("sensorSearchBt")))
        search->loadTextureNormal(
            skin(active ? "helpInterface/sensorSearchN.png" : "helpInterface/sensorSearchS.png"));
    if (auto* del = dynamic_cast<engine::ui::Button*>(child("sensorDelete")))
        del->loadTextureNormal(
            skin(active ? "helpInterface/sensorDeleteS.png" : "helpInterface/sensorDeleteN.png"));
}

// Sets starting texts for the card and creates both dials at zero; the real readings arrive later
// through refreshWirelessSensorData.
void SensorNode::initBatteryBar() {
    showText("sensorBatteryLog", "");
    if (engine::Node* log = child("sensorBatteryLog")) log->setVisible(true);
    showText("batteryNum", format("%d%s", m_batteryLevel, "%"));
    if (m_sensor.typeText == "0x52") {
        if (engine::Node* colour = child("batteryNum_0")) colour->setVisible(true);
        showText("batteryNum_1", grayText(0));
        if (engine::Node* channels = child("batteryNum_2")) channels->setVisible(true);
    }
    // This type shows three channel values instead of a battery text, so both battery labels are
    // hidden after the calls above made them visible.
    if (m_sensor.typeText == "0x8a") {
        for (const char* name : {"sensorBatteryLog", "batteryNum"})
            if (engine::Node* node = child(name)) node->setVisible(false);
        showText("batteryNum_2", "A:0 B:0 C:0");
    }
    engine::Node* at = child("sensorBatteryBg");
    const engine::Vec2 position = at ? at->getPosition() : engine::Vec2::ZERO;
    m_activeDial = engine::ui::ControlPotentiometer::create(skin("helpInterface/sensorBatteryBg.png"),
                                                            skin("helpInterface/sensorBatteryActive.png"),
                                                            skin("helpInterface/sensorBatteryAcThumb.png"));
    m_disabledDial = engine::ui::ControlPotentiometer::create(skin("helpInterface/sensorBatteryBg.png"),
                                                              skin("helpInterface/sensorBatteryDis.png"),
                                                              skin("helpInterface/sensorBatteryThumb.png"));
    for (engine::ui::ControlPotentiometer* dial : {m_activeDial, m_disabledDial}) {
        if (!dial) continue;
        // The dials only display a level, so the user must not be able to turn them.
        dial->setEnabled(false);
        dial->setAnchorPoint(engine::Vec2::ZERO);
        dial->setValue(0.0f);
        dial->setPosition(position);
        m_root->addChild(dial);
    }
    // One step of 0.01 every 0.05 seconds fills the dial gradually: a level of 80 takes about 80
    // steps, or some four seconds.
    schedule([this](float dt) { updateBar(dt); }, kBarStepSeconds, "updateBar");
}

// Only ever raises the dials, towards m_batteryLevel; a falling level is followed in stepDials.
// Both dials move by the same step so that they stay equal.
void SensorNode::updateBar(float) {
    if (!m_activeDial || !m_disabledDial) return;
    if (m_batteryLevel / 100.0f > m_activeDial->getValue()) {
        m_activeDial->setValue(m_activeDial->getValue() + kBarStep);
        m_disabledDial->setValue(m_disabledDial->getValue() + kBarStep);
    }
}

// Moves the dials at most one step towards the target, a fraction from 0 to 1 for levels of 0 to
// 100. It runs once per accepted status record, so a drop from 80 to 75 shows over several
// records.
void SensorNode::stepDials(float target) {
    if (!m_activeDial || !m_disabledDial) return;
    if (m_activeDial->getValue() < target) {
        m_activeDial->setValue(m_activeDial->getValue() + kBarStep);
        m_disabledDial->setValue(m_disabledDial->getValue() + kBarStep);
    }
    // Read again after a possible step up. Stepping down needs a gap of more than one step, so a
    // dial that just went from 0.795 to 0.805 for a target of 0.80 stays there instead of swinging
    // back and forth.
    const float value = m_activeDial->getValue();
    if (target < value - kBarStep && value > 0.0f) {
        m_activeDial->setValue(value - kBarStep);
        m_disabledDial->setValue(m_disabledDial->getValue() - kBarStep);
    }
}

void SensorNode::onEnter() {
    engine::ui::Widget::onEnter();
    const std::string id = m_sensor.registerId;
    auto* events = getEventDispatcher();
    // The event name carries the register id, so only the row of that sensor reacts.
    // deletedCallback merely starts an animation and the row leaves the list later, so the item
    // list does not change under this loop.
    auto* removal = engine::EventListenerCustom::create("sensorDelete" + id, [this](engine::EventCustom*) {
        if (!m_list) return;
        const auto& items = m_list->getItems();
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i] == this) deletedCallback(static_cast<int>(i));
        }
    });
    events->addEventListenerWithSceneGraphPriority(removal, this);
    const std::string& kind = m_sensor.kind;
    // Kind "01" sends no request and adds no status listener: the text is computed anew each
    // second from the record this row holds.
    if (kind == "01") {
        schedule([this](float dt) { sensorValueUpdate(dt); }, 1.0f, "sensorValueUpdate");
    } else if (kind == "02") {
        auto* status =
            engine::EventListenerCustom::create("sensorStatus" + id, [this](engine::EventCustom* event) {
                auto* sensor = static_cast<Sensor*>(event->getUserData());
                if (!sensor) return;
                std::string text = SensorTool::getInstance()->getSensorValueByData(*sensor);
                setValueShow(text);
            });
        events->addEventListenerWithSceneGraphPriority(status, this);
        // The poll only sends the request; the value comes back through the "sensorStatus" event
        // above. A second is skipped while the previous request is still queued.
        schedule(
            [this](float) {
                const int reg = hexNumber(m_sensor.registerId);
                if (!stateRequestWaits(reg)) BlueService::getInstance()->virtualSensorSearch(reg, 0, 0);
            },
            1.0f, "searchMasterSensorValue");
    } else if (kind == "00") {
        auto* status =
            engine::EventListenerCustom::create("sensorStatus" + id, [this](engine::EventCustom* event) {
                if (auto* sensor = static_cast<Sensor*>(event->getUserData()))
                    refreshWirelessSensorData(*sensor);
            });
        events->addEventListenerWithSceneGraphPriority(status, this);
    }
}

// Takes fresh readings from the passed record but the type from the row's own. The record is not
// stored, so m_sensor keeps the values it was built with.
void SensorNode::refreshWirelessSensorData(Sensor& record) {
    const bool working = isWorking(record.workStates);
    // Stored before the early returns, so updateBar can climb to the new level even while a search
    // holds back the rest of the repaint.
    m_batteryLevel = wholeNumber(record.batteryText);
    if (m_isSearching) return;
    if (record.stateText != "00") return;
    showImageByIsActive(working);
    showText("batteryNum", format("%d%s", m_batteryLevel, "%"));
    if (m_sensor.typeText == "0x52") {
        // The three readings share one line of the card: only the one of the sensor's
        // current mode stays, the others would lie over it with stale values.
        const int mode = wholeNumber(record.channelText);
        const char* shown = mode == 2 ? "batteryNum_2" : mode == 1 ? "batteryNum_1" : "batteryNum_0";
        for (const char* name : {"batteryNum_0", "batteryNum_1", "batteryNum_2"})
            if (engine::Node* reading = child(name)) reading->setVisible(name == shown);
        if (mode == 2) {
            showText("batteryNum_2", channelsText("R:%d G:%d B:%d", record));
        } else if (mode == 1) {
            showText("batteryNum_1", grayText(wholeNumber(record.valueText)));
        } else {
            const int colour = wholeNumber(record.valueText2);
            std::vector<std::string>& names = ProgrammingData::getInstance()->getVecColorText();
            // The colour number comes from outside and indexes a table, so it must lie in 0 to 12
            // and inside the loaded names. Otherwise the label keeps its former text.
            if (colour >= 0 && colour <= 12 && colour < static_cast<int>(names.size()))
                showText("batteryNum_0", names[colour]);
        }
    }
    if (m_sensor.typeText == "0x8a") {
        if (engine::Node* battery = child("batteryNum")) battery->setVisible(false);
        showText("batteryNum_2", channelsText("A:%d B:%d C:%d", record));
    }
    stepDials(m_batteryLevel / 100.0f);
}

void SensorNode::sensorValueUpdate(float) {
    std::string text = SensorTool::getInstance()->getSensorValueByData(m_sensor);
    setValueShow(text);
}

void SensorNode::setValueShow(std::string& text) {
    if (auto* value = dynamic_cast<engine::ui::Text*>(child("sensorValue"))) value->setString(text);
}

// Each touch starts as a tap. Returning true keeps the moves and the end of this touch coming to
// the row.
bool SensorNode::onTouchBegan(engine::Touch* touch, engine::Event*) {
    m_tap = true;
    m_touchStart = touch ? touch->getLocation() : engine::Vec2::ZERO;
    return true;
}

void SensorNode::onTouchMoved(engine::Touch* touch, engine::Event*) {
    if (!touch) return;
    const engine::Vec2 at = touch->getLocation();
    // The slop applies to each axis separately: a shift of (4, 4) is still a tap, one of (6, 0) is
    // not. Moving back does not restore the tap within the same touch.
    if (std::fabs(at.x - m_touchStart.x) > kTapSlop || std::fabs(at.y - m_touchStart.y) > kTapSlop)
        m_tap = false;
}

// Raised again so that a deletion arriving between touches is not mistaken for one during a
// scroll, which deletedCallback turns away for kind "00".
void SensorNode::onTouchEnded(engine::Touch*, engine::Event*) { m_tap = true; }

// Opens the search, which ends in one of two ways: the "SensorSearch" event clears the flag at
// once, or the time limit runs out and the flag stays set until the failure dialog is confirmed.
// While it is set, further taps are ignored and status records do not repaint the row.
void SensorNode::sensorSearchCall(engine::Ref*) {
    if (!m_tap || m_isSearching) return;
    AudioCache::getInstance()->playEffect(kClickSound, false, false);
    m_isSearching = true;
    const int id = hexNumber(m_sensor.registerId);
    engine::Node* scene = GameSceneManager::getInstance()->curScene;
    sensordialogs::show(scene, kSearchDialogZOrder, 1, "",
                        hexNumber(m_sensor.typeText) == 0x8B ? "SearchDuoJi" : "SearchSucceed", "OK", "",
                        [id]() { BlueService::getInstance()->virtualSensorSearch(id, 0, 1); });
    const std::string eventName = "SensorSearch" + m_sensor.registerId;
    auto* answer = engine::EventListenerCustom::create(eventName, [this, eventName](engine::EventCustom*) {
        // Without this the time limit would still run out and report a failure after a successful
        // search.
        unschedule("stopSensorSearch");
        m_isSearching = false;
        // Removing the listener that runs now is safe: the dispatcher defers it.
        dispatcher()->removeCustomEventListeners(eventName);
    });
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(answer, this);
    scheduleOnce(
        [this, eventName](float) {
            // Drops the answer listener first, so a late reply no longer ends this search and the
            // next one does not add a second listener beside it.
            dispatcher()->removeCustomEventListeners(eventName);
            sensordialogs::show(GameSceneManager::getInstance()->curScene, kSearchDialogZOrder, 1, "",
                                "SearchFailed", "OK", "",
                                [self = engine::RefPtr<SensorNode>(this)]() { self->m_isSearching = false; });
        },
        kSearchLimitSeconds, "stopSensorSearch");
}

// Only asks; nothing is removed until OK. The callback works on copies of the ids because the row
// may be gone by the time the user answers.
void SensorNode::sensorDeleteCall(engine::Ref*) {
    if (!m_tap) return;
    AudioCache::getInstance()->playEffect(kClickSound, false, false);
    const int id = hexNumber(m_sensor.registerId);
    const std::string registerId = m_sensor.registerId;
    const std::string typeText = m_sensor.typeText;
    m_deleteDialog = sensordialogs::show(GameSceneManager::getInstance()->curScene, 0, 2, "",
                                         "isDeleteSensor", "OK", "Cancel", [id, registerId, typeText]() {
                                             AudioCache::getInstance()->playEffect(kClickSound, false, false);
                                             markForRemoval(registerId, typeText);
                                             SensorTool::getInstance()->rmNewSensor(id);
                                         });
}

void SensorNode::markForRemoval(const std::string& registerId, const std::string& typeText) {
    // On the deleted list, so that Save tells the controller and the next mount does not
    // bring it back.
    ConfigDataManager::getInstance()->markSensorForRemoval(registerId, typeText);
}

// The index passed in is not used, since the row's place is looked up again when the animation
// ends. A kind "00" row that is being dragged ignores the call.
void SensorNode::deletedCallback(int) {
    if (!m_tap && m_sensor.kind == "00") return;
    if (!m_list) return;
    setTouchEnabled(false);
    engine::Node* background = child("sensorBg");
    const float width = background ? background->getContentSize().width : getContentSize().width;
    const auto& items = m_list->getItems();
    bool after = false;
    for (engine::ui::Widget* item : items) {
        // Rows behind this one slide left by its width plus the margin, for example by 210 with a
        // width of 200 and a margin of 10. The half second matches the shrinking below, so the gap
        // closes as the row vanishes.
        if (after)
            item->runAction(
                engine::MoveBy::create(0.5f, engine::Vec2(-m_list->getItemsMargin() - width, 0.0f)));
        if (item == this) after = true;
    }
    engine::ui::ListView* list = m_list;
    runAction(engine::Sequence::create(
        engine::ScaleTo::create(0.5f, 0.0f), engine::CallFunc::create([this, list]() {
            setTouchEnabled(true);
            // The list may have changed during the half second, so the position is searched anew,
            // and nothing happens if the row has already left.
            const auto& rows = list->getItems();
            std::size_t index = 0;
            while (index < rows.size() && rows[index] != this) ++index;
            if (index == rows.size()) return;
            // Removal may destroy this row: nothing of it is read afterwards.
            list->removeItem(index);
            if (index > 2 && index - 3 < list->getItems().size()) {
                // Jump so that the item three places earlier sits at the list's left edge.
                const float x = list->getItems()[index - 3]->getPositionX();
                const float room = list->getInnerContainerSize().width - list->getContentSize().width;
                // Turns a position into a scroll percentage: an item at x 600 in content 1600
                // wide, seen through a list 800 wide, gives 100 * 600 / 800 = 75. Content that
                // fits the list leaves no room to scroll, and the zero case avoids dividing by it.
                list->jumpToPercentHorizontal(room > 0.0f ? std::min(100.0f, 100.0f * x / room) : 0.0f);
            }
        }),
        nullptr));
}

// The types listed here win over the two lookups below, and the board lookup wins over the common
// one. An unknown type gives an empty name.
std::string SensorNode::panelNameForType(int type) {
    switch (type) {
        case 0x52:
            return "ColorSensorLayer";
        case 0x55:
            return "FireSensorLayer";
        case 0x56:
            return "CampassSensorLayer";
        case 0x58:
            return "PKSensorLayer";
        case 0x6E:
        case 0x8B:
            return "SteeringSensorLayer";
        default:
            break;
    }
    if (SensorTool::getInstance()->getMapBoardType().count(type)) return "BoardSensorLayer";
    if (ProgrammingData::getInstance()->getMapSensorType().count(type)) return "CommonSensorLayer";
    return "";
}

void SensorNode::sensorValueShow(engine::Ref*) {
    if (!m_tap) return;
    AudioCache::getInstance()->playEffect(kClickSound, false, false);
    createShowDataLayer();
}

// A type without a panel leaves the screen as it is when no node comes back. Otherwise the panel
// goes on the running scene and not on the row, so it is not clipped or scrolled with the list.
void SensorNode::createShowDataLayer() {
    engine::Node* panel = sensorpanels::create(panelNameForType(hexNumber(m_sensor.typeText)), m_sensor);
    if (!panel) return;
    if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene())
        scene->addChild(panel, 1000);
}
