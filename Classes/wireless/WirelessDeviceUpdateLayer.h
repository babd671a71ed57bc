#pragma once
// The pop-up that replaces the firmware of the module the wireless link is connected to: the
// catalogue entry's notes, a confirmation, the download into "meshBin/" of the writable
// folder, the hand-over to the module over the air with the progress overlay, and the outcome
// told to the opener through InterfaceUpDateDevice. The opener decides that an update is due
// and hands over the entry; the pop-up never picks a module or an entry itself.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Layer.h"
#include "engine/Ref.h"
#include "wireless/WirelessBackKeyTarget.h"

class InterfaceUpDateDevice;
class WirelessCarFirmwareData;
class WirelessCarProgressLayer;

namespace engine {
class Downloader;
namespace ui {
class Button;
class Layout;
class LoadingBar;
class ScrollView;
class Text;
}  // namespace ui
}  // namespace engine

class WirelessDeviceUpdateLayer : public engine::Layer, public WirelessBackKeyTarget {
public:
    static constexpr const char* kLayout = "Scene/WirelessCar/WirelessCarUpdateDeivceLayer_new";
    static constexpr const char* kDelayTimer = "delay update";
    static constexpr const char* kSmallName = "LAYER_UPDATE_DEVICE_SMALL";
    static constexpr float kStartDelay = 0.25f;
    static constexpr int kDialogZ = 900;
    static constexpr int kResultZ = 1800;
    static constexpr int kOverlayZ = 999;
    enum ResultCode { kModuleFinished = 1, kDownloadFailed = 3 };

    ENGINE_CREATE_FUNC(WirelessDeviceUpdateLayer)
    WirelessDeviceUpdateLayer();
    ~WirelessDeviceUpdateLayer() override;
    bool init() override;

    void setFirmwareData(WirelessCarFirmwareData* entry);
    WirelessCarFirmwareData* getFirmwareData() const { return m_entry.get(); }
    void setInterfaceUpDateDevice(InterfaceUpDateDevice* opener) { m_opener = opener; }
    InterfaceUpDateDevice* getInterfaceUpDateDevice() const { return m_opener; }
    bool getIsUpdating() const { return m_updating; }
    // The opener's report of a lost link while the pop-up is open: nothing more to do.
    bool disConnect() { return true; }
    void updateTipUI();
    void downBin();
    void getUpdateState(int code);
    void completeBtnCallBack();
    // The phone's back key, from the opener: as the back button, so it is kept mid-transfer.
    void keyBackPressed() override { close(); }

    // "<writable>/meshBin/<save name>" of the entry.
    static std::string binPathOf(const WirelessCarFirmwareData& entry);
    // Lines the notes take in a view of the width: each piece between "\n" takes
    // (its width / the view's width) + 1, in whole numbers.
    static int lineCountOf(const std::string& notes, int viewWidth,
                           const std::function<float(const std::string&)>& widthOf);

    int getLastState() const { return m_lastState; }
    WirelessCarProgressLayer* getProgressLayer() const { return m_progress; }
    engine::ui::Text* getNotesText() const { return m_notes; }
    engine::ui::ScrollView* getNotesView() const { return m_notesView; }
    engine::Node* getRoot() const { return m_root; }

private:
    void adaptUI();
    void confirmUpdate();
    void handOver(const std::vector<unsigned char>& bytes, bool delayed);
    void close();

    InterfaceUpDateDevice* m_opener = nullptr;
    bool m_updating = false;
    engine::Node* m_root = nullptr;
    engine::ui::Layout* m_notesPanel = nullptr;
    engine::ui::Layout* m_updatePanel = nullptr;
    // Kept: a catalogue reply replaces the service's entries while the pop-up is open.
    engine::RefPtr<WirelessCarFirmwareData> m_entry;
    engine::ui::LoadingBar* m_bar = nullptr;
    engine::ui::Button* m_complete = nullptr;
    int m_lastState = 0;
    WirelessCarProgressLayer* m_progress = nullptr;
    engine::ui::ScrollView* m_notesView = nullptr;
    engine::ui::Text* m_notes = nullptr;
    // Kept until its task ends; destroying it ends the task without a report.
    std::unique_ptr<engine::Downloader> m_downloader;
};
