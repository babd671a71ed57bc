#pragma once
// Shared set-up of the block editor tests: a fresh engine, writable folder,
// the shipped English texts, the Java part's stand-ins with the simulated
// controller, a fresh saved-program store, and the editor opened through the
// scene manager. Helpers touch blocks and buttons where they are on screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RegistryTestKit.h"
#include "app/base/CultrureService.h"
#include "app/GameSceneManager.h"
#include "app/PopMenu.h"
#include "config/ConfigDataManager.h"
#include "config/DataBaseManage.h"
#include "controller/SimulatedController.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/TransitionScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "java/standins/SimBluetoothTransport.h"
#include "java/standins/StandIns.h"
#include "link/BlueService.h"
#include "program/ProgrammingData.h"
#include "program/ProgrammingStatement.h"
#include "program/blocks/BeginElement.h"
#include "program/blocks/ElementBase.h"
#include "program/editor/ProgrammingScene.h"
#include "screens/root/ScreenTable.h"
#include "support/EngineFixture.h"
#include "support/Hex.h"
#include "support/TempDir.h"

namespace editortest {

using Payload = sim::WireFrame::Payload;

inline Payload payload(const std::string& hex) {
    const std::array<unsigned char, 14> bytes = testhex::array<14>(hex);
    Payload p{};
    std::copy(bytes.begin(), bytes.end(), p.begin());
    return p;
}

// World centre of a block's touch rectangle.
inline engine::Vec2 blockCentre(const ElementBase* block) {
    const engine::Rect r = block->getTouchRect();
    return block->convertToWorldSpace(engine::Vec2(r.getMidX(), r.getMidY()));
}

// World bottom-left and top-right of a block's touch rectangle.
inline engine::Rect blockWorldRect(const ElementBase* block) {
    const engine::Rect r = block->getTouchRect();
    const engine::Vec2 a = block->convertToWorldSpace(r.origin);
    const engine::Vec2 b = block->convertToWorldSpace(engine::Vec2(r.getMaxX(), r.getMaxY()));
    return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

class EditorTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        tempDir_ = std::make_unique<testsupport::TempDir>();
        ConfigDataManager::destroyInstance();
        ProgrammingData::deleteProgrammingData();
        ProgrammingStatement::deleteProgrammingStatement();
        CultrureService::getInstance()->init(
            engine::FileUtils::getInstance()->fullPathForFilename("skin001/en/data.xml"));
        sim::TransportOptions options;
        options.realTime = false;
        options.connectDelay = 0.05;
        transport_ = std::make_shared<javapart::SimBluetoothTransport>(sim::ControllerConfig{}, options);
        javapart::StandInOptions java;
        java.transport = transport_;
        standIns_ = &javapart::installStandIns(java);
        link_ = BlueService::getInstance();
        // Every test starts with no controller.
        link_->bluetoothClose();
        link_->resetVariable();
        ScreenTable::install();
        m_developmentBoard = IsDevelopmentBoard;
        IsDevelopmentBoard = false;
        DataBaseManage::getInstance()->createArchiveTable();
        DataBaseManage::getInstance()->queryArchive();
    }
    void TearDown() override {
        engine::Director::getInstance()->getRunningScene()->removeAllChildren();
        engine::Director::getInstance()->runWithScene(engine::Scene::create());
        step(2);
        ElementBase::setPopupFactory(nullptr);
        ElementBase::setCanvasProvider(nullptr);
        BeginElement::setProgramModelHandler(nullptr);
        GameSceneManager::getInstance()->setCurProgrammingScene(nullptr);
        ProgrammingStatement::deleteProgrammingStatement();
        ProgrammingData::deleteProgrammingData();
        link_->bluetoothClose();
        link_->resetVariable();
        javapart::uninstallStandIns();
        transport_.reset();
        ConfigDataManager::destroyInstance();
        IsDevelopmentBoard = m_developmentBoard;
        tempDir_.reset();
        EngineFixture::TearDown();
    }

    // Simulated time for the controller and the Java part, frames for the engine.
    void run(double seconds) {
        const double dt = 0.01;
        for (double t = 0.0; t < seconds; t += dt) {
            transport_->sim().tick(dt);
            ASSERT_TRUE(standIns_->settle());
            step();
        }
    }
    void connect() {
        link_->connect(sim::ControllerConfig{}.address);
        run(0.3);
        ASSERT_TRUE(link_->getIsShakeHands());
    }
    sim::DownloadedProgram kept() {
        sim::DownloadedProgram program;
        transport_->sim().withController([&program](sim::SimulatedController& c) { program = c.program(); });
        return program;
    }

    // Opens the editor through the scene manager.
    ProgrammingScene* openEditor() {
        EXPECT_TRUE(GameSceneManager::getInstance()->changeCurScene(StateProgrammingScene,
                                                                    GameSceneManager::kTransitionNone));
        testsupport::settleScenes();
        step();
        return editor();
    }
    static ProgrammingScene* editor() { return GameSceneManager::getInstance()->getCurProgrammingScene(); }

    // Taps a button of the running scene by name (touch events through the dispatcher).
    bool tapButton(const std::string& name) {
        engine::Node* node = testsupport::findNode(name);
        if (!node) return false;
        return tap(node);
    }
    // Opens a palette tab by index.
    engine::ui::Widget* openTab(int index) {
        engine::ui::ListView* list = editor()->getLvMenu();
        for (engine::ui::Widget* item : list->getItems()) {
            if (item->getTag() == index && item->getName() != ProgrammingScene::kMenuItemName) {
                // The user scrolls the tab into view first.
                list->jumpToTop();
                step();
                tap(item);
                advance(0.3f);
                return item;
            }
        }
        return nullptr;
    }
    // The palette sample of a type in the open group.
    ElementBase* sample(const std::string& type) {
        engine::ui::ListView* list = editor()->getLvMenu();
        for (engine::ui::Widget* item : list->getItems()) {
            if (item->getName() != ProgrammingScene::kMenuItemName) continue;
            for (engine::Node* child : item->getChildren()) {
                auto* block = dynamic_cast<ElementBase*>(child);
                if (block && block->getElementType() == type) return block;
            }
        }
        return nullptr;
    }
    // Moves the finger from `from` to `to` in `steps` moves, a frame each.
    void slide(engine::Vec2 from, engine::Vec2 to, int steps, int id = 0) {
        for (int i = 1; i <= steps; ++i) {
            testsupport::touchMoved(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)),
                                    id);
            step();
        }
    }
    // Holds a palette sample 0.2 s near its left end (wide samples reach past
    // the palette) and drags it so that point lands `to`, with finger `id`.
    void dragFromPalette(const std::string& type, engine::Vec2 to, int id = 0) {
        ElementBase* s = sample(type);
        ASSERT_NE(s, nullptr) << type;
        const engine::Rect r = blockWorldRect(s);
        const engine::Vec2 from(r.getMinX() + std::min(r.size.width / 2.0f, 60.0f), r.getMidY());
        testsupport::touchBegan(from, id);
        advance(0.25f);
        // A short first move takes the block; then it travels.
        const engine::Vec2 taken = from + engine::Vec2(5.0f, 0.0f);
        testsupport::touchMoved(taken, id);
        step();
        slide(taken, to, 6, id);
        testsupport::touchEnded(to, id);
        step();
    }
    // Where a block dropped with its centre there lands after `block`.
    static engine::Vec2 under(const ElementBase* block) {
        const engine::Rect r = blockWorldRect(block);
        return engine::Vec2(r.getMidX(), r.getMinY() - r.size.height * 0.3f);
    }
    // Picks a canvas block up by its left (with followers) or right half and drops its grip point at `to`.
    void dragOnCanvas(ElementBase* block, bool rightHalf, engine::Vec2 to) {
        const engine::Rect r = blockWorldRect(block);
        const engine::Vec2 from(
            rightHalf ? r.getMaxX() - r.size.width * 0.2f : r.getMinX() + r.size.width * 0.2f, r.getMidY());
        testsupport::touchBegan(from);
        // Five small moves pick it up.
        for (int i = 1; i <= 5; ++i) {
            testsupport::touchMoved(from + engine::Vec2(static_cast<float>(i), 0.0f));
            step();
        }
        const engine::Vec2 grip = from + engine::Vec2(5.0f, 0.0f);
        slide(grip, to, 6);
        testsupport::touchEnded(to);
        step();
    }
    // The message of the pop-up added last, or "".
    static std::string dialogText() {
        std::string found;
        // In tree order, with a list of open nodes: block chains nest one node per block.
        auto walk = [&found](engine::Node* top, bool) {
            std::vector<std::pair<engine::Node*, bool>> pending{{top, false}};
            while (!pending.empty()) {
                auto [node, inDialog] = pending.back();
                pending.pop_back();
                inDialog = inDialog || dynamic_cast<PopMenu*>(node) != nullptr;
                if (inDialog && node->getTag() == PopMenu::kMessageTag) {
                    if (auto* label = dynamic_cast<engine::ui::Text*>(node)) found = label->getString();
                }
                const auto& children = node->getChildren();
                for (auto it = children.rbegin(); it != children.rend(); ++it)
                    pending.emplace_back(*it, inDialog);
            }
        };
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        walk(running, false);
        // Leaving for a screen that exists, the dialog slides out with the editor's scene.
        if (auto* transition = dynamic_cast<engine::TransitionScene*>(running)) {
            if (transition->getOutScene()) walk(transition->getOutScene(), false);
        }
        return found;
    }
    static std::string text(const std::string& key) { return CultrureService::getInstance()->getString(key); }

    testsupport::TempDir& dir() { return *tempDir_; }

    std::shared_ptr<javapart::SimBluetoothTransport> transport_;
    javapart::StandIns* standIns_ = nullptr;
    BlueService* link_ = nullptr;

private:
    std::unique_ptr<testsupport::TempDir> tempDir_;
    bool m_developmentBoard = false;
};

}  // namespace editortest
