// The skin download centre against the simulated maker's server: the grid built from the
// server's skin list, the row states and their buttons, downloads with their progress as
// the frames run, one transfer at a time, applying and deleting, failed and hostile
// packages, leaving the screen and the back key.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/AudioCache.h"
#include "app/PopMenu.h"
#include "engine/AudioEngine.h"
#include "engine/FileUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "java/standins/StandIns.h"
#include "net/NetTestKit.h"
#include "screens/settings/SkinChooseScene.h"
#include "support/ZipBuilder.h"
#include "support/TinyPng.h"

namespace {

using testsupport::archiveBytes;

class SkinChooserTest : public nettest::NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        java_ = &javapart::installStandIns();
        shelltest::settleStartUp(server_);
        writable_ = engine::FileUtils::getInstance()->getWritablePath();
        manager()->registerScreen(StateSkinChooseScene, &SkinChooseScene::createScene);
        manager()->registerScreen(StateMainScene, shelltest::screen("main"));
    }
    void TearDown() override {
        director()->replaceScene(engine::Scene::create());
        step(2);
        NetTest::TearDown();
        java_->settle();
        javapart::uninstallStandIns();
    }

    ConfigDataManager* model() const { return ConfigDataManager::getInstance(); }
    // The type finds the cell on the screen, while the id names the folder and the package. The
    // tests mostly give the two different numbers, so that mixing them up is noticed.
    static Skin skin(int type, const std::string& id, const std::string& name = "Sea") {
        Skin s;
        s.type = type;
        s.id = id;
        s.name = name;
        return s;
    }
    // A skin counts as downloaded when its folder exists. The id is simply appended to "skin00":
    // id 3 gives image/skin003/ and id 10 gives image/skin0010/.
    void makeFolder(const std::string& id, const std::string& icon = "ICON") {
        engine::FileUtils::getInstance()->createDirectory(writable_ + "image/skin00" + id + "/");
        engine::FileUtils::getInstance()->writeStringToFile(
            icon, writable_ + "image/skin00" + id + "/ui_skin_icon.png");
    }
    bool folderExists(const std::string& id) const {
        return engine::FileUtils::getInstance()->isDirectoryExist(writable_ + "image/skin00" + id + "/");
    }
    // Opens state 32 as a push message would.
    SkinChooseScene* open() {
        // Goes through the manager by state, so the screen is built and registered as in the app.
        // The result is null if another scene is running afterwards.
        manager()->changeCurScene(StateSkinChooseScene, GameSceneManager::kTransitionNone);
        testsupport::settleScenes();
        step(1);
        return chooser();
    }
    static SkinChooseScene* chooser() {
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        if (!running) return nullptr;
        for (engine::Node* child : running->getChildren()) {
            if (auto* layer = dynamic_cast<SkinChooseScene*>(child)) return layer;
        }
        return nullptr;
    }
    // Gives null when the cell is gone as well as when it has no such button, so a test can ask
    // about a removed skin without a crash.
    static engine::ui::Button* button(SkinChooseScene* screen, int type, int tag) {
        engine::Node* cell = screen->getCell(type);
        return cell ? dynamic_cast<engine::ui::Button*>(cell->getChildByTag(tag)) : nullptr;
    }
    static engine::ui::LoadingBar* bar(SkinChooseScene* screen, int type) {
        engine::Node* cell = screen->getCell(type);
        return cell ? dynamic_cast<engine::ui::LoadingBar*>(cell->getChildByTag(SkinChooseScene::kBarTag))
                    : nullptr;
    }
    // The picture lies two levels below the cell, inside the background. An empty string means
    // that some level was missing, so a comparison fails instead of crashing.
    static std::string image(SkinChooseScene* screen, int type) {
        engine::Node* cell = screen->getCell(type);
        engine::Node* background = cell ? cell->getChildByTag(SkinChooseScene::kBackgroundTag) : nullptr;
        auto* view =
            background
                ? dynamic_cast<engine::ui::ImageView*>(background->getChildByTag(SkinChooseScene::kImageTag))
                : nullptr;
        return view ? view->getRenderFile() : std::string();
    }
    static std::string name(SkinChooseScene* screen, int type) {
        engine::Node* cell = screen->getCell(type);
        auto* label =
            cell ? dynamic_cast<engine::ui::Text*>(cell->getChildByTag(SkinChooseScene::kNameTag)) : nullptr;
        return label ? label->getString() : std::string();
    }
    static std::string barText(SkinChooseScene* screen, int type) {
        engine::ui::LoadingBar* b = bar(screen, type);
        auto* label = b ? dynamic_cast<engine::ui::Text*>(b->getChildByName("Text_3")) : nullptr;
        return label ? label->getString() : std::string();
    }
    // Presses a cell's button the way a finger does, after scrolling it into view.
    bool press(SkinChooseScene* screen, int type, int tag) {
        engine::ui::Button* b = button(screen, type, tag);
        if (!b) return false;
        engine::ui::ScrollView* view = screen->getScrollView();
        // The cell's position counts from the bottom of the scrolled content and the button's from
        // the cell, so their sum is the button's height within the content.
        const float buttonY = screen->getCell(type)->getPositionY() + b->getPositionY();
        const float lowest = view->getContentSize().height - view->getInnerContainerSize().height;
        // The offset that would centre the button is held between the lowest scroll position and
        // 0. With a view 430 high over content 860 high the range is -430 to 0: a button at 350
        // gives 215 - 350 = -135, while one at 700 would give -485 and is held at -430.
        view->setInnerContainerPosition(engine::Vec2(
            0.0f, std::min(0.0f, std::max(lowest, view->getContentSize().height / 2.0f - buttonY))));
        return tap(b);
    }
    // Texts of the dialogs on the running scene.
    static std::vector<std::string> dialogs() {
        std::vector<std::string> out;
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        for (engine::Node* child : running->getChildren()) {
            auto* dialog = dynamic_cast<PopMenu*>(child);
            if (!dialog) continue;
            engine::Node* background = dialog->getChildByTag(PopMenu::kBackgroundTag);
            // A dialog without a background gives an empty list, so the loop is skipped and no
            // text is reported for it.
            for (engine::Node* part : background ? background->getChildren() : engine::NodeList{}) {
                if (auto* view = dynamic_cast<engine::ui::ScrollView*>(part)) {
                    if (auto* t =
                            dynamic_cast<engine::ui::Text*>(view->getChildByTag(PopMenu::kMessageTag))) {
                        out.push_back(t->getString());
                    }
                }
            }
        }
        return out;
    }
    // The last dialog in child order is returned, which matters when more than one is open. With
    // none open the result is null, and pressDialog() answers that with false.
    static PopMenu* lastDialog() {
        PopMenu* last = nullptr;
        for (engine::Node* child : engine::Director::getInstance()->getRunningScene()->getChildren()) {
            if (auto* dialog = dynamic_cast<PopMenu*>(child)) last = dialog;
        }
        return last;
    }
    bool pressDialog(PopMenu* dialog, int tag) {
        engine::Node* background = dialog ? dialog->getChildByTag(PopMenu::kBackgroundTag) : nullptr;
        if (!background) return false;
        for (engine::Node* child : background->getChildren()) {
            // Returns straight from the loop, because a tap can close the dialog and change the
            // list being walked. The widget check passes over other nodes that happen to carry the
            // same tag.
            if (child->getTag() == tag && dynamic_cast<engine::ui::Widget*>(child)) return tap(child);
        }
        return false;
    }
    // The total is always "3", whatever the entries are. Tests with one or two entries load just
    // as well, so the number of skins comes from the result array.
    void serveSkinList(const std::string& entries) {
        server_.answer("Skin", "check_skin", 200,
                       "{\"error\":0,\"info\":{\"total\":\"3\",\"result\":[" + entries + "]}}");
    }
    // The package path is turned into a full address on the test server, while the thumbnail goes
    // into the list as given and may be relative. Nothing is escaped, so titles must not contain
    // quotes or backslashes.
    std::string entry(const std::string& type, const std::string& id, const std::string& title,
                      const std::string& package, const std::string& thumbnail = "") const {
        return "{\"types\":\"" + type + "\",\"id\":\"" + id + "\",\"name\":\"" + title +
               "\",\"down_address\":\"" + server_.url(package) + "\",\"thumbnail_address\":\"" + thumbnail +
               "\"}";
    }
    // Leaving takes a key press, a scene change and the frames after it. The running scene should
    // be read only once all three are over.
    void sendBackKeyAndSettle() {
        testsupport::sendBackKey();
        testsupport::settleScenes();
        step(2);
    }
    static std::string runningName() { return shelltest::runningName(); }
    // The reply arrives while frames run, so the call waits until the model holds the expected
    // number of skins. A failed assertion ends only this helper, and the test that called it goes
    // on.
    void loadList(std::size_t count) {
        net()->skinHttpPost();
        ASSERT_TRUE(waitFor([&] { return model()->getSkinVector().size() == count; }));
    }

    // Points at what installStandIns() returned. It is usable only until uninstallStandIns(), the
    // last step of TearDown().
    javapart::StandIns* java_ = nullptr;
    std::string writable_;
};

// ---- The grid ----

TEST_F(SkinChooserTest, AnEmptyListShowsTheBuiltInSkinAloneAndApplied) {
    SkinChooseScene* screen = open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(net()->getSkinChoose(), screen);
    EXPECT_EQ(screen->getRows(), 1);
    // With one row the content is 430 high, and each further row adds another 430.
    EXPECT_EQ(screen->getScrollView()->getInnerContainerSize(), engine::Size(960, 430));
    EXPECT_EQ(screen->getScrollView()->getScrollBarColor(), engine::Color3B(255, 255, 255));
    EXPECT_EQ(screen->getScrollView()->getScrollBarOpacity(), 25);
    EXPECT_EQ(screen->getScrollView()->getScrollBarPositionFromCornerForVertical(), engine::Vec2(6, 6));
    ASSERT_NE(screen->getCell(0), nullptr);
    EXPECT_EQ(screen->getCell(0)->getPosition(), engine::Vec2(285, 270));
    EXPECT_EQ(name(screen, 0), text("robot"));
    EXPECT_EQ(image(screen, 0), "skin001/ui_skin_icon.png");
    EXPECT_EQ(screen->getCellState(0), SkinChooseScene::kApplied);
    EXPECT_EQ(button(screen, 0, SkinChooseScene::kMainButtonTag)->getTitleText(), text("Already applied"));
    EXPECT_EQ(button(screen, 0, SkinChooseScene::kMainButtonTag)->getTitleColor(),
              engine::Color3B(255, 0, 0));

    // "Already applied" does nothing.
    ASSERT_TRUE(press(screen, 0, SkinChooseScene::kMainButtonTag));
    EXPECT_EQ(screen->getCellState(0), SkinChooseScene::kApplied);
    // Index 1 stands for the built-in skin, which is on the screen even with an empty list.
    EXPECT_EQ(model()->getSkinIndex(), 1);
}

TEST_F(SkinChooserTest, TheBackButtonShowsWholeInTheTopLeftCorner) {
    // The layouts name their pictures by plain name, found in the skin folder as the app
    // searches it.
    engine::FileUtils::getInstance()->addSearchPath("skin001");
    // The search path is needed only while the layouts are being loaded. It is cleared right after
    // opening, before any assertion can leave the test early and pass the path on to the next one.
    SkinChooseScene* screen = open();
    engine::FileUtils::getInstance()->setSearchPaths({});
    ASSERT_NE(screen, nullptr);
    engine::Node* back = nullptr;
    // The layout is attached below the screen, so the button is looked for one level down, among
    // the children of each child.
    for (engine::Node* child : screen->getChildren()) {
        if (engine::Node* found = child->getChildByName("Button_back")) back = found;
    }
    ASSERT_NE(back, nullptr);
    const engine::Size size = back->getContentSize();
    ASSERT_GT(size.width, 20.0f);
    ASSERT_GT(size.height, 20.0f);
    // Both corners are converted to world coordinates, so the offset and scale of every parent
    // count. A button that is placed correctly within its layout but shifted with it off the
    // screen would be noticed.
    const engine::Vec2 low = back->convertToWorldSpace(engine::Vec2::ZERO);
    const engine::Vec2 high = back->convertToWorldSpace(engine::Vec2(size.width, size.height));
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    EXPECT_GE(low.x, 0.0f);
    EXPECT_LE(high.x, visible.width / 4.0f);
    EXPECT_GE(low.y, visible.height * 3.0f / 4.0f);
    EXPECT_LE(high.y, visible.height);
}

TEST_F(SkinChooserTest, TheServersListFillsTwoColumnsWithNamesAndPictures) {
    server_.serveFile("/thumbs/sea.png", testsupport::pngNamed("sea"));
    serveSkinList(entry("1", "3", "Dino", "/s/3.zip") + "," + entry("2", "4", "Robo", "/s/4.zip") + "," +
                  entry("7", "5", "Sea", "/s/5.zip", "./thumbs/sea.png"));
    // The list has to be in the model before the screen opens, since the grid is built from it at
    // that moment.
    loadList(3);
    // Thumbnails come in a transfer of their own after the list. Without this wait the grid could
    // be built before the file exists and show the substitute picture for type 7.
    ASSERT_TRUE(waitFor(
        [&] { return engine::FileUtils::getInstance()->isFileExist(writable_ + "icon/Thumbnail7.png"); }));
    // The folder of id 4 is what turns type 2 into a downloaded skin. No package is fetched for
    // it.
    makeFolder("4");

    SkinChooseScene* screen = open();
    ASSERT_NE(screen, nullptr);
    // Three listed skins and the built-in one make four cells, which fill two rows of two.
    EXPECT_EQ(screen->getRows(), 2);
    EXPECT_EQ(screen->getScrollView()->getInnerContainerSize(), engine::Size(960, 860));
    // Cells run left to right and top to bottom in list order, with the built-in skin first.
    // Heights count from the bottom, so the upper row has the larger y, 700 against 350.
    const std::vector<std::pair<int, engine::Vec2>> places = {
        {0, {285, 700}}, {1, {675, 700}}, {2, {285, 350}}, {7, {675, 350}}};
    for (const auto& [type, at] : places) {
        ASSERT_NE(screen->getCell(type), nullptr) << type;
        EXPECT_EQ(screen->getCell(type)->getPosition(), at) << type;
    }
    // Types 1 and 2 are named from the text table, whatever the server calls them: "Dino" and
    // "Robo" from the list are not shown. Type 7 has no text of its own and keeps the server's
    // "Sea".
    EXPECT_EQ(name(screen, 1), text("dinosaur"));
    EXPECT_EQ(name(screen, 2), text("qvRobot"));
    EXPECT_EQ(name(screen, 7), "Sea");
    EXPECT_EQ(image(screen, 1), "skin001/ui_skin_failNetWork.png");  // no thumbnail
    // A downloaded skin shows the icon from its own folder, and one not downloaded shows its
    // thumbnail. With neither, the substitute picture stands in.
    EXPECT_EQ(image(screen, 2), writable_ + "image/skin004/ui_skin_icon.png");
    EXPECT_EQ(image(screen, 7), writable_ + "icon/Thumbnail7.png");

    // Skin index 1: the downloaded skin offers apply and delete.
    EXPECT_EQ(screen->getCellState(0), SkinChooseScene::kApplied);
    EXPECT_EQ(screen->getCellState(1), SkinChooseScene::kNotDownloaded);
    EXPECT_EQ(screen->getCellState(2), SkinChooseScene::kDownloaded);
    EXPECT_EQ(button(screen, 1, SkinChooseScene::kMainButtonTag)->getTitleText(), text("Download"));
    EXPECT_FALSE(button(screen, 2, SkinChooseScene::kMainButtonTag)->isVisible());
    EXPECT_EQ(button(screen, 2, SkinChooseScene::kApplyButtonTag)->getTitleText(), text("application"));
    EXPECT_EQ(button(screen, 2, SkinChooseScene::kDeleteButtonTag)->getTitleText(), text("Delete"));
    EXPECT_TRUE(button(screen, 2, SkinChooseScene::kDeleteButtonTag)->isEnabled());
    EXPECT_FALSE(button(screen, 1, SkinChooseScene::kApplyButtonTag)->isVisible());
}

TEST_F(SkinChooserTest, EnteringMarksTheStoredSkinAndTheFlagsOfUnfinishedTransfers) {
    // The flags are set in the model before the screen opens, as an unfinished transfer would have
    // left them, and no transfer takes place in this test.
    model()->addSkinVector({skin(5, "3"), skin(6, "8"), skin(9, "10")});
    model()->modifyDowingByType(6, true);
    model()->modiyPauseStateByType(9, true);
    makeFolder("3");
    // The screen's own layouts come from the built-in skin; the stored index is then 3.
    SkinChooseScene* screen = open();
    model()->setSkinIndex(3);
    // Called again by hand because the index changed after the screen had marked its cells.
    screen->enterStates(3);
    EXPECT_EQ(screen->getCellState(0), SkinChooseScene::kBuiltIn);
    EXPECT_EQ(button(screen, 0, SkinChooseScene::kMainButtonTag)->getTitleText(), text("application"));
    // The stored index 3 is matched with the skin's id, so the cell of type 5 is the applied one.
    EXPECT_EQ(screen->getCellState(5), SkinChooseScene::kApplied);
    EXPECT_FALSE(
        button(screen, 5, SkinChooseScene::kDeleteButtonTag)->isVisible());  // no delete when applied
    EXPECT_EQ(screen->getCellState(6), SkinChooseScene::kDownloading);
    EXPECT_EQ(barText(screen, 6), text("downloading"));
    EXPECT_FALSE(button(screen, 6, SkinChooseScene::kMainButtonTag)->isEnabled());
    EXPECT_EQ(screen->getCellState(9), SkinChooseScene::kPaused);
    EXPECT_EQ(barText(screen, 9), text("pause Download"));

    // The built-in skin again.
    ASSERT_TRUE(press(screen, 0, SkinChooseScene::kMainButtonTag));
    EXPECT_EQ(model()->getSkinIndex(), 1);
    EXPECT_EQ(screen->getCellState(0), SkinChooseScene::kApplied);
    // The skin that was applied drops back to downloaded, not to not downloaded, because its
    // folder is still there. Its apply and delete buttons are what that state offers.
    EXPECT_EQ(screen->getCellState(5), SkinChooseScene::kDownloaded);
}

// ---- Downloads ----

TEST_F(SkinChooserTest, ADownloadShowsItsProgressAsTheFramesRunAndEndsDownloaded) {
    // Bytes that do not compress, so the package takes many reads.
    std::string big(300000, '\0');
    // The fixed starting value gives the same bytes on each run. The unsigned arithmetic wraps
    // around by definition, and the top eight bits of each new state become the next byte.
    unsigned state = 12345u;
    for (char& c : big) c = static_cast<char>((state = state * 1103515245u + 12345u) >> 24);
    const std::string texts =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<language>\n<string key=\"Cancel\" value=\"Sea "
        "cancel\"/>\n</language>\n";
    server_.serveFile(
        "/s/3.zip", archiveBytes({{"ui_skin_icon.png", "ICON"}, {"noise.bin", big}, {"en/data.xml", texts}}));
    serveSkinList(entry("7", "3", "Sea", "/s/3.zip"));
    loadList(1);
    SkinChooseScene* screen = open();
    ASSERT_TRUE(press(screen, 7, SkinChooseScene::kMainButtonTag));
    EXPECT_EQ(screen->getCellState(7), SkinChooseScene::kDownloading);
    EXPECT_TRUE(bar(screen, 7)->isVisible());
    EXPECT_EQ(bar(screen, 7)->getPercent(), 0.0f);

    std::vector<float> seen;
    // The package crosses a real socket and an unpacking thread; on a loaded
    // machine that can take longer than the usual frame budget.
    ASSERT_TRUE(waitFor(
        [&] {
            // The percentage is recorded once per check and only while the cell is downloading, so
            // the list ends with the last value shown before the state changed.
            if (screen->getCellState(7) == SkinChooseScene::kDownloading)
                seen.push_back(bar(screen, 7)->getPercent());
            return screen->getCellState(7) == SkinChooseScene::kDownloaded;
        },
        20000));
    ASSERT_FALSE(seen.empty());
    // Progress may stand still between two checks but must not go back.
    for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_LE(seen[i - 1], seen[i]);
    EXPECT_EQ(seen.back(), 100.0f);  // the whole package before the unpacking ends
    EXPECT_EQ(server_.fetched(), (std::vector<std::string>{"/s/3.zip"}));
    EXPECT_TRUE(folderExists("3"));
    // The model's flag has to be cleared as well as the cell's state. Otherwise the screen would
    // show the skin as downloading the next time it opens.
    EXPECT_FALSE(model()->getSkinVector()[0].downloading);
    EXPECT_TRUE(button(screen, 7, SkinChooseScene::kApplyButtonTag)->isVisible());

    // Applying stores the index only; the texts stay those of the running table.
    const std::string before = text("Cancel");
    ASSERT_TRUE(press(screen, 7, SkinChooseScene::kApplyButtonTag));
    EXPECT_EQ(model()->getSkinIndex(), 3);
    EXPECT_EQ(screen->getCellState(7), SkinChooseScene::kApplied);
    EXPECT_EQ(screen->getCellState(0), SkinChooseScene::kBuiltIn);
    EXPECT_EQ(text("Cancel"), before);
    // Picture paths follow the new index at once, while the texts wait for the next start-up.
    EXPECT_EQ(model()->fullPathForSkin("x.png"), "skin003/x.png");

    // Leaving saves config.json and deregisters.
    sendBackKeyAndSettle();
    EXPECT_EQ(runningName(), "main");
    EXPECT_EQ(net()->getSkinChoose(), nullptr);
    // The next start-up reads the stored index and the new skin's texts.
    ConfigDataManager::destroyInstance();
    manager()->initData();
    EXPECT_EQ(model()->getSkinIndex(), 3);
    EXPECT_EQ(text("Cancel"), "Sea cancel");
}

// Only one transfer may run. Starting or resuming one pauses the other and swaps the flags in the
// model, while the paused bar keeps its percentage for later.
TEST_F(SkinChooserTest, ASecondDownloadSetsTheFirstAsideAndResumingSwapsThemBack) {
    model()->addSkinVector({skin(5, "3"), skin(6, "4")});
    SkinChooseScene* screen = open();
    // With type 0 a new download is allowed. The tests below show that -1 leads to a warning and 4
    // to nothing at all.
    java_->updateHelper().setNetworkType(0);
    // Nothing is served: the transfers stay where the test puts them.
    screen->changeState(5, SkinChooseScene::kDownloading);
    // The cell's state and the model's flag are separate, so both are set to imitate a transfer
    // that is under way.
    model()->modifyDowingByType(5, true);
    // Progress is reported by id, not by type: "3" belongs to the cell of type 5.
    screen->barSetPercent("3", 40.0f);
    ASSERT_TRUE(press(screen, 6, SkinChooseScene::kMainButtonTag));
    EXPECT_EQ(screen->getCellState(6), SkinChooseScene::kDownloading);
    EXPECT_EQ(screen->getCellState(5), SkinChooseScene::kPaused);
    EXPECT_EQ(bar(screen, 5)->getPercent(), 40.0f);
    EXPECT_TRUE(model()->getSkinVector()[0].paused);
    EXPECT_FALSE(model()->getSkinVector()[0].downloading);

    screen->barSetPercent("4", 10.0f);
    EXPECT_TRUE(model()->getSkinVector()[1].downloading);
    java_->updateHelper().setNetworkType(-1);  // resuming asks nothing of the network
    ASSERT_TRUE(press(screen, 5, SkinChooseScene::kMainButtonTag));
    EXPECT_EQ(screen->getCellState(5), SkinChooseScene::kDownloading);
    EXPECT_EQ(screen->getCellState(6), SkinChooseScene::kPaused);
    EXPECT_TRUE(dialogs().empty());

    // Progress for a skin that is not listed changes nothing.
    screen->barSetPercent("99", 50.0f);
    EXPECT_EQ(model()->getSkinVector().size(), 2u);
}

TEST_F(SkinChooserTest, WithoutANetworkDownloadWarnsAfterATenthOfASecond) {
    model()->addSkinVector({skin(5, "3")});
    SkinChooseScene* screen = open();
    java_->updateHelper().setNetworkType(-1);
    ASSERT_TRUE(press(screen, 5, SkinChooseScene::kMainButtonTag));
    EXPECT_EQ(screen->getCellState(5), SkinChooseScene::kNotDownloaded);
    // At 0.05 s the warning must not be there yet. The next step brings the total to 0.15 s, past
    // the tenth of a second.
    advance(0.05f);
    EXPECT_TRUE(dialogs().empty());
    advance(0.1f);
    EXPECT_EQ(dialogs(), (std::vector<std::string>{text("check network states")}));
    EXPECT_TRUE(server_.fetched().empty());
    // Another network type starts nothing.
    lastDialog()->removeFromParentAndCleanup(true);
    // The wait that follows is longer than the delay of the warning, so a late dialog would still
    // be caught.
    java_->updateHelper().setNetworkType(4);
    ASSERT_TRUE(press(screen, 5, SkinChooseScene::kMainButtonTag));
    advance(0.2f);
    EXPECT_EQ(screen->getCellState(5), SkinChooseScene::kNotDownloaded);
    EXPECT_TRUE(dialogs().empty());
    EXPECT_TRUE(server_.fetched().empty());
}

// The name becomes part of the test's name, so it has to be unique and may hold only letters,
// digits and underscores.
struct FailedPackage {
    const char* name;
    std::vector<testsupport::ZipEntry> entries;  // empty: the address answers 404
};

// Takes over the whole skin fixture and adds the parameter, so each package runs against a fresh
// server, model and screen.
class FailedPackageTest : public SkinChooserTest, public ::testing::WithParamInterface<FailedPackage> {};

TEST_P(FailedPackageTest, IsReportedAndNothingIsApplied) {
    engine::FileUtils::getInstance()->createDirectory(writable_ + "image/");
    // An entry called ../keep.png, unpacked in image/skin009/, would land exactly on this file.
    // Its content afterwards shows whether anything was written outside the skin's folder.
    engine::FileUtils::getInstance()->writeStringToFile("MINE", writable_ + "image/keep.png");
    if (!GetParam().entries.empty()) server_.serveFile("/s/9.zip", archiveBytes(GetParam().entries));
    serveSkinList(entry("7", "9", "Sea", "/s/9.zip") + "," + entry("8", "4", "Sky", "/s/4.zip"));
    loadList(2);
    SkinChooseScene* screen = open();
    ASSERT_TRUE(press(screen, 7, SkinChooseScene::kMainButtonTag));
    // When a package fails although there is a network, the skin is taken off the screen and out
    // of the model. This is the sign that the transfer has ended.
    ASSERT_TRUE(waitFor([&] { return screen->getCell(7) == nullptr; }));
    advance(0.15f);
    EXPECT_EQ(dialogs(), (std::vector<std::string>{text("resource link failed")}));
    EXPECT_EQ(model()->getSkinVector().size(), 1u);
    EXPECT_EQ(model()->getSkinVector()[0].type, 8);
    ASSERT_NE(screen->getCell(8), nullptr);
    // Type 8 was the fourth... cell order is built-in, 7, 8, so it stands first in the second row.
    // Removing type 7 leaves a gap beside the built-in skin and moves nothing.
    EXPECT_EQ(screen->getCell(8)->getPosition(), engine::Vec2(285, 350));  // the others keep their places
    EXPECT_EQ(model()->getSkinIndex(), 1);
    EXPECT_FALSE(folderExists("9"));
    EXPECT_EQ(engine::FileUtils::getInstance()->getStringFromFile(writable_ + "image/keep.png"), "MINE");
    EXPECT_EQ(screen->getCellState(0), SkinChooseScene::kApplied);
}

// The three cases are an address that is not served, an entry whose path leads out of the folder,
// and an entry made with the third field set. The last two begin with an ordinary icon, so the
// package looks fine until its second entry.
INSTANTIATE_TEST_SUITE_P(
    Packages, FailedPackageTest,
    ::testing::Values(FailedPackage{"missing", {}},
                      FailedPackage{"escaping", {{"ui_skin_icon.png", "I"}, {"../keep.png", "EVIL"}}},
                      FailedPackage{"link", {{"ui_skin_icon.png", "I"}, {"data.xml", "/etc/passwd", true}}}),
    [](const ::testing::TestParamInfo<FailedPackage>& info) { return info.param.name; });

// The missing network makes the difference: the cell goes back to offering the download and the
// skin stays listed, whereas a failure with a network removes both.
TEST_F(SkinChooserTest, AFailureWithoutNetworkReturnsTheCellToDownload) {
    // Both skins carry id 3, so a failure reported by id has to reset both cells and not just the
    // first match.
    model()->addSkinVector({skin(5, "3"), skin(6, "3")});
    SkinChooseScene* screen = open();
    screen->changeState(5, SkinChooseScene::kDownloading);
    makeFolder("3");  // what an unpacking that failed half-way left
    java_->updateHelper().setNetworkType(-1);
    screen->deleteSkinbyId("3");
    EXPECT_FALSE(folderExists("3"));
    EXPECT_EQ(screen->getCellState(5), SkinChooseScene::kNotDownloaded);
    EXPECT_EQ(screen->getCellState(6), SkinChooseScene::kNotDownloaded);
    EXPECT_EQ(model()->getSkinVector().size(), 2u);
    advance(0.15f);
    EXPECT_EQ(dialogs(), (std::vector<std::string>{text("check network states")}));
}

TEST_F(SkinChooserTest, AnIdThatCannotNameAFolderIsNeverFetchedNorDeleted) {
    // The refused ids show the rule: not empty, digits only, and no leading zero. An id is
    // appended to a folder path, so anything else could name a different folder.
    for (const char* id : {"../x", "03", "1a", ""}) EXPECT_FALSE(SkinChooseScene::isSkinId(id)) << id;
    EXPECT_TRUE(SkinChooseScene::isSkinId("12"));
    // This folder matches the id "..", so the test can tell whether such an id is taken for a
    // downloaded skin and whether the folder is left alone.
    engine::FileUtils::getInstance()->createDirectory(writable_ + "image/skin00../");
    model()->addSkinVector({skin(5, "../x"), skin(6, "..")});
    SkinChooseScene* screen = open();
    EXPECT_EQ(screen->getCellState(6),
              SkinChooseScene::kNotDownloaded);  // "image/skin00.." is no skin folder
    ASSERT_TRUE(press(screen, 5, SkinChooseScene::kMainButtonTag));
    // Pressing the download button of such a skin removes its cell without asking the server for
    // anything.
    EXPECT_EQ(screen->getCell(5), nullptr);
    EXPECT_TRUE(server_.fetched().empty());
    EXPECT_TRUE(engine::FileUtils::getInstance()->isDirectoryExist(writable_ + "image/skin00../"));
}

// ---- Deleting ----

TEST_F(SkinChooserTest, DeletingAsksFirstAndRemovesTheFolder) {
    model()->addSkinVector({skin(5, "3")});
    makeFolder("3");
    // This path lies one folder deeper than the icon, so the removal has to cover subfolders too.
    engine::FileUtils::getInstance()->writeStringToFile("X", writable_ + "image/skin003/deep/file.png");
    SkinChooseScene* screen = open();
    ASSERT_TRUE(press(screen, 5, SkinChooseScene::kDeleteButtonTag));
    advance(0.15f);
    PopMenu* dialog = lastDialog();
    ASSERT_NE(dialog, nullptr);
    // Kind 2 is the dialog with two answers. Both are tried in turn: the first button cancels and
    // leaves everything in place, the confirm button deletes.
    EXPECT_EQ(dialog->getKind(), 2);
    EXPECT_EQ(dialogs(), (std::vector<std::string>{text("sure delete it")}));
    ASSERT_TRUE(pressDialog(dialog, PopMenu::kFirstButtonTag));  // cancel
    step(2);
    EXPECT_TRUE(folderExists("3"));
    EXPECT_EQ(screen->getCellState(5), SkinChooseScene::kDownloaded);

    ASSERT_TRUE(press(screen, 5, SkinChooseScene::kDeleteButtonTag));
    advance(0.15f);
    ASSERT_TRUE(pressDialog(lastDialog(), PopMenu::kConfirmButtonTag));
    step(2);
    EXPECT_FALSE(folderExists("3"));
    EXPECT_EQ(screen->getCellState(5), SkinChooseScene::kNotDownloaded);
    // Deleting removes the files only. The skin stays in the list, so it can be downloaded again.
    EXPECT_EQ(model()->getSkinVector().size(), 1u);
}

// ---- Back key ----

TEST_F(SkinChooserTest, TheBackKeyFirstClosesTheDialogFlagThenGoesHome) {
    SkinChooseScene* screen = open();
    ASSERT_NE(screen, nullptr);
    // While this flag is set, the first back key only clears it and the same screen stays. The
    // second key then goes to the main screen, deregisters this one and writes config.json.
    model()->setIsCanelExit(true);
    testsupport::sendBackKey();
    step(2);
    EXPECT_FALSE(model()->getIsCanelExit());
    EXPECT_EQ(chooser(), screen);
    sendBackKeyAndSettle();
    EXPECT_EQ(runningName(), "main");
    EXPECT_EQ(net()->getSkinChoose(), nullptr);
    EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist(writable_ + "config.json"));
}

}  // namespace
