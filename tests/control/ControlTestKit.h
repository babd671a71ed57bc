#pragma once
// A fresh engine and app for the remote-control pieces: the settings in a folder of the test's
// own, the singletons reset before and after, and the effects that played recorded.
#include <gtest/gtest.h>

#include <string>

#include "support/AppReset.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"
#include "app/AudioCache.h"
#include "config/ConfigDataManager.h"
#include "engine/AudioEngine.h"
#include "engine/Touch.h"
#include "engine/UserDefault.h"

namespace controltest {

class ControlTest : public testsupport::TempDirTest {
protected:
    void SetUp() override {
        testsupport::resetAppSingletons();
        AudioCache::destroyInstance();
        engine::AudioEngine::destroyInstance();
        testsupport::setUpEngine();
    }
    void TearDown() override {
        AudioCache::destroyInstance();
        engine::AudioEngine::destroyInstance();
        testsupport::resetAppSingletons();
    }

    ConfigDataManager* model() { return ConfigDataManager::getInstance(); }

    // How often the effect `name` was started since the last call.
    static int timesPlayed(const std::string& name) {
        engine::AudioEngine* audio = engine::AudioEngine::getInstance();
        int count = 0;
        for (const auto& call : audio->calls()) {
            if (call.operation == "playEffect" && call.path.size() >= name.size() &&
                call.path.compare(call.path.size() - name.size(), name.size(), name) == 0)
                ++count;
        }
        audio->clearCalls();
        return count;
    }
};

// One finger: begins where it is made, moves by deltas.
class Finger {
public:
    Finger(int id, float x, float y) : m_id(id), m_x(x), m_y(y) { m_touch.setTouchInfo(id, x, y); }
    engine::Touch* by(float dx, float dy) {
        m_x += dx;
        m_y += dy;
        m_touch.setTouchInfo(m_id, m_x, m_y);
        return &m_touch;
    }
    engine::Touch* touch() { return &m_touch; }

private:
    int m_id;
    float m_x;
    float m_y;
    engine::Touch m_touch;
};

}  // namespace controltest
