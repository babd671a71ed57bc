#include "update/StartUpdateAllScene.h"

#include "link/titlebar/QVBaseLayer.h"
#include "config/ConfigDataManager.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Scale9Sprite.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "update/UpdateScreenKit.h"

engine::Scene* StartUpdateAllScene::createScene(std::string titleKey,
                                                std::vector<StructStartUpdateContent> items) {
    engine::Scene* scene = engine::Scene::create();
    if (QVBaseLayer* bar = QVBaseLayer::create()) {
        bar->initTitle(updatekit::text(titleKey));
        scene->addChild(bar, 2);
    }
    if (StartUpdateAllScene* layer = create(std::move(items))) scene->addChild(layer);
    return scene;
}

StartUpdateAllScene* StartUpdateAllScene::create(std::vector<StructStartUpdateContent> items) {
    auto* layer = new StartUpdateAllScene();
    if (layer->init(std::move(items))) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool StartUpdateAllScene::init(std::vector<StructStartUpdateContent> items) {
    if (!engine::Layer::init()) return false;
    m_items = std::move(items);
    initUI();
    initList();
    return true;
}

void StartUpdateAllScene::initUI() {
    const engine::Vec2 centre = updatekit::visibleCentre();
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    engine::Sprite* backdrop = updatekit::skinSprite("bg_onlyblackscene.png");
    const engine::Size size = backdrop->getContentSize();
    if (size.width > 0.0f && size.height > 0.0f) {
        backdrop->setScaleX(window.width / size.width);
        backdrop->setScaleY(window.height / size.height);
    }
    backdrop->setPosition(centre);
    addChild(backdrop, -100);

    const engine::Size lineSize = updatekit::skinSprite("ui_line_setscene.png")->getContentSize();
    engine::Scale9Sprite* line = engine::Scale9Sprite::create(updatekit::skin("ui_line_setscene.png"));
    if (!line) line = engine::Scale9Sprite::create();
    line->setContentSize(engine::Size(size.width, lineSize.height));
    line->setPosition(centre + engine::Vec2(0.0f, 160.0f));
    addChild(line);

    m_update = engine::ui::Button::create(updatekit::skin("ui_firmware_all.png"),
                                          updatekit::skin("ui_firmware_all_selected.png"));
    m_update->setName("updateBtn");
    m_update->setTitleFontName(updatekit::kBoldFont);
    m_update->setTitleFontSize(20);
    m_update->setTitleText(updatekit::text("Updates"));
    m_update->setTitleColor(engine::Color3B(255, 255, 255));
    m_update->setPosition(centre + engine::Vec2(0.0f, -200.0f));
    m_update->addTouchEventListener([this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
        oneUpdateSensorClick(sender, type);
    });
    addChild(m_update);

    engine::ui::Button* back = updatekit::backButton();
    back->setName("btn_back");
    back->addTouchEventListener(
        [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) { backBtnClick(sender, type); });
    addChild(back);
}

void StartUpdateAllScene::initList() {
    const engine::Size rowPicture = updatekit::skinSprite("ui_firmware_line.png")->getContentSize();
    m_list = engine::ui::ListView::create();
    m_list->setName("listView");
    m_list->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
    m_list->setTouchEnabled(true);
    m_list->setBounceEnabled(true);
    m_list->setItemsMargin(20.0f);
    m_list->setAnchorPoint(engine::Vec2::ZERO);
    m_list->setContentSize(engine::Size(rowPicture.width + 20.0f, 270.0f));
    m_list->setPosition(updatekit::visibleCentre() + engine::Vec2(-250.0f, -150.0f));
    addChild(m_list);
    const int language = ConfigDataManager::getInstance()->getLanguageType();
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const StructStartUpdateContent& item = m_items[i];
        auto* rowButton = engine::ui::Button::create(updatekit::skin("ui_firmware_line.png"),
                                                     updatekit::skin("ui_firmware_line.png"));
        rowButton->setAnchorPoint(engine::Vec2::ZERO);
        rowButton->setTag(kRowButtonTag);
        const float rowWidth = rowButton->getContentSize().width;
        auto* row = engine::ui::Layout::create();
        row->setContentSize(engine::Size(rowWidth, 50.0f));
        row->addChild(rowButton);
        const std::string name = language == LanguageChinese   ? item.nameCh
                                 : language == LanguageEnglish ? item.nameEn
                                                               : std::string();
        auto* nameLabel = engine::ui::Text::create(name, updatekit::kRegularFont, 20.0f);
        nameLabel->setName("name");
        nameLabel->setTextColor(engine::Color4B(255, 255, 255, 255));
        nameLabel->setAnchorPoint(engine::Vec2::ZERO);
        nameLabel->setPosition(engine::Vec2(20.0f, 20.0f));
        row->addChild(nameLabel);
        auto* detail = engine::ui::Text::create(item.detail, updatekit::kRegularFont, 20.0f);
        detail->setName("detail");
        detail->setTextColor(engine::Color4B(255, 255, 255, 255));
        detail->setAnchorPoint(engine::Vec2::ZERO);
        detail->setPosition(engine::Vec2(200.0f, 20.0f));
        row->addChild(detail);
        auto* info = engine::ui::Button::create(updatekit::skin("ui_firmware_prompt.png"),
                                                updatekit::skin("ui_firmware_prompt_selected.png"));
        info->setName("info");
        info->setTag(static_cast<int>(i));
        info->setPosition(engine::Vec2(rowWidth - 30.0f, 30.0f));
        info->addTouchEventListener([this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            promptClick(sender, type);
        });
        row->addChild(info);
        m_list->pushBackCustomItem(row);
    }
}

void StartUpdateAllScene::oneUpdateSensorClick(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    using Type = engine::ui::Widget::TouchEventType;
    if (type == Type::BEGAN || type == Type::MOVED) {
        m_update->setTitleColor(
            engine::Color3B(updatekit::kPressedRed, updatekit::kPressedGreen, updatekit::kPressedBlue));
        return;
    }
    if (type != Type::ENDED) return;
    m_update->setTouchEnabled(false);
    m_update->setTitleColor(engine::Color3B(255, 255, 255));
    updatekit::play(updatekit::kClickSound);
    engine::Director* director = engine::Director::getInstance();
    director->popScene();
    director->getEventDispatcher()->dispatchCustomEvent(kStartEvent, nullptr);
}

void StartUpdateAllScene::backBtnClick(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type == engine::ui::Widget::TouchEventType::ENDED) engine::Director::getInstance()->popScene();
}

void StartUpdateAllScene::promptClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return;
    updatekit::play(updatekit::kClickSound);
    const int index = node->getTag();
    if (index < 0 || index >= static_cast<int>(m_items.size())) return;
    const int language = ConfigDataManager::getInstance()->getLanguageType();
    const std::string content = language == LanguageChinese   ? m_items[index].promptCh
                                : language == LanguageEnglish ? m_items[index].promptEn
                                                              : std::string();
    updatekit::showDialog(this, "", content, updatekit::text("OK"), updatekit::text("Cancel"), 1, nullptr,
                          10);
}
