// By touches from an empty canvas to a program of thirteen blocks running on
// the simulated controller; saved, reopened from the list and run again with
// the same bytes on the wire.
#include "EditorTestKit.h"

#include "app/base/GlobalConstants.h"
#include "app/InputBoxLayer.h"
#include "program/blocks/LoopElement.h"
#include "program/editor/ProgrammingArchiveScene.h"

namespace {

using editortest::payload;

class EditorEndToEnd : public editortest::EditorTest {
protected:
    template <class T>
    static T* childOf(engine::Node* root) {
        for (engine::Node* child : root->getChildren()) {
            if (auto* found = dynamic_cast<T*>(child)) return found;
            if (T* deeper = childOf<T>(child)) return deeper;
        }
        return nullptr;
    }
    // The first button with the tag.
    static engine::Node* byTag(engine::Node* root, int tag) {
        for (engine::Node* child : root->getChildren()) {
            if (child->getTag() == tag && dynamic_cast<engine::ui::Button*>(child)) return child;
            if (engine::Node* found = byTag(child, tag)) return found;
        }
        return nullptr;
    }
    void closeDialog() {
        PopMenu* dialog = childOf<PopMenu>(engine::Director::getInstance()->getRunningScene());
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(tap(byTag(dialog, PopMenu::kFirstButtonTag)));
        advance(0.5f);
    }
    std::vector<editortest::Payload> runAndCollect() {
        registrytest::EventLog finished(kFinishCardByteCommandEvent);
        EXPECT_TRUE(tap(editor()->getRunButton()));
        run(4.0);
        EXPECT_EQ(finished.count(), 1u);
        EXPECT_EQ(editor()->getDownloadLayer(), nullptr);
        const sim::DownloadedProgram program = kept();
        EXPECT_TRUE(program.complete);
        return program.instructions;
    }
};

TEST_F(EditorEndToEnd, BuildRunSaveReopenRunAgain) {
    connect();
    ProgrammingScene* scene = openEditor();
    ElementBase* start = scene->getNodeBeginElement();
    ASSERT_EQ(start->getNextElement(), nullptr);
    start->setValue("mode", "1");

    // A counted loop with a wait in its body, under the start block.
    openTab(3);
    dragFromPalette("LoopE", under(start));
    auto* loop = dynamic_cast<LoopElement*>(start->getNextElement());
    ASSERT_NE(loop, nullptr);
    openTab(0);
    engine::Node* mouth = loop->findChildByName("img_loopFrame1");
    const engine::Rect box = mouth->getBoundingBox();
    dragFromPalette("DeltaTimeE",
                    mouth->getParent()->convertToWorldSpace(engine::Vec2(box.getMidX(), box.getMinY())) -
                        engine::Vec2(0.0f, 10.0f));
    ASSERT_NE(loop->getCenterElement1(), nullptr);
    // Eight waits, each dropped right under the start block.
    for (int i = 0; i < 8; ++i) dragFromPalette("DeltaTimeE", under(start));

    // Values: the waits 1 to 8 seconds, the loop three times, its wait half a second.
    std::vector<ElementBase*> program;
    for (ElementBase* b = start; b; b = b->getNextElement()) program.push_back(b);
    ASSERT_EQ(program.size(), 11u);  // start, 8 waits, loop, loop end
    for (int k = 1; k <= 8; ++k) {
        ASSERT_EQ(program[static_cast<std::size_t>(k)]->getElementType(), "DeltaTimeE");
        program[static_cast<std::size_t>(k)]->setValue("time", std::to_string(k));
    }
    ASSERT_EQ(program[9], loop);
    loop->setValue("looptype", "LoopCount_3");
    loop->getCenterElement1()->setValue("time", "0.5");

    std::vector<editortest::Payload> expected = {payload("A1 01 00 00 00 00 00 00 00 00 00 00 00 01")};
    for (int k = 1; k <= 8; ++k) {
        editortest::Payload p = payload("A4 01 00 00 00 00 00 00 00 00 00 00 00 00");
        p[3] = static_cast<unsigned char>(k * 10);
        p[11] = static_cast<unsigned char>(k);
        p[13] = static_cast<unsigned char>(k + 1);
        expected.push_back(p);
    }
    expected.push_back(payload("A3 21 00 03 00 00 00 00 00 00 00 00 00 0A"));
    expected.push_back(payload("A4 01 00 05 00 00 00 00 00 00 00 0A 00 0B"));
    expected.push_back(payload("A3 A1 00 00 00 00 00 00 00 00 00 09 00 0C"));
    expected.push_back(payload("A2 00 00 00 00 00 00 00 00 00 00 00 00 0C"));

    const std::vector<editortest::Payload> first = runAndCollect();
    EXPECT_EQ(first, expected);
    ASSERT_TRUE(tap(scene->getRunButton()));
    run(0.3);

    // Save as from the more panel.
    ASSERT_TRUE(tapButton("btn_more"));
    advance(0.3f);
    ASSERT_TRUE(tapButton("btn_4"));
    auto* nameBox = childOf<InputBoxLayer>(scene);
    ASSERT_NE(nameBox, nullptr);
    nameBox->setInputString("thirteen");
    ASSERT_TRUE(tap(testsupport::findNode(nameBox, "btn_OK")));
    step();
    EXPECT_EQ(dialogText(), text("Save success"));
    closeDialog();

    // Open from the more panel: the list over the editor, then the row's read button.
    ASSERT_TRUE(tapButton("btn_more"));
    advance(0.3f);

    ASSERT_TRUE(tapButton("btn_2"));
    step();
    auto* overlay = childOf<ProgrammingArchiveScene>(scene);
    ASSERT_NE(overlay, nullptr);
    ASSERT_EQ(overlay->getListView()->getItems().size(), 1u);
    engine::Node* read = byTag(overlay->getListView()->getItems()[0], ProgrammingArchiveScene::kReadTag);
    ASSERT_NE(read, nullptr);
    ASSERT_TRUE(tap(read));
    testsupport::settleScenes();
    step();
    ProgrammingScene* reopened = editor();
    ASSERT_NE(reopened, nullptr);
    ASSERT_NE(reopened, scene);
    EXPECT_TRUE(reopened->getOpenProblems().empty());

    const std::vector<editortest::Payload> second = runAndCollect();
    EXPECT_EQ(second, expected);
}

}  // namespace
