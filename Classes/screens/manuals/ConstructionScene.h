#pragma once
// State 22: the building guide as a web page under the title "搭建指南"; without a network
// the page area shows an offline notice. The back button leads to the main menu.
#include <string>

#include "engine/Layer.h"

namespace engine {
class Ref;
class Scene;
namespace ui {
class WebView;
}  // namespace ui
}  // namespace engine

class ConstructionScene : public engine::Layer {
public:
    // Text keys of the title and of the notice shown when the page cannot be loaded.
    static constexpr const char* kTitle = "building_guide_title";
    // The guide's page on the maker's web host.
    static constexpr const char* kGuidePath = "/HelpCenter/buildingGuide";
    static constexpr const char* kOfflineNotice = "building_guide_offline";
    // The notice in the page's markup.
    static std::string offlineHtml();

    static std::string pageAddress();
    static engine::Scene* createScene();
    ENGINE_CREATE_FUNC(ConstructionScene)
    bool init() override;
    void onEnterTransitionDidFinish() override;
    void backBtnClick(engine::Ref* sender, int event);
    // The same web view made on request; nothing calls it.
    void androidCallBack();

    engine::ui::WebView* getWebView() const { return m_webView; }
    std::string getDescription() const override { return "ConstructionScene"; }

private:
    engine::ui::WebView* m_webView = nullptr;
};
