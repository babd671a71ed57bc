#include "update/SynchronizationScene.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/AdaptUIManager.h"
#include "app/base/CultrureService.h"
#include "config/ConfigDataManager.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/LayoutLoader.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

namespace {

constexpr const char* kLayout = "SynsizeLayer";
constexpr const char* kBlockPicture = "ui_synsize_block.png";
constexpr const char* kTemplateName = "block_1";
constexpr float kBlockSpacing = 20.0f;
constexpr float kBobDistance = 20.0f;
constexpr float kBobSeconds = 0.5f;
constexpr float kLitSeconds = 1.0f / 6.0f;
constexpr float kBlockStepSeconds = 1.0f / 3.0f;

std::string blockName(int k) {
    char name[16];
    std::snprintf(name, sizeof name, "block_%d", k);
    return name;
}

engine::ActionInterval* bobbing() {
    return engine::RepeatForever::create(
        engine::Sequence::create({engine::MoveBy::create(kBobSeconds, engine::Vec2(0.0f, kBobDistance)),
                                  engine::MoveBy::create(kBobSeconds, engine::Vec2(0.0f, -kBobDistance))}));
}

}  // namespace

engine::Scene* SynchronizationScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    if (SynchronizationScene* layer = create()) scene->addChild(layer);
    return scene;
}

bool SynchronizationScene::init() {
    if (!engine::Layer::init()) return false;
    initUI();
    return true;
}

void SynchronizationScene::onEnter() { engine::Layer::onEnter(); }

void SynchronizationScene::onExit() { engine::Layer::onExit(); }

void SynchronizationScene::initUI() {
    ConfigDataManager* config = ConfigDataManager::getInstance();
    m_root = engine::LayoutLoader::createNode(config->fullPathForSkin(kLayout));
    if (!m_root) {
        // Without its layout the layer stays empty; the holder still works.
        engine::log("SynchronizationScene: layout %s could not be loaded", kLayout);
        return;
    }
    addChild(m_root);

    m_robot = m_root->findChildByName("robot");
    m_robotFading = m_root->findChildByName("robot_1");
    m_phone = m_root->findChildByName("phone");
    m_phoneFading = m_root->findChildByName("phone1");
    m_bluetooth = m_root->findChildByName("bluetooth");
    const std::string text = CultrureService::getInstance()->getString("Synchronizing data");
    if (auto* label = m_root->findChildByName<engine::ui::Text*>("Text_1")) label->setString(text);

    AdaptUIManager* adapt = AdaptUIManager::getInstance();
    adapt->setScaleScreenMin(m_root, true);
    adapt->setToScreenCentor(m_root);

    engine::Node* blockTemplate = m_root->findChildByName(kTemplateName);
    const engine::Vec2 first = blockTemplate ? blockTemplate->getPosition() : engine::Vec2::ZERO;
    if (blockTemplate) blockTemplate->removeFromParentAndCleanup(true);
    for (int k = 1; k <= kBlockCount; ++k) {
        engine::ui::ImageView* block = engine::ui::ImageView::create(config->fullPathForSkin(kBlockPicture));
        if (!block) continue;
        block->setName(blockName(k));
        block->setPosition(first + engine::Vec2(kBlockSpacing * static_cast<float>(k - 1), 0.0f));
        block->setOpacity(kBlockDim);
        m_root->addChild(block);
    }
    setPictures(0, 0);

    if (m_bluetooth) m_bluetooth->runAction(bobbing());
    addAnimation();
}

void SynchronizationScene::setPictures(int robotOpacity, int phoneOpacity) {
    if (m_robotFading) m_robotFading->setOpacity(static_cast<std::uint8_t>(robotOpacity));
    if (m_phoneFading) m_phoneFading->setOpacity(static_cast<std::uint8_t>(phoneOpacity));
}

void SynchronizationScene::addAnimation() {
    if (!m_root) return;
    for (int k = 1; k <= kBlockCount; ++k) {
        engine::Node* block = m_root->getChildByName(blockName(k));
        if (!block) continue;
        const int i = k - 1;
        std::vector<engine::FiniteTimeAction*> steps;
        if (k == 1) {
            steps.push_back(engine::CallFunc::create([this] { setPictures(255, 0); }));
        } else {
            steps.push_back(engine::DelayTime::create(kBlockStepSeconds * static_cast<float>(i)));
            // Whole numbers, so the steps are exactly 255 * (5 - i) / 5 and 255 * i / 5.
            if (k < kBlockCount) {
                const int robot = (kBlockCount - 1 - i) * 255 / (kBlockCount - 1);
                const int phone = i * 255 / (kBlockCount - 1);
                steps.push_back(
                    engine::CallFunc::create([this, robot, phone] { setPictures(robot, phone); }));
            }
        }
        steps.push_back(engine::CallFunc::create([block] { block->setOpacity(kBlockLit); }));
        steps.push_back(engine::DelayTime::create(kLitSeconds));
        steps.push_back(engine::CallFunc::create([block] { block->setOpacity(kBlockDim); }));
        steps.push_back(engine::DelayTime::create(kLitSeconds));
        if (k == kBlockCount) {
            steps.push_back(engine::CallFunc::create([this] {
                setPictures(0, 255);
                addAnimation();
            }));
        }
        block->runAction(engine::Sequence::create(steps));
    }
}

void SynchronizationScene::addBlutoothAnimation() {
    if (m_bluetooth) m_bluetooth->runAction(bobbing());
}
