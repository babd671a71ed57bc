// Every screen the app builds, entered as the app enters it (through the scene manager
// with its transition, frames stepped until it settles), in both languages and on two
// screens: the 960x540 design and a wide 2160x1080 phone with a notch. A person must
// be able to see and press every touchable node, read every text, see every picture,
// and every button must lead somewhere (or be a placeholder listed below with its reason).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/AdaptUIManager.h"
#include "app/ColorEdit.h"
#include "app/PopMenu.h"
#include "app/AudioCache.h"
#include "app/InputBoxLayer.h"
#include "app/LayerMask.h"
#include "cards/ElementDropList.h"
#include "cards/ElementMenu.h"
#include "cards/ElementNormal.h"
#include "cards/ElementOperation.h"
#include "cards/ProgrammingActor47.h"
#include "cards/editor/ProgrammingGameScene.h"
#include "cards/editor/ProgrammingTeachingScene.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/TouchTarget.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ControlSlider.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "java/CallLog.h"
#include "java/standins/StandIns.h"
#include "link/BlueService.h"
#include "link/panels/BluePanelBase.h"
#include "net/NetTestKit.h"
#include "net/screens/WebPageLayer.h"
#include "program/ProgrammingData.h"
#include "program/editor/ProgrammingArchiveScene.h"
#include "program/editor/ProgrammingScene.h"
#include "screens/manuals/GamesHelpScene.h"
#include "screens/manuals/GuideBuildLayer.h"
#include "screens/mainmenu/MainScene.h"
#include "screens/manuals/ManualPromptLayer.h"
#include "screens/mainmenu/StartProgrammingScene.h"
#include "screens/path/TrajectPromptLayer.h"
#include "sensors/NewSensorConfigScene.h"
#include "screens/manuals/GuideBuildLayer.h"
#include "screens/balance/BalanceCommonScene.h"
#include "screens/settings/LanguageConfigScene.h"
#include "update/ProgressLayer.h"
#include "screens/root/ScreenTable.h"
#include "support/ScreenAudit.h"
#include "AuditTestKit.h"

namespace {

using namespace audittest;

constexpr const char* kBlankPage = "about:blank";

// Buttons that do nothing by design, with the reason: the screens keep them as the
// phone shows them.
struct Placeholder {
    eGameState state;
    const char* path;  // the end of the button's path
    const char* reason;
    std::vector<std::string> titles = {};  // when not empty, only a button with one of these titles
};

const Placeholder kPlaceholders[] = {
    {StateProgrammingScene, "/btn_clear",
     "Clear removes the loose blocks; a fresh editor holds only the start block, which it keeps"},
    {StateProgrammingScene, "/btn_resetPos",
     "Reset brings the canvas back to where it started; on a fresh editor it stands there already"},
    {StateLanguageConfigScene, "/LanguageConfigScene#0/Button#0",
     "English is the language in use here: choosing it again changes nothing"},
    {StateSkinChooseScene,
     "/SkinNode/Button_1",
     "the skin in use: applying it again changes nothing",
     {"Applied", "已应用"}},
    {StateSoundUpdateScene, "/updateBtn",
     "the voice library is sent only with the controller in update mode: without a robot a press asks for "
     "nothing"},
    {StateJoystickLayer, "/btn_rocker",
     "rocker mode is the mode in use on entry: choosing it again only sends the mode switch to a linked "
     "controller"},
    {StateWirelessCarControlLayer, "/Image_speed/btn_up", "the speed lever's knob drives only when dragged"},
    {StateWirelessCarControlLayer, "/Image_dir/btn_up", "the steering lever's knob steers only when dragged"},
    {StateWirelessCarControlLayer, "/Button_horn", "the horn only sounds"},
    {StateFirmwareUpdateScene, "/updateBtn",
     "without a robot a press asks the controller for update mode again; nothing shows until it answers"},
    {StateBalanceCalibrationScene, "/balance_1/Button_1",
     "calibration starts once the controller answers the calibration mode; without a robot nothing answers"},
    {StateMiniGameMenuScene, "/btn_kuang",
     "the menu opens the bomb game only; the other entries only log their tag"},
};

// Texts that lie over each other by design, with the reason.
struct Overlap {
    eGameState state;
    const char* first;   // the end of the path of the text reported
    const char* second;  // a piece of the text it lies over
    const char* reason;
};

const Overlap kOverlaps[] = {
    {StateJoystickLayer, "/JoystickLayer#0/Label#13", "",
     "the guide's hint lies over the fire button's caption, dimmed under the guide's shade"},
};

bool overlapByDesign(eGameState state, const std::string& line) {
    if (line.find(" lies over text ") == std::string::npos) return false;
    for (const Overlap& o : kOverlaps) {
        if (o.state != state) continue;
        const std::string first = std::string(o.first) + ": text ";
        if (line.find(first) != std::string::npos && line.find(o.second) != std::string::npos) return true;
    }
    return false;
}

const Placeholder* placeholderFor(eGameState state, const std::string& path, const std::string& title) {
    for (const Placeholder& p : kPlaceholders) {
        const std::string end = p.path;
        const bool titled =
            p.titles.empty() || std::find(p.titles.begin(), p.titles.end(), title) != p.titles.end();
        if (p.state == state && titled && !end.empty() && path.size() >= end.size() &&
            path.compare(path.size() - end.size(), end.size(), end) == 0)
            return &p;
    }
    return nullptr;
}

// Every check of the audit over what `root` shows. Lines that `byDesign` accepts are left out
// of the coverage, touch and text checks, where a screen may cause a finding on purpose.
std::vector<std::string> auditShown(engine::Node* root,
                                    const std::function<bool(const std::string&)>& byDesign) {
    std::vector<std::string> lines;
    for (const std::string& line : screenaudit::auditCoveredTexts(root)) {
        if (!byDesign(line)) lines.push_back(line);
    }
    for (const std::string& line : screenaudit::auditContrast(root)) lines.push_back(line);
    for (const std::string& line : screenaudit::auditProgressBars(root)) lines.push_back(line);
    for (const std::string& line : screenaudit::auditTouchables(root)) {
        if (!byDesign(line)) lines.push_back(line);
    }
    for (const std::string& line : screenaudit::auditTexts(root)) {
        if (!byDesign(line)) lines.push_back(line);
    }
    for (const std::string& name : screenaudit::missingPictures())
        lines.push_back("picture not shipped: " + name);
    return lines;
}

// The message box drawn last under `root`, or null.
engine::Node* lastPopMenu(engine::Node* root) {
    engine::Node* found = nullptr;
    std::function<void(engine::Node*)> visit = [&](engine::Node* node) {
        if (dynamic_cast<PopMenu*>(node)) found = node;
        for (engine::Node* child : node->getChildren()) visit(child);
    };
    if (root) visit(root);
    return found;
}

std::string report(const std::map<std::string, std::vector<std::string>>& findings) {
    std::string out;
    for (const auto& [where, lines] : findings) {
        for (const std::string& line : lines) out += where + ": " + line + "\n";
    }
    return out;
}

TEST_P(EveryScreen, CanBeSeenReadAndPressed) {
    prepare(GetParam());
    const std::vector<eGameState> states = builtStates();
    ASSERT_FALSE(states.empty());
    std::map<std::string, std::vector<std::string>> findings;
    for (eGameState state : states) {
        engine::Node* root = enter(state);
        ASSERT_NE(root, nullptr) << state;
        const std::string where =
            "state " + std::to_string(state) + " (showing " + std::to_string(manager()->getGameState()) + ")";
        std::vector<std::string>& lines = findings[where];
        // Looked at before the touchables' audit presses each of them.
        for (const std::string& line : screenaudit::auditCoveredTexts(root)) lines.push_back(line);
        if (isPanel(state)) {
            for (const std::string& line : screenaudit::auditPopUp(root)) lines.push_back(line);
        }
        for (const std::string& line : screenaudit::auditContrast(root)) lines.push_back(line);
        for (const std::string& line : screenaudit::auditProgressBars(root)) lines.push_back(line);
        for (const std::string& line : screenaudit::auditTouchables(root)) lines.push_back(line);
        for (const std::string& line : screenaudit::auditTexts(root)) {
            if (!overlapByDesign(state, line)) lines.push_back(line);
        }
        for (const std::string& name : screenaudit::missingPictures())
            lines.push_back("picture not shipped: " + name);
        if (isPanel(state)) {
            // Entered again: the audits above pressed what the panel shows.
            enter(state);
            const eGameState under = manager()->getGameState();
            engine::Node* panel = nullptr;
            std::function<void(engine::Node*)> visit = [&](engine::Node* node) {
                if (dynamic_cast<BluePanelBase*>(node)) panel = node;
                for (engine::Node* child : node->getChildren()) visit(child);
            };
            visit(director()->getRunningScene());
            for (const std::string& line : backKeyFindings(where, panel)) lines.push_back(line);
            if (manager()->getGameState() != under)
                lines.push_back("the back key left the screen under the panel");
        }
        if (lines.empty()) findings.erase(where);
    }
    EXPECT_TRUE(findings.empty()) << report(findings);
}

// The first-run hints over the main menu, step by step as a finger moves them on, and
// the programming hub's sensor hint: every text they show lies on the screen.
TEST_P(EveryScreen, FirstRunHintsCanBeRead) {
    prepare(GetParam());
    std::map<std::string, std::vector<std::string>> findings;
    engine::Node* root = enter(StateMainScene);
    ASSERT_NE(root, nullptr);
    const engine::Vec2 middle =
        director()->getVisibleOrigin() +
        engine::Vec2(director()->getVisibleSize().width / 2.0f, director()->getVisibleSize().height / 2.0f);
    for (int step = 1; step <= 4; ++step) {
        std::vector<std::string>& lines = findings["tutorial step " + std::to_string(step)];
        for (const std::string& line : screenaudit::auditTexts(root)) lines.push_back(line);
        if (lines.empty()) findings.erase("tutorial step " + std::to_string(step));
        testsupport::tapAt(middle);
        advance(1.5f);
    }
    root = enter(StateStartProgrammingScene);
    ASSERT_NE(root, nullptr);
    for (const std::string& line : screenaudit::auditTexts(root)) findings["sensor hint"].push_back(line);
    if (findings["sensor hint"].empty()) findings.erase("sensor hint");
    EXPECT_TRUE(findings.empty()) << report(findings);
}

// The panels of the lessons and the card editor's melody editor, tempo picker and sensor
// guide, each as it first shows over its screen (what lies under a panel is the screen's).
TEST_P(EveryScreen, CardPanelsCanBeSeenReadAndPressed) {
    prepare(GetParam());
    std::map<std::string, std::vector<std::string>> findings;
    auto audit = [&findings](const std::string& where, engine::Node* panel) {
        std::vector<std::string>& lines = findings[where];
        if (panel == nullptr) {
            lines.push_back("not shown");
            return;
        }
        for (const std::string& line : screenaudit::auditCoveredTexts(panel)) lines.push_back(line);
        for (const std::string& line : screenaudit::auditPopUp(panel)) lines.push_back(line);
        for (const std::string& line : screenaudit::auditContrast(panel)) lines.push_back(line);
        for (const std::string& line : screenaudit::auditProgressBars(panel)) lines.push_back(line);
        for (const std::string& line : screenaudit::auditTouchables(panel)) lines.push_back(line);
        for (const std::string& line : screenaudit::auditTexts(panel)) lines.push_back(line);
        for (const std::string& name : screenaudit::missingPictures())
            lines.push_back("picture not shipped: " + name);
        if (lines.empty()) findings.erase(where);
    };
    auto named = [this](const char* name) {
        return testsupport::findNode(director()->getRunningScene(), name);
    };
    auto back = [&findings, this](const std::string& where, engine::Node* panel) {
        for (const std::string& line : backKeyFindings(where, panel)) findings[where].push_back(line);
    };
    enter(StateProgrammingTeachingScene);
    auto* lesson = dynamic_cast<ProgrammingTeachingScene*>(
        director()->getRunningScene()->getChildByTag(ProgrammingTeachingScene::kLayerTag));
    ASSERT_NE(lesson, nullptr);
    lesson->initByLevel(6);
    advance(1.0f);
    audit("lesson task tip", lesson->getChildByTag(ProgrammingTeachingScene::kPanelTag));
    back("lesson task tip", lesson->getChildByTag(ProgrammingTeachingScene::kPanelTag));
    // Past a panel the key would leave the lesson: the rest would look at a screen gone.
    ASSERT_TRUE(findings["lesson task tip"].empty()) << report(findings);
    lesson->removeChildByTag(ProgrammingTeachingScene::kPanelTag);
    lesson->playClick(nullptr);
    advance(1.0f);
    audit("lesson results", lesson->getChildByTag(ProgrammingTeachingScene::kPanelTag));
    back("lesson results", lesson->getChildByTag(ProgrammingTeachingScene::kPanelTag));
    ASSERT_TRUE(findings["lesson results"].empty()) << report(findings);

    enter(StateProgrammingGameScene);
    ElementNormal* melody = ProgrammingData::getInstance()->createElement();
    melody->initElementByIndex(47);
    ElementOperation::getInstance()->getStartElement()->addChildrenElement(melody);
    ElementOperation::getInstance()->getStartElement()->orderChildren();
    melody->getActor()->setVectorStringData(
        "0,2,60,0,0,1.000000;-1,3,60,0,-1,0.500000;21,2,60,0,1,1.000000;");
    ProgrammingActor47::openEditorHook()(melody);
    advance(2.5f);
    engine::Node* editor = named("ProgrammingMusicNewLayer");
    audit("melody editor", editor != nullptr ? editor->getParent() : nullptr);
    engine::Node* rhythm = named("rhythmBtn");
    ASSERT_NE(rhythm, nullptr);
    ASSERT_TRUE(testsupport::tapNode(rhythm));
    advance(0.5f);
    engine::Node* picker = named("toolPopupLayer");
    audit("tempo picker", picker);
    // The picker goes first, then the editor under it.
    back("tempo picker", picker);
    ASSERT_TRUE(findings["tempo picker"].empty()) << report(findings);
    back("melody editor", editor != nullptr ? editor->getParent() : nullptr);

    enter(StateProgrammingGameScene);
    NewSensorConfigScene::guideAnimationHook()(0);
    advance(8.0f);
    audit("sensor guide", named("sensorEditHelpLayer"));
    back("sensor guide", named("sensorEditHelpLayer"));
    for (auto it = findings.begin(); it != findings.end();)
        it = it->second.empty() ? findings.erase(it) : ++it;
    EXPECT_TRUE(findings.empty()) << report(findings);
}

// The audit itself: a screen built with one fault of each kind shows each in its findings.
TEST_F(ScreenAuditTest, TheAuditReportsEachKindOfFault) {
    engine::Scene* scene = engine::Scene::create();
    auto button = [scene](const char* name, const engine::Vec2& at, const engine::Size& size) {
        auto* b = engine::ui::Button::create();
        b->setName(name);
        b->ignoreContentAdaptWithSize(false);
        b->setContentSize(size);
        b->setPosition(at);
        b->setTouchEnabled(true);
        scene->addChild(b);
        return b;
    };
    button("sizeless", engine::Vec2(100, 100), engine::Size(0, 0));
    button("halfOff", engine::Vec2(950, 300), engine::Size(80, 40));
    button("below", engine::Vec2(480, 270), engine::Size(200, 60));
    button("above", engine::Vec2(480, 270), engine::Size(200, 60));
    engine::ui::Button* narrow = button("narrow", engine::Vec2(300, 450), engine::Size(60, 30));
    narrow->setTitleText("A title far too long for it");
    engine::Label* boxed = engine::Label::createWithTTF("one two three four five six seven eight", "", 20.0f,
                                                        engine::Size(80, 24));
    boxed->setName("boxed");
    boxed->setPosition(engine::Vec2(700, 100));
    scene->addChild(boxed);
    engine::Label* first = engine::Label::createWithTTF("Overlapping", "", 20.0f);
    first->setPosition(engine::Vec2(200, 200));
    scene->addChild(first);
    engine::Label* second = engine::Label::createWithTTF("Texts", "", 20.0f);
    second->setPosition(engine::Vec2(210, 205));
    scene->addChild(second);
    director()->replaceScene(scene);
    step(2);

    std::string all;
    for (const std::string& line : screenaudit::auditTouchables(scene)) all += line + "\n";
    for (const std::string& line : screenaudit::auditTexts(scene)) all += line + "\n";
    for (const char* expected :
         {"sizeless: touchable without size", "halfOff: not wholly on the screen", "below: covered by",
          "narrow: text \"A title far too long for it\"", "boxed: text \"one two", "lies over text"}) {
        EXPECT_NE(all.find(expected), std::string::npos) << expected << "\n" << all;
    }
    EXPECT_EQ(all.find("above:"), std::string::npos) << all;
}

// The audit's checks of what a person reads and sees move: a text under a button drawn
// above it, a keypad opened past the edge, a text the colour of what is under it and a
// progress bar drawn in its background's picture are each found; their sound twins are not.
TEST_F(ScreenAuditTest, TheAuditReportsCoveredFaintOffScreenAndStillFaults) {
    engine::Scene* scene = engine::Scene::create();
    auto label = [scene](const char* name, const char* text, const engine::Vec2& at,
                         const engine::Color3B& colour) {
        engine::Label* l = engine::Label::createWithTTF(text, "", 20.0f);
        l->setName(name);
        l->setPosition(at);
        l->setColor(colour);
        scene->addChild(l);
        return l;
    };
    label("coveredWords", "Covered words", engine::Vec2(150, 480), engine::Color3B::WHITE);
    auto* cover = engine::ui::Button::create();
    cover->setName("cover");
    cover->ignoreContentAdaptWithSize(false);
    cover->setContentSize(engine::Size(60, 40));
    cover->setPosition(engine::Vec2(150, 480));
    scene->addChild(cover);
    label("clearWords", "Clear words", engine::Vec2(400, 480), engine::Color3B::WHITE);

    auto* ground = engine::LayerColor::create(engine::Color4B(250, 250, 250, 255), 400, 120);
    ground->setPosition(engine::Vec2(40, 40));
    scene->addChild(ground);
    label("faintWords", "White on white", engine::Vec2(140, 130), engine::Color3B(255, 255, 255));
    label("plainWords", "Black on white", engine::Vec2(140, 70), engine::Color3B(20, 20, 20));

    auto* keypad = engine::Node::create();
    keypad->setName("keypad");
    keypad->setPosition(engine::Vec2(900, 300));
    scene->addChild(keypad);
    auto* key = engine::ui::ImageView::create("ui_bluelist_bg.png");
    key->setName("keyPicture");
    keypad->addChild(key);
    engine::Label* digit = engine::Label::createWithTTF("9", "", 20.0f);
    digit->setName("keyDigit");
    digit->setPosition(engine::Vec2(120, 0));
    keypad->addChild(digit);
    auto* fitting = engine::Node::create();
    fitting->setName("fitting");
    fitting->setPosition(engine::Vec2(600, 300));
    scene->addChild(fitting);
    fitting->addChild(engine::ui::ImageView::create("ui_bluelist_bg.png"));

    auto bar = [scene](const char* name, const char* frame, const char* fill, const engine::Vec2& at) {
        auto* back = engine::ui::ImageView::create(frame);
        back->setPosition(at);
        scene->addChild(back);
        auto* loading = engine::ui::LoadingBar::create(fill);
        loading->setName(name);
        loading->setPosition(at);
        loading->setPercent(50);
        scene->addChild(loading);
    };
    bar("stillBar", "ui_bluelist_bg.png", "ui_bluelist_bg.png", engine::Vec2(600, 150));
    bar("movingBar", "ui_bluelist_bg.png", "skin001/Scene/ProgrammingScene/popup_input.png",
        engine::Vec2(600, 60));
    director()->replaceScene(scene);
    step(2);

    auto joined = [](const std::vector<std::string>& lines) {
        std::string all;
        for (const std::string& line : lines) all += line + "\n";
        return all;
    };
    const std::string covered = joined(screenaudit::auditCoveredTexts(scene));
    EXPECT_NE(covered.find("cover: covers text \"Covered words\""), std::string::npos) << covered;
    EXPECT_EQ(covered.find("Clear words"), std::string::npos) << covered;
    const std::string faint = joined(screenaudit::auditContrast(scene));
    EXPECT_NE(faint.find("faintWords: text \"White on white\""), std::string::npos) << faint;
    EXPECT_EQ(faint.find("plainWords"), std::string::npos) << faint;
    const std::string offScreen = joined(screenaudit::auditPopUp(keypad));
    EXPECT_NE(offScreen.find("keyPicture: picture"), std::string::npos) << offScreen;
    EXPECT_NE(offScreen.find("keyDigit: text \"9\""), std::string::npos) << offScreen;
    EXPECT_TRUE(screenaudit::auditPopUp(fitting).empty()) << joined(screenaudit::auditPopUp(fitting));
    const std::string still = joined(screenaudit::auditProgressBars(scene));
    EXPECT_NE(still.find("stillBar: progress bar and its background"), std::string::npos) << still;
    EXPECT_EQ(still.find("movingBar"), std::string::npos) << still;

    // A dialog's shade over the whole screen: a text drawn above it that is no part of the
    // dialog stays bright; the dialog's own text and a text under the shade are sound.
    engine::Scene* shaded = engine::Scene::create();
    engine::Label* under = engine::Label::createWithTTF("Under the shade", "", 20.0f);
    under->setName("underWords");
    under->setPosition(engine::Vec2(200, 400));
    shaded->addChild(under);
    auto* dialog = engine::Node::create();
    dialog->setName("dialog");
    shaded->addChild(dialog);
    auto* mask = engine::Node::create();
    mask->setName("mask");
    dialog->addChild(mask);
    auto* shade = engine::LayerColor::create(engine::Color4B(0, 0, 0, 150));
    shade->setName("shade");
    mask->addChild(shade);
    engine::Label* own = engine::Label::createWithTTF("Dialog words", "", 20.0f);
    own->setName("ownWords");
    own->setPosition(engine::Vec2(480, 270));
    dialog->addChild(own);
    engine::Label* bright = engine::Label::createWithTTF("Bright words", "", 20.0f);
    bright->setName("brightWords");
    bright->setPosition(engine::Vec2(480, 500));
    shaded->addChild(bright);
    director()->replaceScene(shaded);
    step(2);
    const std::string lit = joined(screenaudit::auditBrightAboveShades(shaded));
    EXPECT_NE(lit.find("brightWords: text \"Bright words\" stays bright above the shade"), std::string::npos)
        << lit;
    EXPECT_EQ(lit.find("ownWords"), std::string::npos) << lit;
    EXPECT_EQ(lit.find("underWords"), std::string::npos) << lit;
}

// The contrast check's line lies at 3:1, for texts and for pictures that carry a number
// alike: grey on black at about 2.5:1 and 2.86:1 is reported, at 3.14:1 it is not. The greys
// were worked out from the relative luminance of sRGB (78, 86 and 92 of 255 on black).
TEST_F(ScreenAuditTest, TheContrastCheckDrawsItsLineAtThreeToOne) {
    struct Case {
        const char* name;
        std::uint8_t grey;
        bool reported;
    };
    const Case cases[] = {{"about2_5", 78, true}, {"about2_86", 86, true}, {"about3_14", 92, false}};
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, 255)));
    float y = 480.0f;
    for (const Case& c : cases) {
        engine::Label* words = engine::Label::createWithTTF("Grey words", "", 24.0f);
        words->setName(std::string("text_") + c.name);
        words->setColor(engine::Color3B(c.grey, c.grey, c.grey));
        words->setPosition(engine::Vec2(200.0f, y));
        scene->addChild(words);
        // The page number of the main menu: a white number the carousel tints.
        engine::Sprite* number = engine::Sprite::create("ui_mainscene_grayone.png");
        ASSERT_NE(number, nullptr);
        number->setName(std::string("number_") + c.name);
        number->setColor(engine::Color3B(c.grey, c.grey, c.grey));
        number->setPosition(engine::Vec2(600.0f, y));
        scene->addChild(number);
        y -= 100.0f;
    }
    director()->replaceScene(scene);
    step(2);
    std::string all;
    for (const std::string& line : screenaudit::auditContrast(scene)) all += line + "\n";
    for (const Case& c : cases) {
        for (const std::string kind : {"text_", "number_"}) {
            const std::string path = "/" + kind + c.name + ": ";
            EXPECT_EQ(all.find(path) != std::string::npos, c.reported) << path << "\n" << all;
        }
    }
}

// The block editor's palette one tab after another, each open over the canvas.
TEST_P(EveryScreen, BlockEditorPalettesCanBeSeenReadAndPressed) {
    prepare(GetParam());
    std::map<std::string, std::vector<std::string>> findings;
    engine::Node* root = enter(StateProgrammingScene);
    ASSERT_NE(root, nullptr);
    ProgrammingScene* editor = GameSceneManager::getInstance()->getCurProgrammingScene();
    ASSERT_NE(editor, nullptr);
    // By design: the open palette lies over the canvas (the program shows again when the tab
    // closes, and over the palette while a block is dragged); the board blocks keep their
    // unused value boxes at scale 0.
    auto byDesign = [](const std::string& line) {
        const std::string palette = "Scene#0/ProgrammingScene/Panel_menu/Node_1/ListView_1";
        const std::string canvas = "Scene#0/ProgrammingScene/canvasArea/node_programmingBg/";
        return (line.rfind(palette, 0) == 0 && line.find(": covers text ") != std::string::npos &&
                line.find(" of " + canvas) != std::string::npos) ||
               (line.rfind(canvas, 0) == 0 && line.find(": covered by " + palette) != std::string::npos) ||
               (line.find("/BoardSensorNode/") != std::string::npos &&
                line.find(": touchable without size") != std::string::npos);
    };
    for (int tab = 0; tab < static_cast<int>(editor->getMenuGroups().size()); ++tab) {
        engine::ui::Widget* button = nullptr;
        for (engine::ui::Widget* item : editor->getLvMenu()->getItems()) {
            if (item->getTag() == tab && item->getName() != ProgrammingScene::kMenuItemName) button = item;
        }
        ASSERT_NE(button, nullptr) << tab;
        // The list starts from its top for each tab; opening a tab scrolls it to the top.
        editor->getLvMenu()->jumpToTop();
        step();
        ASSERT_TRUE(testsupport::tapNode(button)) << tab;
        advance(0.5f);
        const std::string where = "block palette " + std::to_string(tab);
        std::vector<std::string> lines = auditShown(root, byDesign);
        if (!lines.empty()) findings[where] = std::move(lines);
        // Closed again by its own tab.
        editor->getLvMenu()->jumpToTop();
        step();
        ASSERT_TRUE(testsupport::tapNode(button)) << tab;
        advance(0.5f);
    }
    // Left for the main menu, so the editor goes with this test's engine.
    enter(StateMainScene);
    EXPECT_TRUE(findings.empty()) << report(findings);
}

// The card editor's palettes one tab after another, the custom-variable card's naming
// dialog, and a placed card's dial with its one-time help.
TEST_P(EveryScreen, CardEditorPalettesAndPopUpsCanBeSeenReadAndPressed) {
    prepare(GetParam());
    std::map<std::string, std::vector<std::string>> findings;
    engine::Node* root = enter(StateProgrammingGameScene);
    ASSERT_NE(root, nullptr);
    ProgrammingGameScene* editor = nullptr;
    for (engine::Node* child : root->getChildren()) {
        if (auto* found = dynamic_cast<ProgrammingGameScene*>(child)) editor = found;
    }
    ASSERT_NE(editor, nullptr);
    // By design: the naming dialog and the open menu box are modal over their dimming,
    // so what they cover is covered; the dial help's text lies over the title bar it dims.
    auto byDesign = [](const std::string& line) {
        const std::string menuBox = "Scene#0/Layer#0/GuideBuildLayer#";
        return line.find("covered by Scene#0/Layer#0/addArchiveLayer/") != std::string::npos ||
               line.find("covered by " + menuBox) != std::string::npos ||
               (line.rfind(menuBox, 0) == 0 && line.find("covers text") != std::string::npos &&
                line.find(" of " + menuBox) == std::string::npos) ||
               (line.find("showDialHelp/") != std::string::npos &&
                line.find("lies over text") != std::string::npos);
    };
    auto audit = [&](const std::string& where) {
        std::vector<std::string> lines = auditShown(root, byDesign);
        if (!lines.empty()) findings[where] = std::move(lines);
    };
    auto tabButton = [editor](int tab) -> engine::Node* {
        for (engine::ui::Widget* item : editor->getCategoryList()->getItems()) {
            engine::Node* button = item->getChildByName("Button_1_1");
            if (button != nullptr && button->getTag() == tab) return button;
        }
        return nullptr;
    };
    ElementMenu* variables = nullptr;
    for (int tab = 1; tab < 6; ++tab) {
        ASSERT_NE(tabButton(tab), nullptr) << tab;
        // The list starts from its top for each tab; opening the last one scrolls it down.
        editor->getCategoryList()->jumpToTop();
        step();
        editor->onClickRadioButton(tabButton(tab));
        advance(0.5f);
        audit("card palette " + std::to_string(tab));
    }
    for (engine::ui::Widget* item : editor->getCategoryList()->getItems()) {
        for (engine::Node* child : item->getChildren()) {
            if (auto* card = dynamic_cast<ElementMenu*>(child); card != nullptr && card->getIndex() == 1000)
                variables = card;
        }
    }
    ASSERT_NE(variables, nullptr);
    ASSERT_TRUE(tap(variables->getElementNode()->getChildByName("Button_1")));
    step();
    ASSERT_NE(editor->getChildByTag(ElementUnit::kNameDialogTag), nullptr);
    audit("naming dialog of the custom variables");
    for (const std::string& line :
         backKeyFindings("naming dialog", editor->getChildByTag(ElementUnit::kNameDialogTag)))
        findings["naming dialog"].push_back(line);
    // Past the dialog the key would leave the editor: the rest would look at a screen gone.
    ASSERT_TRUE(findings["naming dialog"].empty()) << report(findings);

    // The menu box of the top-right corner, opened: its title, entries and close button.
    GuideBuildLayer* menuBox = nullptr;
    for (engine::Node* child : editor->getChildren()) {
        if (auto* found = dynamic_cast<GuideBuildLayer*>(child)) menuBox = found;
    }
    ASSERT_NE(menuBox, nullptr);
    ASSERT_TRUE(tap(menuBox->getChildByTag(GuideBuildLayer::kOpenTag)));
    advance(GuideBuildLayer::kSlideSeconds + 0.2f);
    ASSERT_NE(menuBox->getListView(), nullptr);
    EXPECT_EQ(menuBox->getListView()->getItems().size(), 3u);
    audit("menu box");
    for (const std::string& line : screenaudit::auditPopUp(menuBox)) findings["menu box"].push_back(line);
    {
        // Each entry's picture and word lie inside the panel, the word clear of its picture.
        engine::Node* panel = menuBox->getListView()->getParent();
        const engine::Rect box = engine::TouchTarget::worldRect(panel);
        for (engine::ui::Widget* row : menuBox->getListView()->getItems()) {
            engine::Node* label = row->getChildByName("label");
            ASSERT_NE(label, nullptr);
            auto* title = dynamic_cast<engine::ui::Button*>(label);
            ASSERT_NE(title, nullptr);
            EXPECT_FALSE(title->getTitleText().empty()) << row->getTag();
            // The title is drawn by the button, centred on the title's position.
            engine::Label* drawn = title->getTitleRenderer();
            const engine::Vec2 half(drawn->getContentSize().width / 2.0f,
                                    drawn->getContentSize().height / 2.0f);
            const engine::Vec2 low = title->convertToWorldSpace(drawn->getPosition() - half);
            const engine::Vec2 high = title->convertToWorldSpace(drawn->getPosition() + half);
            const engine::Rect word(low.x, low.y, high.x - low.x, high.y - low.y);
            const engine::Rect rowBox = engine::TouchTarget::worldRect(row);
            EXPECT_TRUE(box.containsPoint(word.origin) &&
                        box.containsPoint(engine::Vec2(word.getMaxX(), word.getMaxY())))
                << "entry " << row->getTag() << " word at " << word.origin.x << "," << word.origin.y;
            EXPECT_TRUE(box.containsPoint(rowBox.origin) &&
                        box.containsPoint(engine::Vec2(rowBox.getMaxX(), rowBox.getMaxY())))
                << "entry " << row->getTag() << " row at " << rowBox.origin.x << "," << rowBox.origin.y;
            for (engine::Node* child : row->getChildren()) {
                if (dynamic_cast<engine::Sprite*>(child) && child->getName().empty() &&
                    child->getTag() != row->getTag()) {
                    EXPECT_FALSE(engine::TouchTarget::worldRect(child).intersectsRect(word))
                        << "entry " << row->getTag();
                }
            }
        }
    }
    engine::Node* closeBox = nullptr;
    std::function<void(engine::Node*)> findClose = [&](engine::Node* node) {
        if (node->getTag() == GuideBuildLayer::kCloseTag) closeBox = node;
        for (engine::Node* child : node->getChildren()) findClose(child);
    };
    findClose(menuBox);
    const std::vector<std::string> menuBack =
        backKeyFindings("menu box", menuBox->getListView()->getParent());
    for (const std::string& line : menuBack) findings["menu box"].push_back(line);
    ASSERT_TRUE(menuBack.empty()) << report(findings);
    advance(GuideBuildLayer::kSlideSeconds + 0.2f);

    // A motor card under the start card, its speed dial opened.
    ElementUnit* start = ElementOperation::getInstance()->getStartElement();
    ASSERT_NE(start, nullptr);
    ElementNormal* motor = ElementNormal::create();
    ElementOperation::getInstance()->getCardCanvas()->addChild(motor);
    motor->initElementByIndex(30);
    ElementOperation::getInstance()->addElementUnitSingle(motor);
    start->addChildrenElement(motor);
    start->orderChildren();
    step();
    auto* holder = dynamic_cast<ElementDropList*>(motor->getElementNode()->getChildByName("FileNodeSpeed"));
    ASSERT_NE(holder, nullptr);
    ASSERT_TRUE(tap(holder->getButton()));
    step();
    audit("dial help");
    for (const std::string& line :
         backKeyFindings("dial help", testsupport::findNode(director()->getRunningScene(), "showDialHelp")))
        findings["dial help"].push_back(line);
    ASSERT_TRUE(findings["dial help"].empty()) << report(findings);
    advance(9.0f);
    audit("open speed dial");
    for (auto it = findings.begin(); it != findings.end();)
        it = it->second.empty() ? findings.erase(it) : ++it;
    EXPECT_TRUE(findings.empty()) << report(findings);
    ElementOperation::getInstance()->resetData();
}

// What a person sees of a screen reached only through another: covered texts, faint texts,
// still bars, touchables and texts, and pictures not shipped.
std::vector<std::string> seenFindings(engine::Node* root) {
    std::vector<std::string> lines;
    for (const std::string& line : screenaudit::auditCoveredTexts(root)) lines.push_back(line);
    for (const std::string& line : screenaudit::auditContrast(root)) lines.push_back(line);
    for (const std::string& line : screenaudit::auditProgressBars(root)) lines.push_back(line);
    for (const std::string& line : screenaudit::auditTouchables(root)) lines.push_back(line);
    for (const std::string& line : screenaudit::auditTexts(root)) lines.push_back(line);
    for (const std::string& name : screenaudit::missingPictures())
        lines.push_back("picture not shipped: " + name);
    return lines;
}

// The balance calibration's four steps, each reached as the controller's answers move it on.
TEST_P(EveryScreen, BalanceCalibrationStepsCanBeSeenReadAndPressed) {
    prepare(GetParam());
    std::map<std::string, std::vector<std::string>> findings;
    enter(StateBalanceCalibrationScene);
    ASSERT_TRUE(tap(testsupport::findNode(director()->getRunningScene(), "Button_1")));
    // The controller confirms the calibration mode.
    BlueService::getInstance()->setSwitchNum(3);
    advance(0.6f);
    ASSERT_TRUE(testsupport::settleScenes());
    advance(1.0f);
    for (int step = 1; step <= 4; ++step) {
        BalanceCommonScene* steps = nullptr;
        for (engine::Node* child : director()->getRunningScene()->getChildren()) {
            if (auto* found = dynamic_cast<BalanceCommonScene*>(child)) steps = found;
        }
        ASSERT_NE(steps, nullptr) << step;
        ASSERT_EQ(steps->getStep(), step);
        const std::string where = "calibration step " + std::to_string(step);
        findings[where] = seenFindings(director()->getRunningScene());
        if (findings[where].empty()) findings.erase(where);
        // The measurement's answer: the next step.
        unsigned char answer[4] = {0, 0, 0, 0};
        director()->getEventDispatcher()->dispatchCustomEvent(
            BlueService::eventName(LinkEvent::CorrectionSix), answer);
        advance(1.0f);
    }
    EXPECT_TRUE(findings.empty()) << report(findings);
}

// The spinner shown while the app changes its language: its word can be read.
TEST_P(EveryScreen, LanguageSwitchSpinnerCanBeRead) {
    prepare(GetParam());
    enter(StateConfigScene);
    director()->replaceScene(LanguagePopMenu::createScene());
    step(2);
    engine::Node* root = director()->getRunningScene();
    const std::vector<std::string> lines = seenFindings(root);
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    EXPECT_TRUE(lines.empty()) << all;
    LanguagePopMenu* spin = nullptr;
    for (engine::Node* child : root->getChildren()) {
        if (auto* found = dynamic_cast<LanguagePopMenu*>(child)) spin = found;
    }
    ASSERT_NE(spin, nullptr);
    // The white word is not drawn on the white spinner.
    const engine::Rect word = engine::TouchTarget::worldRect(spin->getChildByName("Switch"));
    EXPECT_FALSE(word.intersectsRect(engine::TouchTarget::worldRect(spin->getSpinner())));
}

// The firmware progress screen: the tip scrolls in the panel under the bar, off the bar.
TEST_P(EveryScreen, FirmwareProgressTipLiesInItsPanelOffTheBar) {
    prepare(GetParam());
    // The firmware list's four tip lines, as its update button passes them.
    std::string lines;
    for (const char* key : {"Updating", "UpdatingTip2", "UpdatingTip3", "UpdatingTip4"})
        lines += (lines.empty() ? "" : "\n") + CultrureService::getInstance()->getString(key);
    director()->replaceScene(ProgressLayer::createScene(lines, ProgressLayer::kKindFirmware, 4));
    ASSERT_TRUE(testsupport::settleScenes());
    step(2);
    ProgressLayer* progress = nullptr;
    for (engine::Node* child : director()->getRunningScene()->getChildren()) {
        if (auto* found = dynamic_cast<ProgressLayer*>(child)) progress = found;
    }
    ASSERT_NE(progress, nullptr);
    engine::Node* window = progress->getTipLabel()->getParent();
    const engine::Rect tip = engine::TouchTarget::worldRect(window);
    const engine::Rect bar =
        engine::TouchTarget::worldRect(static_cast<engine::Node*>(progress->getSlider()));
    EXPECT_FALSE(tip.intersectsRect(bar)) << tip.origin.x << "," << tip.origin.y << " " << tip.size.width
                                          << "x" << tip.size.height << " over the bar " << bar.origin.x << ","
                                          << bar.origin.y << " " << bar.size.width << "x" << bar.size.height;
    EXPECT_TRUE(screenaudit::auditPopUp(window).empty());
}

// A placed card's number field: its keypad opens whole on the screen, over the editor.
TEST_P(EveryScreen, CardNumberKeypadOpensOnTheScreen) {
    prepare(GetParam());
    enter(StateProgrammingGameScene);
    ElementUnit* start = ElementOperation::getInstance()->getStartElement();
    ASSERT_NE(start, nullptr);
    ElementNormal* card = ElementNormal::create();
    ElementOperation::getInstance()->getCardCanvas()->addChild(card);
    card->initElementByIndex(7);
    ElementOperation::getInstance()->addElementUnitSingle(card);
    start->addChildrenElement(card);
    start->orderChildren();
    step();
    engine::Node* field = card->getElementNode()->getChildByName("TextField_1");
    ASSERT_NE(field, nullptr);
    engine::Node* press = nullptr;
    for (engine::Node* child : field->getChildren()) {
        if (dynamic_cast<engine::ui::Button*>(child)) press = child;
    }
    ASSERT_TRUE(tap(press));
    advance(1.0f);
    engine::Node* keypad = testsupport::findNode(director()->getRunningScene(), ColorEdit::kKeyboardName);
    ASSERT_NE(keypad, nullptr);
    // The strip that shows the typed text slides down from above the top edge and stays
    // hung over it by design; its text is on the screen.
    std::vector<std::string> lines;
    for (const std::string& line : screenaudit::auditPopUp(keypad)) {
        if (line.find("picture skin001/coloredit/key_bigbg.png") == std::string::npos) lines.push_back(line);
    }
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    EXPECT_TRUE(lines.empty()) << all;
    // Every key is pressed on its own: no key's face lies over another's, and every key lies
    // on the keys' panel.
    std::vector<engine::Node*> keyButtons;
    for (const char* group : {"Node_1", "Node_2"}) {
        engine::Node* holder = testsupport::findNode(keypad, group);
        ASSERT_NE(holder, nullptr);
        for (engine::Node* key : holder->getChildren()) keyButtons.push_back(key);
    }
    const engine::Rect keysPanel = engine::TouchTarget::worldRect(testsupport::findNode(keypad, "Image_1"));
    for (std::size_t i = 0; i < keyButtons.size(); ++i) {
        const engine::Rect a = engine::TouchTarget::worldRect(keyButtons[i]);
        EXPECT_TRUE(keysPanel.containsPoint(a.origin) &&
                    keysPanel.containsPoint(engine::Vec2(a.getMaxX(), a.getMaxY())))
            << keyButtons[i]->getName();
        for (std::size_t j = i + 1; j < keyButtons.size(); ++j) {
            EXPECT_FALSE(a.intersectsRect(engine::TouchTarget::worldRect(keyButtons[j])))
                << keyButtons[i]->getName() << " over " << keyButtons[j]->getName();
        }
    }
    // The keys' panel stands at the screen's middle, at its own size, whatever the canvas's zoom.
    engine::Node* panel = testsupport::findNode(keypad, "Image_1");
    ASSERT_NE(panel, nullptr);
    const engine::Rect keys = engine::TouchTarget::worldRect(panel);
    const engine::Vec2 middle =
        director()->getVisibleOrigin() +
        engine::Vec2(director()->getVisibleSize().width / 2.0f, director()->getVisibleSize().height / 2.0f);
    EXPECT_NEAR(keys.getMidX(), middle.x, 2.0f);
    EXPECT_NEAR(keys.size.width,
                panel->getContentSize().width * AdaptUIManager::getInstance()->getTrueScale(panel).x, 2.0f);
    // The back key closes the keypad as its return key does.
    const std::vector<std::string> backLines = backKeyFindings("keypad", keypad);
    all.clear();
    for (const std::string& line : backLines) all += line + "\n";
    EXPECT_TRUE(backLines.empty()) << all;
    ElementOperation::getInstance()->resetData();
}

// The cube screen's prompt stands clear of the six face boxes under it.
TEST_P(EveryScreen, CubePromptIsClearOfTheFaceBoxes) {
    prepare(GetParam());
    engine::Node* root = enter(StateCubeScene);
    ASSERT_NE(root, nullptr);
    engine::Node* prompt = testsupport::findNode(root, "Text_1");
    ASSERT_NE(prompt, nullptr);
    const engine::Rect words = engine::TouchTarget::worldRect(prompt);
    int faces = 0;
    std::function<void(engine::Node*)> visit = [&](engine::Node* node) {
        if (auto* image = dynamic_cast<engine::ui::ImageView*>(node);
            image && image->getRenderFile().find("ui_cube_face") != std::string::npos) {
            ++faces;
            EXPECT_FALSE(engine::TouchTarget::worldRect(image).intersectsRect(words))
                << screenaudit::pathOf(image);
        }
        for (engine::Node* child : node->getChildren()) visit(child);
    };
    visit(root);
    EXPECT_GT(faces, 0);
}

// Voice control: the talk button stands well clear of the bottom edge, and its help button is
// the square of the back button's size, as on the other screens.
TEST_P(EveryScreen, VoiceTalkButtonClearsTheBottomAndItsHelpButtonMatchesTheBack) {
    prepare(GetParam());
    engine::Node* root = enter(StateVoiceControlScene);
    ASSERT_NE(root, nullptr);
    engine::Node* talk = testsupport::findNode(root, "Button_2");
    engine::Node* back = testsupport::findNode(root, "backBtn");
    engine::Node* help = testsupport::findNode(root, "helpBtn");
    ASSERT_NE(talk, nullptr);
    ASSERT_NE(back, nullptr);
    ASSERT_NE(help, nullptr);
    const engine::Rect button = engine::TouchTarget::worldRect(talk);
    const float gap = button.getMinY() - director()->getVisibleOrigin().y;
    EXPECT_GE(gap, button.size.height / 4) << "the talk button's foot stands " << gap << " above the edge";
    const engine::Rect backRect = engine::TouchTarget::worldRect(back);
    const engine::Rect helpRect = engine::TouchTarget::worldRect(help);
    EXPECT_NEAR(helpRect.size.width, backRect.size.width, 1.0f);
    EXPECT_NEAR(helpRect.size.height, backRect.size.height, 1.0f);
}

// The card editor's custom-variable card carries its add button on its own face, so the
// card is not an empty bar above a loose button.
TEST_P(EveryScreen, CustomVariableCardCarriesItsAddButton) {
    prepare(GetParam());
    engine::Node* root = enter(StateProgrammingGameScene);
    ASSERT_NE(root, nullptr);
    ProgrammingGameScene* editor = nullptr;
    for (engine::Node* child : root->getChildren()) {
        if (auto* found = dynamic_cast<ProgrammingGameScene*>(child)) editor = found;
    }
    ASSERT_NE(editor, nullptr);
    engine::Node* lastTab = nullptr;
    for (engine::ui::Widget* item : editor->getCategoryList()->getItems()) {
        engine::Node* button = item->getChildByName("Button_1_1");
        if (button != nullptr && button->getTag() == 5) lastTab = button;
    }
    ASSERT_NE(lastTab, nullptr);
    editor->onClickRadioButton(lastTab);
    advance(0.5f);
    ElementMenu* variables = nullptr;
    for (engine::ui::Widget* item : editor->getCategoryList()->getItems()) {
        for (engine::Node* child : item->getChildren()) {
            if (auto* card = dynamic_cast<ElementMenu*>(child); card != nullptr && card->getIndex() == 1000)
                variables = card;
        }
    }
    ASSERT_NE(variables, nullptr);
    engine::Node* face = variables->getElementNode()->getChildByName("Image_1");
    engine::Node* add = variables->getElementNode()->getChildByName("Button_1");
    ASSERT_NE(face, nullptr);
    ASSERT_NE(add, nullptr);
    const engine::Rect card = engine::TouchTarget::worldRect(face);
    const engine::Rect button = engine::TouchTarget::worldRect(add);
    EXPECT_TRUE(card.containsPoint(engine::Vec2(button.getMinX(), button.getMinY())) &&
                card.containsPoint(engine::Vec2(button.getMaxX(), button.getMaxY())))
        << "card " << card.origin.x << "," << card.origin.y << " " << card.size.width << "x"
        << card.size.height << ", button " << button.origin.x << "," << button.origin.y << " "
        << button.size.width << "x" << button.size.height;
    // Left for the main menu, so the editor goes with this test's engine.
    enter(StateMainScene);
}

// A shade laid over a screen, by a dialog or by a help mask, dims the screen's title bar too,
// though the bar is drawn above the screen's own layer.
TEST_P(EveryScreen, ShadesDimTheTitleBar) {
    prepare(GetParam());
    std::map<std::string, std::vector<std::string>> findings;
    auto byTag = [](engine::Node* root, int tag) {
        engine::Node* found = nullptr;
        std::function<void(engine::Node*)> visit = [&](engine::Node* node) {
            if (!found && node->getTag() == tag && dynamic_cast<engine::ui::Button*>(node)) found = node;
            for (engine::Node* child : node->getChildren()) visit(child);
        };
        visit(root);
        return found;
    };
    // The saved programs' delete question, all rows ticked.
    engine::Node* root = enter(StateProgrammingArchiveScene);
    ASSERT_NE(root, nullptr);
    ASSERT_TRUE(tap(byTag(root, ProgrammingArchiveScene::kSelectAllTag)));
    advance(0.5f);
    ASSERT_TRUE(tap(byTag(root, ProgrammingArchiveScene::kDeleteTag)));
    advance(1.0f);
    findings["delete question"] = screenaudit::auditBrightAboveShades(root);
    for (const std::string& line : backKeyFindings("delete question", lastPopMenu(root)))
        findings["delete question"].push_back(line);
    // The sensor screen's help, from its help button.
    root = enter(StateNewSensorConfigScene);
    ASSERT_NE(root, nullptr);
    ASSERT_TRUE(tap(testsupport::findNode(root, "helpButton")));
    advance(1.0f);
    findings["sensor help"] = screenaudit::auditBrightAboveShades(root);
    for (const std::string& line : backKeyFindings("sensor help", testsupport::findNode(root, "Node_1")))
        findings["sensor help"].push_back(line);
    for (auto it = findings.begin(); it != findings.end();)
        it = it->second.empty() ? findings.erase(it) : ++it;
    EXPECT_TRUE(findings.empty()) << report(findings);
}

// The product choice's first-entry guide to the build manual: its texts stand clear of the
// screen's dimmed title and stay readable.
TEST_P(EveryScreen, BookGuideHintIsClearOfTheTitle) {
    prepare(GetParam());
    engine::Node* root = enter(StateSelectModeScene);
    ASSERT_NE(root, nullptr);
    // The guide waits for the consent: a privacy page the server's newer policy brings is
    // answered first.
    testsupport::settleReplies();
    advance(0.5f);
    for (engine::Node* layer : root->getChildren()) {
        for (engine::Node* child : layer->getChildren()) {
            auto* page = dynamic_cast<NewUserWebView*>(child);
            if (page == nullptr || !screenaudit::shownOnScreen(page)) continue;
            ASSERT_TRUE(tap(page->getAgreeButton()));
            testsupport::settleReplies();
            advance(0.5f);
        }
    }
    engine::Node* guide = testsupport::findNode(root, "bookGuide");
    ASSERT_NE(guide, nullptr) << screenaudit::stateOf(root);
    advance(1.8f);
    std::map<std::string, std::vector<std::string>> findings;
    findings["book guide"] = screenaudit::auditTexts(root);
    for (const std::string& line : screenaudit::auditBrightAboveShades(root))
        findings["book guide"].push_back(line);
    for (const std::string& line : backKeyFindings("book guide", guide))
        findings["book guide"].push_back(line);
    if (findings["book guide"].empty()) findings.erase("book guide");
    EXPECT_TRUE(findings.empty()) << report(findings) << screenaudit::stateOf(root);
}

// The sensor screen's tour, started from its help page, puts its Skip button clear of the
// screen's "?" button under the shade.
TEST_P(EveryScreen, SensorTourSkipIsClearOfTheHelpButton) {
    prepare(GetParam());
    engine::Node* root = enter(StateNewSensorConfigScene);
    ASSERT_NE(root, nullptr);
    engine::Node* help = testsupport::findNode(root, "helpButton");
    ASSERT_TRUE(tap(help));
    advance(1.0f);
    engine::Node* page = testsupport::findNode(root, "Node_1");
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(tap(page->getChildByName("Button_1")));  // read the instructions
    advance(1.0f);
    engine::Node* skip = page->getParent()->getChildByName("Button_1");
    ASSERT_NE(skip, nullptr);
    ASSERT_TRUE(screenaudit::shownOnScreen(skip));
    const engine::Rect a = engine::TouchTarget::worldRect(skip);
    const engine::Rect b = engine::TouchTarget::worldRect(help);
    EXPECT_FALSE(a.intersectsRect(b))
        << "Skip at " << a.origin.x << "," << a.origin.y << " " << a.size.width << "x" << a.size.height
        << ", ? at " << b.origin.x << "," << b.origin.y << " " << b.size.width << "x" << b.size.height;
    // The back key skips the tour as that button does.
    const std::vector<std::string> lines = backKeyFindings("sensor tour", skip);
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    EXPECT_TRUE(lines.empty()) << all;
}

INSTANTIATE_TEST_SUITE_P(BothLanguagesTwoScreens, EveryScreen, ::testing::ValuesIn(kSettings),
                         [](const ::testing::TestParamInfo<Setting>& info) { return info.param.name; });

// The pop-ups people met where the back key did nothing or left the screen, each opened by its
// buttons: help's build-manual question, the main menu's leave question, the block editor's
// menu, its name box and its "Saved" prompt. The back key closes each, and the screen stays.
TEST_F(ScreenAuditTest, ThePromptsPeopleMetCloseOnTheBackKey) {
    std::map<std::string, std::vector<std::string>> findings;
    auto check = [&](const std::string& where, engine::Node* popUp) {
        for (const std::string& line : backKeyFindings(where, popUp)) findings[where].push_back(line);
    };
    // Help's rows, from the top: user guide, instructions, build manual.
    engine::Node* root = enter(StateGamesHelpScene);
    GamesHelpScene* help = nullptr;
    for (engine::Node* child : root->getChildren()) {
        if (auto* found = dynamic_cast<GamesHelpScene*>(child)) help = found;
    }
    engine::ui::ListView* rows = help != nullptr ? help->getListView() : nullptr;
    ASSERT_NE(rows, nullptr);
    ASSERT_TRUE(tap(rows->getItem(2)->getChildByName("bg")));
    advance(0.5f);
    check("build manual question", lastPopMenu(root));
    EXPECT_EQ(manager()->getGameState(), StateGamesHelpScene);

    root = enter(StateMainScene);
    if (engine::Node* skip = testsupport::findNode(root, "skip")) {
        ASSERT_TRUE(tap(skip));
        advance(1.0f);
    }
    testsupport::sendBackKey();
    advance(0.5f);
    check("leave question", testsupport::findNode(root, MainScene::kLeaveName));
    EXPECT_EQ(manager()->getGameState(), StateMainScene);

    root = enter(StateProgrammingScene);
    auto nameBox = [&root]() -> engine::Node* {
        engine::Node* box = nullptr;
        std::function<void(engine::Node*)> visit = [&](engine::Node* node) {
            if (dynamic_cast<InputBoxLayer*>(node)) box = node;
            for (engine::Node* child : node->getChildren()) visit(child);
        };
        visit(root);
        return box;
    };
    auto saveAs = [this, &root]() {
        EXPECT_TRUE(tap(testsupport::findNode(root, "btn_more")));
        advance(1.0f);
        EXPECT_TRUE(tap(testsupport::findNode(root, "btn_4")));
        advance(0.5f);
    };
    ASSERT_TRUE(tap(testsupport::findNode(root, "btn_more")));
    advance(1.0f);
    check("block editor menu", testsupport::findNode(root, ProgrammingScene::kMoreMaskName));
    saveAs();
    check("name box", nameBox());
    saveAs();
    ASSERT_NE(nameBox(), nullptr);
    ASSERT_TRUE(tap(testsupport::findNode(nameBox(), "btn_OK")));
    advance(0.5f);
    engine::Node* saved = lastPopMenu(root);
    ASSERT_NE(saved, nullptr);
    check("saved prompt", saved);
    EXPECT_EQ(manager()->getGameState(), StateProgrammingScene);
    enter(StateMainScene);
    EXPECT_TRUE(findings.empty()) << report(findings);
}

// The pop-ups of the path screen, the manual viewer, the programming hub and the two editors,
// each as a freshly entered screen shows it or opened by its buttons: the path and manual
// tutorials, the hub's sensor hint, the block editor's help and its saved programs (reached
// through the name box's Cancel), the card editor's help, name box and saved programs from its
// menu box, and the saved programs' sync note. The back key closes each as its skip, close or
// Cancel button (or, for the hint, a touch) does (the note keeps it), and the screen stays.
TEST_F(ScreenAuditTest, TheTutorialsHintsAndEditorPopUpsAnswerTheBackKey) {
    auto firstOf = [](engine::Node* root, const std::function<bool(engine::Node*)>& is) {
        engine::Node* found = nullptr;
        std::function<void(engine::Node*)> visit = [&](engine::Node* node) {
            if (!found && is(node)) found = node;
            for (engine::Node* child : node->getChildren()) visit(child);
        };
        if (root) visit(root);
        return found;
    };
    auto blockEditorMenu = [this](engine::Node* root, const char* entry) {
        EXPECT_TRUE(tap(testsupport::findNode(root, "btn_more")));
        advance(1.0f);
        EXPECT_TRUE(
            tap(testsupport::findNode(testsupport::findNode(root, ProgrammingScene::kMoreMaskName), entry)));
        advance(0.5f);
    };
    auto cardEditorMenu = [this](engine::Node* root, int row) -> ProgrammingGameScene* {
        ProgrammingGameScene* editor = nullptr;
        for (engine::Node* child : root->getChildren()) {
            if (auto* found = dynamic_cast<ProgrammingGameScene*>(child)) editor = found;
        }
        GuideBuildLayer* box = nullptr;
        for (engine::Node* child : editor ? editor->getChildren() : engine::NodeList{}) {
            if (auto* found = dynamic_cast<GuideBuildLayer*>(child)) box = found;
        }
        if (box == nullptr) return nullptr;
        EXPECT_TRUE(tap(box->getChildByTag(GuideBuildLayer::kOpenTag)));
        advance(GuideBuildLayer::kSlideSeconds + 0.2f);
        EXPECT_TRUE(tap(box->getListView()->getItem(row)->getChildren().at(0)));
        advance(0.5f);
        return editor;
    };
    struct Case {
        const char* where;
        eGameState state;
        std::function<engine::Node*(engine::Node* root)> open;
    };
    const Case cases[] = {
        {"path tutorial", StateTrajectoryGameScene,
         [&](engine::Node* root) {
             return firstOf(root,
                            [](engine::Node* n) { return dynamic_cast<TrajectPromptLayer*>(n) != nullptr; });
         }},
        {"manual tutorial", StateManualPageLayer,
         [&](engine::Node* root) {
             return firstOf(root,
                            [](engine::Node* n) { return dynamic_cast<ManualPromptLayer*>(n) != nullptr; });
         }},
        {"sensor hint", StateStartProgrammingScene,
         [&](engine::Node* root) {
             return firstOf(root,
                            [](engine::Node* n) { return dynamic_cast<startSensorLayer*>(n) != nullptr; });
         }},
        {"block editor help", StateProgrammingScene,
         [&](engine::Node* root) {
             blockEditorMenu(root, "btn_1");
             return testsupport::findNode(root, "ProgrammingHelpLayer");
         }},
        {"block editor's saved programs", StateProgrammingScene,
         [&](engine::Node* root) -> engine::Node* {
             blockEditorMenu(root, "btn_2");
             // A changed program asks for a name first; Cancel goes on to the list.
             if (engine::Node* box = firstOf(
                     root, [](engine::Node* n) { return dynamic_cast<InputBoxLayer*>(n) != nullptr; })) {
                 EXPECT_TRUE(tap(testsupport::findNode(box, "btn_cancel")));
                 advance(0.5f);
             }
             return firstOf(
                 root, [](engine::Node* n) { return dynamic_cast<ProgrammingArchiveScene*>(n) != nullptr; });
         }},
        {"card editor help", StateProgrammingGameScene,
         [&](engine::Node* root) -> engine::Node* {
             ProgrammingGameScene* editor = cardEditorMenu(root, 0);
             return editor ? editor->getChildByTag(ProgrammingGameScene::kHelpTag) : nullptr;
         }},
        {"card editor name box", StateProgrammingGameScene,
         [&](engine::Node* root) -> engine::Node* {
             ProgrammingGameScene* editor = cardEditorMenu(root, 1);
             return editor ? editor->getChildByTag(ProgrammingGameScene::kSaveTag) : nullptr;
         }},
        {"card editor's saved programs", StateProgrammingGameScene,
         [&](engine::Node* root) -> engine::Node* {
             ProgrammingGameScene* editor = cardEditorMenu(root, 2);
             return editor ? editor->getChildByTag(ProgrammingGameScene::kArchiveListTag) : nullptr;
         }},
        {"sync note", StateProgrammingArchiveScene,
         [&](engine::Node* root) {
             EXPECT_TRUE(tap(firstOf(root, [](engine::Node* n) {
                 return n->getTag() == ProgrammingArchiveScene::kSyncTag &&
                        dynamic_cast<engine::ui::Button*>(n);
             })));
             return firstOf(root, [](engine::Node* n) { return dynamic_cast<LayerMask*>(n) != nullptr; });
         }},
    };
    std::map<std::string, std::vector<std::string>> findings;
    for (const Case& c : cases) {
        engine::Node* root = enter(c.state);
        ASSERT_NE(root, nullptr) << c.where;
        engine::Node* popUp = c.open(root);
        for (const std::string& line : backKeyFindings(c.where, popUp)) findings[c.where].push_back(line);
        if (manager()->getGameState() != c.state) findings[c.where].push_back("the screen under it was left");
    }
    // The editors go with this test's engine.
    enter(StateMainScene);
    ElementOperation::getInstance()->resetData();
    EXPECT_TRUE(findings.empty()) << report(findings);
}

// Each button of each screen, pressed on a freshly entered screen: something must
// change that the user sees (another screen, a panel, a text, a switch) or something
// must go out (a request to the maker's server, a call to the Java part, a page for
// the phone's browser).
TEST_F(ScreenAuditTest, EveryButtonLeadsSomewhere) {
    std::vector<std::string> findings;
    for (eGameState state : builtStates()) {
        engine::Node* root = enter(state);
        ASSERT_NE(root, nullptr) << state;
        std::vector<std::string> paths;
        for (engine::Node* node : screenaudit::touchables(root)) {
            if (!dynamic_cast<engine::ui::Button*>(node)) continue;
            engine::Vec2 point;
            std::string why;
            // Only what a press reaches: a cover laid over a sample on purpose takes it.
            if (screenaudit::reachedByFinger(root, node)) paths.push_back(screenaudit::pathOf(node));
        }
        for (const std::string& path : paths) {
            root = enter(state);
            engine::Node* button = nullptr;
            for (engine::Node* node : screenaudit::touchables(root)) {
                if (screenaudit::pathOf(node) == path) button = node;
            }
            if (!button) continue;  // the screen builds differently each time (a timer, a list)
            const std::string title = button->getDebugText();
            if (placeholderFor(state, path, title)) continue;
            engine::Scene* scene = director()->getRunningScene();
            const std::string before = screenaudit::stateOf(scene);
            const std::size_t requests = server_.requests().size();
            const std::size_t javaCalls = javapart::CallLog::instance().size();
            // The phone's browser shows a blank page until a press opens another.
            engine::Application::getInstance()->openURL(kBlankPage);
            const eGameState shown = manager()->getGameState();
            engine::Vec2 point;
            ASSERT_TRUE(testsupport::fingerPointOf(button, &point)) << path;
            testsupport::tapAt(point);
            advance(1.0f);
            testsupport::settleScenes();
            bool changed = director()->getRunningScene() != scene || manager()->getGameState() != shown ||
                           server_.requests().size() != requests ||
                           javapart::CallLog::instance().size() != javaCalls ||
                           engine::Application::getLastOpenedURL() != kBlankPage ||
                           screenaudit::stateOf(director()->getRunningScene()) != before;
            // A request travels on a thread of its own: give it real time to arrive.
            if (!changed) changed = waitFor([&] { return server_.requests().size() != requests; }, 600);
            if (!changed)
                findings.push_back("state " + std::to_string(state) + ": " + path + " [" + title +
                                   "] does nothing");
        }
    }
    std::string all;
    for (const std::string& line : findings) all += line + "\n";
    EXPECT_TRUE(findings.empty()) << all;
}

}  // namespace
