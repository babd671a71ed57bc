#pragma once
// The small pop-up in which the user puts one module into one of the six control groups, or
// takes it out of its group. A group keeps to one module kind. The module's subscriptions are
// rewritten (delete all at once, the car group 0.5 s later, the chosen group at 0.75 s), the
// saved list is updated at once and the group list that opened the pop-up redraws itself.
#include <string>

#include "engine/Layer.h"
#include "engine/Ref.h"

class ConnectDeviceInfo;
class WirelessDeviceGroup;

class WirelessCarSelectGroup : public engine::Layer {
public:
    static constexpr const char* kLayout = "Scene/WirelessCar/WirelessCarSelectGroup";
    static constexpr const char* kClickSound = "wirelwss_btn_click.wav";
    static constexpr const char* kCarGroupKey = "addSubscription";
    static constexpr float kCarGroupDelay = 0.5f;
    static constexpr float kGroupDelay = 0.75f;
    static constexpr int kRefusalZ = 99999;
    static constexpr int kGroups = 6;

    ENGINE_CREATE_FUNC(WirelessCarSelectGroup)
    ~WirelessCarSelectGroup() override;
    bool init() override;
    void onExit() override;
    void adaptUI();
    void updateUI();
    std::string getGroupName(int group) const;
    bool isCanSet(ConnectDeviceInfo* module, int group);
    void setGroupIndex(int group);

    void setOwnerLayer(engine::Node* owner) { ownerLayer = owner; }
    engine::Node* getOwnerLayer() const { return ownerLayer; }
    engine::Node* getRootNode() const { return rootNode; }
    bool getIsBusy() const { return isBusy; }

private:
    ConnectDeviceInfo* module() const;
    void redrawOwner();
    // The subscription requests not yet sent when the pop-up goes.
    void sendPending();

    engine::Node* rootNode = nullptr;
    engine::Node* ownerLayer = nullptr;  // the group list; not owned
    bool isBusy = false;
    engine::RefPtr<ConnectDeviceInfo> m_changing;
    int m_unicast = 0;
    int m_group = -1;
    bool m_carGroupPending = false;
    bool m_groupPending = false;
};
