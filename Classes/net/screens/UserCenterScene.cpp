/*
 * Builds the account panel in one pass and answers its two buttons. init() reads the account, the
 * saved login flag and the picture file, and lays the widgets out around the middle of a panel
 * whose size comes from a picture; onEnter() refreshes nothing, so a changed account needs a new
 * panel. btnCallback() only asks: the disconnect, the sign-out and the change to the login screen
 * run from the dialog's OK action. btnRightCallback() opens the address that rightsAddress() and
 * loginValue() put together. CirSprite is independent of the panel.
 */
#include "net/screens/UserCenterScene.h"

#include "app/AudioCache.h"
#include "app/FitText.h"
#include "app/base/CultrureService.h"
#include "app/GameSceneManager.h"
#include "app/PopMenu.h"
#include "config/ConfigDataManager.h"
#include "engine/ActionInstant.h"
#include "engine/Application.h"
#include "engine/ClippingNode.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "link/BlueService.h"
#include "net/LoginService.h"
#include "net/NetRequest.h"
#include "net/NetSettings.h"

namespace {

constexpr const char kBoldFont[] = "fonts/LanTing_Bold.ttf";
constexpr const char kRegularFont[] = "fonts/LanTing_Regular.ttf";
constexpr const char kDefaultHead[] = "ui_userCenter_headImage.png";
constexpr float kHeadWidth = 85.0f;
constexpr int kNickZOrder = 20;
// Room left at the panel's sides.
constexpr float kNickMargin = 40.0f;
// Above the nickname's 20 and the clipped picture's default 0, so the frame is drawn over the
// picture.
constexpr int kFrameZOrder = 200;
// Counts among the children of the running scene, where the question is added, and not among the
// panel's own, so it does not compete with the frame's 200.
constexpr int kDialogZOrder = 100;

using TouchType = engine::ui::Widget::TouchEventType;

// Gives both buttons of the panel one look and takes the title from the text key; the caller still
// has to place the button, set its touch listener and add it to the layer.
engine::ui::Button* centreButton(const char* key) {
    ConfigDataManager* config = ConfigDataManager::getInstance();
    engine::ui::Button* button =
        engine::ui::Button::create(config->fullPathForSkin("ui_userCenter_btn.png"),
                                   config->fullPathForSkin("ui_userCenter_btnSelect.png"));
    button->setTitleText(CultrureService::getInstance()->getString(key));
    button->setTitleFontName(kBoldFont);
    button->setTitleFontSize(18.0f);
    button->setTitleColor(engine::Color3B(203, 51, 51));
    return button;
}

}  // namespace

bool UserCenterScene::init() {
    if (!engine::Layer::init()) return false;
    LoginService* account = LoginService::getInstance();
    account->saveCurUserInformation();
    ConfigDataManager* config = ConfigDataManager::getInstance();
    CultrureService* texts = CultrureService::getInstance();

    // The box picture gives the panel's size only.
    engine::Size box;
    if (engine::Sprite* reference = engine::Sprite::create(config->fullPathForSkin("ui_box_setscene.png"))) {
        box = reference->getContentSize();
    }
    const float w = box.width;
    const float h = box.height;

    m_signOutBtn = centreButton("Sign out");
    // The widgets keep fixed distances from the panel's middle. In a panel 600 high the middle is
    // 300: the picture sits at 380, the nickname at 300, the rights button at 250 and this button
    // at 190.
    m_signOutBtn->setPosition(engine::Vec2(w / 2.0f, h / 2.0f - 110.0f));
    m_signOutBtn->addTouchEventListener(
        [this](engine::Ref* sender, TouchType event) { btnCallback(sender, event); });
    addChild(m_signOutBtn);

    std::string nick = account->getCurQvUserNick();
    if (nick.empty()) nick = texts->getString("username");
    m_nick = engine::ui::Text::create(nick, kRegularFont, 21.0f);
    m_nick->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_nick->setPosition(engine::Vec2(w / 2.0f, h / 2.0f));
    m_nick->setColor(engine::Color3B::WHITE);
    m_nick->setOpacity(204);
    m_nick->setTextHorizontalAlignment(engine::TextHAlignment::CENTER);
    m_nick->setTextVerticalAlignment(engine::TextVAlignment::CENTER);
    // The label is centred, so the 40 taken off the panel's width leaves 20 on each side: a panel
    // 500 wide gives the name 460.
    fittext::fitText(m_nick, w - kNickMargin);
    addChild(m_nick, kNickZOrder);

    const engine::Vec2 head(w / 2.0f, h / 2.0f + 80.0f);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // The user id is part of the file name, so each account has its own picture: id "42" looks for
    // "QvUserIcon_42.png" in the writable folder.
    const std::string picture = files->getWritablePath() + "QvUserIcon_" + account->getCurQvUserId() + ".png";
    const bool signedIn = engine::UserDefault::getInstance()->getBoolForKey("QvLoginStatus", false);
    // Shared by the two ways of having no usable photo. If the skin's picture cannot be made into
    // a sprite, an empty sprite takes its place, so there is still a node to position and to keep
    // in m_headImage.
    auto defaultHead = [&]() {
        engine::Sprite* sprite = engine::Sprite::create(config->fullPathForSkin(kDefaultHead));
        if (!sprite) {
            sprite = engine::Sprite::create();
            sprite->setTexture(config->fullPathForSkin(kDefaultHead));
        }
        sprite->setPosition(head);
        addChild(sprite);
        m_headImage = sprite;
    };
    // A picture file alone is not enough: it can still be on disk while the login flag is off, and
    // then the default head is shown.
    if (files->isFileExist(picture) && signedIn) {
        engine::Sprite* photo = engine::Sprite::create(picture);
        // Catches a file that exists but gives no usable image; the width check also keeps the
        // division below from dividing by zero.
        if (photo && photo->getContentSize().width > 0.0f) {
            // One factor for both directions, so the photo keeps its proportions: a photo 170 wide
            // is scaled by 0.5 to reach 85.
            photo->setScale(kHeadWidth / photo->getContentSize().width);
            photo->setPosition(head);
            const std::string point = config->fullPathForSkin("ui_userScenter_Point.png");
            engine::Sprite* stencil = engine::Sprite::create(point);
            if (!stencil) {
                stencil = engine::Sprite::create();
                stencil->setTexture(point);
            }
            // The clip node stays at the layer's origin, so stencil and photo can both use the
            // panel's coordinates; they must share this point or the photo would be cut
            // off-centre.
            stencil->setPosition(head);
            engine::ClippingNode* clip = engine::ClippingNode::create(stencil);
            clip->setInverted(false);
            // With a threshold of 0 the stencil's transparent pixels do not count, so the photo is
            // cut to the drawn shape and not to the stencil's whole rectangle.
            clip->setAlphaThreshold(0.0f);
            addChild(clip);
            clip->addChild(photo);
            // The photo is a child of the clip node, not of this layer, unlike the default head;
            // its position is the same in both cases.
            m_headImage = photo;
            if (engine::Sprite* frame =
                    engine::Sprite::create(config->fullPathForSkin("ui_headImage_box.png"))) {
                frame->setPosition(head);
                addChild(frame, kFrameZOrder);
            }
        } else {
            defaultHead();
        }
    } else {
        defaultHead();
    }
    // A signed-in user without a saved picture can still only sign out.
    if (!signedIn) m_signOutBtn->setTitleText(texts->getString("Sign in"));

    m_rightsBtn = centreButton("User rights login");
    m_rightsBtn->setPosition(engine::Vec2(w / 2.0f, h / 2.0f - 50.0f));
    m_rightsBtn->addTouchEventListener(
        [this](engine::Ref* sender, TouchType event) { btnRightCallback(sender, event); });
    addChild(m_rightsBtn);
    return true;
}

void UserCenterScene::onEnter() { engine::Layer::onEnter(); }

void UserCenterScene::onExit() { engine::Layer::onExit(); }

void UserCenterScene::btnCallback(engine::Ref*, TouchType event) {
    if (event != TouchType::ENDED) return;
    AudioCache::getInstance()->playEffect("wirelwss_btn_click.wav");
    CultrureService* texts = CultrureService::getInstance();
    // Captures nothing of the panel, because the dialog belongs to the running scene and its
    // action must not depend on this layer.
    engine::CallFunc* signOut = engine::CallFunc::create([] {
        BlueService* link = BlueService::getInstance();
        if (link->getIsShakeHands()) {
            // The silent state is set before disconnect(), so that it is already in place when the
            // link goes down; a link that has not shaken hands is left alone.
            link->setDisconnectState(DisconnectSilent);
            link->disconnect();
        }
        LoginService::getInstance()->tencentQQSignOut(loginTypeQQ);
        GameSceneManager::getInstance()->changeCurScene(StateLoginHomeScene,
                                                        GameSceneManager::kTransitionSlideIn);
    });
    PopMenu* dialog = PopMenu::create("", texts->getString("signout_tip"), texts->getString("OK"),
                                      texts->getString("Cancel"), 2, signOut, nullptr);
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    // Added to the running scene and not to this layer, which is only a part of the screen.
    if (dialog && running) running->addChild(dialog, kDialogZOrder);
}

// The account type arrives as text, so its number is taken first: "5" gives "qq". For a type
// outside the three cases rightsAddress() still writes "login=", with nothing after it.
std::string UserCenterScene::loginValue(const std::string& type) {
    switch (NetRequest::leadingNumber(type)) {
        case loginTypeDornil:
            return "dn";
        case loginTypeQQ:
            return "qq";
        case loginTypeWeChat:
            return "wx";
        default:
            return "";
    }
}

std::string UserCenterScene::rightsAddress() {
    LoginService* account = LoginService::getInstance();
    // Cuts the first two characters off what field() returns and keeps the rest. substr(2) throws
    // std::out_of_range on a shorter string, so this relies on field() returning at least two
    // characters.
    auto value = [](const std::string& text) { return NetRequest::field("", text).substr(2); };
    // The doubled "&" are what the page expects.
    return makerWebHost() + "/user_center?app_id=" + kUserCentreAppId +
           "&&login=" + loginValue(account->getCurQvUserType()) +
           "&&uuid=" + value(account->getUser_login_uuid()) +
           "&&user_id=" + value(engine::UserDefault::getInstance()->getStringForKey("QvUserId")) +
           "&&lang=" + value(ConfigDataManager::getInstance()->getCurLanguage());
}

void UserCenterScene::btnRightCallback(engine::Ref*, TouchType event) {
    if (event != TouchType::ENDED) return;
    AudioCache::getInstance()->playEffect("wirelwss_btn_click.wav");
    engine::log("UserCenterScene: user rights page");
    // The address is put together at the touch, so it carries the ids and the language of that
    // moment, while the nickname and picture date from init().
    engine::Application::getInstance()->openURL(rightsAddress());
    // The address carries the user's ids; the log names the page only.
    engine::log("openURL------>%s/user_center", makerWebHost().c_str());
}

bool CirSprite::init() { return engine::Sprite::init(); }

// Adds the clipped picture as a child; the sprite itself gets no texture. A null name is passed on
// as an empty one, and if either sprite cannot be made nothing is added. Each call adds a further
// clip over the earlier ones.
void CirSprite::setImg(const char* image, const char* mask, const char*) {
    engine::Sprite* stencil = engine::Sprite::create(mask ? mask : "");
    engine::Sprite* picture = engine::Sprite::create(image ? image : "");
    if (!stencil || !picture) return;
    engine::ClippingNode* clip = engine::ClippingNode::create(stencil);
    clip->setAlphaThreshold(0.0f);
    // Inverted, unlike the head picture in init(): the image shows where the mask is transparent
    // and is hidden where the mask is drawn.
    clip->setInverted(true);
    if (picture->getContentSize().width > 0.0f) {
        // Fits the image to the mask's width: a mask 85 wide and an image 340 wide give 0.25. An
        // image without width keeps its scale, which avoids a division by zero.
        picture->setScale(stencil->getContentSize().width / picture->getContentSize().width);
    }
    clip->addChild(picture);
    addChild(clip);
}
