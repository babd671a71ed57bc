// The help page and the short guided tour of the sensor setup screen, and the colour-mode
// choice that leads into the card editor's sensor guide.
#include "app/AdaptUIManager.h"
#include "app/AudioCache.h"
#include "app/base/CultrureService.h"
#include "app/GameSceneManager.h"
#include "app/LayerMask.h"
#include "app/PopMenu.h"
#include "config/ConfigDataManager.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/LayoutLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "sensors/NewSensorConfigScene.h"
#include "sensors/SensorDialogs.h"

namespace {

constexpr const char* kHelpLayout = "sensorEditHelpLayer";
constexpr const char* kModeLayout = "sensorEditHelpLayer2";

// The node at a path of names below the root ("Node_1/Text_1").
engine::Node* at(engine::Node* root, const std::string& path) {
    engine::Node* node = root;
    std::size_t start = 0;
    while (node && start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        node = node->getChildByName(
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return node;
}

void setText(engine::Node* root, const std::string& path, const std::string& key) {
    if (auto* label = dynamic_cast<engine::ui::Text*>(at(root, path)))
        label->setString(CultrureService::getInstance()->getString(key));
}

engine::ui::Button* buttonAt(engine::Node* root, const std::string& path) {
    return dynamic_cast<engine::ui::Button*>(at(root, path));
}

void setTitle(engine::Node* root, const std::string& path, const std::string& key) {
    if (engine::ui::Button* button = buttonAt(root, path))
        button->setTitleText(CultrureService::getInstance()->getString(key));
}

void show(engine::Node* root, const std::string& path, bool visible) {
    if (engine::Node* node = at(root, path)) node->setVisible(visible);
}

void click() { AudioCache::getInstance()->playEffect(NewSensorConfigScene::kClickSound); }

}  // namespace

void NewSensorConfigScene::showHelpLayer(bool showHelpPage) {
    LayerMask* mask = LayerMask::create();
    if (!mask) return;
    addChild(mask, kHelpZOrder);
    engine::Node* root =
        engine::LayoutLoader::createNode(ConfigDataManager::getInstance()->fullPathForSkin(kHelpLayout));
    if (!root) {
        mask->removeFromParent();
        return;
    }
    mask->addChild(root, kHelpZOrder);
    if (showHelpPage) {
        setText(root, "Node_1/Text_1", "Sensor manual");
        setText(root, "Node_1/ScrollView_1/Text_1", "Sensor content");
        setTitle(root, "Node_1/Button_1", "Read instructions");
        setTitle(root, "Node_1/Button_2", "Cancel");
        if (engine::ui::Button* read = buttonAt(root, "Node_1/Button_1")) {
            read->addClickEventListener([this, root](engine::Ref*) {
                goToNextByBtnTag(m_root->getChildByName("sensorRealBt"));
                showGuide(root);
            });
        }
        if (engine::ui::Button* cancel = buttonAt(root, "Node_1/Button_2")) {
            cancel->addClickEventListener([root](engine::Ref*) {
                click();
                root->getParent()->removeFromParent();
            });
        }
    } else {
        showGuide(root);
    }
    AdaptUIManager* adapt = AdaptUIManager::getInstance();
    adapt->setScaleScreenMin(root, false);
    adapt->setToScreenCentor(root);
    mask->setPosition(adapt->getToLBInByDis(mask, 0.0f, 0.0f, 0));
}

void NewSensorConfigScene::showGuide(engine::Node* root) {
    if (!root) return;
    show(root, "Node_1", false);
    show(root, "Node_2", true);
    if (engine::ui::Button* skip = buttonAt(root, "Button_1")) {
        skip->setVisible(true);
        skip->setTitleText(CultrureService::getInstance()->getString("skip"));
        skip->addClickEventListener([root](engine::Ref*) {
            click();
            root->getParent()->removeFromParent();
        });
    }
    setText(root, "Node_2/Text_1_0", "Unregistered tip");
    if (engine::Node* blink = at(root, "Node_2/Image_4")) {
        blink->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::DelayTime::create(0.15f), engine::FadeTo::create(0.3f, 40),
                                     engine::FadeTo::create(0.3f, 255), nullptr)));
    }
    setTitle(root, "Node_2/Button_3", "Button next");
    engine::ui::Button* next = buttonAt(root, "Node_2/Button_3");
    if (!next) return;
    next->addClickEventListener([this, root](engine::Ref*) {
        show(root, "Node_2", false);
        show(root, "Node_3", true);
        if (engine::Node* picture = at(root, "Node_3/Image_1"))
            picture->runAction(engine::ScaleTo::create(0.3f, 1.0f));
        if (engine::Node* words = at(root, "Node_3/Node_1")) {
            words->runAction(engine::Sequence::create(engine::DelayTime::create(0.4f),
                                                      engine::FadeIn::create(0.2f), nullptr));
        }
        setText(root, "Node_3/Node_1/Text_1", "Mount");
        setText(root, "Node_3/Node_1/Text_2", "Add sensor tip");
        setText(root, "Node_3/Text_3", "Sensor next tip");
        auto* touch = engine::EventListenerTouchOneByOne::create();
        touch->setSwallowTouches(true);
        touch->onTouchBegan = [this, root](engine::Touch*, engine::Event*) {
            if (ConfigDataManager::getInstance()->getDeletedSensorVector().empty()) {
                m_guideMount = true;
                mountCall(nullptr);
                root->getParent()->removeFromParentAndCleanup(true);
                return true;
            }
            engine::RefPtr<engine::Node> keep(root);
            showSaveQuestion([this, keep]() {
                m_guideMount = true;
                mountCall(nullptr);
                if (keep->getParent()) keep->getParent()->removeFromParentAndCleanup(true);
            });
            return true;
        };
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, root);
    });
}

void NewSensorConfigScene::removeHelpLayer(engine::Node* node) {
    if (node) node->removeFromParentAndCleanup(true);
}

void NewSensorConfigScene::showGuide2() {
    PopMenu* dialog =
        sensordialogs::show(this, kQuestionZOrder, 2, "prompt", "See case", "OK", "Cancel", [this]() {
            m_guideMount = false;
            engine::Node* root = engine::LayoutLoader::createNode(
                ConfigDataManager::getInstance()->fullPathForSkin(kModeLayout));
            if (!root) return;
            addChild(root, kHelpZOrder);
            LayerMask* mask = LayerMask::create();
            if (mask) root->addChild(mask, -1);
            setText(root, "Node_4/Text_1", "Select mode tip");
            setText(root, "Node_4/Text_2", "ColorSensorType2");
            setText(root, "Node_4/Text_3", "ColorSensorType1");
            if (engine::ui::Button* skip = buttonAt(root, "Button_1")) {
                skip->setTitleText(CultrureService::getInstance()->getString("skip"));
                skip->addClickEventListener([root](engine::Ref*) {
                    click();
                    root->removeFromParent();
                });
            }
            m_guideColorMode = 0;
            auto choose = [this, root](int mode) {
                show(root, "Node_4/Button_2", mode == 0);
                show(root, "Node_4/Button_5", mode == 0);
                show(root, "Node_4/Button_3", mode != 0);
                show(root, "Node_4/Button_4", mode != 0);
                m_guideColorMode = mode;
            };
            for (const auto& [name, mode] : {std::pair<const char*, int>{"Node_4/Button_2", 0},
                                             {"Node_4/Button_3", 0},
                                             {"Node_4/Button_4", 1},
                                             {"Node_4/Button_5", 1}}) {
                if (engine::ui::Button* button = buttonAt(root, name))
                    button->addClickEventListener([choose, mode = mode](engine::Ref*) { choose(mode); });
            }
            setTitle(root, "Node_4/Button_1", "Button next");
            if (engine::ui::Button* next = buttonAt(root, "Node_4/Button_1")) {
                next->addClickEventListener([this](engine::Ref*) {
                    click();
                    scheduleOnce(
                        [this](float) {
                            // The card editor starts its sensor guide from the hook its room sets.
                            const int mode = m_guideColorMode;
                            GameSceneManager::getInstance()->changeCurScene(
                                StateProgrammingGameScene, GameSceneManager::kTransitionMoveIn);
                            if (guideAnimationHook()) guideAnimationHook()(mode);
                        },
                        0.1f, "openCardGuide");
                });
            }
            AdaptUIManager* adapt = AdaptUIManager::getInstance();
            adapt->setToScreenCentor(root);
            if (mask) mask->setPosition(adapt->getToLBInByDis(mask, 0.0f, 0.0f, 0));
        });
    if (dialog) dialog->setName("popscene");
}

std::function<void(int)>& NewSensorConfigScene::guideAnimationHook() {
    static std::function<void(int)> hook;
    return hook;
}
