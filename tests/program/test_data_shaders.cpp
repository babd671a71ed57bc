// The store's three shader programs and the nodes drawn with them.
#include "app/GlobalFunction.h"
#include "config/ConfigDataManager.h"
#include "engine/GLProgram.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "program/ProgrammingData.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

using engine::GLProgram;

// The store is deleted before the engine fixture is torn down, so it gives up its programs while
// the engine is still there.
class ShadersTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ProgrammingData::deleteProgrammingData();
    }
    void TearDown() override {
        ProgrammingData::deleteProgrammingData();
        ConfigDataManager::destroyInstance();
        EngineFixture::TearDown();
    }
    ProgrammingData* pd() { return ProgrammingData::getInstance(); }
};

TEST_F(ShadersTest, ANewStoreLoadsThePlainGreyAndInvertingProgramsOfTheSkin) {
    struct Expected {
        GLProgram* program;
        const char* name;
        const char* stem;
    };
    // The first pd() call creates the store. Each stem stands for two files, the vertex shader
    // with .vert and the fragment shader with .frag added.
    const Expected programs[] = {
        {pd()->getColorNormal(), "ColorNormal", "skin001/Shader/ccShader_Normal"},
        {pd()->getColorAvgBlackWhite(), "ColorAvgBlackWhite", "skin001/Shader/ccShader_Avg_Black_White"},
        {pd()->getColorContrary(), "ColorContrary", "skin001/Shader/ccShader_Contrary"},
    };
    for (const Expected& e : programs) {
        // A program that failed to load would be null, so the check comes before the calls on it.
        ASSERT_NE(e.program, nullptr) << e.name;
        EXPECT_EQ(e.program->getName(), e.name);
        EXPECT_EQ(e.program->getVertexShaderFile(), std::string(e.stem) + ".vert");
        EXPECT_EQ(e.program->getFragmentShaderFile(), std::string(e.stem) + ".frag");
        EXPECT_FALSE(e.program->getFragmentShaderSource().empty());
    }
    EXPECT_NE(pd()->getColorNormal(), pd()->getColorContrary());
}

TEST_F(ShadersTest, TheStoreHoldsOneReferenceOnEachProgramUntilItGoes) {
    GLProgram* normal = pd()->getColorNormal();
    ASSERT_NE(normal, nullptr);
    step();  // the creation's autorelease is drained
    EXPECT_EQ(normal->getReferenceCount(), 1u);
    // The test takes a reference of its own, which makes two with the store's. Setting the same
    // program again must leave the count at two, and the program must not be destroyed on the way.
    normal->retain();
    pd()->setColorNormal(normal);
    EXPECT_EQ(normal->getReferenceCount(), 2u);

    ProgrammingData::deleteProgrammingData();
    // Only the test's reference is left, so the store has released exactly its own one.
    EXPECT_EQ(normal->getReferenceCount(), 1u);
    // The next store loads afresh.
    EXPECT_NE(pd()->getColorNormal(), nullptr);
    // Comparing addresses means something only because the old program is still alive here; once
    // freed, its memory could be used for the new one.
    EXPECT_NE(pd()->getColorNormal(), normal);
    normal->release();
}

TEST_F(ShadersTest, ASetterSwapsReferencesAndAcceptsNull) {
    GLProgram* grey = pd()->getColorAvgBlackWhite();
    GLProgram* inverted = pd()->getColorContrary();
    step();
    // These references keep both programs alive after the store lets go, so their counts can still
    // be read.
    grey->retain();
    inverted->retain();
    pd()->setColorAvgBlackWhite(inverted);
    EXPECT_EQ(pd()->getColorAvgBlackWhite(), inverted);
    EXPECT_EQ(grey->getReferenceCount(), 1u);
    // Three holders: the test, the store's inverting program and now the store's grey one as well.
    // Grey has lost the store's reference and is down to the test's.
    EXPECT_EQ(inverted->getReferenceCount(), 3u);
    pd()->setColorAvgBlackWhite(nullptr);
    EXPECT_EQ(pd()->getColorAvgBlackWhite(), nullptr);
    // Setting null gives back the reference of the grey place only; the inverting place and the
    // test remain.
    EXPECT_EQ(inverted->getReferenceCount(), 2u);
    grey->release();
    inverted->release();
}

TEST_F(ShadersTest, ASkinWithoutShaderFilesGivesNullPrograms) {
    // The skin is chosen before the first pd() call of this test, because a new store loads its
    // programs from the skin set at that time.
    ConfigDataManager::getInstance()->setSkinIndex(7);
    EXPECT_EQ(pd()->getColorNormal(), nullptr);
    EXPECT_EQ(pd()->getColorAvgBlackWhite(), nullptr);
    EXPECT_EQ(pd()->getColorContrary(), nullptr);
    // Drawing with a missing program draws plainly.
    engine::Sprite* sprite = engine::Sprite::create("skin001/ui_lang_white.png");
    ASSERT_NE(sprite, nullptr);
    GlobalFunction::setNodeGLProgramColor(sprite, MyGLProgram::ColorContrary, false);
    // The picture comes from skin001 and exists whatever skin is set, so the null program is due
    // to the missing shader files.
    EXPECT_EQ(sprite->getGLProgram(), nullptr);
}

TEST_F(ShadersTest, NodesAreDrawnWithTheStoresPrograms) {
    engine::Sprite* sprite = engine::Sprite::create("skin001/ui_lang_white.png");
    engine::Sprite* child = engine::Sprite::create("skin001/ui_lang_white.png");
    ASSERT_TRUE(sprite && child);
    sprite->addChild(child);
    // The last argument decides whether children are changed too: true reaches the child, while
    // false in the next call changes the child alone and leaves its parent grey.
    GlobalFunction::setNodeGLProgramColor(sprite, MyGLProgram::ColorAvgBlackWhite, true);
    EXPECT_EQ(sprite->getGLProgram(), pd()->getColorAvgBlackWhite());
    EXPECT_EQ(child->getGLProgram(), pd()->getColorAvgBlackWhite());
    GlobalFunction::setNodeGLProgramColor(child, MyGLProgram::ColorContrary, false);
    EXPECT_EQ(child->getGLProgram(), pd()->getColorContrary());
    EXPECT_EQ(sprite->getGLProgram(), pd()->getColorAvgBlackWhite());
    GlobalFunction::setNodeGLProgramColor(sprite, MyGLProgram::ColorNormal, true);
    EXPECT_EQ(child->getShaderKind(), "ColorNormal");

    // A node keeps drawing with its program after the store is gone.
    GLProgram* normal = sprite->getGLProgram();
    ProgrammingData::deleteProgrammingData();
    // The local pointer holds no reference. Reading the name below is valid only because the
    // sprite keeps the program alive by itself.
    EXPECT_EQ(sprite->getGLProgram(), normal);
    EXPECT_EQ(normal->getName(), "ColorNormal");
}

}  // namespace
