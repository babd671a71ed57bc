#pragma once
// Shared set-up of the parameter popup tests: the block test world with the shipped English
// texts, fresh screen adaptation and sensor list, the popup as the blocks' parameter popup,
// and a minimal owner for the kinds whose blocks do not exist yet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BlockTestKit.h"
#include "app/AdaptUIManager.h"
#include "app/base/CultrureService.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "link/sensors/SensorTool.h"
#include "program/blocks/ElementBase.h"
#include "program/blocks/ElementData.h"
#include "program/editor/InputValueLayer.h"
#include "support/EngineFixture.h"

namespace popuptest {

// A block without a face that records which parameters it was asked to redraw.
class RecordingOwner : public ElementBase {
public:
    static RecordingOwner* create() { return engine::createAndInit<RecordingOwner>(); }
    void freshShow(const std::string& key) override { refreshed.push_back(key); }
    std::vector<std::string> refreshed;
};

class PopupTest : public blocktest::BlockTest {
protected:
    void SetUp() override {
        engine::Application::setCurrentLanguage(engine::Application::LanguageType::ENGLISH);
        BlockTest::SetUp();
        AdaptUIManager::deleteAdaptUIManager();
        SensorTool::getInstance()->getSensorList().clear();
        CultrureService::getInstance()->init("skin001/en/data.xml");
        ElementBase::setPopupFactory(&InputValueLayer::openForParameter);
    }
    void TearDown() override {
        SensorTool::getInstance()->getSensorList().clear();
        AdaptUIManager::deleteAdaptUIManager();
        BlockTest::TearDown();
    }

    static engine::Scene* running() { return engine::Director::getInstance()->getRunningScene(); }

    // The open popup of the running scene, or null.
    static InputValueLayer* popup() {
        for (engine::Node* child : running()->getChildren()) {
            if (auto* layer = dynamic_cast<InputValueLayer*>(child)) return layer;
        }
        return nullptr;
    }

    // A parameter button of the minimal owner, holding a value, on screen at (x, y).
    engine::ui::Button* parameter(const std::string& key, const std::string& value,
                                  const std::string& dataType = "", const std::string& extraValue = "",
                                  engine::Vec2 at = engine::Vec2(200, 150)) {
        if (!owner_) {
            owner_ = RecordingOwner::create();
            running()->addChild(owner_);
        }
        auto* button = engine::ui::Button::create();
        button->setContentSize(engine::Size(60.0f, 30.0f));
        button->setPosition(at);
        ElementData* data = ElementData::create();
        data->key = key;
        data->value = value;
        data->owner = owner_;
        data->dataType = dataType;
        data->extraValue = extraValue;
        button->setUserObject(data);
        button->addChild(data);
        owner_->addChild(button);
        return button;
    }

    // Opens the popup of a kind on a target as a block does, and lets it grow in.
    InputValueLayer* open(int kind, engine::Node* target) {
        engine::Node* layer = InputValueLayer::openForParameter(kind, target);
        if (!layer) return nullptr;
        running()->addChild(layer, 10);
        advance(0.25f);
        return dynamic_cast<InputValueLayer*>(layer);
    }

    static ElementData* dataOf(engine::Node* button) { return elementDataOf(button); }

    // A named button of the open popup's panel (searched at any depth).
    static engine::ui::Button* button(const std::string& name) {
        InputValueLayer* layer = popup();
        return layer ? dynamic_cast<engine::ui::Button*>(layer->getImgBg()->findChildByName(name)) : nullptr;
    }
    static engine::ui::Button* tagged(engine::Node* parent, int tag) {
        return parent ? dynamic_cast<engine::ui::Button*>(parent->getChildByTag(tag)) : nullptr;
    }
    // Presses OK and lets the popup shrink away.
    void ok() {
        ASSERT_NE(popup(), nullptr);
        tap(button("btn_ok"));
        advance(0.25f);
    }
    static std::string text(const std::string& key) { return CultrureService::getInstance()->getString(key); }

    // The item buttons of a list of the open popup's panel, in list order.
    static std::vector<engine::ui::Button*> items(const char* list) {
        std::vector<engine::ui::Button*> out;
        auto* view = dynamic_cast<engine::ui::ListView*>(popup()->getImgBg()->getChildByName(list));
        if (!view) return out;
        for (engine::ui::Widget* row : view->getItems()) {
            for (engine::Node* child : row->getChildren()) {
                if (auto* b = dynamic_cast<engine::ui::Button*>(child)) out.push_back(b);
            }
        }
        return out;
    }
    // Scrolls the list of the open popup's panel as a finger would, to its top or bottom.
    static void scrollList(const char* list, bool toBottom) {
        auto* view = dynamic_cast<engine::ui::ListView*>(popup()->getImgBg()->getChildByName(list));
        ASSERT_NE(view, nullptr) << list;
        if (toBottom) {
            view->jumpToBottom();
        } else {
            view->jumpToTop();
        }
    }
    // The tags of the buttons that are disabled (chosen), in order.
    static std::vector<int> disabledTags(const std::vector<engine::ui::Button*>& buttons) {
        std::vector<int> tags;
        for (engine::ui::Button* b : buttons) {
            if (!b->isEnabled()) tags.push_back(b->getTag());
        }
        return tags;
    }

    RecordingOwner* owner_ = nullptr;
};

}  // namespace popuptest
