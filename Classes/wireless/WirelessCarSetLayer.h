#pragma once
// The wireless car's settings hub over its control screen: seven rows on the left (personal
// centre, preferences, response order, groups, sound and vibration, language, about us), the
// chosen row's panel on the right. It swallows every touch while it is open.
#include <functional>

#include "screens/settings/SettingsHubLayer.h"
#include "wireless/WirelessBackKeyTarget.h"

class WirelessCarSetLayer : public SettingsHubLayer, public WirelessBackKeyTarget {
public:
    enum Row { kUserCenter = 0, kPreference, kPriority, kGroup, kSound, kLanguage, kAbout, kRowCount };
    static constexpr int kWebViewTag = 1000;
    static constexpr int kSecondWebViewTag = 2000;
    static constexpr int kVersionTag = 300;
    static constexpr int kSelectGroupTag = 1000;

    // The panels of the car's own settings (preferences, response order, groups, sound) come
    // from the part that builds them: `create` makes the panel of a row (null: nothing shows),
    // `isConnecting` tells a response-order panel that is busy with a module.
    struct CarPanels {
        std::function<engine::Node*(int row)> create;
        std::function<bool(engine::Node* panel)> isConnecting;
    };
    static CarPanels& carPanels();
    static const std::vector<Category>& rows();

    ENGINE_CREATE_FUNC(WirelessCarSetLayer)
    WirelessCarSetLayer();
    bool init() override;
    void LeftListInit();
    void backBtnClick(engine::Ref* sender, int event) override;
    void keyBackReleased();
    void keyBackPressed() override { keyBackReleased(); }
    std::string getDescription() const override { return "WirelessCarSetLayer"; }

private:
    void rowChosen(int index) override;
    void close();
};
