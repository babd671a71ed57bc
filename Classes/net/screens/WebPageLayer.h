#pragma once
// The full-screen web page of the maker's site: a dark layer with a separator line, a
// back button, a hidden refresh button, a loading indicator and the page widget below
// the title area. The web-page screen (UserWebView) and the agreement page
// (NewUserWebView) are the two members; what sets them apart is their Look.
#include <string>

#include "engine/EventKeyboard.h"
#include "engine/Layer.h"
#include "engine/ui/Widget.h"

namespace engine {
class ActionInstant;
class Scene;
namespace ui {
class Button;
class WebView;
}  // namespace ui
}  // namespace engine

class WebPageLayer : public engine::Layer {
public:
    static constexpr int kBackButtonTag = 128;
    static constexpr const char* kIndicatorName = "effectSprite";

    ~WebPageLayer() override;

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onKeyPressed(engine::EventKeyboard::KeyCode code, engine::Event* event);
    virtual void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event);

    // The back action is handed over retained (or null); the layer releases it.
    virtual bool init(std::string title, std::string url, engine::ActionInstant* action);

    void setBackbtnEnable(bool enable);
    // The back behaviour without its sound.
    void backCallback();
    void refreshBtnClick(engine::Ref* sender, engine::ui::Widget::TouchEventType event);

    engine::ui::WebView* getPage() const { return m_page; }
    engine::ui::Button* getRefreshButton() const { return m_refreshBtn; }
    const std::string& getCurrentUrl() const { return m_curUrl; }
    bool isLoaded() const { return m_isLoaded; }

protected:
    // Where the members differ.
    struct Look {
        bool bottomButtons;    // agree and do-not-agree
        bool refreshAtBottom;  // refresh centred at the bottom left, else at the top right
        bool backButtonShown;
        bool alwaysTitled;  // own title and second touch guard, else only in the wireless-car line
        float pageBottom;   // page widget's bottom and the height it leaves free
        float pageHeightLess;
        bool backKeyLeaves;
    };
    virtual const Look& look() const = 0;
    // The agreement page's own buttons.
    virtual void addBottomButtons() {}

    // play "backbtn.wav", then the back behaviour.
    void goBack();
    void showLoadingIndicator();
    engine::ui::Button* textButton(const char* key);

    engine::ui::WebView* m_page = nullptr;
    std::string m_url;
    std::string m_curUrl;
    engine::ui::Button* m_refreshBtn = nullptr;
    engine::ui::Button* m_backBtn = nullptr;
    engine::ActionInstant* m_backAction = nullptr;
    bool m_isLoaded = false;
};

// The web-page screen: agreement, privacy statement, help and feedback pages.
class UserWebView : public WebPageLayer {
public:
    static UserWebView* create(std::string title, std::string url, engine::ActionInstant* action);
    // A scene with the title bar (z-order 2) over the page layer (z-order 0).
    static engine::Scene* createScene(std::string title, std::string url, engine::ActionInstant* action);

protected:
    const Look& look() const override;
};

// The privacy-policy page with its agree and do-not-agree buttons.
class NewUserWebView : public WebPageLayer {
public:
    static NewUserWebView* create(std::string title, std::string url, engine::ActionInstant* action);
    static engine::Scene* createScene(std::string title, std::string url, engine::ActionInstant* action);

    void agreeBtnClick(engine::Ref* sender, engine::ui::Widget::TouchEventType event);
    void noAgreeBtnClick(engine::Ref* sender, engine::ui::Widget::TouchEventType event);

    engine::ui::Button* getAgreeButton() const { return m_agreeBtn; }
    engine::ui::Button* getNoAgreeButton() const { return m_noAgreeBtn; }

protected:
    const Look& look() const override;
    void addBottomButtons() override;

    engine::ui::Button* m_agreeBtn = nullptr;
    engine::ui::Button* m_noAgreeBtn = nullptr;
};
