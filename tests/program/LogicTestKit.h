#pragma once
// Set-up of the logic-block tests: the block fixture with the texts the logic
// blocks show, and helpers that plug variables and conditions in code the way
// a drop does.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "BlockTestKit.h"
#include "program/ProgrammingData.h"
#include "program/blocks/ElementBase.h"

namespace logictest {

using Values = std::vector<std::pair<std::string, std::string>>;
// Socket key -> variable name plugged there.
using Plugs = std::vector<std::pair<std::string, std::string>>;

class LogicTest : public blocktest::BlockTest {
public:
    void SetUp() override {
        BlockTest::SetUp();
        loadTexts({{"variable", "Var "},
                   {"Screen", "Screen "},
                   {"If", "If"},
                   {"Else", "Else"},
                   {"True", "True"},
                   {"False", "False"},
                   {"from", "from"},
                   {"To", "to"},
                   {"valueColorSensor0", "Black"},
                   {"valueColorSensor5", "Green"},
                   {"LoopCount", "Repeat"},
                   {"LoopInfinite", "Repeat forever"},
                   {"Infinite", "Forever"}});
    }

    // A block of the type with its values set (each redrawn as the popup would).
    ElementBase* block(const std::string& type, const Values& values = {}, const Plugs& plugs = {}) {
        ElementBase* b = make(type);
        if (!b) {
            ADD_FAILURE() << "no block " << type;
            return nullptr;
        }
        for (const auto& [key, text] : values) {
            EXPECT_TRUE(b->setValue(key, text)) << type << " has no parameter " << key;
        }
        for (const auto& [key, name] : plugs) plug(b, key, name);
        return b;
    }

    // Plugs a fresh variable block of `name` into the socket `key`.
    ElementBase* plug(ElementBase* host, const std::string& key, const std::string& name) {
        ElementBase* variable = ElementBase::createWithType("VariableE");
        EXPECT_NE(variable, nullptr);
        if (!variable || !host) return nullptr;
        variable->setValue("Variable", name);
        engine::Node* socket = host->getMapDefaulNode().count(key) ? host->getMapDefaulNode()[key] : nullptr;
        EXPECT_NE(socket, nullptr) << host->getElementType() << " has no socket " << key;
        if (!socket) return nullptr;
        ProgrammingData::getInstance()->addChangeElement(host, socket, variable, key);
        return variable;
    }

    // Takes the variable out of a socket again, as dragging it away does.
    void unplug(ElementBase* host, const std::string& key) {
        ElementBase* variable = host->pluggedBlock(key);
        ASSERT_NE(variable, nullptr);
        host->getMapChangeElement().erase(key);
        variable->setDataTypePosParentE(nullptr);
        variable->removeFromParentAndCleanup(true);
        host->getMapDefaulNode()[key]->setVisible(true);
        host->changedData();
    }

    // Puts a condition block into an if block's slot, centred on the default.
    void plugCondition(ElementBase* holder, ElementBase* condition) {
        ElementBase* def = holder->getDefaultConElement();
        ASSERT_NE(def, nullptr);
        const engine::Size ds = def->getTouchRect().size;
        const engine::Size cs = condition->getTouchRect().size;
        condition->setPosition(engine::Vec2(def->getPositionX() + ds.width / 2.0f - cs.width / 2.0f,
                                            def->getPositionY() - ds.height / 2.0f + cs.height / 2.0f));
        condition->addToParent(def->getParent(), 0);
        holder->setConditionElement(condition);
        condition->setAllCurState(holder->getCurState());
        holder->changedData();
    }

    // The block alone, numbered `index`, with `next` as its successor's number.
    std::string compiled(ElementBase* b, int next = 0, int index = 0) {
        if (!b) return "(no block)";
        b->setCurIndex(index);
        b->setNextIndex(next);
        return blocktest::hexOf(ProgramCompiler::compileAlone(*b));
    }
};

inline std::string jsonText(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return buffer.GetString();
}

// One block's object as compact text (numbered as it stands).
inline std::string blockJson(ElementBase* b) {
    rapidjson::Document doc;
    rapidjson::Value value(rapidjson::kObjectType);
    b->getRapidjson(value, doc.GetAllocator());
    return jsonText(value);
}

}  // namespace logictest
