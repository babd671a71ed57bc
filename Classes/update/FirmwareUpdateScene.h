#pragma once
// The controller firmware update list (main controller, balance board, voice module):
// the files of "sensor/" that the hub downloaded, queried one by one on "Updates".
#include "update/UpdateListScene.h"

class FirmwareUpdateScene : public UpdateListScene {
public:
    static FirmwareUpdateScene* create();
    // A scene with the title bar "Firmware Update" at z-order 2 and a new screen at 0.
    static engine::Scene* createScene();

    FirmwareUpdateScene() : UpdateListScene(UpdateListKind::firmware()) {}

protected:
    std::vector<firmWare> files() const override;
    void eraseFirst() override;
    void queryFiles(const std::vector<firmWare>& list) override;
    void showNotes(const firmWare& entry) override;
    void goBack() override;
};
