/*
 * Connects the wireless pop-ups along two paths. A control screen is given openPopup, which lets
 * the setup pop-ups claim a tag first and makes the remaining ones itself, storing each under its
 * tag so that a second request finds the first. The static hooks set by install let the settings
 * hub, the clearing pop-up and the update list create layers and ask for their state as plain
 * nodes. Those nodes are cast back here, so the askers need not know the classes.
 */
#include "app/root/WirelessCarWiring.h"

#include <vector>

#include "app/BackKey.h"
#include "app/BlueConnectTipLayer.h"
#include "control/AllInstructionScene.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "mesh/ConnectDeviceInfo.h"
#include "mesh/WirelessBlueService.h"
#include "wireless/NewWirelessCarAddNewDevice.h"
#include "wireless/NewWirelessCarDeviceUpdateLayer.h"
#include "wireless/WirelessCarAutoConfig.h"
#include "wireless/WirelessCarAutoConnectLayer.h"
#include "wireless/WirelessCarClearConfigLayer.h"
#include "wireless/WirelessCarControlLayer.h"
#include "wireless/WirelessCarSetLayer.h"
#include "wireless/WirelessCarSetupPopups.h"
#include "wireless/WirelessConfigListLayer.h"
#include "wireless/WirelessConfigMortorLayer.h"
#include "wireless/WirelessConfigSteerLayer.h"
#include "wireless/WirelessDeviceGroup.h"
#include "wireless/WirelessDevicePriority.h"
#include "wireless/WirelessDeviceUpdateLayer.h"
#include "wireless/WirelessGroupHelpLayer.h"
#include "wireless/WirelessMusicConfigLayer.h"
#include "wireless/WirelessPerfenceSetLayer.h"

namespace {

constexpr const char* kControlGuideKey = "CONTROL_KEY_GUIDE";
constexpr int kGuideZ = 600;

engine::Node* runningScene() { return engine::Director::getInstance()->getRunningScene(); }

// The pop-up that asked for the clearing pop-up is still on the screen when it asks; its
// kind gives the clearing pop-up its opened-from mark, which decides what leaving reopens.
void markOpener(WirelessCarControlLayer* control, WirelessCarClearConfigLayer* clear, bool flag) {
    // A tag alone does not tell the class: openPopup puts NewWirelessCarAddNewDevice under
    // kAddDeviceTag, while the first-generation hook makes WirelessConfigMortorLayer for it. The
    // cast therefore decides.
    for (int tag : {WirelessCarControlLayer::kAddDeviceTag, WirelessCarControlLayer::kServoListTag}) {
        if (dynamic_cast<WirelessConfigListLayer*>(control->getChildByTag(tag))) {
            // The flag is passed on even when false; the marks further down are set only for a
            // true flag.
            clear->setFromMotorList(flag);
            return;
        }
    }
    if (!flag) return;
    engine::Node* config = control->getChildByTag(WirelessCarControlLayer::kAutoConfigTag);
    // The module update list opens over the automatic configuration.
    if (config && dynamic_cast<NewWirelessCarDeviceUpdateLayer*>(
                      config->getChildByName(NewWirelessCarDeviceUpdateLayer::kName))) {
        // Must come before the plain check of config at the end, which would also match here and
        // set the automatic configuration mark instead.
        clear->setFromMotorList(true);
        return;
    }
    // When both pop-ups are on the screen, auto-connect wins over automatic configuration.
    if (control->getChildByTag(WirelessCarControlLayer::kAutoConnectTag)) {
        clear->setFromAutoConnect(true);
        return;
    }
    if (config) clear->setFromAutoConfig(true);
}

// The opener may be the control screen or the module update list, as both serve as the interface.
// A null entry is passed on as it is. The layer comes back without tag or parent, which the caller
// must supply.
engine::Node* makeUpdateLayer(InterfaceUpDateDevice* opener, WirelessCarFirmwareData* entry) {
    WirelessDeviceUpdateLayer* update = WirelessDeviceUpdateLayer::create();
    if (!update) return nullptr;
    update->setInterfaceUpDateDevice(opener);
    update->setFirmwareData(entry);
    return update;
}

// The answer means that the tag is handled, not that a pop-up is showing: it is true as well when
// one was already there or could not be created.
template <typename Popup>
bool addOnce(WirelessCarControlLayer* control, int tag, int z = WirelessCarControlLayer::kPopupZ) {
    if (control->getChildByTag(tag)) return true;
    if (Popup* popup = Popup::create()) {
        popup->setTag(tag);
        control->addChild(popup, z);
    }
    return true;
}

}  // namespace

void WirelessCarWiring::attach(WirelessCarControlLayer* control) {
    // Only the address of a static function is stored, so the control has to pass itself at each
    // call.
    if (control) control->openPopup = &WirelessCarWiring::openPopup;
}

bool WirelessCarWiring::openPopup(WirelessCarControlLayer* control, int tag, bool flag) {
    if (!control) return false;
    // A tag claimed here never reaches the switch, so a case added below for such a tag would not
    // run.
    if (wirelesssetup::openSetupPopup(control, tag, flag)) return true;
    switch (tag) {
        case WirelessCarControlLayer::kAddDeviceTag:
            return addOnce<NewWirelessCarAddNewDevice>(control, tag);
        case WirelessCarControlLayer::kClearConfigTag: {
            // Tested before creating, so an open clearing pop-up keeps the mark of its first
            // opener.
            if (control->getChildByTag(tag)) return true;
            WirelessCarClearConfigLayer* clear = WirelessCarClearConfigLayer::create();
            if (!clear) return true;
            // Marked before it joins the control, so the search sees only the pop-ups that were
            // there when the request came.
            markOpener(control, clear, flag);
            clear->setTag(tag);
            control->addChild(clear, WirelessCarControlLayer::kPopupZ);
            return true;
        }
        case WirelessCarControlLayer::kSettingsTag:
            return addOnce<WirelessCarSetLayer>(control, tag);
        case WirelessCarControlLayer::kUpdateTag: {
            if (control->getChildByTag(tag)) return true;
            WirelessBlueService* link = WirelessBlueService::getInstance();
            ConnectDeviceInfo* module = link->getCurConnectDevice();
            // With no connected module the entry is null and the update layer is still opened.
            WirelessCarFirmwareData* entry =
                module ? link->getWirelessCarFirmwareDataByType(module->getDeviceType()) : nullptr;
            if (engine::Node* update = makeUpdateLayer(control, entry)) {
                update->setTag(tag);
                control->addChild(update, WirelessCarControlLayer::kUpdateZ);
            }
            return true;
        }
        default:
            return false;
    }
}

void WirelessCarWiring::install() {
    WirelessCarSetLayer::CarPanels& panels = WirelessCarSetLayer::carPanels();
    // A row without a panel answers null; the new panel is not added to anything here.
    panels.create = [](int row) -> engine::Node* {
        switch (row) {
            case WirelessCarSetLayer::kPreference:
                return WirelessPerfenceSetLayer::create();
            case WirelessCarSetLayer::kPriority:
                return WirelessDevicePriority::create();
            case WirelessCarSetLayer::kGroup:
                return WirelessDeviceGroup::create();
            case WirelessCarSetLayer::kSound:
                return WirelessMusicConfigLayer::create();
            default:
                return nullptr;
        }
    };
    panels.isConnecting = [](engine::Node* panel) {
        auto* priority = dynamic_cast<WirelessDevicePriority*>(panel);
        // Only the priority panel can be connecting; any other panel, or null, answers false.
        return priority && priority->isConnecting();
    };

    // The control screen's start-up opens the second-generation pop-ups through `openPopup`;
    // the first-generation ones are opened through this hook alone.
    WirelessCarClearConfigLayer::makeFirstGenerationPopup() = [](int tag) -> engine::Node* {
        // The tags are those of openPopup but may stand for other classes: kAddDeviceTag gives
        // WirelessConfigMortorLayer here. Tagging and adding the node is left to the caller.
        switch (tag) {
            case WirelessCarControlLayer::kAutoConfigTag:
                return WirelessCarAutoConfig::create();
            case WirelessCarControlLayer::kAutoConnectTag:
                return WirelessCarAutoConnectLayer::create();
            case WirelessCarControlLayer::kAddDeviceTag:
                return WirelessConfigMortorLayer::create();
            case WirelessCarControlLayer::kServoListTag:
                return WirelessConfigSteerLayer::create();
            default:
                return nullptr;
        }
    };

    NewWirelessCarDeviceUpdateLayer::UpdateLayerHooks& update = NewWirelessCarDeviceUpdateLayer::hooks();
    update.create = [](NewWirelessCarDeviceUpdateLayer* owner, WirelessCarFirmwareData* entry) {
        return makeUpdateLayer(owner, entry);
    };
    update.disConnect = [](engine::Node* layer) {
        auto* transfer = dynamic_cast<WirelessDeviceUpdateLayer*>(layer);
        // False covers a null layer and one of another class, as well as a transfer layer that
        // itself answers false.
        return transfer && transfer->disConnect();
    };
    update.isUpdating = [](engine::Node* layer) {
        auto* transfer = dynamic_cast<WirelessDeviceUpdateLayer*>(layer);
        return transfer && transfer->getIsUpdating();
    };

    WirelessDeviceGroup::helpHook() = [] {
        engine::Node* scene = runningScene();
        // The help is created only when a scene can take it, so none is left without a parent.
        WirelessGroupHelpLayer* help = scene ? WirelessGroupHelpLayer::create() : nullptr;
        if (!help) return;
        scene->addChild(help);
        // The key closes the help, not the settings under it.
        backkey::closeWith(help, [help] { help->close(); });
    };

    WirelessCarControlLayer::showControlGuide() = [](const std::vector<engine::Vec2>& points) {
        // Turns the opened guide into a yes or no: null becomes false.
        return AllInstructionScene::openOnce(kControlGuideKey, 2,
                                             &AllInstructionScene::startWirelessCarControlGuide, points,
                                             runningScene(), kGuideZ) != nullptr;
    };
}
