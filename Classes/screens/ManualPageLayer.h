#pragma once

#include "engine/Layer.h"

// The build-manual page viewer (state 34). This build holds what the application
// delegate calls on the registered viewer when the app goes to the background: saving
// the page shown. The rest of the viewer comes with its own issue.
class ManualPageLayer : public engine::Layer {
public:
    ManualPageLayer() = default;
    ~ManualPageLayer() override = default;

    // The page shown, counted from 0.
    int getCurtagCount() const { return m_curtagCount; }
    void setCurtagCount(int page) { m_curtagCount = page; }

    // Stores the page under the server client's manual type ("manual_<id>") in the
    // key-value settings.
    void saveCurPage();

private:
    int m_curtagCount = 0;
};
