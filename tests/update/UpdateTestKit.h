/*
 * Builds firmware records and the JSON texts that list them, puts matching files into the writable
 * folder and has the config manager read the result, so a case starts from a known list without
 * any download. The same records feed both texts and the file names, which keeps list and disk in
 * step. Link and config are process-wide singletons, so what a case sets there outlives it unless
 * TearDown clears it. With a list in place, a case can mark the link as connected, raise events by
 * name and read the dialogs that appear.
 */
#pragma once
// The controller-update screens under test: the screens fixture (simulated maker's server,
// the app's screen table), the link put back to "not connected" after each case, and
// helpers for the link's events, the firmware list and the files of "sensor/".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/PopMenu.h"
#include "config/ConfigDataManager.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "link/BlueService.h"
#include "link/records/firmWare.h"
#include "screens/ScreensTestKit.h"
#include "support/JavaRecorder.h"

namespace updatetest {

// Both notes are derived from the file name, so entry("1", "a.bin", "2.0") carries "notes of
// a.bin" and a test can tell which entry's text is displayed. Names left out stay empty strings
// and still appear as empty JSON fields.
inline firmWare entry(const std::string& id, const std::string& file, const std::string& version,
                      const std::string& name = "", const std::string& enName = "") {
    firmWare f;
    f.id = id;
    f.filename = file;
    f.firmVersion = version;
    f.firmName = name;
    f.firmEnName = enName;
    f.updataContent = "notes of " + file;
    f.updataEnContent = "English notes of " + file;
    return f;
}

// The server's firmware-list reply naming these files, in the server's form.
inline std::string catalogue(const std::vector<firmWare>& files) {
    // Field values are pasted in unescaped, so they must not contain quotes or backslashes. An
    // empty list gives "firmNum":0 with an empty array.
    std::string body =
        "{\"error\":0,\"status\":\"1\",\"info\":{\"firmNum\":" + std::to_string(files.size()) + ",\"firm\":[";
    for (std::size_t i = 0; i < files.size(); ++i) {
        const firmWare& f = files[i];
        if (i) body += ",";
        body += "{\"id\":\"" + f.id + "\",\"filename\":\"" + f.filename + "\",\"firmName\":\"" + f.firmName +
                "\",\"firm_en_name\":\"" + f.firmEnName + "\",\"firmVersion\":\"" + f.firmVersion +
                "\",\"updataContent\":\"" + f.updataContent + "\",\"updataEnContent\":\"" +
                f.updataEnContent + "\",\"down_address\":\"./firmware/" + f.filename + "\"}";
    }
    return body + "]}}";
}

// The voice-library description file naming these files.
inline std::string soundDescription(const std::vector<firmWare>& files) {
    // Unlike the server's reply, the count is a quoted string and "firm" is an object with
    // numbered keys: two files give "2" with "firm0" and "firm1". The English fields are not
    // written.
    std::string body = "{\"firmNum\":\"" + std::to_string(files.size()) + "\",\"firm\":{";
    for (std::size_t i = 0; i < files.size(); ++i) {
        const firmWare& f = files[i];
        if (i) body += ",";
        body += "\"firm" + std::to_string(i) + "\":{\"id\":\"" + f.id + "\",\"filename\":\"" + f.filename +
                "\",\"firmName\":\"" + f.firmName + "\",\"firmVersion\":\"" + f.firmVersion +
                "\",\"updataContent\":\"" + f.updataContent + "\"}";
    }
    return body + "}}";
}

class UpdateTest : public screenstest::ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        ConfigDataManager::getInstance()->setTavoType(0);
    }
    // The link is cleared before the base fixture goes down. The version strings are emptied one
    // by one because the next case gets the same instance.
    void TearDown() override {
        BlueService* link = BlueService::getInstance();
        link->setVersionFirmStrBalance("");
        link->setVersionFirmStrVoice("");
        link->setVersionSoundStr("");
        link->resetVariable();
        ScreensTest::TearDown();
    }

    BlueService* link() const { return BlueService::getInstance(); }
    ConfigDataManager* config() const { return ConfigDataManager::getInstance(); }
    // Only the two flags are set; no controller takes part and no handshake traffic is produced.
    void handshake() {
        link()->setIsConnected(true);
        link()->setIsShakeHands(true);
    }
    static std::string writable(const std::string& path) {
        return engine::FileUtils::getInstance()->getWritablePath() + path;
    }
    static void writeFile(const std::string& path, const std::string& bytes) {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        const std::string full = writable(path);
        // Cuts the file name off, so "sensor/a.bin" creates the "sensor" folder first. A failed
        // assertion below leaves only this helper, and the caller carries on.
        files->createDirectory(full.substr(0, full.rfind('/')));
        ASSERT_TRUE(files->writeStringToFile(bytes, full));
    }
    // The firmware list as the hub leaves it: the catalogue read and every file in "sensor/".
    void setFirmware(const std::vector<firmWare>& files) {
        // Each file's content includes its own name, so files mixed up with one another can be
        // told apart. They are on disk before the list is read.
        for (const firmWare& f : files) writeFile("sensor/" + f.filename, "FW-" + f.filename);
        config()->serverInitFirmLocal(catalogue(files));
        ASSERT_EQ(config()->getFirmVector().size(), files.size());
    }
    // The voice-library list as an unpacked package leaves it in "sound/".
    void setVoiceLibrary(const std::vector<firmWare>& files) {
        for (const firmWare& f : files) writeFile("sound/" + f.filename, "VL-" + f.filename);
        writeFile("sound/desc_sound_en.json", soundDescription(files));
        // Only the bare file name is passed, so the description must already have been written.
        config()->serverInitLocal1("desc_sound_en.json");
        ASSERT_EQ(config()->getSoundVector().size(), files.size());
    }
    static bool exists(const std::string& path) {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        return files->isFileExist(writable(path)) || files->isDirectoryExist(writable(path));
    }
    void raise(const char* name, void* data) {
        director()->getEventDispatcher()->dispatchCustomEvent(name, data);
    }
    // A dialog on the node (or the running scene) and its message.
    PopMenu* dialogOn(engine::Node* node = nullptr) const {
        // Looks at direct children only and returns the first match; a dialog deeper in the tree
        // is not found.
        if (!node) node = director()->getRunningScene();
        for (engine::Node* child : node->getChildren()) {
            if (auto* dialog = dynamic_cast<PopMenu*>(child)) return dialog;
        }
        return nullptr;
    }
    int dialogCount(engine::Node* node = nullptr) const {
        if (!node) node = director()->getRunningScene();
        int n = 0;
        for (engine::Node* child : node->getChildren()) n += dynamic_cast<PopMenu*>(child) != nullptr;
        return n;
    }
    static std::string message(PopMenu* dialog) {
        // Placeholder texts stand in for a null, so a comparison fails with a readable value
        // rather than a crash.
        if (!dialog) return "<no dialog>";
        auto* text = findTagged<engine::ui::Text>(dialog, PopMenu::kMessageTag);
        return text ? text->getString() : std::string("<no message>");
    }
    static engine::ui::Button* button(engine::Node* root, const std::string& name) {
        return dynamic_cast<engine::ui::Button*>(testsupport::findNode(root, name));
    }

    // As a fixture member it is constructed before SetUp and destroyed after TearDown, covering
    // the whole case.
    testsupport::JavaRecorder java_;
};

}  // namespace updatetest
