#pragma once
// The hub's about panel (also the layer of state 25): version information, rating the
// app, the user agreement and the privacy statement. For the building-kit robot the
// pages replace the hub and their return builds a new hub; for the wireless car they
// are laid over the running scene and removed on return.
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "screens/settings/SettingsPanel.h"

#include "bridge/plugin/BluePlugin.h"
namespace engine {
class Ref;
namespace ui {
class ListView;
}  // namespace ui
}  // namespace engine

class AboutUsScene : public SettingsPanel {
public:
    struct Entry {
        const char* key;
        const char* path;  // web page, empty for the other entries
        int overlayTag;    // tag of the page laid over the wireless car's scene
    };
    static const std::vector<Entry>& entries();
    static constexpr int kVersionOverlayTag = 300;
    static constexpr float kPageSeconds = 0.15f;
    static constexpr float kPrivacyDelay = 0.1f;

    // The maker's page for the current language: host, "/", path, "?language=ch|en".
    static std::string pageAddress(const std::string& path);

    static engine::Scene* createScene();
    ENGINE_CREATE_FUNC(AboutUsScene)

    bool init() override;
    void initbtn();
    void listViewCallback(engine::Ref* sender, int event);
    // Link buttons the panel does not build (tags 10 to 50).
    void webcallback(engine::Ref* sender, int event);
    void versioninformation(engine::Ref* sender, int event);

    engine::ui::ListView* getListView() const { return m_listView; }
    std::string getDescription() const override { return "AboutUsScene"; }

private:
    void choose(int index);
    void openPage(const char* titleKey, const std::string& path, int tag);
    void openVersionInformation();

    engine::ui::ListView* m_listView = nullptr;
    std::vector<std::string> m_names;
    engine::RefPtr<BluePlugin> m_plugin;
};
