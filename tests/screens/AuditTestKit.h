// The screen audit's fixture: every screen entered as the app enters it, in both languages
// and on two screens (the 960x540 design and a wide 2160x1080 phone with a notch).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/AdaptUIManager.h"
#include "app/AudioCache.h"
#include "app/base/CultrureService.h"
#include "config/DataBaseManage.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/GLView.h"
#include "engine/Scene.h"
#include "engine/TextureCache.h"
#include "java/standins/StandIns.h"
#include "link/BlueService.h"
#include "net/NetTestKit.h"
#include "screens/root/ScreenTable.h"
#include "support/ScreenAudit.h"

namespace audittest {

struct Setting {
    const char* name;
    engine::Application::LanguageType language;
    const char* texts;
    float frameWidth;
    float frameHeight;
    bool notch;
};

inline const Setting kSettings[] = {
    {"EnglishDesign", engine::Application::LanguageType::ENGLISH, "skin001/en/data.xml", 1920, 1080, false},
    {"ChineseDesign", engine::Application::LanguageType::CHINESE, "skin001/ch/data.xml", 1920, 1080, false},
    {"EnglishWidePhone", engine::Application::LanguageType::ENGLISH, "skin001/en/data.xml", 2160, 1080, true},
    {"ChineseWidePhone", engine::Application::LanguageType::CHINESE, "skin001/ch/data.xml", 2160, 1080, true},
};

inline constexpr const char* kEmptyProgram =
    "{\"ver\":\"\",\"pos\":{\"x\":0.0,\"y\":0.0},\"scale\":{\"x\":1.5,\"y\":1.5},\"elementGroup\":[]}";

// Pop-ups whose own rule gives the back key something else to do than closing them and leaving
// the screen as it was, with the rule: the one finding it accounts for is left out. The key
// must still stop at them.
struct OwnBackKey {
    const char* where;    // the pop-up, as the findings name it
    const char* finding;  // the end of the finding the rule accounts for
    const char* rule;
};

inline const OwnBackKey kOwnBackKeys[] = {
    {"dial help", "the back key did not close it",
     "the one-time dial help cannot be dismissed before it ends (8.8 s); the back key waits with it"},
    {"state 49 (showing 1)", "the back key left the screen",
     "the automatic connection panel leaves over the main menu by building the main menu anew"},
    {"sync note", "the back key did not close it",
     "the saved programs' sync note ends with the server's reply or its 20 s time-out; the back key waits "
     "with it"},
};

class ScreenAuditTest : public nettest::NetTest {
protected:
    void SetUp() override { prepare(kSettings[0]); }
    void TearDown() override {
        BlueService* link = BlueService::getInstance();
        link->setIsConnected(false);
        link->setIsShakeHands(false);
        AudioCache::destroyInstance();
        AdaptUIManager::deleteAdaptUIManager();
        NetTest::TearDown();
        if (java_) {
            java_->settle();
            javapart::uninstallStandIns();
            java_ = nullptr;
        }
    }

    void prepare(const Setting& setting) {
        engine::Application::setCurrentLanguage(setting.language);
        NetTest::SetUp();
        java_ = &javapart::installStandIns();
        java_->haveNotch().setHasNotch(setting.notch);
        engine::GLView* view = director()->getOpenGLView();
        view->setFrameSize(setting.frameWidth, setting.frameHeight);
        view->setDesignResolutionSize(960.0f, 540.0f, engine::ResolutionPolicy::FIXED_HEIGHT);
        // The folders the app's launch searches for pictures named without one.
        engine::FileUtils::getInstance()->setSearchPaths({"", "skin001", "skin001/helpInterface", "res"});
        CultrureService::getInstance()->init(setting.texts);
        AudioCache::destroyInstance();
        engine::AudioEngine::destroyInstance();
        AdaptUIManager::deleteAdaptUIManager();
        ScreenTable::install();
        // Saved programs, so the saved-program list shows rows: a long name and a Chinese one.
        for (const char* name : {"A program with a rather long name", "我的程序"}) {
            DataBaseManage::getInstance()->insertArchiveUn(name, kEmptyProgram);
            advance(1.0f);
        }
    }

    static std::vector<eGameState> builtStates() {
        std::vector<eGameState> states;
        for (int state = StateFirst; state <= StateLast; ++state) {
            const auto s = static_cast<eGameState>(state);
            if (GameSceneManager::getInstance()->hasScreen(s)) states.push_back(s);
        }
        return states;
    }
    static bool isPanel(eGameState state) {
        return state == StateBluetoothlistScene || state == StateBlueAutoConnectLayer;
    }

    // Enters the state as the app does and lets it settle; the root of what it shows
    // (the scene, or the panel laid over it).
    engine::Node* enter(eGameState state) {
        engine::TextureCache::getInstance()->clearRequestedNames();
        engine::Scene* before = director()->getRunningScene();
        const std::size_t children = before ? before->getChildrenCount() : 0;
        // A panel is laid over the running screen, which stays the current state.
        const bool changed = manager()->changeCurScene(state, GameSceneManager::kTransitionMoveIn);
        EXPECT_TRUE(changed || isPanel(state)) << state;
        EXPECT_TRUE(testsupport::settleScenes()) << state;
        // What a reply opens (the product choice's guide after the privacy check) then has
        // its second to fade in, however late the server thread answered.
        testsupport::settleReplies();
        advance(1.0f);
        EXPECT_TRUE(testsupport::settleScenes()) << state;
        engine::Scene* running = director()->getRunningScene();
        if (isPanel(state) && running == before && running && running->getChildrenCount() > children) {
            return running->getChildren().back();
        }
        return running;
    }

    // The back key over the pop-up `where` names: it closes the pop-up and the screen stays.
    // A pop-up of kOwnBackKeys only has to keep the key from the screen.
    std::vector<std::string> backKeyFindings(const std::string& where, engine::Node* popUp) {
        std::vector<std::string> lines = screenaudit::auditBackKey(popUp, [this] {
            advance(0.5f);
            testsupport::settleScenes();
        });
        for (const OwnBackKey& own : kOwnBackKeys) {
            if (where != own.where) continue;
            lines.erase(std::remove_if(lines.begin(), lines.end(),
                                       [&own](const std::string& line) {
                                           return line.find(own.finding) != std::string::npos;
                                       }),
                        lines.end());
        }
        return lines;
    }

    javapart::StandIns* java_ = nullptr;
};

class EveryScreen : public ScreenAuditTest, public ::testing::WithParamInterface<Setting> {
protected:
    void SetUp() override {}
};

}  // namespace audittest
