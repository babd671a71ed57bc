// Block faces are built once per layout file and copied for every block: a
// copy must be what building the file again gives, for every face of the
// skin, stay apart from the next copy, and keep working across engine resets.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BlockTestKit.h"
#include "KitPaths.h"
#include "app/base/JsonRead.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/LayoutLoader.h"
#include "engine/LayoutPrototype.h"
#include "engine/Log.h"
#include "engine/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "support/AppReset.h"
#include "support/NodeCompare.h"

namespace {

using blocktest::BlockTest;
using engine::LayoutLoader;
using engine::LayoutPrototype;
using engine::Node;

// Serves both as a path below the resources folder and as a resource name for the loader. File
// names are appended directly, so the closing slash must stay.
const char* const kFaceFolder = "skin001/Scene/ProgrammingScene/ElementNode/";

// Every face layout of the skin, by file name.
std::vector<std::string> faceFiles() {
    // The folder is read at run time, so a new layout file is covered without being listed here.
    // The order is whatever the file system gives, and subfolders are not entered.
    std::vector<std::string> names;
    const std::filesystem::path folder = std::filesystem::path(KIT_SOURCE_DIR) / "resources" / kFaceFolder;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() == ".json") names.push_back(entry.path().filename().string());
    }
    return names;
}

std::unique_ptr<rapidjson::Document> readFace(const std::string& file) {
    std::string text;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // EXPECT rather than ASSERT, because a function that returns a value cannot use ASSERT. After
    // a failure the document is still returned, and the trace names the file.
    EXPECT_TRUE(files->getContents(files->fullPathForFilename(kFaceFolder + file), &text)) << file;
    auto document = std::make_unique<rapidjson::Document>();
    EXPECT_TRUE(jsonread::readJson(*document, text)) << file;
    return document;
}

// Builds the face from its file without going through a LayoutPrototype, which makes it the
// yardstick for copies. Callers put the result into a RefPtr to keep it alive.
Node* buildFresh(const std::string& file) { return LayoutLoader::createNode(kFaceFolder + file); }

class FaceCopyTest : public BlockTest {
protected:
    // What the fixtures do between two tests, in the middle of one.
    void resetEngine() {
        // The order matters: the fixture lets go of its things while the old engine still stands,
        // then the singletons and the director start anew, and only then is the fixture set up
        // again. It ends set up, so the regular TearDown after the test has something to undo.
        // Blocks and nodes obtained earlier must not be used afterwards.
        TearDown();
        testsupport::resetAppSingletons();
        engine::Director::getInstance()->restart();
        SetUp();
    }
};

TEST_F(FaceCopyTest, EveryFaceOfTheSkinCopiesAsItBuilds) {
    const std::vector<std::string> files = faceFiles();
    // Without this an empty folder would let the test pass with nothing compared.
    ASSERT_FALSE(files.empty());
    engine::TextureCache* textures = engine::TextureCache::getInstance();
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        LayoutPrototype faces(readFace(file), kFaceFolder + file);
        // The first create also prepares the prototype. It runs before anything is counted, so its
        // log lines and picture requests stay out of both measurements.
        engine::RefPtr<Node> first = faces.create();

        textures->clearRequestedNames();
        // The line counter only runs on, so each measurement is a difference of two readings.
        const unsigned long long lines = engine::Log::lineCount();
        engine::RefPtr<Node> fresh = buildFresh(file);
        // A face naming a picture the skin lacks logs it at every build: it is built every time.
        const unsigned long long freshLines = engine::Log::lineCount() - lines;
        EXPECT_EQ(faces.getPrototype() != nullptr, freshLines == 0)
            << "every face that builds quietly is copied";
        const std::vector<std::string> freshPictures = textures->getRequestedNames();
        // Cleared again, or the list of the copy would start with the pictures of the fresh build.
        textures->clearRequestedNames();
        const unsigned long long before = engine::Log::lineCount();
        engine::RefPtr<Node> copy = faces.create();
        EXPECT_EQ(engine::Log::lineCount() - before, freshLines) << "a copy logs what a build logs";
        EXPECT_EQ(textures->getRequestedNames(), freshPictures)
            << "a copy asks for the pictures a build does";

        testsupport::expectSameTree(first.get(), fresh.get());
        testsupport::expectSameTree(copy.get(), fresh.get());
    }
}

TEST_F(FaceCopyTest, ChangingACopyLeavesThePrototypeAndTheNextCopyAsBuilt) {
    const std::string file = "AssignmentElementNode.json";
    LayoutPrototype faces(readFace(file), kFaceFolder + file);
    // Uses up the first create, so that the node changed below comes from a prototype that already
    // exists.
    faces.create();
    engine::RefPtr<Node> changed = faces.create();
    auto* text = changed->findChildByName<engine::ui::Text*>("txt_equal");
    ASSERT_NE(text, nullptr);
    // The changes touch text, position, title, enabled state, children and size, each of which a
    // shallow copy could share with the prototype.
    text->setString("<>");
    auto* button = changed->findChildByName<engine::ui::Button*>("btn_var1");
    ASSERT_NE(button, nullptr);
    button->setPosition(1.0f, 2.0f);
    button->setTitleText("x");
    button->setEnabled(false);
    button->addChild(Node::create());
    changed->findChildByName("img_operationFrame")->setContentSize(engine::Size(10.0f, 10.0f));

    engine::RefPtr<Node> next = faces.create();
    engine::RefPtr<Node> fresh = buildFresh(file);
    testsupport::expectSameTree(next.get(), fresh.get());
    // Checked by value too, so the result does not rest on the tree comparison alone.
    EXPECT_EQ(next->findChildByName<engine::ui::Text*>("txt_equal")->getString(), "=");
}

TEST_F(FaceCopyTest, APrototypeTakesNoTouchesAndEachCopyHasItsOwn) {
    const std::string file = "DeltaTimeElementNode.json";
    LayoutPrototype faces(readFace(file), kFaceFolder + file);
    engine::RefPtr<Node> first = faces.create();
    engine::RefPtr<Node> copy = faces.create();
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // Walks the whole prototype tree with an explicit stack. The const_cast is only there to fit
    // the node type of the stack and the dispatcher call; the walk changes nothing.
    std::vector<Node*> pending{const_cast<Node*>(faces.getPrototype())};
    while (!pending.empty()) {
        Node* node = pending.back();
        pending.pop_back();
        for (Node* child : node->getChildren()) pending.push_back(child);
        EXPECT_EQ(dispatcher->getListenerCountForTarget(node), 0u) << node->getName();
    }
    auto* buttonA = first->findChildByName<engine::ui::Button*>("btn_inputTimeBg");
    auto* buttonB = copy->findChildByName<engine::ui::Button*>("btn_inputTimeBg");
    ASSERT_NE(buttonA, nullptr);
    ASSERT_NE(buttonB, nullptr);
    ASSERT_NE(buttonB->getTouchListener(), nullptr);
    EXPECT_TRUE(buttonB->getTouchListener()->isRegistered());
    EXPECT_EQ(buttonB->getTouchListener()->getAssociatedNode(), buttonB);
    // Both faces are still held here, so different addresses really mean two listeners.
    EXPECT_NE(buttonB->getTouchListener(), buttonA->getTouchListener());
}

// Blocks of one process share the face cache across engine resets: their
// buttons still take touches, and nothing of an earlier engine is used.
TEST_F(FaceCopyTest, BlocksBuiltAfterAnEngineResetTakeTouches) {
    // Round 0 may be the first to build the face; rounds 1 and 2 run after a reset and must work
    // with a face cached under an earlier engine.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        std::vector<engine::Node*> opened;
        ElementBase::setPopupFactory([&opened](int, engine::Node* button) {
            opened.push_back(button);
            return engine::Node::create();
        });
        // This block is made only so that the face of the next one is a copy even when the cache
        // was empty.
        make("DeltaTimeE");
        ElementBase* wait = make("DeltaTimeE");
        ASSERT_NE(wait, nullptr);
        wait->setCurState(2);
        wait->setPosition(300.0f, 300.0f);
        // Lets the engine process the new state and position before the finger goes down.
        step();
        engine::Node* button = wait->parameterNode("time");
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(tap(button));
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened.front(), button);
        resetEngine();
    }
}

TEST_F(FaceCopyTest, BlocksOfALaterTestUseTheFacesOfAnEarlierOne) {
    ElementBase* loop = make("LoopE");
    ASSERT_NE(loop, nullptr);
    ElementBase* wait = make("DeltaTimeE");
    ASSERT_NE(wait, nullptr);
    // The wait sits inside the loop, so placing the loop places the wait too, and the touch has to
    // get through the loop's face to reach it.
    loop->insertBodyHead(1, wait);
    // On the canvas, where a finger reaches the body's block.
    loop->setPosition(300.0f, 400.0f);
    std::vector<engine::Node*> opened;
    ElementBase::setPopupFactory([&opened](int, engine::Node* button) {
        opened.push_back(button);
        return engine::Node::create();
    });
    wait->setCurState(2);
    step();
    ASSERT_TRUE(tap(wait->parameterNode("time")));
    EXPECT_EQ(opened.size(), 1u);
}

}  // namespace
