// The scroll bar beside a table view: slider size and place from the view, hiding when
// everything shows, dragging and tapping to scroll.
#include "SettingsTestKit.h"

#include "app/ScrollBar.h"
#include "engine/Scale9Sprite.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"

namespace {

using settingstest::SettingsTest;

// Rows of 50 points.
class Rows : public engine::ui::TableViewDataSource {
public:
    explicit Rows(long count) : count_(count) {}
    engine::Size cellSizeForTable(engine::ui::TableView*) override { return engine::Size(200.0f, 50.0f); }
    engine::ui::TableViewCell* tableCellAtIndex(engine::ui::TableView* table, long) override {
        engine::ui::TableViewCell* cell = table->dequeueCell();
        return cell ? cell : engine::ui::TableViewCell::create();
    }
    long numberOfCellsInTableView(engine::ui::TableView*) override { return count_; }

private:
    long count_;
};

engine::Scale9Sprite* bar(float width, float height) {
    engine::Scale9Sprite* sprite = engine::Scale9Sprite::create();
    sprite->setContentSize(engine::Size(width, height));
    return sprite;
}

class ScrollBarTest : public SettingsTest {
protected:
    // A 200 x 200 view at the screen's origin and a vertical bar at (300, 100).
    ScrollBar* build(long rows) {
        rows_ = std::make_unique<Rows>(rows);
        table_ = engine::ui::TableView::create(rows_.get(), engine::Size(200.0f, 200.0f));
        table_->reloadData();
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(table_);
        ScrollBar* scroll =
            ScrollBar::create(bar(10.0f, 10.0f), bar(10.0f, 10.0f), table_, SclBarDirectionVertical);
        scroll->setPosition(engine::Vec2(300.0f, 100.0f));
        scene->addChild(scroll);
        engine::Director::getInstance()->replaceScene(scene);
        step(2);
        return scroll;
    }
    std::unique_ptr<Rows> rows_;
    engine::ui::TableView* table_ = nullptr;
};

TEST_F(ScrollBarTest, SliderShowsTheVisibleShareAndHidesWhenAllShows) {
    ScrollBar* scroll = build(8);  // 400 of content in a 200 view
    EXPECT_TRUE(scroll->isVisible());
    EXPECT_FLOAT_EQ(scroll->getSlider()->getContentSize().height, 100.0f);
    EXPECT_FLOAT_EQ(scroll->getTrack()->getContentSize().height, 200.0f);
    ScrollBar* small = build(3);  // 150 of content
    EXPECT_FALSE(small->isVisible());
}

TEST_F(ScrollBarTest, SliderFollowsTheOffsetBetweenItsEnds) {
    ScrollBar* scroll = build(8);
    const float L = 200.0f - 100.0f;
    table_->setContentOffset(engine::Vec2(0.0f, 200.0f - 400.0f));  // top of the content
    scroll->updateSlider();
    EXPECT_FLOAT_EQ(scroll->getSlider()->getPositionY(), L / 2.0f);
    table_->setContentOffset(engine::Vec2::ZERO);  // bottom
    scroll->updateSlider();
    EXPECT_FLOAT_EQ(scroll->getSlider()->getPositionY(), -L / 2.0f);
}

TEST_F(ScrollBarTest, DragStopsAtTheEndsAndATouchOutsideIsNotClaimed) {
    ScrollBar* scroll = build(8);
    table_->setContentOffset(engine::Vec2::ZERO);
    scroll->updateSlider();  // slider at -50, so at world y 50
    testsupport::touchBegan({305.0f, 50.0f});
    EXPECT_TRUE(scroll->isDragging());
    EXPECT_FLOAT_EQ(table_->getContentOffset().y, 0.0f);  // nothing moves before the finger does
    testsupport::touchMoved({305.0f, 400.0f});            // far past the top
    EXPECT_FLOAT_EQ(table_->getContentOffset().y, -200.0f);
    testsupport::touchEnded({305.0f, 400.0f});
    EXPECT_FALSE(scroll->isDragging());
    testsupport::touchBegan({250.0f, 150.0f});  // left of the track
    EXPECT_FALSE(scroll->isDragging());
    testsupport::touchEnded({250.0f, 150.0f});
    EXPECT_FLOAT_EQ(table_->getContentOffset().y, -200.0f);
}

}  // namespace
