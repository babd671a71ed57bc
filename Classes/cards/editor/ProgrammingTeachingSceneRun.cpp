// The lesson's play button: the check against the level's expected text, the results
// panel, unlocking the next level and running a solved program on the robot.
#include "app/AdaptUIManager.h"
#include "app/AudioCache.h"
#include "app/BackKey.h"
#include "app/base/CultrureService.h"
#include "app/LayerMask.h"
#include "app/PopMenu.h"
#include "cards/ElementOperation.h"
#include "cards/editor/ProgrammingTeachingScene.h"
#include "config/ConfigDataManager.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/LayoutLoader.h"
#include "engine/Log.h"
#include "engine/MenuItemToggle.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "link/BlueService.h"
#include "program/ProgramParser.h"
#include "program/ProgrammingData.h"

#include <algorithm>

namespace {

const char kResultsLayout[] = "Scene/ProgrammingTeaching/programmingResultsLayer";
const char kLockLevel[] = "lockLevel";

std::string text(const std::string& key) { return CultrureService::getInstance()->getString(key); }
void click() { AudioCache::getInstance()->playEffect("wirelwss_btn_click.wav"); }
// An action for a dialog, which takes its own reference.
engine::CallFunc* owned(std::function<void()> run) {
    engine::CallFunc* action = engine::CallFunc::create(std::move(run));
    return action;
}

// A null panel, a missing child and a child that is no button all give null. The caller therefore
// checks each button by itself, and a layout that lacks one still shows the rest of the panel.
engine::ui::Button* buttonIn(engine::Node* panel, const char* name) {
    return panel != nullptr ? dynamic_cast<engine::ui::Button*>(panel->getChildByName(name)) : nullptr;
}

void enable(engine::ui::Button* button, bool enabled) {
    if (button == nullptr) return;
    button->setEnabled(enabled);
    button->setTouchEnabled(enabled);
}

}  // namespace

// The check, the panel and the robot run all happen in this one call. The play toggle stays
// disabled from here until closeResults, so a second press cannot stack another results panel
// under the same tag.
void ProgrammingTeachingScene::playClick(engine::Ref*) {
    click();
    m_playToggle->setEnabled(false);
    const std::string statements = ProgrammingData::getInstance()->logicReturnTeaching();
    engine::log("fl----------%s", statements.c_str());

    engine::Node* results =
        engine::LayoutLoader::createNode(ConfigDataManager::getInstance()->fullPathForSkin(kResultsLayout));
    // With no panel there is no button left to call closeResults, so the toggle has to be enabled
    // again here or the lesson could not be played any more.
    if (results == nullptr) {
        m_playToggle->setEnabled(true);
        return;
    }
    addChild(results, 1, kPanelTag);
    LayerMask* mask = LayerMask::create();
    if (mask != nullptr) results->addChild(mask, -1);
    engine::Node* success = results->getChildByName("Node_1");
    engine::Node* failure = results->getChildByName("Node_2");
    engine::ui::Button* next = buttonIn(success, "Button_1");
    engine::ui::Button* cancel = buttonIn(success, "Button_2");
    engine::ui::Button* again = buttonIn(failure, "Button_1");
    if (next != nullptr) next->setTitleText(text("The next level"));
    if (cancel != nullptr) cancel->setTitleText(text("Cancel"));
    if (again != nullptr) again->setTitleText(text("Play again"));
    if (success != nullptr) {
        auto* praise = dynamic_cast<engine::ui::Text*>(success->getChildByName("Text_3"));
        if (praise != nullptr) {
            // The text area is fixed to the size the layout gives before the level's text replaces
            // the placeholder. The star then goes left of that area: with the praise at x 400, 300
            // wide, and a star 40 wide, x becomes 400 - 150 - 40 = 210.
            praise->setTextAreaSize(praise->getContentSize());
            praise->setString(text("YouSuccess" + std::to_string(m_level)));
            if (engine::Node* star = success->getChildByName("Image_20")) {
                star->setPositionX(praise->getPositionX() - praise->getContentSize().width / 2 -
                                   star->getContentSize().width);
            }
        }
    }
    if (failure != nullptr) {
        if (auto* sorry = dynamic_cast<engine::ui::Text*>(failure->getChildByName("Text_3")))
            sorry->setString(text("If you fail"));
    }

    const bool solved = solves(m_level, statements);
    if (success != nullptr) success->setVisible(solved);
    if (failure != nullptr) failure->setVisible(!solved);
    // Both halves of the panel exist at the same time, so the buttons of the hidden half are
    // switched off as well as hidden.
    enable(next, solved);
    enable(cancel, solved);
    enable(again, !solved);
    if (again != nullptr) {
        const auto replay = [this, results] {
            click();
            closeResults(results);
            initByLevel(m_level);
        };
        again->addClickEventListener([replay](engine::Ref*) { replay(); });
        // A failed level's one button answers the back key.
        if (!solved) backkey::closeWith(results, replay);
    }
    if (solved) {
        // nextLevel stops at the last level, so there the button restarts the same level and its
        // title has to say so.
        if (m_level == kLastLevel && next != nullptr) next->setTitleText(text("Play again"));
        unlockNextLevel(m_level);
        // For kWatchSeconds after a solved run the flag makes showWatchTipLayer ask before moving
        // on. The earlier timer is stopped first: when a level is solved at 0 s and again at 3 s,
        // the old timer would clear the flag at 5 s instead of 8 s.
        m_isRunWatch = true;
        stopActionByTag(kWatchActionTag);
        engine::Action* watch =
            engine::Sequence::create(engine::DelayTime::create(kWatchSeconds),
                                     engine::CallFunc::create([this]() { m_isRunWatch = false; }));
        watch->setTag(kWatchActionTag);
        runAction(watch);
        // A solved program runs on the robot; without a controller nothing is handed to the
        // link, so no run is marked that cannot happen.
        BlueService* link = BlueService::getInstance();
        if (link->getIsShakeHands()) {
            std::vector<unsigned char*> instructions;
            {
                // The robot gets the text of logicReturn, not the lesson text the check used. The
                // parser lives only in this block, while the byte arrays it returns outlive it and
                // belong to this method, which frees them once runProgram has returned.
                ProgramParser parser;
                instructions = parser.parseResults(ProgrammingData::getInstance()->logicReturn());
            }
            link->runProgram(instructions);
            for (unsigned char* bytes : instructions) delete[] bytes;
        }
        if (next != nullptr) {
            next->addClickEventListener([this, results](engine::Ref*) {
                click();
                closeResults(results);
                // The connection is looked up at the tap, not when the level was solved, since it
                // may have changed while the panel was open. Without a robot the next level starts
                // at once. With one, levels 1 to 7 go through the watch prompt and level 8 simply
                // restarts.
                if (!BlueService::getInstance()->getIsShakeHands()) {
                    nextLevel();
                } else if (m_level < kLastLevel) {
                    showWatchTipLayer();
                } else {
                    initByLevel(kLastLevel);
                }
            });
        }
        if (cancel != nullptr) {
            // Cancel leaves the solved program and the level as they are. Only the panel goes and
            // the help state is switched off.
            const auto stay = [this, results] {
                click();
                closeResults(results);
                ElementOperation::getInstance()->setIsHelp(false);
            };
            cancel->addClickEventListener([stay](engine::Ref*) { stay(); });
            // A solved level's Cancel answers the back key.
            backkey::closeWith(results, stay);
        }
    }
    AdaptUIManager* adapt = AdaptUIManager::getInstance();
    results->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    engine::Director* director = engine::Director::getInstance();
    results->setPosition(director->getVisibleOrigin() + engine::Vec2(director->getVisibleSize().width / 2,
                                                                     director->getVisibleSize().height / 2));
    adapt->setToHorizontalCentor(results);
    // The mask is a child of the panel, so its position depends on the panel's final place. This
    // conversion must stay after the anchor, position and adapt steps.
    if (mask != nullptr) mask->setPosition(results->convertToNodeSpace(director->getVisibleOrigin()));
}

void ProgrammingTeachingScene::unlockNextLevel(int level) {
    // Unlocking only ever raises the highest open level.
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    // A missing key reads as 0. With 3 stored, solving level 3 stores 4; with 5 stored, solving
    // level 2 changes nothing. Level 8 stores 9, so code reading this key must expect a value
    // above kLastLevel. The guide level, -1000, never passes the test.
    if (settings->getIntegerForKey(kLockLevel, 0) <= level) settings->setIntegerForKey(kLockLevel, level + 1);
}

// Each way out of the results panel comes through here, which pairs the removal with enabling the
// play toggle that playClick disabled.
void ProgrammingTeachingScene::closeResults(engine::Node* results) {
    m_playToggle->setEnabled(true);
    results->removeFromParent();
}

void ProgrammingTeachingScene::nextLevel() { initByLevel(std::min(m_level + 1, kLastLevel)); }

// Once the watch time is over there is nothing to ask: state 11 is sent and the next level starts.
// Within that time the first callback does the same two steps, while the second only plays the
// click and leaves the user on the solved level.
void ProgrammingTeachingScene::showWatchTipLayer() {
    if (!m_isRunWatch) {
        BlueService::getInstance()->SwitchState(11);
        nextLevel();
        return;
    }
    PopMenu* prompt = PopMenu::create(text("prompt"), text("textWatchTip"), text("NotWatch"), text("Watch"),
                                      2, owned([this]() {
                                          click();
                                          BlueService::getInstance()->SwitchState(11);
                                          nextLevel();
                                      }),
                                      owned([]() { click(); }));
    if (prompt == nullptr) return;
    prompt->setName("popWatchTipLayer");
    addChild(prompt, 104);
}
