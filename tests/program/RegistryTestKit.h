#pragma once
// Shared set-up of the registry tests: a fresh engine with an empty running
// scene, a fresh writable folder, a small text table and a recorder of named
// events.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/base/CultrureService.h"
#include "engine/Director.h"
#include "engine/EventCustom.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerCustom.h"
#include "support/AppReset.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace registrytest {

// Every dispatch of one named event, with what the listener saw.
class EventLog {
public:
    using Look = std::function<std::string(void* userData)>;

    explicit EventLog(const std::string& name, Look look = nullptr) {
        listener_ = engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
            name, [this, look](engine::EventCustom* event) {
                userData.push_back(event->getUserData());
                seen.push_back(look ? look(event->getUserData()) : std::string());
            });
    }
    ~EventLog() { engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener_); }
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    std::size_t count() const { return seen.size(); }

    std::vector<std::string> seen;
    std::vector<void*> userData;

private:
    engine::EventListenerCustom* listener_ = nullptr;
};

class RegistryTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        testsupport::resetAppSingletons();
        tempDir_ = std::make_unique<testsupport::TempDir>();
    }
    void TearDown() override {
        testsupport::resetAppSingletons();
        tempDir_.reset();
        EngineFixture::TearDown();
    }

    // Loads a text table of the given key/value pairs.
    void loadTexts(const std::vector<std::pair<std::string, std::string>>& texts) {
        std::string xml = "<root>";
        for (const auto& [key, value] : texts) {
            xml += "<item key=\"" + key + "\" value=\"" + value + "\"/>";
        }
        xml += "</root>";
        ASSERT_TRUE(tempDir_->write("texts.xml", xml));
        CultrureService::getInstance()->init(tempDir_->file("texts.xml"));
        ASSERT_TRUE(CultrureService::getInstance()->getLanguareParseResult());
    }

    testsupport::TempDir& dir() { return *tempDir_; }

private:
    std::unique_ptr<testsupport::TempDir> tempDir_;
};

}  // namespace registrytest
