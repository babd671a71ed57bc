// Scroll, list, page and table views: the container position the screens
// read and set, what dragging does, and how items and cells are laid out.
#include <string>
#include <vector>

#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/PageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TableView.h"
#include "widgets_support.h"

namespace {

namespace ui = engine::ui;
using engine::Size;
using engine::Vec2;
using testsupport::touchBegan;
using testsupport::touchEnded;
using testsupport::touchMoved;

// The anchor is left as created, and the positions expected below are lower left corners: a box 80
// wide centred in a width of 200 is expected at x 60, not at its middle, 100.
ui::Layout* box(float width, float height, const std::string& name = "") {
    ui::Layout* item = ui::Layout::create();
    item->setContentSize(Size(width, height));
    item->setName(name);
    return item;
}

class ScrollViewsTest : public widgetstest::WidgetsTest {
protected:
    // A vertical view of 200 x 100 at (100, 100) over content 400 high.
    ui::ScrollView* addScrollView() {
        // With a zero anchor the view covers x 100..300 and y 100..200 of the world, and the
        // touches in the tests are given in those world coordinates. The container's y then runs
        // from 100 - 400 = -300, with its top in view, to 0, with its bottom in view.
        ui::ScrollView* view = ui::ScrollView::create();
        view->setContentSize(Size(200, 100));
        view->setAnchorPoint(Vec2::ZERO);
        view->setPosition(Vec2(100, 100));
        view->setInnerContainerSize(Size(200, 400));
        scene()->addChild(view);
        return view;
    }

    // The finger travels in equal parts, so a drag of 40 in 4 steps moves by 10 at a time. The
    // last move already lands on the end point, so lifting there adds no travel. With zero steps
    // no move is sent at all, only the press and the release.
    void drag(const Vec2& from, const Vec2& to, int steps = 4) {
        touchBegan(from);
        for (int i = 1; i <= steps; ++i) touchMoved(Vec2::lerp(from, to, static_cast<float>(i) / steps));
        touchEnded(to);
    }
};

TEST_F(ScrollViewsTest, InnerContainerStartsWithItsTopInViewAndItsPositionCanBeSetAndRead) {
    ui::ScrollView* view = addScrollView();
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -300));
    view->setInnerContainerPosition(Vec2(0, -120));
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -120));
    // The position read through the view and that of the container node itself have to agree,
    // since other code may read either one.
    EXPECT_EQ(view->getInnerContainer()->getPosition(), Vec2(0, -120));
    // Smaller than the view is taken as the view's size.
    view->setInnerContainerSize(Size(50, 50));
    EXPECT_TRUE(view->getInnerContainerSize().equals(Size(200, 100)));
    // A container as large as the view has no room to scroll, so the earlier -120 is out of range
    // and the position has to come back to 0.
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, 0));
}

TEST_F(ScrollViewsTest, JumpsPutTheNamedEdgeInView) {
    ui::ScrollView* view = addScrollView();
    view->setDirection(ui::ScrollView::Direction::BOTH);
    // Both axes need room: x runs from 200 - 500 = -300 to 0 and y from 100 - 400 = -300 to 0.
    view->setInnerContainerSize(Size(500, 400));
    struct Case {
        const char* what;
        std::function<void()> jump;
        Vec2 position;
    };
    // The order of the cases matters, because they share one view and each jump starts where the
    // one before it ended. "right" expects y -300 only because "top" ran just before, and the
    // horizontal percentage keeps the y of -150 left by the vertical one. Its x is 25% of the
    // range of -300, which is -75.
    const std::vector<Case> cases = {
        {"bottom", [&] { view->jumpToBottom(); }, Vec2(0, 0)},
        {"top", [&] { view->jumpToTop(); }, Vec2(0, -300)},
        {"right", [&] { view->jumpToRight(); }, Vec2(-300, -300)},
        {"left", [&] { view->jumpToLeft(); }, Vec2(0, -300)},
        {"bottom right", [&] { view->jumpToBottomRight(); }, Vec2(-300, 0)},
        {"top left", [&] { view->jumpToTopLeft(); }, Vec2(0, -300)},
        {"50% vertical", [&] { view->jumpToPercentVertical(50); }, Vec2(0, -150)},
        {"25% horizontal", [&] { view->jumpToPercentHorizontal(25); }, Vec2(-75, -150)},
    };
    for (const Case& c : cases) {
        c.jump();
        EXPECT_EQ(view->getInnerContainerPosition(), c.position) << c.what;
    }
}

TEST_F(ScrollViewsTest, DragMovesTheContainerAndStopsAtTheEdgeWithoutBounce) {
    ui::ScrollView* view = addScrollView();
    drag(Vec2(200, 120), Vec2(200, 170));
    // The content follows the finger one to one, with no travel lost to a threshold: 50 up takes
    // -300 to -250.
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -250));
    drag(Vec2(200, 120), Vec2(200, 520));  // far past the bottom edge
    // From -250 the moves of 100 give -150 and -50, and the next would give 50, so it is held at
    // 0. The finger leaves the view at y 200 on the way, yet the drag goes on.
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, 0));
    drag(Vec2(200, 190), Vec2(180, 140));  // vertical only
    // The finger goes 20 left and 50 down; the sideways part is dropped and only y changes.
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -50));
}

TEST_F(ScrollViewsTest, BounceLetsTheContainerPassTheEdgeAndSpringsBackOverFrames) {
    ui::ScrollView* view = addScrollView();
    view->setBounceEnabled(true);
    std::vector<ui::ScrollView::EventType> events;
    view->addEventListener([&](engine::Ref*, ui::ScrollView::EventType type) { events.push_back(type); });
    // Starting at the bottom edge, where y is 0, means that a pull upward of any length goes past
    // the edge at once.
    view->jumpToBottom();
    drag(Vec2(200, 120), Vec2(200, 160));
    // Only the sign is checked, because how far the container gives way past the edge is not fixed
    // here. The spring back has to be under way as soon as the finger lifts, before a frame is
    // advanced.
    EXPECT_GT(view->getInnerContainerPosition().y, 0.0f);
    EXPECT_TRUE(view->isAutoScrolling());
    // The extra 0.05 seconds takes the clock past the end of the bounce, so the position can be
    // compared exactly.
    advance(ui::ScrollView::kBounceBackDuration + 0.05f);
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, 0));
    EXPECT_FALSE(view->isAutoScrolling());
    // Looks for one occurrence anywhere in the record, so neither the order of the events nor how
    // often one is repeated is tested.
    auto has = [&](ui::ScrollView::EventType type) {
        return std::find(events.begin(), events.end(), type) != events.end();
    };
    EXPECT_TRUE(has(ui::ScrollView::EventType::SCROLLING_BEGAN));
    EXPECT_TRUE(has(ui::ScrollView::EventType::BOUNCE_BOTTOM));
    EXPECT_TRUE(has(ui::ScrollView::EventType::AUTOSCROLL_ENDED));
}

TEST_F(ScrollViewsTest, TimedScrollArrivesAfterItsTime) {
    ui::ScrollView* view = addScrollView();
    view->scrollToBottom(0.5f, false);
    advance(0.25f);
    // A quarter of a second into half a second the container must have left -300 without reaching
    // 0. The exact value depends on the speed curve, so it is only bounded.
    float halfway = view->getInnerContainerPosition().y;
    EXPECT_GT(halfway, -300.0f);
    EXPECT_LT(halfway, 0.0f);
    // Together with the first advance this makes 0.55 seconds, just over the 0.5 asked for.
    advance(0.3f);
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, 0));
}

TEST_F(ScrollViewsTest, DraggingAButtonInsideScrollsAndCancelsTheButton) {
    writePicture("btn.png", 200, 60);
    ui::ScrollView* view = addScrollView();
    ui::Button* button = ui::Button::create("btn.png");
    // The position is in container coordinates, since children added to the view go into its inner
    // container. With the container at -300 and the view at 100, y 330 becomes 330 - 300 + 100 =
    // 130.
    button->setPosition(Vec2(100, 330));  // in view: world y 130
    std::vector<int> events;
    int clicks = 0;
    button->addTouchEventListener(
        [&](engine::Ref*, ui::Widget::TouchEventType type) { events.push_back(static_cast<int>(type)); });
    button->addClickEventListener([&](engine::Ref*) { ++clicks; });
    view->addChild(button);
    EXPECT_EQ(button->getParent(), view->getInnerContainer());

    drag(Vec2(200, 130), Vec2(200, 160));
    EXPECT_EQ(view->getInnerContainerPosition().y, -270.0f);
    // Only the first and last events are compared, as moves may be reported between them. The
    // button gets the press (0), and once the scroll takes the touch over it gets 3 instead of the
    // 2 that a completed tap gives below, so no click follows.
    EXPECT_EQ(events.front(), 0);
    EXPECT_EQ(events.back(), 3);
    EXPECT_EQ(clicks, 0);

    // A tap without travel still clicks.
    events.clear();
    // The button went up 30 with the container, so its centre is now at 330 - 270 + 100 = 160.
    testsupport::tapAt(Vec2(200, 160));
    EXPECT_EQ(events, (std::vector<int>{0, 2}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollViewsTest, ButtonScrolledOutOfTheViewCannotBeTapped) {
    writePicture("btn.png", 200, 60);
    ui::ScrollView* view = addScrollView();
    ui::Button* button = ui::Button::create("btn.png");
    button->setPosition(Vec2(100, 30));  // container bottom: world y -170, outside the view
    int clicks = 0;
    button->addClickEventListener([&](engine::Ref*) { ++clicks; });
    view->addChild(button);
    // The tap hits the exact place the button has in the world, y -170, so a missing click means
    // that the view's bounds shut the touch out, not that the tap was aimed badly.
    testsupport::tapAt(Vec2(200, 30 - 300 + 100));
    EXPECT_EQ(clicks, 0);
    view->jumpToBottom();
    // After the jump the container is at 0 and the same button stands at 30 + 100 = 130, inside
    // the view. This proves that it does work once it is in sight.
    testsupport::tapAt(Vec2(200, 130));
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollViewsTest, VerticalLayoutArrangesTheInnerContainersChildren) {
    // The message box of a dialog: a text in a vertically laid out scroll view
    // whose container takes the text's size.
    ui::ScrollView* view = addScrollView();
    view->setLayoutType(ui::Layout::Type::VERTICAL);
    ui::Layout* text = box(120, 60);
    // A centred anchor makes the layout allow for it: the text fills x 0..120 and y 40..100, so
    // its position is the middle of that, (60, 70).
    text->setAnchorPoint(Vec2(0.5f, 0.5f));
    view->addChild(text);
    // The text of 120 x 60 is smaller than the view in both directions, so the container is raised
    // to 200 x 100 and the text is placed from the top of that, not from the top of its own size.
    view->setInnerContainerSize(text->getContentSize());
    EXPECT_EQ(view->getInnerContainer()->getLayoutType(), ui::Layout::Type::VERTICAL);
    EXPECT_EQ(view->getInnerContainer()->getPosition(), Vec2(0, 0));
    EXPECT_EQ(text->getPosition(), Vec2(60, 70));  // top-left of a container as large as the view
    ui::Layout* second = box(200, 40);
    view->addChild(second);
    // The first text ends at y 40, and this box is 40 high with its anchor at the corner, so it
    // comes to 100 - 60 - 40 = 0.
    EXPECT_EQ(second->getPosition(), Vec2(0, 0));  // stacked under the first
}

TEST_F(ScrollViewsTest, ListViewStacksItemsWithMarginAndGravity) {
    ui::ListView* list = ui::ListView::create();
    list->setContentSize(Size(200, 100));
    list->setItemsMargin(10);
    list->setGravity(ui::ListView::Gravity::CENTER_HORIZONTAL);
    list->pushBackCustomItem(box(100, 40, "a"));
    list->pushBackCustomItem(box(50, 60, "b"));
    // Inserting at 0 moves "a" to index 1 and "b" to index 2, and the positions have to be worked
    // out again for the whole list.
    list->insertCustomItem(box(80, 20, "first"), 0);
    ASSERT_EQ(list->getItems().size(), 3u);
    EXPECT_EQ(list->getItem(0)->getName(), "first");
    // 20 + 10 + 40 + 10 + 60
    EXPECT_TRUE(list->getInnerContainerSize().equals(Size(200, 140)));
    // From the bottom up "b" takes y 0..60, "a" 70..110 and "first" 120..140, with the margin of
    // 10 only between items. Centring gives x (200 - 80) / 2 = 60, then 50 and 75 for the other
    // two.
    EXPECT_EQ(list->getItem(0)->getPosition(), Vec2(60, 120));
    EXPECT_EQ(list->getItem(1)->getPosition(), Vec2(50, 70));
    EXPECT_EQ(list->getItem(2)->getPosition(), Vec2(75, 0));
    EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, -40));  // the top shows

    // A new gravity lays out the items already in the list: x becomes 200 - 100 = 100 while y
    // stays.
    list->setGravity(ui::ListView::Gravity::RIGHT);
    EXPECT_EQ(list->getItem(1)->getPosition(), Vec2(100, 70));
}

TEST_F(ScrollViewsTest, ListViewForgetsItemsRemovedAnyWay) {
    ui::ListView* list = ui::ListView::create();
    list->setContentSize(Size(200, 100));
    list->pushBackCustomItem(box(200, 30, "a"));
    list->pushBackCustomItem(box(200, 30, "b"));
    list->pushBackCustomItem(box(200, 30, "c"));
    // The row is taken out through the node and not through the list, so the list has to drop its
    // own entry, close the gap and renumber what follows.
    list->getItem(1)->removeFromParent();  // the way a screen drops a row
    ASSERT_EQ(list->getItems().size(), 2u);
    EXPECT_EQ(list->getItem(1)->getName(), "c");
    // The two rows left are 60 high together, less than the view, so the container stays 100 high
    // and fills from the top: "a" at 70..100, "c" at 40..70.
    EXPECT_EQ(list->getItem(1)->getPosition(), Vec2(0, 40));
    EXPECT_EQ(list->getIndex(list->getItem(1)), 1);
    list->removeItem(0);
    list->removeLastItem();
    EXPECT_TRUE(list->getItems().empty());
    list->pushBackCustomItem(box(200, 30, "d"));
    list->removeAllItems();
    EXPECT_TRUE(list->getItems().empty());
    // Asking for an index the list does not have gives null, so callers can test the result
    // instead of checking the size first.
    EXPECT_EQ(list->getItem(0), nullptr);
}

TEST_F(ScrollViewsTest, ListViewReportsTheTouchedItem) {
    writePicture("btn.png", 200, 40);
    ui::ListView* list = ui::ListView::create();
    list->setContentSize(Size(200, 100));
    list->setAnchorPoint(Vec2::ZERO);
    list->setPosition(Vec2(100, 100));
    for (int i = 0; i < 3; ++i) {
        ui::Button* row = ui::Button::create("btn.png");  // 100 x 20 points
        row->setName("row" + std::to_string(i));
        list->pushBackCustomItem(row);
    }
    std::vector<long> selected;
    list->addEventListener([&](engine::Ref*, ui::ListView::EventType type) {
        // The list reports other event types through the same listener; counting just this one
        // gives a single entry for a tap.
        if (type == ui::ListView::EventType::ON_SELECTED_ITEM_END)
            selected.push_back(list->getCurSelectedIndex());
    });
    scene()->addChild(list);
    // Rows from the top: y 80..100, 60..80, 40..60 in the view.
    testsupport::tapAt(Vec2(150, 100 + 70));
    testsupport::tapAt(Vec2(150, 100 + 90));
    // World y 170 is 70 in the view, inside row 1, and 190 is 90, inside row 0. The entries come
    // in the order of the taps, not of the rows.
    EXPECT_EQ(selected, (std::vector<long>{1, 0}));
}

// Only a finger lifted on the row it pressed chooses that row; a touch the
// system takes away, one that slides off the row and one that scrolls the list
// choose nothing, and the row's own click does not fire either.
TEST_F(ScrollViewsTest, ListViewChoosesARowOnlyWhenTheFingerLiftsOnIt) {
    writePicture("btn.png", 200, 40);
    struct Case {
        const char* name;
        std::vector<Vec2> moves;  // after the press at (150, 170), on row 1
        bool cancelled;
        long chosen;  // -1: nothing chosen
    };
    // A tremble of 1 or 2 points still counts as a tap. The sideways slide ends at x 400, beyond
    // the view's right edge at 300. The last case lifts at the very point it pressed, which shows
    // that a scroll gives up the choice for good, even if the finger returns.
    const Case cases[] = {
        {"a tap", {}, false, 1},
        {"a tap with a tremble", {Vec2(152, 172)}, false, 1},
        {"cancelled in place", {}, true, -1},
        {"cancelled after a tremble", {Vec2(151, 171)}, true, -1},
        {"slid off sideways", {Vec2(250, 170), Vec2(400, 170)}, false, -1},
        {"scrolled the list", {Vec2(150, 180), Vec2(150, 195)}, false, -1},
        {"scrolled and came back", {Vec2(150, 190), Vec2(150, 170)}, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::ListView* list = ui::ListView::create();
        list->setContentSize(Size(200, 100));
        list->setAnchorPoint(Vec2::ZERO);
        list->setPosition(Vec2(100, 100));
        int clicks = 0;
        // Six rows of 20 are 120 high in a view of 100, so the list has 20 to scroll. With the
        // three rows of the test above the scrolling cases would have nowhere to go.
        for (int i = 0; i < 6; ++i) {
            ui::Button* row = ui::Button::create("btn.png");  // 100 x 20 points
            row->addClickEventListener([&](engine::Ref*) { ++clicks; });
            list->pushBackCustomItem(row);
        }
        std::vector<long> chosen;
        list->addEventListener([&](engine::Ref*, ui::ListView::EventType type) {
            if (type == ui::ListView::EventType::ON_SELECTED_ITEM_END)
                chosen.push_back(list->getCurSelectedIndex());
        });
        scene()->addChild(list);
        const Vec2 press(150, 170);
        touchBegan(press);
        // Follows the finger so that the release or the cancel comes at the last place reached.
        // With no moves that is the press itself.
        Vec2 last = press;
        for (const Vec2& to : c.moves) {
            touchMoved(to);
            last = to;
        }
        if (c.cancelled) {
            testsupport::touchCancelled(last);
        } else {
            touchEnded(last);
        }
        if (c.chosen < 0) {
            // The list's choice and the row's own click are separate paths, and both have to stay
            // silent.
            EXPECT_TRUE(chosen.empty());
            EXPECT_EQ(clicks, 0);
        } else {
            EXPECT_EQ(chosen, (std::vector<long>{c.chosen}));
            EXPECT_EQ(clicks, 1);
        }
        // The next case puts its list at the same place, so this one has to go or it would compete
        // for the touches.
        list->removeFromParent();
        advance(1.0f);  // let a bounce of the list end before the next one
    }
}

TEST_F(ScrollViewsTest, PageViewSnapsToWholePages) {
    ui::PageView* pages = ui::PageView::create();
    pages->setContentSize(Size(200, 100));
    pages->setAnchorPoint(Vec2::ZERO);
    pages->setPosition(Vec2(100, 100));
    for (int i = 0; i < 3; ++i) pages->addPage(box(200, 100, "page" + std::to_string(i)));
    int turns = 0;
    // Events are counted whatever their type, so one page turn has to send exactly one.
    pages->addEventListener([&](engine::Ref*, ui::PageView::EventType) { ++turns; });
    scene()->addChild(pages);
    EXPECT_EQ(pages->getCurrentPageIndex(), 0);

    // A quarter of the page width of 200 is 50. This drag of 80 turns the page, and the one of 30
    // further down does not. The container's x is -200 times the page index.
    drag(Vec2(280, 150), Vec2(200, 150));  // 80 to the left: more than a quarter page
    advance(ui::PageView::kPageTurnDuration + 0.05f);
    EXPECT_EQ(pages->getCurrentPageIndex(), 1);
    EXPECT_EQ(pages->getInnerContainerPosition().x, -200.0f);
    EXPECT_EQ(turns, 1);

    drag(Vec2(200, 150), Vec2(170, 150));  // a short drag settles back
    advance(ui::PageView::kPageTurnDuration + 0.05f);
    EXPECT_EQ(pages->getInnerContainerPosition().x, -200.0f);

    // Setting the index takes effect at once, so no time is advanced before the check, while
    // scrolling to a page needs the turn's duration to pass.
    pages->setCurrentPageIndex(2);
    EXPECT_EQ(pages->getInnerContainerPosition().x, -400.0f);
    pages->scrollToPage(0);
    advance(ui::PageView::kPageTurnDuration + 0.05f);
    EXPECT_EQ(pages->getCurrentPageIndex(), 0);
}

// ----- table view

class Rows : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    // Twenty rows of 30 give 600 of content. The table asks for the number through the data
    // source, so a test that changes it has to reload the table.
    long count = 20;
    // Grows only when no used cell was available, which is how a test tells reuse from new cells.
    int created = 0;
    std::vector<long> touched;
    std::vector<long> recycled;
    int scrolls = 0;

    engine::Size cellSizeForTable(ui::TableView*) override { return Size(200, 30); }
    ui::TableViewCell* tableCellAtIndex(ui::TableView* table, long idx) override {
        // A cell that scrolled out of view is taken first, and a new one is made only when there
        // is none. A reused cell still has the name of its former row, so the name is set on both
        // paths.
        ui::TableViewCell* cell = table->dequeueCell();
        if (!cell) {
            cell = ui::TableViewCell::create();
            ++created;
        }
        cell->setName("row" + std::to_string(idx));
        return cell;
    }
    long numberOfCellsInTableView(ui::TableView*) override { return count; }
    void tableCellTouched(ui::TableView*, ui::TableViewCell* cell) override {
        touched.push_back(cell->getIdx());
    }
    // The index is read inside the call, while the cell still belongs to the row that is leaving.
    void tableCellWillRecycle(ui::TableView*, ui::TableViewCell* cell) override {
        recycled.push_back(cell->getIdx());
    }
    void scrollViewDidScroll(ui::OffsetScrollView*) override { ++scrolls; }
};

// Sorted, so that the tests compare which rows have cells and do not depend on the order in which
// the table holds them.
std::vector<long> shownIndices(ui::TableView* table) {
    std::vector<long> out;
    for (ui::TableViewCell* cell : table->getCellsUsed()) out.push_back(cell->getIdx());
    std::sort(out.begin(), out.end());
    return out;
}

TEST_F(ScrollViewsTest, TableViewBuildsOnlyTheCellsInViewAndRecyclesTheRest) {
    Rows rows;
    ui::TableView* table = ui::TableView::create(&rows, Size(200, 100));
    table->setDelegate(&rows);
    // Row 0 gets the highest place in the content: 600 - 30 = 570. It is set before the reload
    // that builds the cells.
    table->setVerticalFillOrder(ui::TableView::VerticalFillOrder::TOP_DOWN);
    table->setPosition(Vec2(100, 100));
    scene()->addChild(table);
    table->reloadData();

    EXPECT_TRUE(table->getContainerSize().equals(Size(200, 600)));
    EXPECT_TRUE(table->getViewSize().equals(Size(200, 100)));
    EXPECT_EQ(table->getContentOffset(), Vec2(0, -500));  // the top shows
    // At offset -500 the view shows content y 500..600. Rows 0 to 2 lie fully inside, and row 3,
    // at 480..510, shows only its top 10, which is enough to need a cell.
    EXPECT_EQ(shownIndices(table), (std::vector<long>{0, 1, 2, 3}));
    EXPECT_EQ(table->cellAtIndex(0)->getPosition(), Vec2(0, 570));

    table->setContentOffset(Vec2(0, -440));
    EXPECT_EQ(table->getContentOffset(), Vec2(0, -440));
    // The view now shows 440..540. Row 1 starts at 540 and only touches the edge, so it is
    // dropped; row 5, at 420..450, is partly in view and gets a cell.
    EXPECT_EQ(shownIndices(table), (std::vector<long>{2, 3, 4, 5}));
    EXPECT_EQ(rows.recycled, (std::vector<long>{0, 1}));
    EXPECT_EQ(table->cellAtIndex(0), nullptr);
    EXPECT_EQ(rows.created, 4);  // the recycled cells came back for rows 4 and 5
    EXPECT_GT(rows.scrolls, 0);
}

TEST_F(ScrollViewsTest, TableViewTapReachesTheDelegateButADragDoesNot) {
    Rows rows;
    ui::TableView* table = ui::TableView::create(&rows, Size(200, 100));
    table->setDelegate(&rows);
    table->setVerticalFillOrder(ui::TableView::VerticalFillOrder::TOP_DOWN);
    table->setPosition(Vec2(100, 100));
    scene()->addChild(table);
    table->reloadData();

    testsupport::tapAt(Vec2(150, 155));  // second row from the top: view y 40..70
    EXPECT_EQ(rows.touched, (std::vector<long>{1}));

    touchBegan(Vec2(150, 155));
    touchMoved(Vec2(150, 185));
    touchEnded(Vec2(150, 185));
    // The row moved up with the finger, so the release is still over row 1: view y 85 plus 470 is
    // content y 555. The missing touch is therefore due to the drag and not to having left the
    // row.
    EXPECT_EQ(rows.touched.size(), 1u);
    EXPECT_EQ(table->getContentOffset(), Vec2(0, -470));
}

TEST_F(ScrollViewsTest, TableViewReloadTakesANewCount) {
    Rows rows;
    rows.count = 2;
    ui::TableView* table = ui::TableView::create(&rows, Size(200, 100));
    // Neither a delegate nor a place in the scene is needed to build cells. Two rows of 30 fit in
    // the 100 of the view, so both are shown.
    table->reloadData();
    EXPECT_EQ(table->getNumberOfCells(), 2);
    EXPECT_EQ(shownIndices(table), (std::vector<long>{0, 1}));
    // With no rows left the reload has to clear the cells of the earlier one as well.
    rows.count = 0;
    table->reloadData();
    EXPECT_TRUE(table->getCellsUsed().empty());
}

}  // namespace
