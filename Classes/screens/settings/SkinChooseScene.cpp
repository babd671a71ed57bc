/*
 * Shows a two-column grid of skins, the built-in one first, and lets the user download, resume,
 * apply or delete them. Each cell is tagged with its skin type and has a state number in
 * m_cellStates; changeState turns that number into a look through kRowLooks, and a tap on the main
 * button reads its action from the same table. NetRequest does the transfer and reports to the
 * registered chooser through barSetPercent, downFinish and deleteSkinbyId. Whether a skin counts
 * as downloaded is decided by its folder on disk, while ConfigDataManager keeps the list, the
 * chosen index and the transfer flags. The cells must exist before enterStates gives them their
 * states.
 */
#include "screens/settings/SkinChooseScene.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "app/AudioCache.h"
#include "app/CubeCrossPlatform.h"
#include "app/base/CultrureService.h"
#include "app/GameSceneManager.h"
#include "link/titlebar/QVBaseLayer.h"
#include "config/ConfigDataManager.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/FileUtils.h"
#include "engine/LayoutLoader.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "net/NetRequest.h"
#include "screens/settings/SettingsPanel.h"

namespace {

const engine::Color3B kRed(255, 0, 0);
const engine::Color3B kWhite(255, 255, 255);

// What a tap on the main button does. It is looked up by state at the moment of the tap, so one
// listener serves a cell through all its states.
enum class Action { None, Download, Resume, ApplyBuiltIn };

// What a cell shows in one row state.
struct RowLook {
    // When this is false, changeState leaves the button's title and textures as they were and only
    // hides it.
    bool mainShown;
    bool mainEnabled;
    const char* mainTitleKey;  // empty title when null
    bool redTitle;
    bool redTextures;
    Action mainAction;
    bool downloadedButtons;  // buttons 6 and 7 shown and enabled
    bool barShown;
    // Null leaves the bar's present text alone.
    const char* barTextKey;
    // Set for state 1 only. A paused bar keeps the percentage it had reached, but a resumed one
    // passes through state 1 and starts from 0 until the next progress report.
    bool resetBar;
    bool red;  // name colour and background
};

// The position in the table is the state number, so the rows must stay in the order of the state
// constants. State 5, for example, shows an untitled white main button that resumes, above a bar
// reading "pause Download". State 4 has neither Apply nor Delete, so the skin in use cannot be
// deleted from its cell.
const RowLook kRowLooks[] = {
    /* 0 */ {true, true, "Download", false, false, Action::Download, false, false, nullptr, false, false},
    /* 1 */ {true, false, nullptr, false, false, Action::None, false, true, "downloading", true, false},
    /* 2 */ {false, false, "", true, true, Action::None, true, false, nullptr, false, true},
    /* 3 */ {true, true, "application", true, true, Action::ApplyBuiltIn, false, false, nullptr, false, true},
    /* 4 */ {true, true, "Already applied", true, true, Action::None, false, false, nullptr, false, true},
    /* 5 */ {true, true, nullptr, false, false, Action::Resume, false, true, "pause Download", false, false},
};

std::string skinPath(const std::string& name) {
    return ConfigDataManager::getInstance()->fullPathForSkin(name);
}

std::string text(const char* key) { return CultrureService::getInstance()->getString(key); }

void playClick() { AudioCache::getInstance()->playEffect(SettingsPanel::kClickSound); }

// Hands back a copy of the first entry with this type, so the caller can go on using it after the
// configured list has changed. When nothing matches, the output is left untouched and the result
// is false.
bool findSkin(int type, Skin* out) {
    for (const Skin& skin : ConfigDataManager::getInstance()->getSkinVector()) {
        if (skin.type == type) {
            *out = skin;
            return true;
        }
    }
    return false;
}

// A node's tag is set once, where its name is found.
engine::Node* tagged(engine::Node* root, const std::string& name, int tag) {
    // A null root gives null, which lets calls be nested: a layout without the background simply
    // has no image either.
    engine::Node* node = root ? root->getChildByName(name) : nullptr;
    if (node) node->setTag(tag);
    return node;
}

}  // namespace

engine::Scene* SkinChooseScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    SkinChooseScene* layer = SkinChooseScene::create();
    if (layer) scene->addChild(layer);
    if (QVBaseLayer* bar = QVBaseLayer::create()) {
        bar->initTitle(text("skin Download Center"));
        scene->addChild(bar, 2);
    }
    // Registers the layer for transfer reports as soon as it is built, before the scene is shown.
    // NetRequest is given a plain pointer, so deregister has to take it back before the layer is
    // gone.
    NetRequest::getInstance()->setSkinChoose(layer);
    return scene;
}

// One is added for the built-in skin and one more to round up: 3 skins make 4 cells and 5 / 2 = 2
// rows, 4 skins make 5 cells and 6 / 2 = 3 rows. An empty list still gives one row.
int SkinChooseScene::rowsFor(std::size_t skins) { return static_cast<int>((skins + 1 + 1) / 2); }

// Slots fill from left to right, then downwards: slot 3 is in column 3 % 2 = 1 and row 3 / 2 = 1.
// Heights grow upwards, so the position starts from the grid's full height and goes down one step
// per row; the row count must be the one the inner container was sized with.
engine::Vec2 SkinChooseScene::cellPosition(int slot, int rows) {
    return engine::Vec2(
        static_cast<float>(slot % 2) * kColumnStep + kLeftColumn,
        static_cast<float>(rows) * kRowHeight - static_cast<float>(slot / 2) * kRowStep - kCellTopOffset);
}

// Accepts one to nine digits without a leading zero. Nine digits at most keep the number within an
// int for apply, and with no leading zero the number turns back into the same text when
// enterStates compares it: "07" would become 7 and never match. Digits alone also keep the id a
// single folder name.
bool SkinChooseScene::isSkinId(const std::string& id) {
    if (id.empty() || id.size() > 9 || id[0] == '0') return false;
    for (char c : id) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// Id "12" gives a folder ending in "skin0012/". A refused id gives an empty string, which
// hasSkinFolder treats as no folder, so nothing is looked up or removed for it.
std::string SkinChooseScene::skinFolder(const std::string& id) {
    if (!isSkinId(id)) return std::string();
    return engine::FileUtils::getInstance()->getWritablePath() + NetRequest::kSkinImageFolder + "skin00" +
           id + "/";
}

namespace {

bool hasSkinFolder(const std::string& id) {
    const std::string folder = SkinChooseScene::skinFolder(id);
    return !folder.empty() && engine::FileUtils::getInstance()->isDirectoryExist(folder);
}

}  // namespace

bool SkinChooseScene::init() {
    if (!engine::Layer::init()) return false;
    addChild(SettingsPanel::titleSeparator(), 1);

    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyPressed = [](engine::EventKeyboard::KeyCode, engine::Event*) {};
    keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event* event) {
        onKeyReleased(code, event);
    };
    // Added before the layout is loaded, so the keys still lead home when the layout or its scroll
    // view is missing and init returns early.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);

    const std::vector<Skin> skins = ConfigDataManager::getInstance()->getSkinVector();
    m_rows = rowsFor(skins.size());

    engine::Node* root = engine::LayoutLoader::createNode(skinPath(kLayout));
    if (!root) return true;
    addChild(root);
    if (auto* back = dynamic_cast<engine::ui::Button*>(root->getChildByName("Button_back"))) {
        back->addClickEventListener([](engine::Ref*) {
            GameSceneManager::getInstance()->home();
            AudioCache::getInstance()->playEffect(SettingsPanel::kBackSound);
        });
    }
    m_scrollView = dynamic_cast<engine::ui::ScrollView*>(root->getChildByName("ScrollView_1"));
    if (!m_scrollView) return true;
    m_scrollView->setScrollBarColor(kWhite);
    m_scrollView->setScrollBarOpacity(25);
    m_scrollView->setScrollBarPositionFromCornerForVertical(engine::Vec2(6.0f, 6.0f));
    // The height comes from the same row count that cellPosition uses, so the first row lands at
    // the top of the grid.
    m_scrollView->setInnerContainerSize(engine::Size(kGridWidth, static_cast<float>(m_rows) * kRowHeight));

    if (engine::Node* cell =
            createDownloadView(skinPath("ui_skin_icon.png"), text("robot"), kBuiltInId, kBuiltInType)) {
        cell->setPosition(cellPosition(0, m_rows));
        m_scrollView->addChild(cell);
    }
    const std::string icons = engine::FileUtils::getInstance()->getWritablePath() + "icon/";
    for (std::size_t k = 0; k < skins.size(); ++k) {
        const Skin& skin = skins[k];
        std::string name = skin.name;
        if (skin.type == 1) name = text("dinosaur");
        if (skin.type == 2) name = text("qvRobot");
        engine::Node* cell = createDownloadView(icons + "Thumbnail" + std::to_string(skin.type) + ".png",
                                                name, skin.id, skin.type);
        if (!cell) continue;
        // Slot 0 belongs to the built-in skin, so list entry k takes slot k + 1. A cell that could
        // not be built leaves its slot empty rather than moving the later ones.
        cell->setPosition(cellPosition(static_cast<int>(k) + 1, m_rows));
        m_scrollView->addChild(cell);
    }
    // Comes after the cells are in the scroll view, because changeState records and paints nothing
    // for a type whose cell it cannot find.
    enterStates(ConfigDataManager::getInstance()->getSkinIndex());
    return true;
}

engine::Node* SkinChooseScene::createDownloadView(const std::string& imagePath, const std::string& name,
                                                  const std::string& id, int tag) {
    engine::Node* cell = engine::LayoutLoader::createNode(skinPath(kCellLayout));
    if (!cell) return nullptr;
    // The type is the cell's key: getCell finds it among the scroll view's children by this tag,
    // so types must be unique within the grid.
    cell->setTag(tag);
    engine::Node* background = tagged(cell, "Sprite_3", kBackgroundTag);
    auto* image = dynamic_cast<engine::ui::ImageView*>(tagged(background, "Image_2", kImageTag));
    auto* nameText = dynamic_cast<engine::ui::Text*>(tagged(cell, "Text_1", kNameTag));
    auto* main = dynamic_cast<engine::ui::Button*>(tagged(cell, "Button_1", kMainButtonTag));
    engine::Node* bar = tagged(cell, "LoadingBar_2", kBarTag);
    auto* apply = dynamic_cast<engine::ui::Button*>(tagged(cell, "Button_2", kApplyButtonTag));
    auto* remove = dynamic_cast<engine::ui::Button*>(tagged(cell, "Button_3", kDeleteButtonTag));

    if (nameText) nameText->setString(name);
    if (auto* barText = dynamic_cast<engine::ui::Text*>(bar ? bar->getChildByName("Text_3") : nullptr)) {
        barText->setString(text("downloading"));
    }
    // Both stay disabled until changeState gives the cell a state that offers them.
    if (apply) apply->setEnabled(false);
    if (remove) remove->setEnabled(false);

    std::string picture;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // The picture is chosen in order: the given one for the built-in skin, the icon in a
    // downloaded skin's own folder, the stored thumbnail, and last the picture for a failed load.
    if (id == kBuiltInId) {
        picture = imagePath;
    } else if (hasSkinFolder(id)) {
        picture = skinFolder(id) + "ui_skin_icon.png";
    } else if (files->isFileExist(imagePath)) {
        picture = imagePath;
    } else {
        picture = skinPath("ui_skin_failNetWork.png");
    }
    if (image) image->loadTexture(picture);

    if (main) {
        main->addClickEventListener([this, tag](engine::Ref*) {
            const auto found = m_cellStates.find(tag);
            // A cell that has not been given a state yet ignores taps, and the range test keeps
            // the index inside kRowLooks.
            if (found == m_cellStates.end() || found->second < 0 || found->second > kPaused) return;
            switch (kRowLooks[found->second].mainAction) {
                case Action::Download:
                    playClick();
                    download(tag, true);
                    break;
                case Action::Resume:
                    playClick();
                    download(tag, false);
                    break;
                case Action::ApplyBuiltIn:
                    playClick();
                    applyBuiltIn();
                    break;
                case Action::None:
                    break;
            }
        });
    }
    if (apply) {
        apply->addClickEventListener([this, tag](engine::Ref*) {
            playClick();
            // The local button named apply hides the method of that name, hence the explicit this.
            this->apply(tag);
        });
    }
    if (remove) {
        remove->addClickEventListener([this, tag](engine::Ref*) {
            playClick();
            askDelete(tag);
        });
    }
    return cell;
}

engine::Node* SkinChooseScene::getCell(int type) const {
    return m_scrollView ? m_scrollView->getChildByTag(type) : nullptr;
}

// A recorded state counts only while its cell exists; otherwise the answer is -1, as it is for an
// unknown type.
int SkinChooseScene::getCellState(int type) const {
    const auto found = m_cellStates.find(type);
    return found == m_cellStates.end() || !getCell(type) ? -1 : found->second;
}

// Repaints the whole grid from the disk and the configuration, so after another skin is applied
// the one used before loses its "Already applied" look.
void SkinChooseScene::enterStates(int skinIndex) {
    changeState(kBuiltInType, skinIndex == kBuiltInSkinIndex ? kApplied : kBuiltIn);
    for (const Skin& skin : ConfigDataManager::getInstance()->getSkinVector()) {
        // The folder is tested before the transfer flags, so a skin that is on disk shows as
        // downloaded or applied even if a flag is still set.
        if (hasSkinFolder(skin.id)) {
            // The index is compared as text: index 12 matches id "12". The built-in index is ruled
            // out first, so it cannot match a listed skin.
            const bool applied = skinIndex != kBuiltInSkinIndex && std::to_string(skinIndex) == skin.id;
            changeState(skin.type, applied ? kApplied : kDownloaded);
        } else if (skin.downloading) {
            changeState(skin.type, kDownloading);
        } else if (skin.paused) {
            changeState(skin.type, kPaused);
        } else {
            changeState(skin.type, kNotDownloaded);
        }
    }
}

void SkinChooseScene::changeState(int type, int state) {
    if (state < kNotDownloaded || state > kPaused) return;
    if (state == kDownloading) {
        // One transfer at a time: the others are set aside.
        ConfigDataManager* config = ConfigDataManager::getInstance();
        // Runs before the cell is looked up, so the others are paused even if this type has no
        // cell. The nested call passes kPaused and therefore does not enter this block again. The
        // downloading flag of the type itself is not set here but in barSetPercent.
        for (const Skin& skin : config->getSkinVector()) {
            if (skin.type == type || !skin.downloading) continue;
            config->modifyDowingByType(skin.type, false);
            config->modiyPauseStateByType(skin.type, true);
            changeState(skin.type, kPaused);
        }
    }
    engine::Node* cell = getCell(type);
    if (!cell) return;
    // The state is stored only once the cell is known to exist, and before painting, so the next
    // tap acts on the new state.
    m_cellStates[type] = state;
    const RowLook& look = kRowLooks[state];
    const engine::Color3B& colour = look.red ? kRed : kWhite;

    if (auto* background = dynamic_cast<engine::Sprite*>(cell->getChildByTag(kBackgroundTag))) {
        background->setTexture(skinPath(look.red ? "ui_skin_BgRed.png" : "ui_skin_BgGray.png"));
    }
    if (auto* name = dynamic_cast<engine::ui::Text*>(cell->getChildByTag(kNameTag))) {
        name->setTextColor(engine::Color4B(colour.r, colour.g, colour.b, 255));
    }
    if (auto* main = dynamic_cast<engine::ui::Button*>(cell->getChildByTag(kMainButtonTag))) {
        main->setVisible(look.mainShown);
        main->setEnabled(look.mainEnabled);
        if (look.mainShown) {
            main->setTitleText(look.mainTitleKey ? text(look.mainTitleKey) : std::string());
            main->setTitleColor(look.redTitle ? kRed : kWhite);
            if (look.redTextures) {
                main->loadTextures(skinPath("btn_skinRed.png"), skinPath("btn_skinRed_selected.png"));
            } else {
                main->loadTextures(skinPath("btn_skinWhite.png"), skinPath("btn_skinWhite_selected.png"));
            }
        }
    }
    for (const std::pair<int, const char*>& button :
         {std::pair<int, const char*>{kApplyButtonTag, "application"}, {kDeleteButtonTag, "Delete"}}) {
        auto* widget = dynamic_cast<engine::ui::Button*>(cell->getChildByTag(button.first));
        if (!widget) continue;
        widget->setVisible(look.downloadedButtons);
        widget->setEnabled(look.downloadedButtons);
        if (look.downloadedButtons) {
            widget->setTitleText(text(button.second));
            widget->setTitleColor(kRed);
        }
    }
    if (auto* bar = dynamic_cast<engine::ui::LoadingBar*>(cell->getChildByTag(kBarTag))) {
        bar->setVisible(look.barShown);
        if (look.resetBar) bar->setPercent(0.0f);
        if (look.barTextKey) {
            if (auto* barText = dynamic_cast<engine::ui::Text*>(bar->getChildByName("Text_3"))) {
                barText->setString(text(look.barTextKey));
            }
        }
    }
}

// A fresh download checks the network first, while a resumed one skips the check. A result of -1
// brings up the dialog, 0 and 1 go ahead, and any other value ends the request silently with the
// cell unchanged.
void SkinChooseScene::download(int type, bool checkNetwork) {
    Skin skin;
    if (!findSkin(type, &skin)) return;
    if (checkNetwork) {
        const int network = CubeCrossPlatform::getInstance()->isNetWorkReach();
        if (network == -1) {
            afterDelay(&SkinChooseScene::showNoNetwork);
            return;
        }
        if (network != 0 && network != 1) return;
    }
    // Sets the other transfers aside and shows this cell as downloading before the request is
    // handed to NetRequest.
    changeState(type, kDownloading);
    if (!isSkinId(skin.id)) {
        // An id that cannot name a skin folder is never fetched.
        engine::log("skin %d refused: id %s", skin.type, skin.id.c_str());
        deleteSkinbyId(skin.id);
        return;
    }
    NetRequest::getInstance()->downSkinZip(skin);
}

// Does nothing unless the folder is on disk at this moment, so the stored index cannot be pointed
// at a skin whose folder has gone since the cell was painted. The id check also means atoi gets
// plain digits that fit an int.
void SkinChooseScene::apply(int type) {
    Skin skin;
    if (!findSkin(type, &skin) || !isSkinId(skin.id) || !hasSkinFolder(skin.id)) return;
    ConfigDataManager* config = ConfigDataManager::getInstance();
    config->setSkinIndex(std::atoi(skin.id.c_str()));
    enterStates(config->getSkinIndex());
}

void SkinChooseScene::applyBuiltIn() {
    ConfigDataManager* config = ConfigDataManager::getInstance();
    config->setSkinIndex(kBuiltInSkinIndex);
    enterStates(config->getSkinIndex());
}

void SkinChooseScene::askDelete(int type) {
    afterDelay([this, type]() {
        AudioCache::getInstance()->playEffect(SettingsPanel::kWarnSound);
        SettingsPanel::showDialog(
            text("prompt"), text("sure delete it"), text("OK"), text("Cancel"), 2,
            [this, type]() {
                // The skin is looked up again on confirmation, since the list may have changed
                // while the dialog was open. Only the folder goes; the entry stays in the list, so
                // the skin keeps its cell, and enterStates then works out the state afresh.
                Skin skin;
                if (findSkin(type, &skin)) removeSkinFolder(skin.id);
                enterStates(ConfigDataManager::getInstance()->getSkinIndex());
            },
            nullptr);
    });
}

void SkinChooseScene::removeSkinFolder(const std::string& id) {
    // Covers ids that name no valid folder as well as folders that are already gone, so callers
    // need not check first.
    if (!hasSkinFolder(id)) return;
    const std::string folder = skinFolder(id);
    if (!engine::FileUtils::getInstance()->removeDirectory(folder))
        engine::log("skin folder not removed: %s", folder.c_str());
}

void SkinChooseScene::showNoNetwork() {
    AudioCache::getInstance()->playEffect(SettingsPanel::kWarnSound);
    SettingsPanel::showDialog(text("prompt"), text("check network states"), text("OK"), "", 1, nullptr,
                              nullptr);
}

// Runs as an action of this layer, so functions passed in may capture this.
void SkinChooseScene::afterDelay(std::function<void()> fn) {
    runAction(engine::Sequence::create(engine::DelayTime::create(SettingsPanel::kDialogDelay),
                                       engine::CallFunc::create(std::move(fn))));
}

void SkinChooseScene::barSetPercent(std::string id, float percent) {
    ConfigDataManager* config = ConfigDataManager::getInstance();
    for (const Skin& skin : config->getSkinVector()) {
        if (skin.id != id) continue;
        // These flags are what enterStates reads when the chooser is opened again, so a skin still
        // in transfer comes back as downloading. They are updated even when the type has no cell
        // here.
        config->modifyDowingByType(skin.type, true);
        config->modiyPauseStateByType(skin.type, false);
        engine::Node* cell = getCell(skin.type);
        if (auto* bar =
                dynamic_cast<engine::ui::LoadingBar*>(cell ? cell->getChildByTag(kBarTag) : nullptr)) {
            bar->setPercent(percent);
        }
    }
}

void SkinChooseScene::downFinish(std::string id) {
    for (const Skin& skin : ConfigDataManager::getInstance()->getSkinVector()) {
        if (skin.id == id) changeState(skin.type, kDownloaded);
    }
}

// Ends a failed transfer in one of two ways. Without a network the skin stays listed and its cell
// returns to "Download", so the user can try again. With a network the skin itself is taken to be
// unavailable, and its cell, state and configuration entry are all removed.
void SkinChooseScene::deleteSkinbyId(std::string id) {
    // What a failed transfer or unpacking left must not pass for a downloaded skin.
    removeSkinFolder(id);
    ConfigDataManager* config = ConfigDataManager::getInstance();
    // The matching types are collected first, because removeSkinByType changes the list and must
    // not run while that list is being walked.
    std::vector<int> types;
    for (const Skin& skin : config->getSkinVector()) {
        if (skin.id == id) types.push_back(skin.type);
    }
    if (CubeCrossPlatform::getInstance()->isNetWorkReach() == -1) {
        for (int type : types) changeState(type, kNotDownloaded);
        afterDelay(&SkinChooseScene::showNoNetwork);
        return;
    }
    afterDelay([]() {
        AudioCache::getInstance()->playEffect(SettingsPanel::kWarnSound);
        SettingsPanel::showDialog("", text("resource link failed"), text("OK"), "", 1, nullptr, nullptr);
    });
    for (int type : types) {
        // The remaining cells are not moved, so the slot stays empty until the scene is built
        // again.
        if (engine::Node* cell = getCell(type)) cell->removeFromParentAndCleanup(true);
        m_cellStates.erase(type);
        config->removeSkinByType(type);
    }
}

namespace {

// Clears the registration only if it still belongs to this chooser. createScene registers a new
// chooser at once, possibly while an older one still exists, and the older one must not cut off
// the newer when it goes.
void deregister(SkinChooseScene* chooser) {
    if (NetRequest::hasInstance() && NetRequest::getInstance()->getSkinChoose() == chooser) {
        NetRequest::getInstance()->setSkinChoose(nullptr);
    }
}

}  // namespace

// Covers a chooser that was created and registered but never shown, for which onExit does not run.
SkinChooseScene::~SkinChooseScene() { deregister(this); }

void SkinChooseScene::onExit() {
    deregister(this);
    // The methods above change the skin index, transfer flags and list without asking for a save
    // themselves; the file is written here, on leaving.
    ConfigDataManager::getInstance()->SaveConfigJson(ConfigDataManager::kConfigFileName);
    engine::Layer::onExit();
}

void SkinChooseScene::onKeyReleased(engine::EventKeyboard::KeyCode, engine::Event*) {
    ConfigDataManager* config = ConfigDataManager::getInstance();
    // A set flag uses up one key release: it is cleared and the screen stays, and the next release
    // goes home.
    if (config->getIsCanelExit()) {
        config->setIsCanelExit(false);
        return;
    }
    GameSceneManager::getInstance()->home();
}
