// The dot-matrix editors: painting, the picture frames the simulated controller takes,
// and the stored picture.
#include "RobotModesTestKit.h"

#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "screens/DisplayScene.h"
#include "screens/ImageDisplayScene.h"

namespace {

using engine::Vec2;
using robotmodestest::RobotModesTest;

TEST(DotMatrixCollide, SegmentAgainstRectangle) {
    // The rectangle spans 10 to 20 on both axes.
    const engine::Rect rect(10, 10, 10, 10);
    EXPECT_TRUE(DotMatrixEditor::handleCollide(Vec2(15, 15), Vec2(40, 40), rect));  // starts inside
    EXPECT_TRUE(DotMatrixEditor::handleCollide(Vec2(0, 15), Vec2(30, 15), rect));   // crosses
    EXPECT_TRUE(DotMatrixEditor::handleCollide(Vec2(0, 0), Vec2(30, 30), rect));    // diagonal
    EXPECT_FALSE(DotMatrixEditor::handleCollide(Vec2(0, 25), Vec2(30, 25), rect));  // passes above
    // The segment ends at x = 8, left of the rectangle, so their boxes never meet.
    EXPECT_FALSE(DotMatrixEditor::handleCollide(Vec2(0, 18), Vec2(8, 40), rect));   // box apart
    // The segment's box, x 0 to 12 and y 12 to 40, overlaps the rectangle. At x = 10 the line is
    // already at y = 12 + 10 * 28 / 12, about 35.3, well above 20, so comparing boxes alone would
    // give a wrong hit.
    EXPECT_FALSE(DotMatrixEditor::handleCollide(Vec2(0, 12), Vec2(12, 40), rect));  // box meets, line misses
}

TEST(DotMatrixPack, FourCellsToAValue) {
    // The first of four cells is the lowest bit: 1,0,0,0 gives 1, 0,0,0,1 gives 8 and four lit
    // cells give 15.
    EXPECT_EQ(DotMatrixEditor::pack({1, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1}), (std::vector<int>{1, 8, 15}));
}

class DotMatrixTest : public RobotModesTest {
protected:
    void SetUp() override {
        RobotModesTest::SetUp();
        // The editors load the stored picture when they open, so it is emptied to start each test
        // with dark cells.
        config()->setImageDisplay({});
    }
    template <typename T>
    T* show() {
        // Replacing the running scene makes the editor before it leave, which is when the picture
        // is stored. Tests use a second show() for just that, and do not touch the old editor's
        // pointer afterwards.
        engine::Scene* scene = T::createScene();
        director()->replaceScene(scene);
        testsupport::settleScenes();
        step(1);
        return runningOf<T>();
    }
    // An ASSERT inside a helper ends only the helper; the test is marked as failed but goes on.
    void press(engine::ui::Button* button) { ASSERT_TRUE(tap(button)); }
    std::vector<sim::RobotModes::Picture> pictures() {
        return robot([](sim::RobotModes& r) { return r.pictures(); });
    }
    static Vec2 centreOf(engine::Node* cell) { return testsupport::centreOf(cell); }
};

TEST_F(DotMatrixTest, TopLeftCellOfTheSmallGridGoesOutAsItsFrames) {
    ASSERT_TRUE(connectSim());
    DisplayScene* editor = show<DisplayScene>();
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->getCells().size(), 64u);
    // Tags count from 1 while the cells are indexed from 0.
    EXPECT_EQ(editor->getCells()[0]->getTag(), 1);
    EXPECT_EQ(editor->getCells()[63]->getTag(), 64);
    testsupport::tapAt(centreOf(editor->getCells()[0]));
    step(1);
    EXPECT_TRUE(DotMatrixEditor::isLit(editor->getCells()[0]));
    EXPECT_FALSE(DotMatrixEditor::isLit(editor->getCells()[1]));
    press(editor->getSendButton());
    run(1.0);
    // The picture is framed by an opening and a closing message that differ in the fourth byte, 00
    // and 01. Both end in the number of row frames, 08 here and hexadecimal 20 for the 32 rows of
    // the large grid.
    EXPECT_EQ(received(0x01, 0x03, 0x00, 12),
              (std::vector<std::string>{"55 01 03 00 01 08 02 00 00 00 00 08"}));
    EXPECT_EQ(received(0x01, 0x03, 0x01, 12),
              (std::vector<std::string>{"55 01 03 01 01 08 02 00 00 00 00 08"}));
    const std::vector<std::string> rows = received(0x08, 0x02, 0x00, 12);
    ASSERT_EQ(rows.size(), 8u);
    // A row frame has room for eight values. The lit first cell is bit 0 of the first value, and
    // the eight cells of a small row fill only two of them.
    EXPECT_EQ(rows[0], "55 08 02 00 01 00 00 00 00 00 00 00");
    for (std::size_t i = 1; i < rows.size(); ++i)
        EXPECT_EQ(rows[i], "55 08 02 00 00 00 00 00 00 00 00 00") << i;
    ASSERT_EQ(pictures().size(), 1u);
    EXPECT_EQ(pictures()[0].rows, 8u);
}

TEST_F(DotMatrixTest, LargeGridPacksFourCellsAndASwipeLightsTheCellsBetweenSamples) {
    ASSERT_TRUE(connectSim());
    ImageDisplayScene* editor = show<ImageDisplayScene>();
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->getCells().size(), 1024u);
    // The fourth cell of the top row alone: 08.
    testsupport::tapAt(centreOf(editor->getCells()[3]));
    step(1);
    press(editor->getSendButton());
    // The large grid sends 32 row frames instead of 8 and is given more time.
    run(2.5);
    std::vector<std::string> rows = received(0x08, 0x02, 0x00, 12);
    ASSERT_EQ(rows.size(), 32u);
    EXPECT_EQ(rows[0], "55 08 02 00 08 00 00 00 00 00 00 00");
    EXPECT_EQ(received(0x01, 0x03, 0x00, 12).back(), "55 01 03 00 01 08 02 00 00 00 00 20");
    // One fast swipe along the whole top row, sampled only at its two ends.
    press(editor->getClearButton());
    // The finger is seen only at cells 0 and 31, so the 30 cells between must be found from the
    // line joining the samples. Cell 32 begins the next row and must stay dark.
    testsupport::touchBegan(centreOf(editor->getCells()[0]));
    testsupport::touchMoved(centreOf(editor->getCells()[31]));
    testsupport::touchEnded(centreOf(editor->getCells()[31]));
    step(1);
    for (int i = 0; i < 32; ++i) EXPECT_TRUE(DotMatrixEditor::isLit(editor->getCells()[i])) << i;
    EXPECT_FALSE(DotMatrixEditor::isLit(editor->getCells()[32]));
    press(editor->getSendButton());
    run(2.5);
    rows = received(0x08, 0x02, 0x00, 20);
    // The received frames add up over both sends, so the second picture starts at index 32.
    ASSERT_EQ(rows.size(), 64u);
    // Twelve bytes written as two digits with spaces between take 12 * 3 - 1 = 35 characters.
    EXPECT_EQ(rows[32].substr(0, 35), "55 08 02 00 0F 0F 0F 0F 0F 0F 0F 0F");
    EXPECT_EQ(pictures().size(), 2u);
}

TEST_F(DotMatrixTest, ASwipeOutsideTheGridLightsNothingThere) {
    DisplayScene* editor = show<DisplayScene>();
    ASSERT_NE(editor, nullptr);
    const engine::Rect grid = editor->getTouchRect();
    testsupport::touchBegan(centreOf(editor->getCells()[0]));
    // The move ends beyond the right edge at the height of the top row. Its line crosses cells 1
    // to 7, yet none may light: a sample outside the grid is dropped, not cut off at the edge.
    testsupport::touchMoved(Vec2(grid.getMaxX() + 40.0f, centreOf(editor->getCells()[0]).y));
    testsupport::touchEnded(Vec2(grid.getMaxX() + 40.0f, centreOf(editor->getCells()[0]).y));
    step(1);
    for (int i = 1; i < 8; ++i) EXPECT_FALSE(DotMatrixEditor::isLit(editor->getCells()[i])) << i;
}

TEST_F(DotMatrixTest, LeavingWithoutSendingKeepsTheSavedPicture) {
    std::vector<int> saved(64, 0);
    saved[9] = 1;
    config()->setImageDisplay(saved);
    DisplayScene* editor = show<DisplayScene>();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(DotMatrixEditor::isLit(editor->getCells()[9]));
    testsupport::tapAt(centreOf(editor->getCells()[0]));
    step(1);
    show<ImageDisplayScene>();  // leaves the small editor without sending
    // The tap on cell 0 was never sent, so leaving must not store it.
    EXPECT_EQ(config()->getImageDisplay(), saved);
    // The other editor shows the 64 values on its first cells (non-zero lights).
    ImageDisplayScene* large = runningOf<ImageDisplayScene>();
    // Only 64 values are stored for 1024 cells; cell 64 is the first without one and stays dark.
    ASSERT_NE(large, nullptr);
    EXPECT_TRUE(DotMatrixEditor::isLit(large->getCells()[9]));
    EXPECT_FALSE(DotMatrixEditor::isLit(large->getCells()[64]));
}

TEST_F(DotMatrixTest, ClearThenLeavingStoresThePictureSentLast) {
    DisplayScene* editor = show<DisplayScene>();
    ASSERT_NE(editor, nullptr);
    testsupport::tapAt(centreOf(editor->getCells()[5]));
    step(1);
    press(editor->getSendButton());  // no link: nothing goes out, the picture is kept
    press(editor->getClearButton());
    EXPECT_FALSE(DotMatrixEditor::isLit(editor->getCells()[5]));
    // Clearing changes only the cells on the screen. Leaving stores the picture of the last send,
    // so cell 5 is lit again in the new editor.
    show<DisplayScene>();
    std::vector<int> expected(64, 0);
    expected[5] = 1;
    EXPECT_EQ(config()->getImageDisplay(), expected);
    EXPECT_TRUE(DotMatrixEditor::isLit(runningOf<DisplayScene>()->getCells()[5]));
}

}  // namespace
