/*
 * Runs the screen shown while an update is being sent. createScene registers the layer with
 * BlueService, and after the enter transition the layer listens for three events. Frame-count
 * events move the bar and start the scrolling tip; successful result events take finished files
 * off the list in ConfigDataManager, and an emptied list ends the run. The bar compares that
 * list's length with m_fileTotal, so the total has to be read before entries are removed. The
 * scroll flag kept in BlueService stops delayed tip changes from piling up.
 */
#include "update/ProgressLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/AdaptUIManager.h"
#include "config/ConfigDataManager.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/ClippingNode.h"
#include "engine/Director.h"
#include "engine/LayerColor.h"
#include "engine/EventCustom.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerCustom.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/LabelAtlas.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/ui/ControlSlider.h"
#include "link/BlueService.h"
#include "app/HallToast.h"
#include "update/UpdateScreenKit.h"

namespace {

constexpr const char* kDisconnectedEvent = "deviceDisconnected";
constexpr const char* kResultEvent = "errorMessgae";
constexpr const char* kLeftEvent = "LeftNumMessage";

// Module numbers of the result frame and what each one updates.
struct ModuleRow {
    // Compared with byte 5 of the result frame.
    int module;
    const char* id;
    // The BlueService setter that stores the new version text for this module.
    void (BlueService::*record)(std::string);
};
const ModuleRow kModules[] = {
    {203, "2", &BlueService::setVersionFirmStrVoice},
    {202, "1", &BlueService::setVersionFirmStrBalance},
    {200, "3", &BlueService::setVersionFirmStrCC},
};

// Deletes a file or a whole folder below the writable path; a path that does not exist is skipped.
void removeWritable(const std::string& path, bool folder) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string full = files->getWritablePath() + path;
    if (folder) {
        if (files->isDirectoryExist(full)) files->removeDirectory(full);
    } else if (files->isFileExist(full)) {
        files->removeFile(full);
    }
}

}  // namespace

engine::Scene* ProgressLayer::createScene(std::string tipText, std::string kind, int lineCount) {
    engine::Scene* scene = engine::Scene::create();
    ProgressLayer* layer = ProgressLayer::create(std::move(tipText), std::move(kind), lineCount);
    if (layer) {
        scene->addChild(layer);
        // Registration happens here and not in create, so a layer made through create alone is not
        // announced to the link.
        BlueService::getInstance()->setProLayer(layer);
    }
    return scene;
}

ProgressLayer* ProgressLayer::create(std::string tipText, std::string kind, int lineCount) {
    auto* layer = new ProgressLayer();
    if (layer->init(std::move(tipText), std::move(kind), lineCount)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

ProgressLayer::~ProgressLayer() {
    BlueService* link = BlueService::getInstance();
    // The link may already point to a newer progress layer when this one is destroyed; the
    // comparison keeps that newer pointer intact.
    if (link->getProLayer() == this) link->setProLayer(nullptr);
}

bool ProgressLayer::init(std::string tipText, std::string kind, int lineCount) {
    if (!engine::Layer::init()) return false;
    m_kind = std::move(kind);
    // Passed along with the data-error pop-up to tell it which kind of update failed.
    m_kindCode = m_kind == kKindFirmware ? 1 : m_kind == kKindVoiceLibrary ? 2 : 0;
    m_tipText = std::move(tipText);
    // The count divides the tip's height below, so zero or less becomes 1.
    m_lineCount = lineCount > 0 ? lineCount : 1;
    m_progress = true;
    // Cleared so that the first frame-count event of this run can start the tip, whatever the last
    // run left behind.
    BlueService::getInstance()->setIsScroll(false);

    AdaptUIManager* adapt = AdaptUIManager::getInstance();
    const engine::Vec2 centre = updatekit::visibleCentre();

    engine::Sprite* backdrop = updatekit::skinSprite("bg_onlyblackscene.png");
    backdrop->setAnchorPoint(engine::Vec2::ZERO);
    addChild(backdrop, 1);
    adapt->setFillScreen(backdrop);

    engine::Sprite* panel = updatekit::skinSprite("ui_firmwareupdate_bg.png");
    panel->setPosition(centre + engine::Vec2(0.0f, -120.0f));
    addChild(panel, 2);
    adapt->setScaleByScreenWidth(panel, false);

    engine::Node* percentage = updatekit::percentageLabel(&m_percentage, &m_percentageText);
    percentage->setPosition(centre + engine::Vec2(0.0f, 100.0f));
    percentage->setName("percentage");
    addChild(percentage, 10);
    adapt->setScaleScreenMin(percentage, false);

    m_slider = updatekit::progressBar(centre);
    addChild(m_slider, 10);
    adapt->setScaleByScreenWidth(m_slider, false);
    // Has to follow the fit to the screen width, because it multiplies the scale and shifts the
    // position set there.
    keepThumbOnScreen();

    m_tipLabel = engine::Label::createWithTTF(m_tipText, updatekit::kRegularFont, 22.0f);
    m_tipLabel->setColor(engine::Color3B(255, 255, 255));
    m_tipLabel->setOpacity(178);
    m_tipLabel->setAlignment(engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    m_tipLabel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // Stays hidden until the bar has left 0.
    m_tipLabel->setVisible(false);
    const engine::Size tipSize = m_tipLabel->getContentSize();
    // One whole line: a window lower than the line cuts the tops and tails of its letters.
    const float windowHeight = tipSize.height / static_cast<float>(m_lineCount);
    const float windowWidth = tipSize.width;
    engine::LayerColor* stencil =
        engine::LayerColor::create(engine::Color4B(255, 255, 255, 255), windowWidth, windowHeight);
    // Centres the visible window on the clipping node's origin, the point around which actionCall
    // moves the label.
    stencil->setPosition(engine::Vec2(-windowWidth / 2.0f, -windowHeight / 2.0f));
    m_tipWindow = engine::ClippingNode::create(stencil);
    m_tipWindow->setContentSize(engine::Size(windowWidth, windowHeight));
    // The tip scrolls inside the panel under the bar, not across the bar.
    m_tipWindow->setPosition(panel->getPosition());
    m_tipWindow->addChild(m_tipLabel);
    addChild(m_tipWindow, 10);
    adapt->setScaleScreenMin(m_tipWindow, false);

    auto* touch = engine::EventListenerTouchOneByOne::create();
    touch->setSwallowTouches(true);
    touch->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, this);
    return true;
}

// A bar as wide as the screen puts half the thumb (and its trailing picture) off the left
// edge at 0 and off the right edge at 100: narrow the bar by what the thumb stands out.
void ProgressLayer::keepThumbOnScreen() {
    engine::Sprite* thumb = m_slider->getThumbSprite();
    const float width = m_slider->getContentSize().width;
    if (!thumb || width <= 0.0f) return;
    // left and right are how far the thumb reaches beyond its anchor point, in the bar's unscaled
    // units. A child that sticks out further to the left widens left only.
    float left = thumb->getContentSize().width * thumb->getAnchorPoint().x;
    const float right = thumb->getContentSize().width - left;
    for (engine::Node* child : thumb->getChildren()) {
        const float childLeft =
            child->getPositionX() - child->getContentSize().width * child->getAnchorPoint().x;
        left = std::max(left, thumb->getContentSize().width * thumb->getAnchorPoint().x - childLeft);
    }
    // Bar plus overhang now take the width the bar had alone. With a width of 600, left 60, right
    // 20 and scale 1, the scale becomes 600 / 680, about 0.88, and the bar moves right by 40 *
    // 0.88 / 2, about 17.6, to even out the two sides.
    const float scale = m_slider->getScaleX() * width / (width + left + right);
    m_slider->setScaleX(scale);
    m_slider->setPositionX(m_slider->getPositionX() + (left - right) * scale / 2.0f);
}

// Claims each touch; with swallowing switched on in init, nodes underneath do not receive it.
bool ProgressLayer::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

void ProgressLayer::onEnter() { engine::Layer::onEnter(); }

// Binds a member function to a named event. The lambda holds a bare this, so the listener is
// attached to this layer and not given a priority of its own.
void ProgressLayer::listen(const char* name, void (ProgressLayer::*handler)(engine::EventCustom*)) {
    auto* listener = engine::EventListenerCustom::create(
        name, [this, handler](engine::EventCustom* e) { (this->*handler)(e); });
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void ProgressLayer::onEnterTransitionDidFinish() {
    engine::Layer::onEnterTransitionDidFinish();
    // The transition callback can come more than once for the same layer; a second set of
    // listeners would handle each result twice.
    if (!m_listening) {
        m_listening = true;
        listen(kDisconnectedEvent, &ProgressLayer::Application_DisconnectedCallFunc);
        listen(kResultEvent, &ProgressLayer::Application_UpdateResultCallFunc);
        listen(kLeftEvent, &ProgressLayer::Application_UpdateResultCallFunc1);
    }
    ConfigDataManager* config = ConfigDataManager::getInstance();
    // Taken while the list is still full, as the fixed denominator of the bar. The sensor kind has
    // no list and gets its total of 1 with the frame-count events.
    if (m_kind == kKindFirmware) m_fileTotal = static_cast<int>(config->getFirmVector().size());
    if (m_kind == kKindVoiceLibrary) m_fileTotal = static_cast<int>(config->getSoundVector().size());
    BlueService::getInstance()->setTimeoutHanglling(kIdleTimeoutWhileShown);
}

void ProgressLayer::onExit() {
    engine::Layer::onExit();
    BlueService* link = BlueService::getInstance();
    link->setTimeoutHanglling(kIdleTimeoutAfter);
    // Only a sensor update resets the shared update state on leaving.
    if (m_kind == kKindSensor) link->setUpdateAllStateType(UpdateStateNormal);
}

// Finished files plus the sent share of the current one, in percent. With 2 of 3 files left and 25
// of 100 frames to go, the result is (1 - 2/3 + 0.75/3) * 100, about 58.33. No files gives 0, and
// an unknown frame count treats the current file as not started.
float ProgressLayer::barValue(int filesLeft, int fileTotal, int framesLeft, int frameCount) {
    if (fileTotal <= 0) return 0.0f;
    const double total = fileTotal;
    const double fileDone = frameCount > 0 ? 1.0 - static_cast<double>(framesLeft) / frameCount : 0.0;
    return static_cast<float>((1.0 - filesLeft / total + fileDone / total) * 100.0);
}

std::string ProgressLayer::percentText(float value) {
    // Rounds to two decimals, halves upward: 58.336 becomes 58.341, is cut to 58.34 and prints as
    // "58.34%".
    const double shown = std::floor((static_cast<double>(value) + 0.005) * 100.0) / 100.0;
    char text[32];
    std::snprintf(text, sizeof text, "%.2f%%", shown);
    return text;
}

float ProgressLayer::getBarValue() const { return m_slider ? m_slider->getValue() : 0.0f; }

std::string ProgressLayer::getPercentage() const {
    if (m_percentage) return m_percentage->getString();
    return m_percentageText ? m_percentageText->getString() : std::string();
}

// Writes to whichever of the two label pointers is set, since the percentage can be drawn by
// either type of label.
void ProgressLayer::showValue(float value) {
    const std::string text = percentText(value);
    if (m_percentage) m_percentage->setString(text);
    if (m_percentageText) m_percentageText->setString(text);
}

int ProgressLayer::filesLeft() const {
    ConfigDataManager* config = ConfigDataManager::getInstance();
    if (m_kind == kKindFirmware) return static_cast<int>(config->getFirmVector().size());
    if (m_kind == kKindVoiceLibrary) return static_cast<int>(config->getSoundVector().size());
    // A sensor update counts as a single file that is still open, so its bar follows the frames
    // alone.
    return 1;
}

// Scrolls the tip upward line by line, forever. The label starts just below the window and makes
// one move more than it has lines, which takes it just past the top. With 3 lines and a height of
// 90, the step is 30 and the centre goes from -60 to 60 in four moves. Earlier actions are stopped
// first, or two scrolls would add up.
void ProgressLayer::actionCall(int lineCount) {
    if (!m_tipLabel) return;
    m_tipLabel->stopAllActions();
    const int n = lineCount > 0 ? lineCount : 1;
    const float height = m_tipLabel->getContentSize().height;
    const float step = height / static_cast<float>(n);
    auto* cycle = engine::Sequence::create(
        engine::Place::create(engine::Vec2(0.0f, -height / 2.0f - step / 2.0f)),
        engine::Repeat::create(
            engine::Sequence::create(engine::MoveBy::create(kScrollSeconds, engine::Vec2(0.0f, step)),
                                     engine::DelayTime::create(kLineRestSeconds)),
            static_cast<unsigned int>(n + 1)));
    m_tipLabel->runAction(engine::RepeatForever::create(cycle));
}

void ProgressLayer::Application_UpdateResultCallFunc1(engine::EventCustom* event) {
    const auto* left = event ? static_cast<const LeftNumCount*>(event->getUserData()) : nullptr;
    if (!left || !m_slider) return;
    BlueService* link = BlueService::getInstance();
    const int frames = link->getMaxNum();
    // Tests the value from before this event, so the tip appears one event after the bar first
    // moves.
    if (m_slider->getValue() > 0.0f) m_tipLabel->setVisible(true);
    if (m_slider->getValue() >= 100.0f) {
        engine::log("slider->getValue() = %f", m_slider->getValue());
        return;
    }
    if (!m_progress) return;
    const int remaining = filesLeft();
    if (m_kind == kKindSensor) m_fileTotal = 1;
    if (!link->getIsPronMove()) return;
    // The flag is raised at once although the tip changes only after the delay, so frames arriving
    // in between do not queue it again.
    if (!link->getIsScroll()) {
        link->setIsScroll(true);
        updatekit::afterDelay(this, kTipSwitchDelay, [this]() {
            m_tipLabel->setString(m_tipText);
            actionCall(m_lineCount);
        });
    }
    m_slider->setValue(barValue(remaining, m_fileTotal, *left, frames));
    // The last frame of a file. The flag must drop before the call, because resetScrollLabel does
    // nothing while it is set.
    if (*left == 1) {
        link->setIsScroll(false);
        resetScrollLabel();
    }
    showValue(m_slider->getValue());
}

void ProgressLayer::resetScrollLabel() {
    ConfigDataManager* config = ConfigDataManager::getInstance();
    std::size_t remaining = 0;
    if (m_kind == kKindFirmware) {
        // The file just sent still counts, as entries are removed only when its result arrives. A
        // remainder of 1 therefore means the last file.
        remaining = config->getFirmVector().size();
    } else if (m_kind == kKindVoiceLibrary) {
        remaining = config->getSoundVector().size();
    } else {
        return;
    }
    if (remaining == 0) return;
    BlueService* link = BlueService::getInstance();
    if (link->getIsScroll()) return;
    link->setIsScroll(true);
    // Both keys are string literals, so the bare pointer is still valid when the delayed callback
    // uses it.
    const char* key = remaining == 1 ? "updating program" : "Verifying";
    updatekit::afterDelay(this, kTipSwitchDelay, [this, key]() {
        m_tipLabel->setString(updatekit::text(key));
        actionCall(1);
    });
}

void ProgressLayer::Application_UpdateResultCallFunc(engine::EventCustom* event) {
    const auto* data = event ? static_cast<const unsigned char*>(event->getUserData()) : nullptr;
    if (!data) return;
    unsigned char frame[20];
    // Reads 20 bytes whatever the sender supplied, so the event's data must be at least that long.
    std::memcpy(frame, data, sizeof frame);
    ConfigDataManager* config = ConfigDataManager::getInstance();
    BlueService* link = BlueService::getInstance();
    const UpdateResultData result = config->getUpdateResultDate(frame[4], frame[5]);
    // A failed result changes no list and no bar; it only raises the pop-up.
    if (result.code != kResultSuccess) {
        link->firmWarePopCallFun(FirmwarePopDataError, m_kindCode);
        return;
    }
    link->setIsScroll(false);
    if (m_kind == kKindFirmware) {
        // A confirmation after the run failed (given up, or cut by the link): the user has
        // been told, nothing is recorded and the file stays listed for the next try.
        if (link->getTransferState() == TransferState::Failed) return;
        if (!config->getFirmVector().empty()) {
            // For example, a frame with 202 in byte 5 selects the row with id "1": its version
            // goes to setVersionFirmStrBalance and its entry and file are removed. A module number
            // without a row changes nothing.
            for (const ModuleRow& row : kModules) {
                if (row.module != frame[5]) continue;
                // Version and file name are fetched while the entry is still in the list; the next
                // steps delete it.
                const std::string version = config->selectVersionNameByID(row.id);
                const std::string file = config->selectBinNameByID(row.id);
                (link->*row.record)(version);
                config->deleteFirmById(row.id);
                // The name becomes part of a path, so one that the check rejects is not used for
                // deleting a single file.
                if (ConfigDataManager::isSafeFileName(file)) removeWritable("sensor/" + file, false);
            }
        }
        if (config->getFirmVector().empty()) completeRun("sensor/");
    } else if (m_kind == kKindVoiceLibrary) {
        // For voice files the entry to remove is named by byte 6, used as a decimal id.
        if (!config->getSoundVector().empty() && frame[5] == 203) {
            config->deleteSoundById(std::to_string(frame[6]));
        }
        if (config->getSoundVector().empty()) {
            if (link->getTransferState() == TransferState::Failed) return;
            if (link->getFirmwareStructVersion().empty()) {
                // No questions are outstanding, so the run can end with this result.
                completeVoiceRun();
            } else if (!isScheduled(kFollowUpKey)) {
                // The link still asks the controller about the library's other file numbers;
                // no result frame follows those questions, so the run ends when they are done.
                // A transfer given up or cut empties that list too: the link has told the user.
                schedule(
                    [this](float) {
                        BlueService* service = BlueService::getInstance();
                        const bool ended =
                            !m_progress || service->getTransferState() == TransferState::Failed;
                        if (!ended && !service->getFirmwareStructVersion().empty()) return;
                        unschedule(kFollowUpKey);
                        if (!ended) completeVoiceRun();
                    },
                    kFollowUpInterval, kFollowUpKey);
            }
        }
    }
}

// Stores the new library version in the link before completeRun clears the folder and reports
// success.
void ProgressLayer::completeVoiceRun() {
    BlueService::getInstance()->setVersionSoundStr(ConfigDataManager::getInstance()->getSversionSoundStr());
    completeRun("sound/");
}

void ProgressLayer::completeRun(const char* folder) {
    // From here frame-count events no longer move the bar, and a waiting follow-up timer sees the
    // run as ended.
    m_progress = false;
    removeWritable(folder, true);
    m_slider->setValue(100.0f);
    showValue(m_slider->getValue());
    m_tipLabel->stopAllActions();
    // The pop-up comes after the bar and the text have reached 100, so the finished state is
    // already set behind it.
    BlueService::getInstance()->firmWarePopCallFun(FirmwarePopCompleted, 0);
}

void ProgressLayer::Application_DisconnectedCallFunc(engine::EventCustom*) {
    // Freezes the tip before the game state changes and the disconnect pop-up is raised.
    if (m_tipLabel) m_tipLabel->stopAllActions();
    GameSceneManager::getInstance()->setGameState(StateMainScene);
    BlueService::getInstance()->firmWarePopCallFun(FirmwarePopDisconnected, 0);
}

// Stops the tip's scrolling and nothing else; the event listeners stay registered.
void ProgressLayer::removeAllListener() {
    if (m_tipLabel) m_tipLabel->stopAllActions();
}

void ProgressLayer::updateOnce(float, eGameState state, std::string text) {
    // Removes the timer of that key first, so the message is shown once and not on each tick.
    unschedule("ProgressLayer");
    blueBox(state, std::move(text));
}

void ProgressLayer::blueBox(eGameState state, std::string text) {
    const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
    // The upper edge of the visible area, including its origin; a sixth of it is passed to the
    // toast. An edge at 720 gives 120.
    const float top = origin.y + updatekit::visibleSize().height;
    if (HallToast* toast = HallToast::create(text, static_cast<float>(state), top / 6.0f, 3.2f))
        addChild(toast, 100);
}
