// Shader programs built from files, and the program a node is drawn with.
#include <gtest/gtest.h>

#include "engine/FileUtils.h"
#include "engine/GLProgram.h"
#include "engine/Node.h"
#include "engine/Ref.h"
#include "support/TempDir.h"

namespace {

using engine::GLProgram;

// Writes small shader files into a temporary directory, builds programs from them and checks what
// the programs keep and how many references they carry. A program that is built comes back in the
// autorelease pool, which is one instance shared by the tests. So TearDown clears it, and no
// program waits there for the next test.
class ShaderTest : public testsupport::TempDirTest {
protected:
    void TearDown() override { engine::AutoreleasePool::getInstance().clear(); }
    std::string path(const std::string& name) { return tempDir_.file(name); }
};

TEST_F(ShaderTest, AProgramKeepsItsFilesAndSources) {
    ASSERT_TRUE(tempDir_.write("a.vert", "void main() {}\n"));
    ASSERT_TRUE(tempDir_.write("a.frag", "void main() { gl_FragColor = vec4(1.0); }\n"));
    GLProgram* program = GLProgram::createWithFilenames(path("a.vert"), path("a.frag"));
    ASSERT_NE(program, nullptr);
    EXPECT_TRUE(engine::AutoreleasePool::getInstance().contains(program));
    EXPECT_EQ(program->getVertexShaderFile(), path("a.vert"));
    EXPECT_EQ(program->getFragmentShaderFile(), path("a.frag"));
    EXPECT_EQ(program->getVertexShaderSource(), "void main() {}\n");
    EXPECT_EQ(program->getFragmentShaderSource(), "void main() { gl_FragColor = vec4(1.0); }\n");
    EXPECT_EQ(program->getName(), "");
    program->setName("grey");
    EXPECT_EQ(program->getName(), "grey");
}

TEST_F(ShaderTest, AMissingOrEmptyFileBuildsNothing) {
    ASSERT_TRUE(tempDir_.write("a.vert", "void main() {}\n"));
    ASSERT_TRUE(tempDir_.write("empty.frag", ""));
    EXPECT_EQ(GLProgram::createWithFilenames(path("a.vert"), path("missing.frag")), nullptr);
    // The existing vertex file stands in as the fragment file, so the missing vertex path is the
    // one thing wrong here.
    EXPECT_EQ(GLProgram::createWithFilenames(path("missing.vert"), path("a.vert")), nullptr);
    EXPECT_EQ(GLProgram::createWithFilenames(path("a.vert"), path("empty.frag")), nullptr);
}

TEST_F(ShaderTest, ANodeHoldsAReferenceOnItsProgram) {
    ASSERT_TRUE(tempDir_.write("a.vert", "v"));
    ASSERT_TRUE(tempDir_.write("a.frag", "f"));
    GLProgram* first = GLProgram::createWithFilenames(path("a.vert"), path("a.frag"));
    GLProgram* second = GLProgram::createWithFilenames(path("a.vert"), path("a.frag"));
    ASSERT_TRUE(first && second);
    first->setName("first");
    first->retain();
    second->retain();
    {
        engine::Node* node = new engine::Node();
        EXPECT_EQ(node->getGLProgram(), nullptr);
        EXPECT_EQ(node->getShaderKind(), "");
        node->setGLProgram(first);
        EXPECT_EQ(node->getGLProgram(), first);
        EXPECT_EQ(node->getShaderKind(), "first");
        // One reference from creation, which the pool gives back later, one from the retain above
        // and one from the node.
        EXPECT_EQ(first->getReferenceCount(), 3u);
        // Setting the program the node already holds must leave the count alone, neither adding a
        // reference nor dropping one.
        node->setGLProgram(first);
        EXPECT_EQ(first->getReferenceCount(), 3u);
        node->setGLProgram(second);
        EXPECT_EQ(first->getReferenceCount(), 2u);
        EXPECT_EQ(second->getReferenceCount(), 3u);
        // The node was made with new and never put in the pool, so this release destroys it and
        // its reference on second goes too: 3 becomes 2.
        node->release();
    }
    EXPECT_EQ(second->getReferenceCount(), 2u);
    // These pair with the two retains above; the pool's own references go in TearDown.
    first->release();
    second->release();
}

}  // namespace
