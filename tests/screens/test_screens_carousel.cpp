// The main menu's page carousel under driven time: dots, snapping by whole pages with
// 0.2 s per page, taps, the per-frame look of the pages.
#include <gtest/gtest.h>

#include <vector>

#include "ScreensTestKit.h"
#include "engine/LayerColor.h"
#include "engine/Sprite.h"
#include "screens/mainmenu/WZPageView.h"
#include "support/EngineFixture.h"

namespace {

class Recorder : public WZPageViewDelegate {
public:
    engine::Size sizeForPerPage() override { return engine::Size(300.0f, 400.0f); }
    void pageViewDidScroll(WZPageView*) override { ++scrolls; }
    void pageClicked(int index) override { clicks.push_back(index); }
    void Moved(float offsetX) override { moved.push_back(offsetX); }
    int scrolls = 0;
    std::vector<int> clicks;
    std::vector<float> moved;
};

class CarouselTest : public screenstest::ScreensTest {
protected:
    // Five pages of 300 x 400 in a view at the origin; each page is a 300 x 400 picture
    // with the children the look sets.
    WZPageView* build(int pages = 5) {
        holder_ = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), 960, 540);
        scene()->addChild(holder_);
        view_ = WZPageView::create(engine::Size(960, 400), &recorder_);
        view_->setDirection(engine::ui::OffsetScrollView::Direction::HORIZONTAL);
        holder_->addChild(view_);
        for (int i = 0; i < pages; ++i) {
            engine::Sprite* page = engine::Sprite::create();
            page->setAnchorPoint(engine::Vec2::ZERO);
            page->setContentSize(engine::Size(300, 400));
            for (const char* name : {"spriteM", "num", "label", "spriteIcon", "ICSP"}) {
                engine::Node* child = engine::Node::create();
                child->setName(name);
                page->addChild(child);
            }
            view_->addPage(page);
        }
        view_->addpageshow();
        return view_;
    }
    // The delegate goes with the case; the carousel must not outlive it.
    void TearDown() override {
        if (holder_) holder_->removeFromParent();
        holder_ = nullptr;
        ScreensTest::TearDown();
    }
    float offset() const { return view_->getContentOffset().x; }
    void drag(float fromX, float toX) {
        testsupport::touchBegan(engine::Vec2(fromX, 200));
        testsupport::touchMoved(engine::Vec2((fromX + toX) / 2, 200));
        testsupport::touchMoved(engine::Vec2(toX, 200));
        testsupport::touchEnded(engine::Vec2(toX, 200));
    }

    Recorder recorder_;
    engine::LayerColor* holder_ = nullptr;
    WZPageView* view_ = nullptr;
};

TEST_F(CarouselTest, PagesSitSideBySideWithTagsAndTheDotsAreCentredBelow) {
    build();
    EXPECT_FALSE(view_->isVisible());
    ASSERT_EQ(view_->getpageCount(), 5);
    for (int i = 0; i < 5; ++i) {
        engine::Node* page = view_->getPageAtIndex(i);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->getTag(), 10086 + i);
        EXPECT_FLOAT_EQ(page->getPositionX(), 300.0f * i);
    }
    EXPECT_EQ(view_->getPageAtIndex(5), nullptr);
    EXPECT_EQ(view_->getPageAtIndex(-1), nullptr);
    const engine::Vec2 origin = director()->getVisibleOrigin();
    const float centre = origin.x + director()->getVisibleSize().width / 2;
    const float xs[] = {-50, -25, 0, 25, 50};
    for (int i = 0; i < 5; ++i) {
        engine::Node* dot = holder_->getChildByTag(i);
        ASSERT_NE(dot, nullptr);
        EXPECT_FLOAT_EQ(dot->getPositionX(), centre + xs[i]);
        EXPECT_FLOAT_EQ(dot->getPositionY(), origin.y + 35);
        EXPECT_EQ(dot->getColor(), engine::Color3B(127, 127, 127));
    }
}

TEST_F(CarouselTest, TheFirstFrameAfterTheStartShowsThePageAndLightsItsDot) {
    build();
    advance(0.25f);
    EXPECT_FALSE(view_->isVisible());
    advance(0.1f);
    step(1);
    EXPECT_TRUE(view_->isVisible());
    EXPECT_EQ(view_->getRealIndex(), 0);
    EXPECT_EQ(holder_->getChildByTag(0)->getColor(), engine::Color3B(255, 255, 255));
    EXPECT_EQ(holder_->getChildByTag(1)->getColor(), engine::Color3B(127, 127, 127));
    engine::Node* first = view_->getPageAtIndex(0);
    EXPECT_FLOAT_EQ(first->getScaleX(), 1.0f);
    EXPECT_EQ(first->getColor(), engine::Color3B(125, 125, 125));
    EXPECT_TRUE(first->getChildByName("spriteM")->isVisible());
    EXPECT_FALSE(first->getChildByName("ICSP")->isVisible());
    EXPECT_EQ(first->getChildByName("num")->getColor(), engine::Color3B(205, 86, 78));
    engine::Node* second = view_->getPageAtIndex(1);
    EXPECT_FLOAT_EQ(second->getScaleX(), 0.8f);
    EXPECT_FALSE(second->getChildByName("spriteM")->isVisible());
    EXPECT_EQ(second->getChildByName("label")->getOpacity(), 102);
    EXPECT_FALSE(recorder_.moved.empty());
}

TEST_F(CarouselTest, HalfWayBetweenTwoPagesBothAreTintedAndScaledBySineAndCosine) {
    build();
    advance(0.35f);
    view_->animate(-150.0f);
    // l = sin(pi/4) = cos(pi/4) = 0.7071: colour (181, 97, 91), scale 0.8586.
    for (int i : {0, 1}) {
        engine::Node* page = view_->getPageAtIndex(i);
        EXPECT_EQ(page->getColor(), engine::Color3B(181, 97, 91)) << i;
        EXPECT_NEAR(page->getScaleX(), 0.85858f, 1e-4) << i;
    }
    EXPECT_EQ(view_->getPageAtIndex(2)->getColor(), engine::Color3B(125, 125, 125));
    EXPECT_FLOAT_EQ(view_->getPageAtIndex(2)->getScaleX(), 0.8f);
    // Almost at the next page: the one left behind is red and small.
    view_->animate(-299.0f);
    EXPECT_EQ(view_->getPageAtIndex(0)->getColor(), engine::Color3B(204, 86, 78));
}

TEST_F(CarouselTest, ADragOfOneAndAHalfPagesMovesTwoPagesAtPointTwoSecondsAPage) {
    build();
    advance(0.35f);
    drag(800, 350);  // 450 points to the left: n = int(1.5 + 1) = 2
    EXPECT_EQ(view_->getcurrent_index(), 2);
    EXPECT_TRUE(view_->isBusy());
    // The page followed the finger to -450; the last 150 points take 150 / 1500 s.
    EXPECT_FLOAT_EQ(offset(), -450.0f);
    // Touches during the snap are not taken.
    drag(800, 100);
    EXPECT_EQ(view_->getcurrent_index(), 2);
    advance(0.05f);
    EXPECT_NEAR(offset(), -525.0f, 20.0f);
    EXPECT_TRUE(view_->isBusy());
    advance(0.07f);
    step(1);
    EXPECT_FALSE(view_->isBusy());
    EXPECT_FLOAT_EQ(offset(), -600.0f);
    EXPECT_EQ(view_->getRealIndex(), 2);
}

TEST_F(CarouselTest, DragsStopAtTheEndsAndAShortReturnSnapsBackAtOnce) {
    build();
    advance(0.35f);
    drag(100, 900);  // to the right from page 0
    EXPECT_EQ(view_->getcurrent_index(), 0);
    advance(0.5f);
    EXPECT_FLOAT_EQ(offset(), 0.0f);
    for (int i = 0; i < 3; ++i) {
        drag(900, 20);
        advance(0.6f);
    }
    EXPECT_EQ(view_->getcurrent_index(), 4);
    EXPECT_FLOAT_EQ(offset(), -1200.0f);
    // Moved past the slop but let go within a point of the start: back without animation.
    testsupport::touchBegan(engine::Vec2(500, 200));
    testsupport::touchMoved(engine::Vec2(540, 200));
    testsupport::touchEnded(engine::Vec2(500.5f, 200));
    EXPECT_FALSE(view_->isBusy());
    EXPECT_FLOAT_EQ(offset(), -1200.0f);
}

TEST_F(CarouselTest, ATapOnThePageInViewReportsItAndATapOnANeighbourScrollsToIt) {
    build();
    advance(0.35f);
    step(1);
    testsupport::tapAt(engine::Vec2(100, 200));
    EXPECT_EQ(recorder_.clicks, std::vector<int>{0});
    // A movement within 10 points is still a tap.
    testsupport::touchBegan(engine::Vec2(100, 200));
    testsupport::touchMoved(engine::Vec2(108, 200));
    testsupport::touchEnded(engine::Vec2(108, 200));
    EXPECT_EQ(recorder_.clicks, (std::vector<int>{0, 0}));
    // The neighbour, at 0.8 scale, spans 300 to 540: a tap there scrolls one page.
    testsupport::tapAt(engine::Vec2(350, 200));
    EXPECT_EQ(recorder_.clicks.size(), 2u);
    EXPECT_EQ(view_->getcurrent_index(), 1);
}

TEST_F(CarouselTest, MoveToIndexLandsOnThePageWithoutAnimation) {
    struct Case {
        int index;
        float offset;
    };
    for (const Case& c : {Case{0, 0.0f}, Case{1, -300.0f}, Case{3, -900.0f}, Case{9, -1200.0f}}) {
        build();
        view_->moveToIndex(c.index);
        EXPECT_FALSE(view_->isBusy()) << c.index;
        EXPECT_FLOAT_EQ(offset(), c.offset) << c.index;
        holder_->removeFromParent();
        holder_ = nullptr;
    }
    EXPECT_GT(recorder_.scrolls, 0);
}

}  // namespace
