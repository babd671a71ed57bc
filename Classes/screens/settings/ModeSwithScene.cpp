#include "screens/settings/ModeSwithScene.h"

#include <algorithm>

#include "app/AudioCache.h"
#include "app/ClipLayer.h"
#include "app/base/CultrureService.h"
#include "config/ConfigDataManager.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "link/BlueService.h"

namespace {

const engine::Color3B kPlain(255, 255, 255);
const engine::Color3B kChosen(220, 38, 38);
constexpr int kGoAnywhereIndex = 2;
constexpr int kOffRoadProduct = 1;  // the product whose update module is "OffRoadUpdate"

}  // namespace

const std::array<ModeSwithScene::Mode, 3>& ModeSwithScene::modes() {
    static const std::array<Mode, 3> table = {{
        {"balance engine", "switch to Self-balancing mode", ModeSelfBalancing},
        {"free algorithm", "switching to a free control mode", 1},
        {"go-anywhere vehicle", "switch to go-anywhere vehicle mode", 13},
    }};
    return table;
}

int ModeSwithScene::indexOfModeType(int modeType) {
    if (modeType == 13) return 2;
    if (modeType >= 3 || modeType < 0) return 0;
    return modeType;
}

ModeSwithScene::ModeSwithScene() {
    for (std::size_t i = 0; i < modes().size(); ++i) m_confirmKeys[i] = modes()[i].confirmKey;
}

engine::Scene* ModeSwithScene::createScene() { return sceneWith(ModeSwithScene::create(), ""); }

bool ModeSwithScene::init() {
    if (!engine::Layer::init()) return false;
    addChild(ClipLayer::create(), 1024);
    initUI();
    return true;
}

void ModeSwithScene::initUI() {
    CultrureService* texts = CultrureService::getInstance();
    ConfigDataManager* config = ConfigDataManager::getInstance();
    const engine::Size box = boxSize();
    const float cx = box.width / 2.0f;
    const float cy = box.height / 2.0f;

    m_btnLayer = engine::Layer::create();
    m_btnLayer->setPosition(engine::Vec2::ZERO);
    addChild(m_btnLayer);
    for (std::size_t i = 0; i < modes().size(); ++i) {
        const std::string title = texts->getString(modes()[i].buttonKey);
        if (engine::Label* measure = engine::Label::createWithTTF(title, kBoldFont, 20.0f)) {
            m_maxLabelWidth = std::max(m_maxLabelWidth, measure->getContentSize().width);
        }
        auto* button = engine::ui::Button::create(config->fullPathForSkin("btn_transparent.png"));
        button->ignoreContentAdaptWithSize(false);
        button->setContentSize(choiceButtonSize(button->getContentSize()));
        button->setZoomScale(0.0f);
        button->setTitleText(title);
        button->setTitleColor(kPlain);
        button->setTitleFontName(kBoldFont);
        button->setTitleFontSize(20.0f);
        button->setPosition(engine::Vec2(cx, cy + 65.0f - 65.0f * static_cast<float>(i)));
        button->setTag(static_cast<int>(i));
        button->addClickEventListener([this](engine::Ref* sender) { ModelChangeClick(sender); });
        m_btnLayer->addChild(button, 100);
    }
    for (float dy : {97.5f, 32.5f, -32.5f, -97.5f}) {
        engine::Sprite* line = skinSprite("ui_setlanguage_line.png");
        line->setPosition(engine::Vec2(cx, cy + dy));
        addChild(line, 100);
    }
    m_marker = skinSprite("ui_languageselect_yellowhook.png");
    m_marker->setAnchorPoint(engine::Vec2(1.0f, 0.5f));
    m_marker->setPosition(engine::Vec2(10000000.0f, 0.0f));
    addChild(m_marker, 100);

    schedule(
        [this](float) {
            clickBtnChangeState(indexOfModeType(ConfigDataManager::getInstance()->getModeType()));
        },
        kFollowInterval, "updateMode");
}

engine::ui::Button* ModeSwithScene::getModeButton(int index) const {
    return m_btnLayer ? dynamic_cast<engine::ui::Button*>(m_btnLayer->getChildByTag(index)) : nullptr;
}

void ModeSwithScene::clickBtnChangeState(int index) {
    for (engine::Node* child : m_btnLayer->getChildren()) {
        auto* button = dynamic_cast<engine::ui::Button*>(child);
        if (!button) continue;
        button->setTitleColor(kPlain);
        button->setTouchEnabled(true);
    }
    engine::ui::Button* chosen = getModeButton(index);
    if (!chosen) return;
    chosen->setTouchEnabled(false);
    chosen->setTitleColor(kChosen);
    // The tick's right edge stands 10 before the chosen name itself: measured against the
    // widest name it stood far from a short one ("Balance" beside "Go-anywhere vehicle").
    const engine::Vec2 at = chosen->getPosition();
    engine::Label* name = chosen->getTitleRenderer();
    const float nameWidth = name ? name->getContentSize().width : m_maxLabelWidth;
    m_marker->setPosition(engine::Vec2(at.x - (nameWidth * 0.5f + 10.0f), at.y));
}

void ModeSwithScene::ModelChangeClick(engine::Ref* sender) {
    auto* button = static_cast<engine::ui::Button*>(sender);
    const int index = button->getTag();
    if (index < 0 || index >= static_cast<int>(modes().size())) return;
    button->setEnabled(false);
    CultrureService* texts = CultrureService::getInstance();
    if (!BlueService::getInstance()->getIsShakeHands()) {
        afterDelay(kDialogDelay, [button]() {
            button->setEnabled(true);
            AudioCache::getInstance()->playEffect(kWarnSound);
            showNotConnected();
        });
        return;
    }
    AudioCache::getInstance()->playEffect(kClickSound);
    afterDelay(kDialogDelay, [this, button, index, texts]() {
        button->setEnabled(true);
        AudioCache::getInstance()->playEffect(kWarnSound);
        if (index == kGoAnywhereIndex && ConfigDataManager::getInstance()->getTavoType() != kOffRoadProduct) {
            showDialog("", texts->getString("not_suport_offroad"), texts->getString("OK"), "", 1, nullptr,
                       nullptr, 1000);
            return;
        }
        const int modeType = modes()[index].modeType;
        showDialog(
            texts->getString("prompt"), texts->getString(m_confirmKeys[index]), texts->getString("OK"),
            texts->getString("Cancel"), 2,
            [this, index, modeType]() {
                ConfigDataManager::getInstance()->setModeType(modeType);
                BlueService::getInstance()->chooseMachine(modeType);
                clickBtnChangeState(index);
            },
            nullptr);
    });
}
