#pragma once
// A modal prompt from a layout file: a title, a scrolling content area or one second
// content text, and two buttons over a mask that blocks the screen. Parts can be hidden;
// the others take over the freed place. By default both buttons close it.
#include <functional>
#include <string>

#include "engine/Layer.h"
#include "engine/ui/Widget.h"

namespace engine::ui {
class Button;
class ImageView;
class ListView;
class Text;
}  // namespace engine::ui

class PrompBoxLayer : public engine::Layer {
public:
    using Callback = std::function<void(engine::Ref* sender, engine::ui::Widget::TouchEventType event)>;
    static constexpr const char* kLayout = "Scene/PublicUI/PrompBoxLayer";
    static constexpr float kTextMargin = 380.0f;

    ENGINE_CREATE_FUNC(PrompBoxLayer)
    bool init() override;
    void initUI();

    void setTitleString(const std::string& text);
    void showSetTxtContent2(const std::string& text);
    void hideTitle();
    void hideLvContent();
    // 1 hides the cancel button, 2 the OK button; the other one then spans the background.
    void hideBtn(char which);
    void setCallback1(Callback callback) { m_callback1 = std::move(callback); }
    void setCallback2(Callback callback) { m_callback2 = std::move(callback); }

    engine::ui::Text* getTxtTitle() const { return m_TxtTitle; }
    void setTxtTitle(engine::ui::Text* node) { m_TxtTitle = node; }
    engine::ui::Text* getTxtContent() const { return m_TxtContent; }
    void setTxtContent(engine::ui::Text* node) { m_TxtContent = node; }
    engine::ui::Text* getTxtContent2() const { return m_TxtContent2; }
    void setTxtContent2(engine::ui::Text* node) { m_TxtContent2 = node; }
    engine::ui::ListView* getLvContent() const { return m_LvContent; }
    void setLvContent(engine::ui::ListView* node) { m_LvContent = node; }
    engine::ui::Button* getBtn1() const { return m_Btn1; }
    void setBtn1(engine::ui::Button* node) { m_Btn1 = node; }
    engine::ui::Button* getBtn2() const { return m_Btn2; }
    void setBtn2(engine::ui::Button* node) { m_Btn2 = node; }
    engine::ui::ImageView* getImgBg() const { return m_ImgBg; }
    void setImgBg(engine::ui::ImageView* node) { m_ImgBg = node; }
    std::string getDescription() const override { return "PrompBoxLayer"; }

private:
    engine::ui::Text* m_TxtTitle = nullptr;
    engine::ui::Text* m_TxtContent = nullptr;
    engine::ui::Text* m_TxtContent2 = nullptr;
    engine::ui::ListView* m_LvContent = nullptr;
    engine::ui::Button* m_Btn1 = nullptr;
    engine::ui::Button* m_Btn2 = nullptr;
    engine::ui::ImageView* m_ImgBg = nullptr;
    Callback m_callback1;
    Callback m_callback2;
};
