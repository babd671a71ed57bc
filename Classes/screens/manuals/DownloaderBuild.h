/*
 * Declares a layer that is also a ManualTileView, so download progress, success and failure reach
 * the tile as overridden calls. The status, the touch flag and the manual's details sit in private
 * fields behind plain accessors. The constructor takes nothing, so a tile holds just the defaults
 * written beside its fields until init, which takes the same seven arguments as create in the same
 * order, has run.
 */
#pragma once
// One build manual of the manual list: its icon and name, the download of its package
// with the progress, and once unpacked the buttons that open and remove it. The tile
// works out its state from what is on disk and one settings key, so a list built later
// shows the same state.
#include <string>

#include "engine/Layer.h"
#include "net/ManualListView.h"

namespace engine {
// Forward declarations are enough for types used here by pointer. Vec2 is different: m_start holds
// one by value, so its full definition must come in through the includes.
class Downloader;
class Event;
class Label;
class Ref;
class Touch;
namespace ui {
class Button;
class ImageView;
class LoadingBar;
class Text;
}  // namespace ui
}  // namespace engine

// The two lists of the manual screen.
enum ManualType : int { ManualTypeOfficial = 1, ManualTypeMaster = 2 };
// What the tile shows. Nothing sets the error state.
enum enumDownStatues : int {
    DownStatuesNone = 0,
    DownStatuesLoading = 1,
    DownStatuesDone = 2,
    DownStatuesError = 3
};

class DownloaderBuild : public engine::Layer, public ManualTileView {
public:
    static constexpr const char* kLayout = "helpInterface/help_setup_Node";
    // Ends in a slash, and a folder path that fills kMarker must do so too, because the pattern
    // adds none: "x/" gives "x/thumbnail.png", while "x" would give "xthumbnail.png".
    static constexpr const char* kFolder = "BuildManual_Pelfin/";
    // The picture a package unpacks into its manual folder (the folder fills the %s).
    static constexpr const char* kMarker = "%sthumbnail.png";
    static constexpr const char* kClickSound = "wirelwss_btn_click.wav";
    static constexpr float kPollSeconds = 0.1f;
    static constexpr float kTapSlop = 5.0f;

    static DownloaderBuild* create(const std::string& name, const std::string& enName,
                                   const std::string& iconPath, const std::string& numberText,
                                   const std::string& downAddress, int index, ManualType type);
    DownloaderBuild() = default;
    ~DownloaderBuild() override;

    virtual bool init(const std::string& name, const std::string& enName, const std::string& iconPath,
                      const std::string& numberText, const std::string& downAddress, int index,
                      ManualType type);
    void onEnter() override;
    void onExit() override;
    void update(float delta) override;
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);

    virtual enumDownStatues getdownloadStautes() const { return m_status; }
    // Stores the value and does nothing else: no widget is shown, hidden or redrawn by this call.
    virtual void setdownloadStautes(enumDownStatues status) { m_status = status; }
    virtual bool getTouchEnabled() const { return m_touchEnabled; }
    // Reads and writes the tile's own m_touchEnabled, which starts out false.
    virtual void setTouchEnabled(bool enabled) { m_touchEnabled = enabled; }
    virtual int getCurIndex() const { return m_index; }
    virtual void setCurIndex(int index) { m_index = index; }
    virtual std::string getManualUrl() const { return m_downAddress; }
    // Replaces the address alone. The package, folder and marker paths and the settings key keep
    // their values, so they can still belong to the earlier address.
    virtual void setManualUrl(std::string address) { m_downAddress = std::move(address); }
    virtual int getManualtag() const { return m_number; }
    // The tag is the integer m_number, kept apart from the list position in m_index and from the
    // text in m_numberText. Setting one leaves the other two unchanged.
    virtual void setManualtag(int number) { m_number = number; }
    virtual ManualType getIManualType() const { return m_type; }
    virtual void setIManualType(ManualType type) { m_type = type; }

    void downCallback(engine::Ref* sender);
    void openImageElement(engine::Ref* sender);
    void removeImageElement(engine::Ref* sender);
    void onTaskProgress(float percent) override;
    bool onFileTaskSuccess() override;
    void onTaskError(std::string text) override;
    void manualUpdate();
    void changeCurStaues(enumDownStatues status);
    // Being const, this can hand back a status but cannot store it in m_status, so the caller has
    // to apply the result.
    enumDownStatues initDownStaues() const;
    void checkIntertState();
    void unzipFile(const std::string& zipPath, const std::string& folder);

    // These four getters return references to the members, so a result is valid while the tile
    // lives and shows later changes to the field. Copy the string if it must outlast the tile.
    const std::string& getPackagePath() const { return m_packagePath; }
    const std::string& getFolderPath() const { return m_folderPath; }
    const std::string& getMarkerPath() const { return m_markerPath; }
    const std::string& getNetworkKey() const { return m_networkKey; }
    // Null until the bar has been assigned, as is the layout root below, so check both before use.
    engine::ui::LoadingBar* getLoadingBar() const { return m_bar; }
    engine::Node* getLayoutRoot() const { return m_root; }

private:
    void deletePackage() const;
    void showLoading(bool shown);
    void showIcon(bool downloaded);
    void showThumbnail();

    enumDownStatues m_status = DownStatuesNone;
    bool m_touchEnabled = false;
    bool m_armed = false;
    int m_index = 0;
    std::string m_downAddress;
    int m_number = 0;
    ManualType m_type = ManualTypeOfficial;
    std::string m_networkKey;
    std::string m_manualName;
    std::string m_packagePath;
    std::string m_folderPath;
    std::string m_markerPath;
    std::string m_enName;
    std::string m_name;
    std::string m_numberText;
    std::string m_iconPath;
    engine::Node* m_root = nullptr;
    engine::ui::ImageView* m_box = nullptr;
    engine::ui::ImageView* m_boxSelected = nullptr;
    engine::Node* m_bottom = nullptr;
    engine::ui::Text* m_modelText = nullptr;
    engine::ui::ImageView* m_icon = nullptr;
    engine::ui::ImageView* m_iconDone = nullptr;
    engine::ui::Button* m_down = nullptr;
    engine::ui::Button* m_remove = nullptr;
    engine::ui::Button* m_open = nullptr;
    engine::Node* m_barBack = nullptr;
    engine::ui::LoadingBar* m_bar = nullptr;
    engine::Downloader* m_downloader = nullptr;  // owned while a download runs
    engine::Vec2 m_start;
};
