#pragma once
// The personal-centre panel: the signed-in user's round picture and nickname, the
// sign-out button (titled "Sign in" when nobody is signed in with a picture) and the
// user-rights page in the phone's browser. A layer that the settings hub puts into its
// right-hand panel; it reads the user once, when built.
#include <string>

#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "engine/ui/Widget.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

class UserCenterScene : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(UserCenterScene)

    UserCenterScene() = default;
    ~UserCenterScene() override = default;

    bool init() override;
    void onEnter() override;
    void onExit() override;

    void btnCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType event);
    void btnRightCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType event);

    // The login value of the rights page: 4 "dn", 5 "qq", 6 "wx", else empty.
    static std::string loginValue(const std::string& type);
    // The rights page's address for the signed-in user.
    static std::string rightsAddress();

    engine::Node* getHeadImage() const { return m_headImage; }
    engine::ui::Button* getSignOutButton() const { return m_signOutBtn; }
    engine::ui::Button* getRightsButton() const { return m_rightsBtn; }
    engine::ui::Text* getNickLabel() const { return m_nick; }

private:
    engine::Node* m_headImage = nullptr;
    engine::ui::Button* m_signOutBtn = nullptr;
    engine::ui::Button* m_rightsBtn = nullptr;
    engine::ui::Text* m_nick = nullptr;
};

// A round picture: the image clipped by a mask image.
class CirSprite : public engine::Sprite {
public:
    ENGINE_CREATE_FUNC(CirSprite)
    ~CirSprite() override = default;
    bool init() override;
    // The third argument is not used.
    void setImg(const char* image, const char* mask, const char* third);
};
