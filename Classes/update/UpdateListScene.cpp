#include "update/UpdateListScene.h"

#include "app/AdaptUIManager.h"
#include "app/GameSceneManager.h"
#include "config/ConfigDataManager.h"
#include "engine/Director.h"
#include "engine/EventCustom.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerCustom.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Scale9Sprite.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/TransitionMoveInB.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "link/BlueService.h"
#include "update/ProgressLayer.h"
#include "update/UpdateScreenKit.h"

const UpdateListKind& UpdateListKind::firmware() {
    static const UpdateListKind kind{"Firmware Update",
                                     1,
                                     "sensor/",
                                     0.4f,
                                     true,
                                     true,
                                     true,
                                     true,
                                     200.0f,
                                     true,
                                     true,
                                     ProgressLayer::kKindFirmware,
                                     {"Updating", "UpdatingTip2", "UpdatingTip3", "UpdatingTip4"}};
    return kind;
}

const UpdateListKind& UpdateListKind::voiceLibrary() {
    static const UpdateListKind kind{"Voice Data Update",
                                     2,
                                     "sound/",
                                     0.3f,
                                     false,
                                     false,
                                     false,
                                     false,
                                     200.0f,
                                     false,
                                     false,
                                     ProgressLayer::kKindVoiceLibrary,
                                     {"Audio", "UpdatingTip2", "UpdatingTip3"}};
    return kind;
}

UpdateListScene::~UpdateListScene() { unsubscribe(); }

bool UpdateListScene::init() {
    if (!engine::Layer::init()) return false;
    resultPopShown = false;
    ConfigDataManager::getInstance()->setPercentscene(PercentSceneUpdate);
    const engine::Vec2 centre = updatekit::visibleCentre();
    const engine::Size window = engine::Director::getInstance()->getWinSize();

    engine::Sprite* background = updatekit::skinSprite("bg_onlyblackscene.png");
    const engine::Size bgSize = background->getContentSize();
    if (bgSize.width > 0.0f && bgSize.height > 0.0f) {
        background->setScaleX(window.width / bgSize.width);
        background->setScaleY(window.height / bgSize.height);
    }
    background->setPosition(centre);
    addChild(background, -100);

    const engine::Size lineSize = updatekit::skinSprite("ui_line_setscene.png")->getContentSize();
    engine::Scale9Sprite* line = engine::Scale9Sprite::create(updatekit::skin("ui_line_setscene.png"));
    if (!line) line = engine::Scale9Sprite::create();
    // Under the title across the screen, on both lists (the backdrop picture is only a tile).
    line->setName("line");
    line->setContentSize(engine::Size(updatekit::visibleSize().width, lineSize.height));
    line->setPosition(centre + engine::Vec2(0.0f, 160.0f));
    addChild(line);

    updateBtn = engine::ui::Button::create(updatekit::skin("ui_firmware_all.png"),
                                           updatekit::skin("ui_firmware_all_selected.png"));
    updateBtn->setName("updateBtn");
    updateBtn->setTitleFontName(updatekit::kBoldFont);
    updateBtn->setTitleFontSize(20);
    updateBtn->setTitleText(updatekit::text("Updates"));
    updateBtn->setTitleColor(engine::Color3B(255, 255, 255));
    updateBtn->addTouchEventListener([this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
        oneUpdateSensorClick(sender, type);
    });
    updateBtn->setPosition(centre + engine::Vec2(0.0f, -200.0f));
    addChild(updateBtn);

    engine::ui::Button* back = updatekit::backButton();
    back->setName("btn_back");
    back->addTouchEventListener(
        [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) { backBtnClick(sender, type); });
    addChild(back);

    if (m_kind.fitScreen) {
        AdaptUIManager* adapt = AdaptUIManager::getInstance();
        adapt->setScaleByScreenWidth(line, false);
        adapt->setScaleScreenMin(back, true);
        adapt->setScaleScreenMin(updateBtn, true);
        adapt->setFillScreen(background);
        back->setPosition(adapt->getToLTInByDis(back, 55.0f, 55.0f, AnchorPointCenter));
    }
    return true;
}

void UpdateListScene::onEnter() {
    engine::Layer::onEnter();
    if (BlueService::getInstance()->getSwitchNum() == kFirmwareMode) {
        updateBtn->setTouchEnabled(true);
    } else {
        BlueService::getInstance()->SwitchState(kFirmwareMode);
        scheduleModeCheck();
    }
    if (listView) {
        listView->removeFromParent();
        listView = nullptr;
    }
    ListInit();
}

void UpdateListScene::onExit() {
    engine::Layer::onExit();
    unsubscribe();
    getEventDispatcher()->removeEventListenersForTarget(this);
    unschedule(kModeCheckKey);
}

bool UpdateListScene::isModeCheckPending() const { return isScheduled(kModeCheckKey); }

std::string UpdateListScene::rowName(const firmWare& entry) const {
    if (!m_kind.nameByLanguage) return entry.firmName;
    const int language = ConfigDataManager::getInstance()->getLanguageType();
    if (language == LanguageChinese) return entry.firmName;
    if (language == LanguageEnglish) return entry.firmEnName;
    return std::string();
}

void UpdateListScene::ListInit() {
    const engine::Size rowPicture = updatekit::skinSprite("ui_firmware_line.png")->getContentSize();
    const engine::Vec2 centre = updatekit::visibleCentre();
    listView = engine::ui::ListView::create();
    listView->setName("listView");
    listView->setTouchEnabled(true);
    listView->setBounceEnabled(true);
    listView->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
    listView->setItemsMargin(20.0f);
    listView->setContentSize(engine::Size(rowPicture.width + 20.0f, 270.0f));
    if (m_kind.listCentred) {
        listView->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        listView->setPosition(centre);
    } else {
        // Centred across, as the firmware list's rows are.
        listView->setAnchorPoint(engine::Vec2::ZERO);
        listView->setPosition(centre + engine::Vec2(-listView->getContentSize().width / 2.0f, -150.0f));
    }
    listView->addEventListener([this](engine::Ref* sender, engine::ui::ListView::EventType type) {
        selectedItemEvent(sender, static_cast<int>(type));
    });
    listView->setVisible(true);
    addChild(listView);

    const std::vector<firmWare> list = files();
    for (std::size_t i = 0; i < list.size(); ++i) {
        auto* row = engine::ui::Layout::create();
        row->setContentSize(engine::Size(rowPicture.width, 50.0f));
        auto* rowButton = engine::ui::Button::create(updatekit::skin("ui_firmware_line.png"),
                                                     updatekit::skin("ui_firmware_line.png"));
        rowButton->setAnchorPoint(engine::Vec2::ZERO);
        rowButton->setTag(kRowButtonTag);
        row->addChild(rowButton);
        auto* name = engine::ui::Text::create(rowName(list[i]), updatekit::kRegularFont, 20.0f);
        name->setName("name");
        name->setTextColor(engine::Color4B(255, 255, 255, 255));
        name->setAnchorPoint(engine::Vec2::ZERO);
        name->setPosition(engine::Vec2(20.0f, 20.0f));
        row->addChild(name);
        auto* version = engine::ui::Text::create(list[i].firmVersion, updatekit::kRegularFont, 20.0f);
        version->setName("version");
        version->setTextColor(engine::Color4B(255, 255, 255, 255));
        version->setAnchorPoint(engine::Vec2::ZERO);
        version->setPosition(engine::Vec2(m_kind.versionX, 20.0f));
        row->addChild(version);
        auto* notes = engine::ui::Button::create(updatekit::skin("ui_firmware_prompt.png"),
                                                 updatekit::skin("ui_firmware_prompt_selected.png"));
        notes->setName("notes");
        notes->setTag(static_cast<int>(i));
        notes->setPosition(engine::Vec2(rowPicture.width - 30.0f, 30.0f));
        notes->addTouchEventListener([this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            promptClick(sender, type);
        });
        row->addChild(notes);
        listView->pushBackCustomItem(row);
    }
    if (m_kind.listCentred) AdaptUIManager::getInstance()->setScaleScreenMin(listView, true);
}

void UpdateListScene::subscribe() {
    unsubscribe();
    queryListener = engine::EventListenerCustom::create(
        kQueryEvent, [this](engine::EventCustom* event) { Application_QueryResultCallFunc(event); });
    queryListener->retain();
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(queryListener, this);
}

void UpdateListScene::unsubscribe() {
    if (!queryListener) return;
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(queryListener);
    queryListener->release();
    queryListener = nullptr;
}

void UpdateListScene::oneUpdateSensorClick(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    using Type = engine::ui::Widget::TouchEventType;
    if (type == Type::BEGAN || type == Type::MOVED) {
        updateBtn->setTitleColor(
            engine::Color3B(updatekit::kPressedRed, updatekit::kPressedGreen, updatekit::kPressedBlue));
        return;
    }
    // A press that slides off takes the pressed colour back with it.
    updateBtn->setTitleColor(engine::Color3B(255, 255, 255));
    if (type != Type::ENDED) return;
    updateBtn->setTouchEnabled(false);
    if (m_kind.resultDialogPerPress) resultPopShown = false;
    updateBtn->setTitleColor(engine::Color3B(255, 255, 255));
    if (!m_kind.resultDialogPerPress) engine::log("一键更新");
    if (m_kind.resultDialogPerPress) updatekit::play(updatekit::kClickSound);
    subscribe();
    if (!m_kind.resultDialogPerPress) updatekit::play(updatekit::kClickSound);

    BlueService* link = BlueService::getInstance();
    const std::vector<firmWare> list = files();
    if (link->getSwitchNum() != kFirmwareMode) {
        // The firmware list asks for the mode again and its check gives the button back. The
        // voice list does nothing more: its button waits for an answer or a new entry, which
        // asks for the mode.
        if (m_kind.linkKind == 1) {
            link->SwitchState(kFirmwareMode);
            scheduleModeCheck();
        }
        return;
    }
    if (list.empty()) {
        if (m_kind.linkKind == 1) {
            // Nothing is left to install: the controller is not asked about an empty list.
            updateBtn->setTouchEnabled(true);
            updatekit::afterDelay(this, updatekit::kDialogDelay, []() {
                GameSceneManager::getInstance()->changeCurScene(StateAllUpdateLayer,
                                                                GameSceneManager::kTransitionMoveIn);
            });
        } else {
            link->SwitchState(kFirmwareMode);
            scheduleModeCheck();
        }
        return;
    }
    // The query's answer gives the button back; a check still pending must not do it first.
    unschedule(kModeCheckKey);
    queryFiles(list);
}

void UpdateListScene::scheduleModeCheck() {
    unschedule(kModeCheckKey);
    scheduleOnce([this](float dt) { myupdate(dt); }, m_kind.modeCheckDelay, kModeCheckKey);
}

void UpdateListScene::myupdate(float) {
    BlueService* link = BlueService::getInstance();
    const int mode = link->getSwitchNum();
    if (m_kind.logModeCheck) engine::log("%d------", mode);
    if (mode == kFirmwareMode) {
        unschedule(kModeCheckKey);
        updateBtn->setTouchEnabled(true);
        return;
    }
    if (mode == kNormalMode) {
        // The controller did not take the firmware mode (its reply lost or late): the user may
        // press again, which asks once more.
        updateBtn->setTouchEnabled(true);
        return;
    }
    updatekit::play(updatekit::kWarnSound);
    if (m_kind.linkKind == 1) {
        updateBtn->setTouchEnabled(false);
        link->setSwitchNum(kNormalMode);
    } else {
        link->setSwitchNum(kNormalMode);
        updateBtn->setTouchEnabled(false);
    }
    unschedule(kModeCheckKey);
    updatekit::afterDelay(this, updatekit::kDialogDelay, [this]() {
        updatekit::showDialog(
            nullptr, updatekit::text("prompt"), updatekit::text("mode switch unsuccessful"),
            updatekit::text("OK"), "", 1,
            [this]() {
                updatekit::afterDelay(this, updatekit::kDialogDelay, [this]() {
                    updatekit::showDialog(
                        nullptr, updatekit::text("prompt"), updatekit::text("continue switch download mode"),
                        updatekit::text("OK"), "", 1,
                        [this]() {
                            BlueService::getInstance()->SwitchState(kFirmwareMode);
                            scheduleModeCheck();
                        },
                        updatekit::kModeDialogZOrder);
                });
            },
            updatekit::kModeDialogZOrder);
    });
}

void UpdateListScene::openProgress() {
    std::string tip;
    for (const char* key : m_kind.tipKeys) {
        if (!tip.empty()) tip += "\n";
        tip += updatekit::text(key);
    }
    const int lines = static_cast<int>(m_kind.tipKeys.size());
    const std::string kind = m_kind.progressKind;
    m_progressPending = true;
    updatekit::afterDelay(this, updatekit::kDialogDelay, [tip, kind, lines]() {
        engine::Scene* progress = ProgressLayer::createScene(tip, kind, lines);
        GameSceneManager::getInstance()->setGameState(StateNone);
        engine::Director::getInstance()->replaceScene(
            engine::TransitionMoveInB::create(GameSceneManager::kTransitionSeconds, progress));
    });
}

void UpdateListScene::Application_QueryResultCallFunc(engine::EventCustom* event) {
    const auto* code = event ? static_cast<const unsigned char*>(event->getUserData()) : nullptr;
    if (!code) return;
    queryCode = *code;
    if (queryCode == 1 || (m_kind.forceFlagAccepts && ConfigIsForceUpdataFirm)) {
        // The link sends the file now: the list only waits for the progress screen. A second
        // press would query again and break the transfer; later answers are the progress
        // screen's.
        if (!m_kind.resultDialogPerPress) engine::log("sound list %zu", files().size());
        unsubscribe();
        unschedule(kModeCheckKey);
        openProgress();
        return;
    }
    updateBtn->setTouchEnabled(true);
    ConfigDataManager* config = ConfigDataManager::getInstance();
    const std::string message = config->getQueryUpdateResult(queryCode).message;
    if (queryCode == 3) {
        eraseFirst();
        if (!m_kind.resultDialogPerPress) engine::log("sound list %zu", files().size());
    } else if (!resultPopShown) {
        resultPopShown = true;
        updatekit::play(updatekit::kWarnSound);
        updatekit::afterDelay(this, updatekit::kDialogDelay, [this, message]() {
            updatekit::showDialog(this, updatekit::text("prompt"), message, updatekit::text("OK"), "", 1,
                                  nullptr);
        });
    }
    if (!files().empty()) return;
    if (!m_kind.resultDialogPerPress) updatekit::play(updatekit::kWarnSound);
    engine::FileUtils* fileUtils = engine::FileUtils::getInstance();
    const std::string folder = fileUtils->getWritablePath() + m_kind.folder;
    if (fileUtils->isDirectoryExist(folder)) fileUtils->removeDirectory(folder);
    updatekit::afterDelay(this, updatekit::kDialogDelay, [this, message]() {
        updatekit::showDialog(this, updatekit::text("prompt"), message, updatekit::text("OK"), "", 1, []() {
            GameSceneManager::getInstance()->changeCurScene(StateAllUpdateLayer,
                                                            GameSceneManager::kTransitionMoveIn);
        });
    });
}

void UpdateListScene::promptClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return;
    if (m_kind.linkKind == 1) updatekit::play(updatekit::kClickSound);
    const std::vector<firmWare> list = files();
    const int index = node->getTag();
    if (index < 0 || index >= static_cast<int>(list.size())) return;
    showNotes(list[static_cast<std::size_t>(index)]);
}

void UpdateListScene::selectedItemEvent(engine::Ref*, int) {
    if (!m_kind.resultDialogPerPress && listView)
        engine::log("ppppppppppp%ld", listView->getCurSelectedIndex());
}

void UpdateListScene::backBtnClick(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    // The controller took the file and the transfer runs: leaving now would ask for the normal
    // mode under it and lose the progress screen.
    if (m_progressPending) return;
    goBack();
}
