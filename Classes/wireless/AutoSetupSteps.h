#pragma once
// What the car's set-up pop-ups do alike: for the automatic configuration and connection of
// both generations the search pictures, the progress ticker, the overlay's delayed steps, the
// ways out and the choice of a saved module to connect as soon as it is seen; for them and the
// module lists the Bluetooth box.
#include <functional>
#include <string>

class BlueConnectTipLayer;
class ConnectDeviceInfo;

namespace engine {
class Node;
namespace ui {
class ImageView;
}
}  // namespace engine

// The result box of an automatic configuration's search.
enum AutoConfigType { AutoConfigNothingFound = 1, AutoConfigOneKindFound = 2, AutoConfigBothFound = 3 };
// The error box of an automatic connection.
enum AutoConnectErrorCode { DeviceNotFound = 1, ConnectFailed = 2, MeshInfoFailed = 3, MeshStateFailed = 4 };

namespace autosetup {

constexpr const char* kClickSound = "wirelwss_btn_click.wav";
constexpr const char* kProgressKey = "AddPercentage";
constexpr float kProgressInterval = 1.0f;
constexpr float kMotorCeiling = 45.0f;
constexpr const char* kBlueOffName = "blueOff";
constexpr int kBlueOffZ = 9999;
constexpr const char* kBluePollKey = "check_blue_state";
constexpr float kBluePollSeconds = 1.0f;
constexpr float kOverlayStepSeconds = 2.0f;

std::string text(const char* key);

// The pop-up's layout root, centred on its anchor and added to the owner; null when the layout
// cannot be loaded.
engine::Node* loadRoot(engine::Node* owner, const char* layout);
// The progress overlay, hidden above the layout until a search or a configuration shows it.
BlueConnectTipLayer* addHiddenOverlay(engine::Node* owner);
// The overlay of a search: shown with its configuration animation and without its percentage.
void showSearchOverlay(BlueConnectTipLayer* tip);
// The pictures of a configuration's layout: the search picture "Image_saomiao" and the module
// pictures "Image_motor" and "image_steer", captioned and hidden until their module is found.
void findScanPictures(engine::Node* root, engine::ui::ImageView** scan, engine::ui::ImageView** motor,
                      engine::ui::ImageView** servo);

// Hides both module pictures, stops every action of the three pictures and turns the scan
// picture anew, by 360 degrees every 4 s.
void restartScanPictures(engine::ui::ImageView* scan, engine::ui::ImageView* motor,
                         engine::ui::ImageView* servo);
// A module picture pops in from nothing, overshooting to 1.25.
void popInPicture(engine::ui::ImageView* image);

// The repeating 1 s timer "AddPercentage" on the owner: each tick adds 5 to 10 percent to the
// overlay's bar, never above `*ceiling`. The ceiling is set to 45 here; the owner raises it.
void startProgressTicker(engine::Node* owner, BlueConnectTipLayer* tip, float* ceiling);

// True when Bluetooth is on, after removing a leftover "blueOff" box. Otherwise one
// one-button "blueOff" box at z-order 9999 on the owner, however often it is asked.
bool checkBluetooth(engine::Node* owner);
// The Bluetooth check of the module lists, which keeps asking: with Bluetooth on, a leftover
// "blueOff" box and the poll go and `whenOn` runs; off, the 1 s poll "check_blue_state" asks
// again until it is on, and one "blueOff" box shows, whose OK asks again at once.
void pollBluetooth(engine::Node* owner, const std::function<void()>& whenOn);

// Runs `then` after the overlay's 2 s delay. A newer step replaces a pending one, so that a
// hide left from a failure cannot hide the overlay of the search that the user started since.
void afterOverlayDelay(BlueConnectTipLayer* tip, std::function<void()> then);
void cancelOverlayStep(BlueConnectTipLayer* tip);

// The back key waits while the overlay shows or a box is open on the owner.
bool backKeyHeld(engine::Node* owner, const BlueConnectTipLayer* tip);
// Ends the owner's listeners and timers, stops the scan, ends the mesh and goes to product
// selection.
void leaveCar(engine::Node* owner);
// The automatic connection's way back: the scan stops; opened by a button of the control
// screen, only the pop-up closes; else the mesh ends and product selection opens.
void closeAutoConnect(engine::Node* owner);
// Stops the scan, ends the owner's listeners and timers and replaces it with the
// clear-configuration pop-up marked as opened from it.
void openClearConfig(engine::Node* owner);
// The link stands: the control screen shows its start overlay and the owner goes.
void finishConnection(engine::Node* owner);
// Removes the owner from its parent; it lives to the end of the running callback.
void removeSelf(engine::Node* owner);

// The saved module of the kind (1 motor, 2 servo) that was last seen online, or null.
ConnectDeviceInfo* lastSeenSaved(int kind);
// A saved module whose kind has no catalogue entry, or whose firmware is older than it, is
// connected as soon as it is seen; an up-to-date one waits for the end of the search.
bool connectsAtOnce(const ConnectDeviceInfo* module, int kind);

}  // namespace autosetup
