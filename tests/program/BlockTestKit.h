/*
 * Resets the programming singletons around each block test and turns the instructions that blocks
 * emit into comparable text. A test creates blocks with make(), has them write into the
 * ProgrammingStatement singleton, and reads the result back with emitted() or hexOf(). Because
 * that state is shared by the whole process, it is dropped both before and after a test. Derived
 * fixtures must run this SetUp before they load texts, since the text file lives in the temporary
 * folder made there.
 */
#pragma once
// Shared set-up of the block tests: a fresh engine and running scene, a fresh
// writable folder, the block texts, fresh registries and emitter; helpers to
// read the emitter's instructions as hex text.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/base/CultrureService.h"
#include "config/ConfigDataManager.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "program/ProgrammingData.h"
#include "program/ProgrammingStatement.h"
#include "program/blocks/BeginElement.h"
#include "program/blocks/ElementBase.h"
#include "program/blocks/ProgramCompiler.h"
#include "support/EngineFixture.h"
#include "support/Hex.h"
#include "support/TempDir.h"

namespace blocktest {

class BlockTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        tempDir_ = std::make_unique<testsupport::TempDir>();
        ConfigDataManager::destroyInstance();
        ProgrammingData::deleteProgrammingData();
        ProgrammingStatement::deleteProgrammingStatement();
        ElementBase::setPopupFactory(nullptr);
        BeginElement::setProgramModelHandler(nullptr);
        loadTexts({{"On start", "On start"},
                   {"balance engine", "Balance"},
                   {"free algorithm", "Free"},
                   {"LoopInfinite", "Repeat forever"},
                   {"LoopCount", "Repeat"},
                   {"LoopTime", "Repeat for"},
                   {"Infinite", "Forever"},
                   {"Break loop", "Break"}});
    }
    void TearDown() override {
        // The factory and the handler are static and would otherwise stay set for the next test.
        ElementBase::setPopupFactory(nullptr);
        BeginElement::setProgramModelHandler(nullptr);
        ProgrammingStatement::deleteProgrammingStatement();
        ProgrammingData::deleteProgrammingData();
        ConfigDataManager::destroyInstance();
        tempDir_.reset();
        EngineFixture::TearDown();
    }

    void loadTexts(const std::vector<std::pair<std::string, std::string>>& texts) {
        std::string xml = "<root>";
        // Keys and values go into the XML unescaped, so they must not contain quotes, ampersands
        // or angle brackets.
        for (const auto& [key, value] : texts) xml += "<item key=\"" + key + "\" value=\"" + value + "\"/>";
        xml += "</root>";
        ASSERT_TRUE(tempDir_->write("texts.xml", xml));
        CultrureService::getInstance()->init(tempDir_->file("texts.xml"));
    }

    // A block of the type, kept alive by the running scene.
    ElementBase* make(const std::string& type) {
        ElementBase* block = ElementBase::createWithType(type);
        // A type that gives no block is passed on as null, so a test can check for it.
        if (block) engine::Director::getInstance()->getRunningScene()->addChild(block);
        return block;
    }

    testsupport::TempDir& dir() { return *tempDir_; }

private:
    std::unique_ptr<testsupport::TempDir> tempDir_;
};

// Every instruction of the emitter, as hex text.
inline std::vector<std::string> emitted() {
    std::vector<std::string> out;
    // Each pointer must lead to at least 14 readable bytes, as the length is fixed here.
    for (const unsigned char* instruction : ProgrammingStatement::getInstance()->getVecBYTE()) {
        out.push_back(testhex::text(instruction, 14));
    }
    return out;
}

inline std::string hexOf(const unsigned char* instruction) {
    return instruction ? testhex::text(instruction, 14) : std::string("(none)");
}

}  // namespace blocktest
