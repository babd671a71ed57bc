// The program hall, its program page, the build-manual list and its tiles, driven by
// touches against the simulated maker's server.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NetTestKit.h"
#include "app/ColorEdit.h"
#include "app/PopMenu.h"
#include "app/base/CultrureService.h"
#include "config/ConfigDataManager.h"
#include "config/DataBaseManage.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/FontMetrics.h"
#include "engine/Sprite.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "java/standins/StandIns.h"
#include "java/standins/UpdateHelper.h"
#include "net/HallDataManager.h"
#include "app/HallToast.h"
#include "program/ProgrammingData.h"
#include "screens/manuals/DownloaderBuild.h"
#include "screens/hall/HallNode.h"
#include "screens/manuals/ManualPageLayer.h"
#include "screens/hall/ProgramDownloadScene.h"
#include "screens/hall/ProgramHallScene.h"
#include "net/screens/UserCenterScene.h"
#include "screens/root/ScreenTable.h"
#include "screens/manuals/SetupManualLayer.h"
#include "server/StoredZip.h"
#include "support/TinyPng.h"

namespace {

// The text every generated program carries. The download test compares the stored archive's JSON
// with this string character by character, so any change in its spacing or key order has to come
// through the download and the database unaltered.
constexpr const char* kProgram =
    R"({"ver":"","pos":{"x":0.0,"y":0.0},"scale":{"x":1.5,"y":1.5},"elementGroup":[]})";

// Ids run upwards from firstId and the name is "P" plus the id, so programs(10, 100) gives P100 to
// P109. Tests rely on this to tell which program a tile stands for from its service id.
std::vector<sim::SimHallProgram> programs(int count, int firstId) {
    std::vector<sim::SimHallProgram> list;
    for (int n = 0; n < count; ++n) {
        const std::string id = std::to_string(firstId + n);
        list.push_back({id, "P" + id, "", kProgram, "statement " + id});
    }
    return list;
}

// Shared ground for the hall tests and, by inheritance, for the manual tests. The waiting helpers
// work on two signals, the server's count of page requests and a line in the recent log, so a
// helper that looks for the line clears the log afterwards for the next one.
class HallScreensTest : public nettest::NetTest {
protected:
    // The base fixture is set up first, since the steps after it build on its environment. The
    // archive table has to exist before a program is saved, and the screen table before
    // changeCurScene is asked for a screen.
    void SetUp() override {
        NetTest::SetUp();
        java_ = &javapart::installStandIns();
        DataBaseManage::getInstance()->createArchiveTable();
        ScreenTable::install();
        engine::FileUtils::getInstance()->setSearchPaths({"", "skin001", "skin001/helpInterface", "res"});
        // The chosen category is a static member and outlives the scene. Without this reset, a
        // test that ended on the second category would make the next one ask for that category
        // first.
        ProgramHallScene::s_curKindNum = 0;
    }
    void TearDown() override {
        director()->replaceScene(engine::Scene::create());
        testsupport::settleScenes();
        HallDataManager::destroyInstance();
        NetTest::TearDown();
        java_->settle();
        javapart::uninstallStandIns();
    }
    // Changes just the network type the app is told. The server goes on listening, so an unchanged
    // request count afterwards means that the app did not ask, not that the request got lost.
    void offline() { java_->updateHelper().setNetworkType(javapart::UpdateHelper::kNoNetwork); }

    // Enters the hall as the app does and waits for the first page to be drawn.
    ProgramHallScene* openHall(std::size_t pages = 1) {
        // Whatever an earlier visit logged must go before the scene changes. Otherwise the wait
        // for the callback line below could be met by that visit's reply.
        engine::Log::clearRecent();
        manager()->changeCurScene(StateProgramHallScene, GameSceneManager::kTransitionMoveIn);
        testsupport::settleScenes();
        ProgramHallScene* hall = shown<ProgramHallScene>();
        if (!hall) return nullptr;
        // `pages` counts every page request the server has had in this test, not those of this
        // visit. On a second visit the default of 1 is already met, and the wait for the log line
        // is what holds the test back.
        EXPECT_TRUE(
            waitFor([&] { return server_.requestsOf("ProgramHall", "get_category_info").size() >= pages; }));
        // A request that reached the server says nothing about its reply. This line in the log
        // marks the reply being handled, and the two steps below give the new tiles their frames
        // before a test measures or touches them.
        EXPECT_TRUE(waitFor([&] { return engine::Log::recentContains("programHallDetailCallBack"); }));
        engine::Log::clearRecent();
        step(2);
        return hall;
    }
    // Looks at the direct children of the running scene and picks the first of the wanted type, so
    // a screen nested deeper is not found. The result is null when another screen is showing,
    // which is how tests notice that a change of scene did not happen.
    template <typename T>
    T* shown() const {
        engine::Scene* scene = director()->getRunningScene();
        if (!scene) return nullptr;
        for (engine::Node* child : scene->getChildren())
            if (auto* found = dynamic_cast<T*>(child)) return found;
        return nullptr;
    }
    // Keeps the order of the area's children and skips whatever is not a tile, such as the page
    // controls. The layout test depends on that order being the server's: the tile at index i must
    // have service id 100 + i.
    static std::vector<HallNode*> tilesOf(ProgramHallScene* hall) {
        std::vector<HallNode*> out;
        for (engine::Node* child : hall->getProgramArea()->getChildren())
            if (auto* tile = dynamic_cast<HallNode*>(child)) out.push_back(tile);
        return out;
    }
    std::vector<HallNode*> tiles(ProgramHallScene* hall) const { return tilesOf(hall); }
    // A finger on the tile's picture.
    bool tapTile(HallNode* tile) { return tap(testsupport::findNode(tile, "Button_1")); }
    // Searches the area on each call instead of keeping a pointer. The paging test calls it again
    // once page 2 is drawn, so it does not rely on the first page's controls still being there.
    engine::Node* pageControls(ProgramHallScene* hall) const {
        return hall->getProgramArea()->getChildByName(ProgramHallScene::kDirectorName);
    }
    // Waits for the n-th page request and its drawing.
    void awaitPage(std::size_t n) {
        // n is the total for the test, with the hall's opening request as the first, so the first
        // page turn waits for 2. A failed ASSERT in here leaves just this helper, and the test
        // itself carries on with its next check.
        ASSERT_TRUE(
            waitFor([&] { return server_.requestsOf("ProgramHall", "get_category_info").size() >= n; }));
        ASSERT_TRUE(waitFor([&] { return engine::Log::recentContains("programHallDetailCallBack"); }));
        engine::Log::clearRecent();
        step(2);
    }
    // Reads one field of the latest page request. With no request so far it gives an empty string,
    // so a comparison fails with a readable message instead of reading past an empty list.
    std::string lastPageRequest(const char* field) const {
        const auto sent = server_.requestsOf("ProgramHall", "get_category_info");
        return sent.empty() ? std::string() : sent.back().field(field);
    }

    javapart::StandIns* java_ = nullptr;
};

using engine::ui::Widget;

// The two static rules are checked without a scene or a server, hence TEST and not TEST_F.
TEST(HallRules, PagesAndTypedPageNumbers) {
    struct Count {
        int total, pages;
    };
    // A page holds eight programs and a started page counts in full: 8 programs fit on one page,
    // the ninth opens a second and the seventeenth a third.
    for (const Count& c : {Count{1, 1}, Count{8, 1}, Count{9, 2}, Count{16, 2}, Count{17, 3}})
        EXPECT_EQ(ProgramHallScene::pageCountOf(c.total), c.pages) << c.total;
    struct Typed {
        const char* text;
        int current, count, page;
    };
    // The result is held between 1 and the page count, so "999999" with 3 pages gives 3 and "-4"
    // gives 1. Empty text is a case of its own and keeps the current page, while text that is no
    // number, like "x", goes to page 1 even when page 2 is showing.
    for (const Typed& t : {Typed{"0", 2, 3, 1}, Typed{"999999", 1, 3, 3}, Typed{"", 2, 3, 2},
                           Typed{"x", 2, 3, 1}, Typed{"2", 1, 3, 2}, Typed{"-4", 2, 3, 1}})
        EXPECT_EQ(ProgramHallScene::pageOfInput(t.text, t.current, t.count), t.page) << t.text;
}

TEST_F(HallScreensTest, TheHallListsCategoriesAndPlacesAPageOfTiles) {
    // Ten programs are two more than a page holds, so the first category needs a second page. The
    // server's names differ by language, and the checks below expect the English one.
    server_.setHall(
        {{"7", "入门", "Starters", programs(10, 100)}, {"9", "比赛", "Contests", programs(3, 200)}});
    ProgramHallScene* hall = openHall();
    ASSERT_NE(hall, nullptr);
    ASSERT_EQ(hall->getCategoryList()->getItems().size(), 2u);
    EXPECT_EQ(hall->getCategoryList()->getItem(0)->getContentSize().height, 105.0f);
    EXPECT_EQ(hall->getCategoryList()->getItem(1)->getContentSize().height, 70.0f);
    ASSERT_NE(hall->getHighlighted(), nullptr);
    EXPECT_EQ(hall->getHighlighted()->getString(), "Starters");
    EXPECT_EQ(hall->getHighlighted()->getTextColor(), engine::Color4B(255, 0, 0, 255));
    EXPECT_EQ(lastPageRequest("type_id"), "7");
    EXPECT_EQ(lastPageRequest("page"), "1");
    EXPECT_EQ(hall->getPageCount(), 2);

    // Two rows and the page controls: content H x 0.5 x 2 + 142.
    const engine::Size area = hall->getProgramArea()->getContentSize();
    const float content = area.height + 142.0f;
    EXPECT_FLOAT_EQ(hall->getContentHeight(), content);
    const std::vector<HallNode*> placed = tiles(hall);
    ASSERT_EQ(placed.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        // Four columns 197 apart, starting at 121, with rows counted down from the top of the
        // content. For i = 5 the column is 1 and the row is 1, so x is 318 and y lies half the
        // area's height less 10 below the first row.
        EXPECT_FLOAT_EQ(placed[i]->getPositionX(), 121.0f + static_cast<float>(i % 4) * 197.0f) << i;
        EXPECT_FLOAT_EQ(placed[i]->getPositionY(), content - 117.0f - (area.height * 0.5f - 10.0f) * (i / 4))
            << i;
        EXPECT_EQ(placed[i]->getServiceId(), 100 + i);
    }
    // The grid keeps as wide a margin to the screen's right edge as to the category list
    // (a tile's touch area is its face, 75 points either side of its centre).
    engine::ui::ListView* list = hall->getCategoryList();
    // Both edges are turned into world space because the list and the tiles have different
    // parents, and their local coordinates cannot be compared.
    const float listRight = list->convertToWorldSpace(engine::Vec2(list->getContentSize().width, 0.0f)).x;
    const float gridLeft = placed[0]->convertToWorldSpace(engine::Vec2(-75.0f, 0.0f)).x;
    const float gridRight = placed[3]->convertToWorldSpace(engine::Vec2(75.0f, 0.0f)).x;
    engine::Director* director = engine::Director::getInstance();
    const float screenRight = director->getVisibleOrigin().x + director->getVisibleSize().width;
    EXPECT_GT(gridLeft, listRight);
    // With centres at 121 and 712 the four faces span 46 to 787 in their parent's coordinates. A
    // change to the column spacing or the first centre shifts one margin against the other, and
    // the two may differ by no more than 4 points.
    EXPECT_NEAR(gridLeft - listRight, screenRight - gridRight, 4.0f);
    // Page 1 of 2: only the way back is dimmed.
    engine::Node* controls = pageControls(hall);
    ASSERT_NE(controls, nullptr);
    // At the first page the button cannot be pressed at all, and its text is dimmed to 51 of 255,
    // a fifth of full opacity. On the last page the same holds for the button on the right, as
    // checked further down.
    EXPECT_FALSE(dynamic_cast<engine::ui::Button*>(controls->getChildByName("Button_left"))->isEnabled());
    EXPECT_EQ(controls->getChildByName("Text_first")->getOpacity(), 51);
    auto* next = dynamic_cast<engine::ui::Button*>(controls->getChildByName("Button_right"));
    ASSERT_TRUE(next->isEnabled());

    // Cleared before the touch, not after it, so that the callback line found by awaitPage can
    // come from nothing but the reply to this press.
    engine::Log::clearRecent();
    hall->getProgramArea()->jumpToBottom();  // the controls sit below the second row
    ASSERT_TRUE(tap(next));
    awaitPage(2);
    EXPECT_EQ(lastPageRequest("page"), "2");
    // Ten programs less the eight on page 1 leave two. The first page's tiles must have been taken
    // away, or ten would be counted here.
    EXPECT_EQ(tiles(hall).size(), 2u);
    EXPECT_EQ(hall->getCurPage(), 2);
    controls = pageControls(hall);
    EXPECT_FALSE(dynamic_cast<engine::ui::Button*>(controls->getChildByName("Button_right"))->isEnabled());
    // A single row would need half the area plus 142, which is less than the area itself here. The
    // content height then stays at the area's own height and does not shrink below it.
    EXPECT_EQ(hall->getContentHeight(), area.height);  // one row and the controls fit the area
}

TEST_F(HallScreensTest, ChoosingACategoryAsksForItsFirstPageOnce) {
    server_.setHall(
        {{"7", "入门", "Starters", programs(3, 100)}, {"9", "比赛", "Contests", programs(3, 200)}});
    ProgramHallScene* hall = openHall();
    ASSERT_NE(hall, nullptr);
    engine::Log::clearRecent();
    ASSERT_TRUE(tap(hall->getCategoryList()->getItem(1)));
    awaitPage(2);
    EXPECT_EQ(lastPageRequest("type_id"), "9");
    EXPECT_EQ(ProgramHallScene::s_curKindNum, 1);
    EXPECT_EQ(hall->getHighlighted()->getString(), "Contests");
    EXPECT_EQ(hall->getCategoryList()->getItem(0)->getChildByTag(0) != nullptr, true);
    // The label with tag 0 in the row that lost the highlight must turn from red back to white.
    // Without that step two categories would look chosen.
    EXPECT_EQ(
        dynamic_cast<engine::Label*>(hall->getCategoryList()->getItem(0)->getChildByTag(0))->getTextColor(),
        engine::Color4B(255, 255, 255, 255));
    // The highlighted category again asks for nothing.
    ASSERT_TRUE(tap(hall->getCategoryList()->getItem(1)));
    // An absent request cannot be waited for, so thirty steps give an unwanted one time to arrive.
    // The count of 2 is made up of the hall's opening request and the one for category 9.
    step(30);
    EXPECT_EQ(server_.requestsOf("ProgramHall", "get_category_info").size(), 2u);

    // The chosen category is remembered for the next visit...
    manager()->home();
    testsupport::settleScenes();
    hall = openHall();
    ASSERT_NE(hall, nullptr);
    EXPECT_EQ(lastPageRequest("type_id"), "9");
    // ...unless the server now lists fewer categories.
    server_.setHall({{"7", "入门", "Starters", programs(3, 100)}});
    manager()->home();
    testsupport::settleScenes();
    // The fourth page request of this test: the first opening, the chosen category, the second
    // visit and now this one.
    hall = openHall(4);
    ASSERT_NE(hall, nullptr);
    EXPECT_EQ(ProgramHallScene::s_curKindNum, 0);
    EXPECT_EQ(lastPageRequest("type_id"), "7");
}

TEST_F(HallScreensTest, TheTypedPageIsClampedAndRequested) {
    // Twenty programs make pages of 8, 8 and 4, so the last page can be told from the others by
    // its number of tiles.
    server_.setHall({{"7", "入门", "Starters", programs(20, 100)}});
    ProgramHallScene* hall = openHall();
    ASSERT_NE(hall, nullptr);
    auto* field = dynamic_cast<ColorEdit*>(pageControls(hall)->getChildByName("Text_1"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->getMaxLength(), 6);
    EXPECT_EQ(pageControls(hall)->getChildByName("Image_box"), nullptr);
    field->setText("999999");
    engine::Log::clearRecent();
    // Calls the hall's handler for the end of typing directly, without a keyboard. The current
    // page is checked before the reply is awaited: it changes together with the request, already
    // clamped from 999999 to 3.
    hall->colorEditReturn(field);
    EXPECT_EQ(hall->getCurPage(), 3);
    awaitPage(2);
    EXPECT_EQ(lastPageRequest("page"), "3");
    EXPECT_EQ(tiles(hall).size(), 4u);
}

TEST_F(HallScreensTest, AnUnusableReplyKeepsThePageOnShow) {
    server_.setHall({{"7", "入门", "Starters", programs(10, 100)}});
    ProgramHallScene* hall = openHall();
    ASSERT_NE(hall, nullptr);
    // The status is 200 but the body is a web page and not JSON, so the hall has to judge the
    // reply by its content. This answer is set once the hall is open, and the first page is
    // therefore drawn normally.
    server_.answer("ProgramHall", "get_category_info", 200, "<html>busy</html>");
    engine::Log::clearRecent();
    hall->getProgramArea()->jumpToBottom();
    ASSERT_TRUE(tap(pageControls(hall)->getChildByName("Button_right")));
    awaitPage(2);
    // Had page 2 been drawn there would be two tiles starting at id 108, and had the area been
    // emptied first there would be none. Eight tiles starting at 100 show that the old page is
    // kept until a usable reply arrives.
    EXPECT_EQ(tiles(hall).size(), 8u);
    EXPECT_EQ(tiles(hall)[0]->getServiceId(), 100);
}

TEST_F(HallScreensTest, WithoutANetworkTheHallAsksNothingAndATileShowsTheToast) {
    server_.setHall({{"7", "入门", "Starters", programs(2, 100)}});
    ProgramHallScene* hall = openHall();
    ASSERT_NE(hall, nullptr);
    // The network goes after the first page is drawn, since without that page there would be no
    // tile to touch.
    offline();
    HallNode* tile = tiles(hall).at(0);
    ASSERT_TRUE(tapTile(tile));
    step(2);
    EXPECT_EQ(manager()->getGameState(), StateProgramHallScene);
    bool toast = false;
    // The toast is looked for among the tile's own children, because the tile puts it on itself
    // and not on the hall.
    for (engine::Node* child : tile->getChildren())
        toast = toast || dynamic_cast<HallToast*>(child) != nullptr;
    EXPECT_TRUE(toast);

    manager()->home();
    testsupport::settleScenes();
    const std::size_t asked = server_.requestsOf("ProgramHall", "get_category_list").size();
    // Enters the hall directly and not through openHall, which would wait for a page request and a
    // reply that are not to come. The number of category list requests taken before entering must
    // stay the same.
    manager()->changeCurScene(StateProgramHallScene, GameSceneManager::kTransitionMoveIn);
    testsupport::settleScenes();
    step(30);
    EXPECT_EQ(server_.requestsOf("ProgramHall", "get_category_list").size(), asked);
}

TEST_F(HallScreensTest, ADragOfMoreThanTenPointsDoesNotOpenTheProgram) {
    server_.setHall({{"7", "入门", "Starters", programs(2, 100)}});
    ProgramHallScene* hall = openHall();
    ASSERT_NE(hall, nullptr);
    HallNode* tile = tiles(hall).at(0);
    engine::Vec2 at;
    ASSERT_TRUE(testsupport::fingerPointOf(testsupport::findNode(tile, "Button_1"), &at));
    testsupport::touchBegan(at);
    // The two drags test either side of the limit: 11 points count as a drag, exactly 10 still
    // count as a tap. The drag that must do nothing comes first, because the accepted one leaves
    // the hall.
    testsupport::touchMoved(at + engine::Vec2(0.0f, 11.0f));
    testsupport::touchEnded(at + engine::Vec2(0.0f, 11.0f));
    testsupport::settleScenes();
    EXPECT_EQ(manager()->getGameState(), StateProgramHallScene);
    testsupport::touchBegan(at);
    testsupport::touchMoved(at + engine::Vec2(0.0f, 10.0f));
    testsupport::touchEnded(at + engine::Vec2(0.0f, 10.0f));
    testsupport::settleScenes();
    EXPECT_EQ(manager()->getGameState(), StateProgramDownloadScene);
}

TEST_F(HallScreensTest, AProgramIsDownloadedOnceAndThenOpensTheSavedList) {
    server_.setHall({{"7", "入门", "Starters", programs(2, 100)}});
    ProgramHallScene* hall = openHall();
    ASSERT_NE(hall, nullptr);
    // The tile at index 1 belongs to program 101. Choosing the second one makes sure that the page
    // receives the touched tile's program and not simply the first on the list.
    ASSERT_TRUE(tapTile(tiles(hall).at(1)));
    testsupport::settleScenes();
    ProgramDownloadScene* page = shown<ProgramDownloadScene>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getTag(), ProgramDownloadScene::kLayerTag);
    EXPECT_EQ(page->getArchive().ServiceArchiveID, 101);
    ASSERT_NE(page->getDownButton(), nullptr);
    EXPECT_EQ(page->getDownButton()->getName(), "DOWNDATA");

    // Two presses before the reply: two requests, one stored program.
    ASSERT_TRUE(tap(page->getDownButton()));
    ASSERT_TRUE(tap(page->getDownButton()));
    ASSERT_TRUE(waitFor([&] { return server_.requestsOf("ProgramHall", "downLoadProgram").size() >= 2; }));
    ASSERT_TRUE(waitFor([&] { return page->getDownButton()->getName() == "READDATA"; }));
    // The button's name changes with the first stored reply, and the second may still be on its
    // way. The extra steps let it arrive, so that a duplicate would be in the database when the
    // rows are counted.
    step(30);
    int stored = 0;
    for (const ArchiveDataBase& saved : DataBaseManage::getInstance()->getArchiveData()) {
        if (saved.ServiceArchiveID != 101) continue;
        ++stored;
        EXPECT_EQ(saved.ArchiveName, "P101");
        EXPECT_EQ(DataBaseManage::getInstance()->archiveJSON(saved), kProgram);
    }
    EXPECT_EQ(stored, 1);
    bool toast = false;
    for (engine::Node* child : page->getChildren())
        toast = toast || dynamic_cast<HallToast*>(child) != nullptr;
    EXPECT_TRUE(toast);

    // The same button now has another job: as READDATA it opens the saved list. The request count
    // staying at 2 shows that this third press downloads nothing.
    ASSERT_TRUE(tap(page->getDownButton()));
    testsupport::settleScenes();
    EXPECT_EQ(manager()->getGameState(), StateProgrammingArchiveScene);
    EXPECT_EQ(server_.requestsOf("ProgramHall", "downLoadProgram").size(), 2u);
}

TEST_F(HallScreensTest, AStoredProgramOpensReadyToReadAndBackGoesToTheHall) {
    server_.setHall({{"7", "入门", "Starters", programs(2, 100)}});
    // The row carries the service id and name of the first tile's program and is stored before the
    // hall opens. The program page must therefore find it and start with READDATA, without any
    // download.
    ArchiveDataBase saved;
    saved.ArchiveName = "P100";
    saved.ArchiveJSON = kProgram;
    saved.ServiceArchiveID = 100;
    DataBaseManage::getInstance()->insertArchive(saved);
    ProgramHallScene* hall = openHall();
    ASSERT_NE(hall, nullptr);
    ASSERT_TRUE(tapTile(tiles(hall).at(0)));
    testsupport::settleScenes();
    ProgramDownloadScene* page = shown<ProgramDownloadScene>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getDownButton()->getName(), "READDATA");
    ASSERT_TRUE(tap(page->getBackButton()));
    testsupport::settleScenes();
    EXPECT_EQ(manager()->getGameState(), StateProgramHallScene);
}

// ---- Build manuals ----

class ManualScreensTest : public HallScreensTest {
protected:
    // ConfigDataManager is a singleton, so its manuals and its chosen tab outlive a test. Both
    // lists are emptied here and again in TearDown, and page index 0 makes the official list the
    // one on show.
    void SetUp() override {
        HallScreensTest::SetUp();
        ConfigDataManager::getInstance()->clearManualVector();
        ConfigDataManager::getInstance()->getBuildMasterManualData().clear();
        ConfigDataManager::getInstance()->setManualPageIndex(0);
    }
    void TearDown() override {
        ConfigDataManager::getInstance()->clearManualVector();
        ConfigDataManager::getInstance()->getBuildMasterManualData().clear();
        HallScreensTest::TearDown();
    }
    // The number serves as the manual's type, from which come the folder manual_N, the settings
    // keys and the tile's tag. Names are given in both languages, so a test can tell which one a
    // screen took.
    static manual record(int number, const std::string& address) {
        manual m;
        m.name = "手册" + std::to_string(number);
        m.enName = "Manual " + std::to_string(number);
        m.type = std::to_string(number);
        m.downAddress = address;
        return m;
    }
    SetupManualLayer* openList() {
        manager()->changeCurScene(StateSetupManualLayer, GameSceneManager::kTransitionMoveIn);
        testsupport::settleScenes();
        return shown<SetupManualLayer>();
    }
    // Depth first, beginning with the node itself, and the first match wins whatever its kind.
    // Where parts of different kinds share a tag, dialogPart further down also checks the type.
    static engine::Node* byTag(engine::Node* node, int tag) {
        if (node->getTag() == tag) return node;
        for (engine::Node* child : node->getChildren())
            if (engine::Node* found = byTag(child, tag)) return found;
        return nullptr;
    }
    // Finds a tile by its manual's number, which is its tag in the list and not its position. The
    // result is null when that manual has no tile.
    static DownloaderBuild* tile(engine::Node* list, int number) {
        return dynamic_cast<DownloaderBuild*>(list->getChildByTag(number));
    }
    std::string writable() const { return engine::FileUtils::getInstance()->getWritablePath(); }
    // Ends in a slash, so file names can be appended as they are. The packages themselves do not
    // lie here but directly in the writable folder, as manual_N.zip or, when partly loaded,
    // manual_N.zip.tmp.
    std::string folderOf(int number) const {
        return writable() + "BuildManual_Pelfin/manual_" + std::to_string(number) + "/";
    }
    // Puts a manual on disk as if it had been downloaded before. A folder with a thumbnail is
    // enough for the tile to show it as done, while tests that need pages to read write those
    // themselves.
    void unpacked(int number) const {
        engine::FileUtils::getInstance()->createDirectory(folderOf(number));
        engine::FileUtils::getInstance()->writeStringToFile(testsupport::tinyPng(),
                                                            folderOf(number) + "thumbnail.png");
    }
    // Opens the list and, by a finger on its downloaded tile, the manual's viewer.
    ManualPageLayer* openViewer(int number) {
        // Gives null both when the list does not open and when the tile is not in its downloaded
        // state, so a caller's ASSERT stops the test before touches go to a screen that is not
        // there.
        SetupManualLayer* list = openList();
        if (!list) return nullptr;
        DownloaderBuild* t = tile(list->getOfficialList(), number);
        if (!t || t->getdownloadStautes() != DownStatuesDone) return nullptr;
        // The touch begins and ends at one point, 120 above the tile's origin, which keeps it
        // within the distance allowed for a tap. The advance of 0.2 seconds afterwards gives a
        // dialog time to appear before the caller looks for it.
        const engine::Vec2 at = t->convertToWorldSpace(engine::Vec2(0.0f, 120.0f));
        testsupport::touchBegan(at);
        testsupport::touchEnded(at);
        testsupport::settleScenes();
        advance(0.2f);
        return shown<ManualPageLayer>();
    }
    // The viewer's offer of a newer version, if it shows one.
    static PopMenu* offer(ManualPageLayer* viewer) {
        // This dialog is a child of the viewer, whereas the list's question about removing a
        // manual is a child of the scene and is found with shown<PopMenu>().
        for (engine::Node* child : viewer->getChildren())
            if (auto* dialog = dynamic_cast<PopMenu*>(child)) return dialog;
        return nullptr;
    }
};

TEST(ManualRules, TilesSitThreeToARowFromTheTop) {
    struct Case {
        int i, m;
        float x, y;
    };
    // Columns are 290 apart from 147.5, rows 430 apart, and y is measured from the bottom, so the
    // number of tiles m matters. Four tiles need two rows, 860 high: the first row's centre is at
    // 645 and tile 3 starts the second at 215. A single tile sits at 215.
    for (const Case& c :
         {Case{0, 4, 147.5f, 645.0f}, Case{1, 4, 437.5f, 645.0f}, Case{2, 4, 727.5f, 645.0f},
          Case{3, 4, 147.5f, 215.0f}, Case{0, 1, 147.5f, 215.0f}, Case{5, 6, 727.5f, 215.0f}}) {
        const engine::Vec2 at = SetupManualLayer::tilePosition(c.i, c.m);
        EXPECT_FLOAT_EQ(at.x, c.x) << c.i << "/" << c.m;
        EXPECT_FLOAT_EQ(at.y, c.y) << c.i << "/" << c.m;
    }
}

TEST_F(ManualScreensTest, EachTileWorksOutItsStateFromDiskAndItsKey) {
    ConfigDataManager* config = ConfigDataManager::getInstance();
    // Four manuals for four situations: 1 has nothing on disk, 2 is unpacked, 3 is unpacked but
    // also has a part of a package, and 4 has its download key set.
    for (int n : {1, 2, 3, 4})
        config->addManualElement(record(n, server_.url("/m/" + std::to_string(n) + ".zip")));
    unpacked(2);
    unpacked(3);
    // The .tmp file marks a download that was cut short. It outweighs the folder that exists, so
    // manual 3 counts as not downloaded and can be fetched again.
    engine::FileUtils::getInstance()->writeStringToFile("part", writable() + "manual_3.zip.tmp");
    // A value of 1 under this key means that a download is under way, and 0 that none is. The tile
    // believes the key without a file to back it, so every end of a download, good or bad, has to
    // set it back.
    engine::UserDefault::getInstance()->setIntegerForKey("manual_4_netWork", 1);
    SetupManualLayer* list = openList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getOfficialList()->getInnerContainerSize().height, 860.0f);
    struct Expect {
        int number;
        enumDownStatues state;
    };
    for (const Expect& e : {Expect{1, DownStatuesNone}, Expect{2, DownStatuesDone},
                            Expect{3, DownStatuesNone}, Expect{4, DownStatuesLoading}}) {
        DownloaderBuild* t = tile(list->getOfficialList(), e.number);
        ASSERT_NE(t, nullptr) << e.number;
        EXPECT_EQ(t->getdownloadStautes(), e.state) << e.number;
    }
    EXPECT_TRUE(
        tile(list->getOfficialList(), 2)->getLayoutRoot()->getChildByName("Button_open")->isVisible());
    EXPECT_FALSE(
        tile(list->getOfficialList(), 1)->getLayoutRoot()->getChildByName("Button_open")->isVisible());
    EXPECT_TRUE(tile(list->getOfficialList(), 4)->getLoadingBar()->isVisible());
    EXPECT_TRUE(server_.fetched().empty());  // a tile left downloading starts nothing by itself
}

// A downloaded manual's tile shows "Delete" and "Open" in the middle of their buttons.
TEST_F(ManualScreensTest, ADownloadedTilesButtonsHaveTheirTitlesInTheirMiddle) {
    ConfigDataManager::getInstance()->addManualElement(record(2, server_.url("/m/2.zip")));
    // Without the unpacked folder the tile would be in its not-downloaded state and would hide the
    // open button, and the visibility check below would stop the test.
    unpacked(2);
    SetupManualLayer* list = openList();
    ASSERT_NE(list, nullptr);
    DownloaderBuild* t = tile(list->getOfficialList(), 2);
    ASSERT_NE(t, nullptr);
    for (const char* name : {"Button_remove", "Button_open"}) {
        auto* button = dynamic_cast<engine::ui::Button*>(t->getLayoutRoot()->getChildByName(name));
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(button->isVisible()) << name;
        // The title label stands on the button's own face, at its middle.
        const engine::Size face = button->getContentSize();
        const engine::Vec2 title = button->getTitleRenderer()->getPosition();
        EXPECT_NEAR(title.x, face.width / 2.0f, 1.0f) << name;
        EXPECT_NEAR(title.y, face.height / 2.0f, 1.0f) << name;
    }
}

TEST_F(ManualScreensTest, AManualDownloadsUnpacksAndOpensInTheViewer) {
    // The entries have no folder of their own in the package, because unpacking places them
    // straight into manual_5. A folder inside the package would put the cover one level too deep
    // for the check below.
    const std::string package = sim::StoredZip::build(
        {{"thumbnail.png", testsupport::tinyPng()}, {"cover_1.png", testsupport::tinyPng()}});
    server_.serveFile("/m/5.zip", package);
    ConfigDataManager::getInstance()->addManualElement(record(5, server_.url("/m/5.zip")));
    SetupManualLayer* list = openList();
    ASSERT_NE(list, nullptr);
    DownloaderBuild* t = tile(list->getOfficialList(), 5);
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(tap(t->getLayoutRoot()->getChildByName("Button_down")));
    // The key is set by the press itself, before any data has come. A list opened again in the
    // meantime can then show the download as running.
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("manual_5_netWork", 0), 1);
    ASSERT_TRUE(waitFor([&] { return t->getdownloadStautes() == DownStatuesDone; }));
    EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist(folderOf(5) + "cover_1.png"));
    step(2);
    ASSERT_TRUE(tap(t->getLayoutRoot()->getChildByName("Button_open")));
    testsupport::settleScenes();
    EXPECT_EQ(manager()->getGameState(), StateManualPageLayer);
    // Opening leaves the manual's folder and its name in NetRequest, the folder with its final
    // slash. The name manual_5 is also the settings key under which the page reached is kept.
    EXPECT_EQ(NetRequest::getInstance()->getManualUrl(), folderOf(5));
    EXPECT_EQ(NetRequest::getInstance()->getManualtype(), "manual_5");
    // Once unpacked, the package is deleted, so that a manual does not take up space twice.
    EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(writable() + "manual_5.zip"));
}

TEST_F(ManualScreensTest, APackageWithAnEntryOutsideItsFolderIsNotInstalled) {
    // Seen from BuildManual_Pelfin/manual_6/, two levels up is the writable folder, which is why
    // the check below looks for escape.txt there. The good entry comes first on purpose of the
    // last check: a package is installed whole or not at all, so even the thumbnail must not
    // remain.
    server_.serveFile("/m/6.zip", sim::StoredZip::build({{"thumbnail.png", testsupport::tinyPng()},
                                                         {"../../escape.txt", "x"}}));
    ConfigDataManager::getInstance()->addManualElement(record(6, server_.url("/m/6.zip")));
    SetupManualLayer* list = openList();
    ASSERT_NE(list, nullptr);
    DownloaderBuild* t = tile(list->getOfficialList(), 6);
    ASSERT_TRUE(tap(t->getLayoutRoot()->getChildByName("Button_down")));
    ASSERT_TRUE(waitFor([&] { return engine::Log::recentContains("manual package not unpacked"); }));
    step(2);
    EXPECT_EQ(t->getdownloadStautes(), DownStatuesNone);
    EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(writable() + "escape.txt"));
    EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(folderOf(6) + "thumbnail.png"));
}

TEST_F(ManualScreensTest, RemovingAsksFirstAndCancelKeepsTheManual) {
    ConfigDataManager::getInstance()->addManualElement(record(2, server_.url("/m/2.zip")));
    unpacked(2);
    // A leftover package beside the unpacked manual. The press on remove deletes it at once,
    // before the question is answered, while the folder waits for the confirmation.
    engine::FileUtils::getInstance()->writeStringToFile("zip", writable() + "manual_2.zip");
    SetupManualLayer* list = openList();
    DownloaderBuild* t = tile(list->getOfficialList(), 2);
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(tap(t->getLayoutRoot()->getChildByName("Button_remove")));
    EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(writable() + "manual_2.zip"));
    advance(0.2f);
    PopMenu* dialog = shown<PopMenu>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(tap(byTag(dialog, PopMenu::kFirstButtonTag)));
    step(30);
    EXPECT_TRUE(engine::FileUtils::getInstance()->isDirectoryExist(folderOf(2)));
    ASSERT_TRUE(tap(t->getLayoutRoot()->getChildByName("Button_remove")));
    advance(0.2f);
    dialog = shown<PopMenu>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(tap(byTag(dialog, PopMenu::kConfirmButtonTag)));
    step(30);
    EXPECT_FALSE(engine::FileUtils::getInstance()->isDirectoryExist(folderOf(2)));
    EXPECT_EQ(t->getdownloadStautes(), DownStatuesNone);
    // The default of 7 tells a stored 0 from a missing key: had the removal not written the key, 7
    // would come back. The defaults of -1 and 1 in other tests serve the same end.
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("manual_2_netWork", 7), 0);
}

// Each manual remembers the page it was read to under its own key; removing or updating one
// forgets only its own page, whichever manual was opened last.
TEST_F(ManualScreensTest, RemovingOrUpdatingAManualForgetsOnlyItsOwnPage) {
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    settings->setBoolForKey(ManualPageLayer::kIntroducedKey, true);  // an earlier run saw the gestures
    ConfigDataManager* config = ConfigDataManager::getInstance();
    // Each manual gets five pages, so the remembered pages 4 and 2 set below lie within what can
    // be read and need no clamping when the viewer opens.
    for (int n : {2, 3}) {
        config->addManualElement(record(n, server_.url("/m/" + std::to_string(n) + ".zip")));
        unpacked(n);
        for (const char* page : {"001.png", "002.png", "003.png", "004.png", "005.png"})
            engine::FileUtils::getInstance()->writeStringToFile(testsupport::tinyPng(), folderOf(n) + page);
    }
    // The bare key manual_N holds the page, manual_N_netWork the state of the download and
    // manual_version_N the version. The keys are alike, and a wrong one would overwrite another
    // manual's place or state.
    settings->setIntegerForKey("manual_2", 4);
    settings->setIntegerForKey("manual_3", 2);

    // Manual 3 read last; manual 2 removed.
    SetupManualLayer* list = openList();
    ASSERT_NE(list, nullptr);
    // Opening manual 3 makes it the one NetRequest names as current. If the removal below cleared
    // the page of the current manual and not that of its own tile, manual 3 would lose its place.
    ASSERT_TRUE(tap(tile(list->getOfficialList(), 3)->getLayoutRoot()->getChildByName("Button_open")));
    testsupport::settleScenes();
    ASSERT_EQ(manager()->getGameState(), StateManualPageLayer);
    list = openList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(settings->getIntegerForKey("manual_3", -1), 2);
    DownloaderBuild* two = tile(list->getOfficialList(), 2);
    ASSERT_TRUE(tap(two->getLayoutRoot()->getChildByName("Button_remove")));
    advance(0.2f);
    PopMenu* dialog = shown<PopMenu>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(tap(byTag(dialog, PopMenu::kConfirmButtonTag)));
    step(30);
    EXPECT_FALSE(engine::FileUtils::getInstance()->isDirectoryExist(folderOf(2)));
    EXPECT_EQ(settings->getIntegerForKey("manual_2", -1), 0);
    EXPECT_EQ(settings->getIntegerForKey("manual_3", -1), 2);

    // Manual 3 still read last; manual 2 back and read to page 4, then updated.
    unpacked(2);
    settings->setIntegerForKey("manual_2", 4);
    // The request is a number left in NetRequest, which the list picks up when it opens. It must
    // be set back to -1 at that point, or each later opening of the list would start the update
    // again.
    NetRequest::getInstance()->setIs_manual_update(2);  // the viewer's update request for manual 2
    list = openList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(NetRequest::getInstance()->getIs_manual_update(), -1);
    EXPECT_EQ(settings->getIntegerForKey("manual_2", -1), 0);
    EXPECT_EQ(settings->getIntegerForKey("manual_3", -1), 2);
}

// A dialog's part by tag and kind (the scroll view and the first button share a tag).
template <typename T>
T* dialogPart(engine::Node* node, int tag) {
    // Both the kind and the tag must fit. A node with the right tag but another type is passed
    // over, and the search goes on into its children, which makes it possible to tell the button
    // from the scroll view.
    if (auto* found = dynamic_cast<T*>(node); found && node->getTag() == tag) return found;
    for (engine::Node* child : node->getChildren()) {
        if (T* found = dialogPart<T>(child, tag)) return found;
    }
    return nullptr;
}

// The server lists a newer version of a downloaded manual: the viewer, opened from its tile,
// offers it; cancelling keeps reading, confirming goes back to the list, which downloads the
// manual again; the new version is then offered no more.
TEST_F(ManualScreensTest, ANewerManualOnTheServerIsOfferedAndConfirmingDownloadsItAgain) {
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    settings->setBoolForKey(ManualPageLayer::kIntroducedKey, true);  // an earlier run saw the gestures
    int packages = 0;
    const std::string package = sim::StoredZip::build({{"thumbnail.png", testsupport::tinyPng()},
                                                       {"001.png", testsupport::tinyPng()},
                                                       {"002.png", testsupport::tinyPng()}});
    // The package comes from a function, so the counter shows how often the server really handed
    // it out. The counter is captured by reference and must outlive the requests, while the
    // package is captured by value.
    sim::SimManual crane{"3", "起重机", "Crane",
                         [&packages, package] {
                             ++packages;
                             return package;
                         },
                         [] { return testsupport::tinyPng(); }};
    crane.version = "1.3.0";
    server_.setManuals({crane}, {});
    net()->masterManualRequest(1);  // the list the app asks for once a run
    ConfigDataManager* config = ConfigDataManager::getInstance();
    ASSERT_TRUE(waitFor([&] { return config->getBuildManualSize() == 1; }));
    unpacked(3);  // downloaded in an earlier run, at the version then current
    engine::FileUtils::getInstance()->writeStringToFile(testsupport::tinyPng(), folderOf(3) + "001.png");
    // The offer depends on this key: the user's 1.2.0 is compared with the 1.3.0 in the server's
    // list. The list must have arrived first, as the wait above ensures, because the viewer takes
    // the server's version from there.
    settings->setStringForKey("manual_version_3", "1.2.0");

    ManualPageLayer* viewer = openViewer(3);
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->getTitleLabel()->getString(), "Crane");
    PopMenu* dialog = offer(viewer);
    ASSERT_NE(dialog, nullptr);
    auto* message = dialogPart<engine::ui::Text>(dialog, PopMenu::kMessageTag);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->getString(), "A new version of this manual is available. Update it now?");
    ASSERT_TRUE(tap(dialogPart<engine::ui::Button>(dialog, PopMenu::kFirstButtonTag)));  // Cancel
    testsupport::settleScenes();
    EXPECT_EQ(manager()->getGameState(), StateManualPageLayer);
    EXPECT_EQ(offer(viewer), nullptr);
    EXPECT_EQ(packages, 0);

    testsupport::sendBackKey();  // the dialog has gone: back to the list
    testsupport::settleScenes();
    ASSERT_EQ(manager()->getGameState(), StateSetupManualLayer);
    // Cancelling is not remembered. The recorded version is still 1.2.0, so opening the manual
    // again brings the same offer.
    viewer = openViewer(3);
    ASSERT_NE(viewer, nullptr);
    dialog = offer(viewer);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(tap(dialogPart<engine::ui::Button>(dialog, PopMenu::kConfirmButtonTag)));
    testsupport::settleScenes();
    EXPECT_EQ(manager()->getGameState(), StateSetupManualLayer);
    SetupManualLayer* list = shown<SetupManualLayer>();
    ASSERT_NE(list, nullptr);
    DownloaderBuild* t = tile(list->getOfficialList(), 3);
    ASSERT_NE(t, nullptr);
    // Being done is not enough on its own, since the tile of a manual already on disk could show
    // it before the update begins. Together with the count of one package it means that the new
    // copy has been installed.
    ASSERT_TRUE(waitFor([&] { return packages == 1 && t->getdownloadStautes() == DownStatuesDone; }));
    EXPECT_EQ(NetRequest::getInstance()->getIs_manual_update(), -1);
    EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist(folderOf(3) + "002.png"));
    EXPECT_EQ(settings->getStringForKey("manual_version_3"), "1.3.0");

    viewer = openViewer(3);
    ASSERT_NE(viewer, nullptr);
    // Two pages, 001.png and 002.png: the thumbnail in the same folder is not counted. The second
    // page exists only in the new package, so this also shows that the viewer reads the updated
    // copy.
    EXPECT_EQ(viewer->getPageCount(), 2);
    EXPECT_EQ(offer(viewer), nullptr);
    EXPECT_EQ(packages, 1);
}

// An update whose package cannot be installed records no new version: the one the user had
// stays the one the viewer compares with the server's.
TEST_F(ManualScreensTest, AnUpdateThatCannotBeInstalledKeepsTheVersionTheUserHad) {
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    settings->setBoolForKey(ManualPageLayer::kIntroducedKey, true);
    int packages = 0;
    const std::string damaged =
        sim::StoredZip::build({{"thumbnail.png", testsupport::tinyPng()}, {"../../escape.txt", "x"}});
    sim::SimManual crane{"3", "起重机", "Crane",
                         [&packages, damaged] {
                             ++packages;
                             return damaged;
                         },
                         [] { return testsupport::tinyPng(); }};
    crane.version = "1.3.0";
    server_.setManuals({crane}, {});
    net()->masterManualRequest(1);
    ASSERT_TRUE(waitFor([] { return ConfigDataManager::getInstance()->getBuildManualSize() == 1; }));
    unpacked(3);
    settings->setStringForKey("manual_version_3", "1.2.0");

    ManualPageLayer* viewer = openViewer(3);
    ASSERT_NE(viewer, nullptr);
    PopMenu* dialog = offer(viewer);
    ASSERT_NE(dialog, nullptr);
    // Cleared just before confirming, so that the line waited for below is about this package.
    // Confirming starts the download without another touch.
    engine::Log::clearRecent();
    ASSERT_TRUE(tap(dialogPart<engine::ui::Button>(dialog, PopMenu::kConfirmButtonTag)));
    testsupport::settleScenes();
    SetupManualLayer* list = shown<SetupManualLayer>();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(waitFor([] { return engine::Log::recentContains("manual package not unpacked"); }));
    step(2);
    EXPECT_EQ(packages, 1);
    // The tile goes back to offering a download. The version key must still say 1.2.0, since
    // recording 1.3.0 before a successful install would make the viewer believe that the manual is
    // up to date.
    EXPECT_EQ(tile(list->getOfficialList(), 3)->getdownloadStautes(), DownStatuesNone);
    EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(writable() + "escape.txt"));
    EXPECT_EQ(settings->getStringForKey("manual_version_3"), "1.2.0");
    EXPECT_EQ(settings->getIntegerForKey("manual_3_netWork", 1), 0);
}

// A download that fails while the list is closed leaves nothing that looks like it still runs.
TEST_F(ManualScreensTest, ADownloadThatFailsWhileTheListIsClosedIsOfferedAgain) {
    ConfigDataManager::getInstance()->addManualElement(record(7, server_.url("/m/7.zip")));  // not served
    SetupManualLayer* list = openList();
    ASSERT_NE(list, nullptr);
    // While the server holds its answers, the download is certain to be unfinished when the list
    // closes. Without this the failure could arrive while the tile still exists, which is a
    // different case.
    server_.hold();
    ASSERT_TRUE(tap(tile(list->getOfficialList(), 7)->getLayoutRoot()->getChildByName("Button_down")));
    manager()->home();
    testsupport::settleScenes();
    server_.release();
    ASSERT_TRUE(waitFor([&] { return !server_.fetched().empty(); }));
    // With no tile left to react, the end of the download itself has to set the key to 0. If it
    // stayed at 1, the next tile would show a loading bar for a download that no longer runs.
    ASSERT_TRUE(waitFor(
        [] { return engine::UserDefault::getInstance()->getIntegerForKey("manual_7_netWork", 1) == 0; }));
    list = openList();
    ASSERT_NE(list, nullptr);
    DownloaderBuild* seven = tile(list->getOfficialList(), 7);
    ASSERT_NE(seven, nullptr);
    EXPECT_EQ(seven->getdownloadStautes(), DownStatuesNone);
    EXPECT_TRUE(seven->getLayoutRoot()->getChildByName("Button_down")->isVisible());
    EXPECT_FALSE(seven->getLoadingBar()->isVisible());
}

TEST_F(ManualScreensTest, ATapOpensADownloadedManualOnlyWhenItStaysWithinFivePoints) {
    ConfigDataManager::getInstance()->addManualElement(record(2, server_.url("/m/2.zip")));
    unpacked(2);
    SetupManualLayer* list = openList();
    DownloaderBuild* t = tile(list->getOfficialList(), 2);
    ASSERT_NE(t, nullptr);
    const engine::Vec2 at = t->convertToWorldSpace(engine::Vec2(0.0f, 120.0f));
    testsupport::touchBegan(at);
    // The limit applies to each axis and not to the distance: 6 points sideways are refused, but 5
    // and 5 are accepted although the finger has moved about 7.1 points. A check on the length
    // would fail the second half.
    testsupport::touchMoved(at + engine::Vec2(6.0f, 0.0f));
    testsupport::touchEnded(at + engine::Vec2(6.0f, 0.0f));
    testsupport::settleScenes();
    EXPECT_EQ(manager()->getGameState(), StateSetupManualLayer);
    testsupport::touchBegan(at);
    testsupport::touchMoved(at + engine::Vec2(5.0f, 5.0f));
    testsupport::touchEnded(at + engine::Vec2(5.0f, 5.0f));
    testsupport::settleScenes();
    EXPECT_EQ(manager()->getGameState(), StateManualPageLayer);
}

TEST_F(ManualScreensTest, TheTabsSwapTheListsAndTheTabIsRemembered) {
    ConfigDataManager* config = ConfigDataManager::getInstance();
    config->addManualElement(record(1, server_.url("/m/1.zip")));
    // Goes directly into the second list, which getBuildMasterManualData hands out by reference.
    // The number 8 does not occur in the official list, so finding its tile shows which data the
    // second list was built from.
    config->getBuildMasterManualData().push_back(record(8, server_.url("/m/8.zip")));
    SetupManualLayer* list = openList();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->getOfficialList()->isVisible());
    EXPECT_FALSE(list->getMasterList()->isVisible());
    engine::Node* master = testsupport::findNode(list, "btn_Master");
    ASSERT_TRUE(tap(master));
    EXPECT_TRUE(list->getMasterList()->isVisible());
    EXPECT_FALSE(list->getOfficialList()->isVisible());
    EXPECT_EQ(config->getManualPageIndex(), 1);
    EXPECT_NE(tile(list->getMasterList(), 8), nullptr);

    manager()->home();
    testsupport::settleScenes();
    list = openList();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->getMasterList()->isVisible());
    // The button of the chosen tab is disabled, so the tab cannot be chosen twice. After
    // reopening, this must agree with the list on show, since both follow from the remembered
    // index.
    EXPECT_FALSE(dynamic_cast<engine::ui::Button*>(testsupport::findNode(list, "btn_Master"))->isEnabled());
}

// ---- Names from the server in their boxes ----

// The box a node draws in, in world space.
engine::Rect worldRect(const engine::Node* node, engine::Size size) {
    // Converts two opposite corners and takes the difference, so any scale in the parents is
    // included in the size. The result is a true box as long as no parent is rotated.
    const engine::Vec2 low = node->convertToWorldSpace(engine::Vec2(0.0f, 0.0f));
    const engine::Vec2 high = node->convertToWorldSpace(engine::Vec2(size.width, size.height));
    return engine::Rect(low.x, low.y, high.x - low.x, high.y - low.y);
}
// For nodes whose content size is the box they draw in. The form with a size serves nodes that
// stand for a picture of another size, like the user centre's panel below.
engine::Rect worldRect(const engine::Node* node) { return worldRect(node, node->getContentSize()); }

// A label whose box lies across its box's width; a short name keeps its font and text.
void expectWithin(const engine::Node* label, const engine::Rect& box, const std::string& given, float size,
                  const std::string& shown, float shownSize) {
    SCOPED_TRACE(given);
    const engine::Rect drawn = worldRect(label);
    EXPECT_GE(drawn.getMinX(), box.getMinX() - 0.01f) << "the name runs out on the left";
    EXPECT_LE(drawn.getMaxX(), box.getMaxX() + 0.01f) << "the name runs out on the right";
    EXPECT_GT(drawn.size.width, 0.0f);
    // The name is measured at its full font size. If it fits with 10 points to spare, text and
    // font must be untouched: in a box 150 wide this applies up to a width of 140. Wider names may
    // be shrunk, cut or both.
    if (engine::FontMetrics::measure(given, "fonts/LanTing_Regular.ttf", size).width <=
        box.size.width - 10.0f) {
        EXPECT_EQ(shown, given);
        EXPECT_EQ(shownSize, size);
    } else {
        EXPECT_GE(shownSize, 12.0f) << "shrunk below the smallest readable size";
        if (shown != given) {
            // A cut name must be a beginning of the given one followed by three dots, such as
            // "Line-foll..." for "Line-following car demo". The comparison works on bytes, so it
            // serves Chinese names as well.
            EXPECT_EQ(shown.substr(shown.size() - 3), "...");
            EXPECT_EQ(given.compare(0, shown.size() - 3, shown, 0, shown.size() - 3), 0) << shown;
        }
    }
}

TEST_F(ManualScreensTest, LongNamesFromTheServerStayInTheirBoxesInBothLanguages) {
    // A single word of wide letters offers no place to break and is far too wide for a tile even
    // at the smallest font size, so it forces the name to be cut as well as shrunk.
    const std::string seventyTwo(72, 'W');
    const std::vector<std::string> programNames = {"P1", "Line-following car demo", "智能循迹小车程序示例",
                                                   seventyTwo};
    std::vector<sim::SimHallProgram> list = programs(static_cast<int>(programNames.size()), 100);
    for (std::size_t i = 0; i < list.size(); ++i) list[i].name = programNames[i];
    const std::vector<sim::SimHallCategory> hallCategories = {
        {"7", "比赛程序和各种各样的竞赛作品", "Competition programs", list},
        {"8", "入门", "Starters", programs(1, 200)}};
    manual long_ = record(2, server_.url("/m/2.zip"));
    long_.enName = "A building manual with a very long English name for the big robot";
    long_.name = "一个名字非常非常非常长的搭建手册一个名字非常非常长";
    const std::string nick = "A really long nickname from WeChat 很长的昵称 and more of it still";
    struct Language {
        eLanguageType type;
        const char* table;
    };
    for (const Language& language : {Language{LanguageChinese, "skin001/ch/data.xml"},
                                     Language{LanguageEnglish, "skin001/en/data.xml"}}) {
        SCOPED_TRACE(language.table);
        // The language type picks which of a record's two names is shown, and the table supplies
        // the app's own texts. Both are switched before the screens are opened, because the names
        // are fitted while a screen is built.
        ConfigDataManager::getInstance()->setLanguageType(language.type);
        CultrureService::getInstance()->init(language.table);
        const bool english = language.type == LanguageEnglish;

        server_.setHall(hallCategories);
        ProgramHallScene* hall = openHall();
        ASSERT_NE(hall, nullptr);
        const engine::Rect listBox = worldRect(hall->getCategoryList());
        const auto& rows = hall->getCategoryList()->getItems();
        ASSERT_EQ(rows.size(), hallCategories.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            engine::Label* name = nullptr;
            // The loop does not stop at the first match, so with several labels in a row the last
            // one would be checked.
            for (engine::Node* child : rows[i]->getChildren())
                if (auto* label = dynamic_cast<engine::Label*>(child)) name = label;
            ASSERT_NE(name, nullptr);
            const std::string given = english ? hallCategories[i].enName : hallCategories[i].name;
            expectWithin(name, listBox, given, 18.0f, name->getString(), name->getFontSize());
        }
        std::vector<HallNode*> placed = tiles(hall);
        ASSERT_EQ(placed.size(), programNames.size());
        for (HallNode* tile : placed) {
            auto* name = dynamic_cast<engine::ui::Text*>(testsupport::findNode(tile, "Text_1"));
            engine::Node* picture = testsupport::findNode(tile, "Button_1");
            ASSERT_NE(name, nullptr);
            ASSERT_NE(picture, nullptr);
            // The picture's width of 150 matches the 75 points either side of the centre used in
            // the layout test. It is the box for the name below, so a change of scale should show
            // up here first.
            ASSERT_FLOAT_EQ(worldRect(picture).size.width, 150.0f);
            // The ids start at 100 and follow the order of programNames, so tile 102 should carry
            // the name at index 2.
            const std::string given = programNames[static_cast<std::size_t>(tile->getServiceId() - 100)];
            expectWithin(name, worldRect(picture), given, 16.0f, name->getString(), name->getFontSize());
        }

        // Emptied in each round, as otherwise the second language would add manuals 1 and 2 again
        // and the list would hold two tiles with the same tag.
        ConfigDataManager::getInstance()->clearManualVector();
        ConfigDataManager::getInstance()->addManualElement(record(1, server_.url("/m/1.zip")));
        ConfigDataManager::getInstance()->addManualElement(long_);
        SetupManualLayer* manuals = openList();
        ASSERT_NE(manuals, nullptr);
        for (int number : {1, 2}) {
            DownloaderBuild* t = tile(manuals->getOfficialList(), number);
            ASSERT_NE(t, nullptr);
            auto* name = dynamic_cast<engine::ui::Text*>(testsupport::findNode(t, "model_text"));
            engine::Node* strip = testsupport::findNode(t, "Image_bottom");
            ASSERT_NE(name, nullptr);
            ASSERT_NE(strip, nullptr);
            // One branch is a temporary and the other a named object, so the expression yields a
            // new record in both cases. The const reference keeps it alive until the end of the
            // loop body, which makes its names usable in the call below.
            const manual& m = number == 1 ? record(1, "") : long_;
            expectWithin(name, worldRect(strip), english ? m.enName : m.name, 18.0f, name->getString(),
                         name->getFontSize());
        }

        // The login data must be stored before the user centre is created, because the screen
        // takes the nickname from these settings while it is being built.
        engine::UserDefault::getInstance()->setStringForKey("QvUserId", "id-1");
        engine::UserDefault::getInstance()->setStringForKey("QvUserNick", nick);
        engine::UserDefault::getInstance()->setBoolForKey("QvLoginStatus", true);
        UserCenterScene* centre = UserCenterScene::create();
        ASSERT_NE(centre, nullptr);
        director()->getRunningScene()->addChild(centre);
        // The width of the box is taken from the panel's picture, since the centre's own content
        // size is not the size of the panel.
        const engine::Size panel =
            engine::Sprite::create(ConfigDataManager::getInstance()->fullPathForSkin("ui_box_setscene.png"))
                ->getContentSize();
        ASSERT_FLOAT_EQ(panel.width, 460.0f);
        expectWithin(centre->getNickLabel(), worldRect(centre, panel), nick, 21.0f,
                     centre->getNickLabel()->getString(), centre->getNickLabel()->getFontSize());
        centre->removeFromParent();
    }
    // Language and texts live in singletons, and the loop ends by switching them itself. Setting
    // English explicitly keeps later tests, which expect names like "Starters", independent of the
    // order of the languages above.
    ConfigDataManager::getInstance()->setLanguageType(LanguageEnglish);
    CultrureService::getInstance()->init("skin001/en/data.xml");
}

}  // namespace
