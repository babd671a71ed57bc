// The sensor guide in the card editor: the animated first page over the menu and the run
// button, the guide's card program, and the second page once the program runs.
#include "app/AudioCache.h"
#include "app/BackKey.h"
#include "app/base/CultrureService.h"
#include "app/LayerMask.h"
#include "cards/CardArchives.h"
#include "cards/ElementOperation.h"
#include "cards/editor/ProgrammingGameScene.h"
#include "config/ConfigDataManager.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/LayoutLoader.h"
#include "engine/Log.h"
#include "engine/MenuItemToggle.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <cstdio>

namespace {

const char kOverlayLayout[] = "Scene/ProgrammingGameScene/sensorEditHelpLayer2";
const char kOverlayName[] = "sensorEditHelpLayer";
const char kPictures[] = "Scene/ProgrammingGameScene/";

std::string text(const char* key) { return CultrureService::getInstance()->getString(key); }
void click() { AudioCache::getInstance()->playEffect("wirelwss_btn_click.wav"); }

// The pictures of the guide carry words: they come from the language folder of the skin.
std::string languagePicture(const std::string& name) {
    // The name is first turned into its path for the current language, and that path is then
    // resolved within the skin. The order matters because the second step works on the result of
    // the first.
    ConfigDataManager* config = ConfigDataManager::getInstance();
    return config->fullPathForSkin(config->fullPathForLanguage(kPictures + name));
}

// Walks down a path of child names separated by slashes. "Node_2/Image_2" first finds Node_2 and
// then Image_2 inside it. A missing step gives null, and an empty path gives the root itself.
engine::Node* at(engine::Node* root, const char* path) {
    engine::Node* node = root;
    std::string rest = path;
    while (node != nullptr && !rest.empty()) {
        const std::string::size_type slash = rest.find('/');
        node = node->getChildByName(rest.substr(0, slash));
        rest = slash == std::string::npos ? std::string() : rest.substr(slash + 1);
    }
    return node;
}

void setText(engine::Node* root, const char* path, const char* key) {
    // A path that leads nowhere, or to a node that is not a text, is passed over without a
    // message.
    if (auto* label = dynamic_cast<engine::ui::Text*>(at(root, path))) label->setString(text(key));
}

// A picture put into its holder, faded in from nothing after `delay` when `fade` > 0.
void holdPicture(engine::Node* holder, const std::string& name, float delay, float fade,
                 engine::Vec2 anchor = engine::Vec2(0.5f, 0.5f)) {
    // A missing holder or picture is skipped, so one absent piece does not stop the rest of the
    // page.
    if (holder == nullptr) return;
    engine::Sprite* picture = engine::Sprite::create(languagePicture(name));
    if (picture == nullptr) return;
    picture->setAnchorPoint(anchor);
    holder->addChild(picture);
    // With a fade of 0 the picture is visible at once and the delay is not used. Otherwise it must
    // start fully transparent, or it would show during the delay before the fade.
    if (fade > 0) {
        picture->setOpacity(0);
        picture->runAction(
            engine::Sequence::create(engine::DelayTime::create(delay), engine::FadeIn::create(fade)));
    }
}

}  // namespace

// Opens the first guide page and starts its timeline. The hints on the menu play first, and the
// run button follows at 7 seconds. The guide number is kept in m_guideType for guideAnimation2; if
// the layout cannot be loaded, neither it nor m_isGuide changes.
void ProgrammingGameScene::guideAnimation(int n) {
    engine::Node* overlay =
        engine::LayoutLoader::createNode(ConfigDataManager::getInstance()->fullPathForSkin(kOverlayLayout));
    if (overlay == nullptr) return;
    overlay->setName(kOverlayName);
    addChild(overlay, kGuideZ);
    if (LayerMask* mask = LayerMask::create()) overlay->addChild(mask, -1);
    m_guideType = n;
    m_isGuide = true;

    if (auto* skip = dynamic_cast<engine::ui::Button*>(overlay->getChildByName("Button_1"))) {
        skip->setTitleText(text("skip"));
        // Skipping still loads the guide's program, but does not run it. The overlay is removed
        // last because the button holding this closure goes with it.
        const auto skipGuide = [this, n, overlay] {
            click();
            initByGuide(n);
            m_isGuide = false;
            overlay->removeFromParent();
        };
        skip->addClickEventListener([skipGuide](engine::Ref*) { skipGuide(); });
        // The back key skips, as the overlay's skip button does.
        backkey::closeWith(overlay, skipGuide);
    }
    if (engine::Node* other = overlay->getChildByName("Node_4")) other->setVisible(false);
    engine::Node* page = overlay->getChildByName("Node_5");
    if (page == nullptr) return;
    page->setVisible(true);
    if (engine::Sprite* backdrop = engine::Sprite::create(languagePicture("sensor_edit_help_006.png"))) {
        backdrop->setAnchorPoint(engine::Vec2());
        page->addChild(backdrop, -1);
    }
    holdPicture(page->getChildByName("Node_2_0"), "sensor_edit_help_007_01.png", 0, 0);
    // The delays run from the moment the page opens. The pictures start at 0.4, 4, 5 and 6 seconds
    // and take 0.6 each, so the last is complete at 6.6, before the run button appears.
    holdPicture(page->getChildByName("Node_2_1"), "sensor_edit_help_007_02.png", 0.4f, 0.6f);
    // Guide 0 has its own pair of pictures here, and other numbers share the second pair. The
    // anchor at the left edge lets this picture extend to the right from its holder.
    holdPicture(page->getChildByName("Node_2_2"),
                n != 0 ? "sensor_edit_help_007_06.png" : "sensor_edit_help_007_03.png", 4.0f, 0.6f,
                engine::Vec2(0, 0.5f));
    holdPicture(page->getChildByName("Node_2_3"),
                n != 0 ? "sensor_edit_help_007_07.png" : "sensor_edit_help_007_04.png", 5.0f, 0.6f);
    holdPicture(page->getChildByName("Node_2_4"), "sensor_edit_help_007_05.png", 6.0f, 0.6f);

    // The hints on the menu come and go; those on the run button stay.
    if (engine::Node* ring = page->getChildByName("Image_2")) {
        // The ring waits 1 second, scales for 0.3 and stays for 2.7, so it hides at 4.0. The hand
        // (1 + 3) and the text (1.4 + 0.2 + 2.4) hide at the same moment, just as the next picture
        // starts to fade in. Change these times together.
        ring->runAction(engine::Sequence::create(engine::DelayTime::create(1.0f),
                                                 engine::ScaleTo::create(0.3f, 1.0f),
                                                 engine::DelayTime::create(2.7f), engine::Hide::create()));
    }
    if (engine::Node* hand = page->getChildByName("Image_3")) {
        hand->runAction(engine::Sequence::create(engine::DelayTime::create(1.0f), engine::Show::create(),
                                                 engine::DelayTime::create(3.0f), engine::Hide::create()));
    }
    setText(page, "Node_1/Text_1", "Menu");
    setText(page, "Node_1/Text_2", "Find sensor tip");
    if (engine::Node* hint = page->getChildByName("Node_1")) {
        // The hint is a plain parent of its texts; without cascading, its opacity would not reach
        // them and they would show from the start.
        hint->setCascadeOpacityEnabled(true);
        hint->setOpacity(0);
        hint->runAction(engine::Sequence::create(engine::DelayTime::create(1.4f),
                                                 engine::FadeIn::create(0.2f),
                                                 engine::DelayTime::create(2.4f), engine::Hide::create()));
    }
    if (auto* run = dynamic_cast<engine::ui::Button*>(page->getChildByName("Button_1"))) {
        // Hidden for the first 7 seconds, so the guide cannot be run before its explanation has
        // played.
        run->setVisible(false);
        run->runAction(engine::Sequence::create(engine::DelayTime::create(7.0f), engine::Show::create()));
        // The program is loaded before it is run. The toggle is set to stop first because
        // playClick is called in place of a real click, which would already have switched it. The
        // page is hidden and the overlay kept, since guideAnimation2 looks for its second page
        // there.
        run->addClickEventListener([this, n, page](engine::Ref*) {
            click();
            initByGuide(n);
            m_playToggle->setSelectedIndex(1);
            playClick(m_playToggle);
            page->setVisible(false);
        });
    }
    if (engine::Node* ring = page->getChildByName("Image_4")) {
        ring->runAction(
            engine::Sequence::create(engine::DelayTime::create(7.0f), engine::ScaleTo::create(0.3f, 1.0f)));
    }
    if (engine::Node* hand = page->getChildByName("Image_5")) {
        hand->runAction(engine::Sequence::create(engine::DelayTime::create(7.0f), engine::Show::create()));
    }
    setText(page, "Node_2/Text_1", "Run");
    setText(page, "Node_2/Text_2", "Sensor run tip");
    if (engine::Node* hint = page->getChildByName("Node_2")) {
        hint->setCascadeOpacityEnabled(true);
        hint->setOpacity(0);
        hint->runAction(
            engine::Sequence::create(engine::DelayTime::create(7.4f), engine::FadeIn::create(0.2f)));
    }
}

// Replaces the canvas with a guide program. The return scene becomes the archive list whether or
// not loading succeeds.
bool ProgrammingGameScene::initByGuide(int n) {
    m_backSceneType = 1;
    ElementOperation* operation = ElementOperation::getInstance();
    // The guide's program takes the place of what the canvas holds.
    operation->removeAllElementUnits();
    char name[32];
    // The longest int has 11 characters, which makes 21 with the fixed text and 22 with the
    // terminator, so the name fits in the buffer.
    std::snprintf(name, sizeof name, "guide%d.json", n);
    if (!cardarchives::jsonLoading(name)) {
        engine::log("card editor: the guide program %s cannot be loaded", name);
        // Clearing the flag makes initByArchive take its branch for a new program, so the emptied
        // canvas gets a start card again. That branch sets the return scene to 0, which is why it
        // is set to 1 once more afterwards.
        m_isExistsArchive = false;
        initByArchive(0);
        m_backSceneType = 1;
        return false;
    }
    // The same two steps that initByArchive takes for a saved program: fit the scroll area to the
    // loaded cards, then build the palettes.
    operation->changeScrollViewSize();
    listInit();
    return true;
}

// Shows the second page inside the overlay that guideAnimation left open. When the guide was
// skipped, the overlay is no longer there and the call does nothing.
void ProgrammingGameScene::guideAnimation2() {
    engine::Node* overlay = getChildByName(kOverlayName);
    engine::Node* page = overlay != nullptr ? overlay->getChildByName("Node_6") : nullptr;
    if (page == nullptr) return;
    page->setVisible(true);
    // Guide 1 keeps the page's first group as laid out. Other numbers swap it for the second group
    // and set its moving parts going.
    if (m_guideType == 1) {
        setText(page, "Text_1_0", "Sensor used tip");
    } else {
        setText(page, "Text_1_0", "Sensor used tip2");
        setText(page, "Node_2/Text_2", "Grayscale value");
        if (engine::Node* first = page->getChildByName("Node_1")) first->setVisible(false);
        if (engine::Node* second = page->getChildByName("Node_2")) second->setVisible(true);
        if (engine::Node* hand = page->getChildByName("Image_3")) {
            // The two moves cancel out, 80 to the left and 80 back, so the hand does not drift
            // however often the 1.2 second round repeats.
            hand->runAction(engine::RepeatForever::create(
                engine::Sequence::create(engine::MoveBy::create(0.6f, engine::Vec2(-80, 0)),
                                         engine::MoveBy::create(0.6f, engine::Vec2(80, 0)))));
        }
        if (engine::Node* bar = at(page, "Node_2/Image_2")) {
            // Uses the same 0.6 second steps as the hand: the bar goes to full width while the
            // hand moves left and shrinks to a hundredth while it returns.
            bar->runAction(engine::RepeatForever::create(engine::Sequence::create(
                engine::ScaleTo::create(0.6f, 1.0f, 1.0f), engine::ScaleTo::create(0.6f, 0.01f, 1.0f))));
        }
    }
    if (auto* ok = dynamic_cast<engine::ui::Button*>(page->getChildByName("Button_3"))) {
        ok->setTitleText(text("OK"));
        // Ends the guide but leaves the program and the toggle alone. As with skipping, the
        // overlay goes last because it owns the button holding this closure.
        const auto done = [this, overlay] {
            click();
            m_isGuide = false;
            overlay->removeFromParent();
        };
        ok->addClickEventListener([done](engine::Ref*) { done(); });
        // On the last page the back key answers as its one button.
        backkey::closeWith(overlay, done);
    }
}
