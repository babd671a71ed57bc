// The build manual's directory: which file it comes from, the chapters it lists, the
// panel's opening, closing and page-jump row.
#include "SettingsTestKit.h"

#include <filesystem>
#include <fstream>

#include "KitPaths.h"
#include "engine/ActionInstant.h"
#include "engine/FileUtils.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "screens/manuals/GuideBuildLayer.h"
#include "screens/manuals/ManualPageLayer.h"

namespace {

using settingstest::SettingsTest;

// settlePage turns the text of the page box into a page without needing a scene or a panel. The
// arguments are the typed text, the page to fall back on and the highest page allowed.
TEST(GuidePageBox, SettlesOnAPageWithinTheManual) {
    struct Case {
        const char* text;
        int current, highest, page;
    };
    // Leading digits count and the rest is dropped, so "7x" gives 7, while "x7" has no leading
    // number and ends at the lower limit 1. Empty text keeps the current page, but still within
    // the limits: 0 becomes 1 and 45 becomes 40. With a highest page of 0 the upper limit wins
    // over the lower one, so "3" gives 0.
    const Case cases[] = {
        {"0", 5, 40, 1}, {"999", 5, 40, 40}, {"12", 5, 40, 12}, {"7x", 5, 40, 7}, {"x7", 5, 40, 1},
        {"", 5, 40, 5},  {"", 0, 40, 1},     {"", 40, 40, 40},  {"", 45, 40, 40}, {"3", 1, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GuideBuildLayer::settlePage(c.text, c.current, c.highest), c.page)
            << "'" << c.text << "' from " << c.current << " of " << c.highest;
    }
}

// The tests build a manual on disk first, then write its directory file, then open the viewer and
// take the panel from it. The order matters because the viewer settles at opening whether there is
// a panel at all.
class DirectoryTest : public SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        // Marks the gesture tutorial as already shown. Otherwise it would lie over the viewer and
        // take the touches that these tests send.
        engine::UserDefault::getInstance()->setBoolForKey(ManualPageLayer::kIntroducedKey, true);
    }
    // Makes a manual of the given number of pages and returns its folder with a closing slash, so
    // callers can append a file name directly.
    std::string makeManual(const std::string& id, int pages) {
        const std::string folder =
            engine::FileUtils::getInstance()->getWritablePath() + "BuildManual_Pelfin/" + id + "/";
        std::filesystem::create_directories(folder);
        const std::string picture = std::string(KIT_SOURCE_DIR) + "/resources/skin001/bg_onlyblackscene.png";
        for (int i = 1; i <= pages; ++i) {
            char name[16];
            // Page numbers are padded to three digits, so page 1 becomes 001.png.
            std::snprintf(name, sizeof name, "%03d.png", i);
            // Overwriting lets one test make the same manual again, as the malformed-file loop
            // does; without it copy_file throws when the picture exists.
            std::filesystem::copy_file(picture, folder + name,
                                       std::filesystem::copy_options::overwrite_existing);
        }
        // NetRequest is shared, so the manual made last is the one that the next open() shows.
        NetRequest::getInstance()->setManualtype(id);
        NetRequest::getInstance()->setManualUrl(folder);
        return folder;
    }
    // The temporary stream is closed at the end of the statement, so the text is on disk before a
    // viewer reads it. Earlier content is replaced. The folder must exist already, since a stream
    // does not create one.
    static void write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
    ManualPageLayer* open() {
        engine::Director::getInstance()->replaceScene(ManualPageLayer::createScene());
        step(3);
        return runningLayer<ManualPageLayer>();
    }
    // The panel hangs under the viewer's sliding bar, not under the viewer itself. Null means that
    // the manual got no panel; the viewer passed in must not be null.
    static GuideBuildLayer* panelOf(ManualPageLayer* viewer) {
        return dynamic_cast<GuideBuildLayer*>(
            viewer->getHideNode()->getChildByTag(ManualPageLayer::kDirectoryTag));
    }
    // A panel without a list gives an empty vector. A row without a label button gives an empty
    // string instead of being left out, so the result keeps the number and order of the rows.
    static std::vector<std::string> chapterNames(GuideBuildLayer* panel) {
        std::vector<std::string> out;
        if (!panel->getListView()) return out;
        for (engine::ui::Widget* row : panel->getListView()->getItems()) {
            auto* label = dynamic_cast<engine::ui::Button*>(row->getChildByName("label"));
            out.push_back(label ? label->getTitleText() : "");
        }
        return out;
    }
    // Calls the open button's callback directly, so the test does not depend on the bar being on
    // screen.
    void openPanel(GuideBuildLayer* panel) {
        panel->buttonCallback(panel->getChildByTag(GuideBuildLayer::kOpenTag), panel->getEntries());
    }

    // The pieces join into one JSON text with chapters at pages 0, 4 and 9. totalSubDir has to
    // agree with the length of the list, or the manual gets no panel.
    const std::string kOwnDirectory =
        R"({"name":"ignored","totalSubDir":3,"subDirect":[)"
        R"({"page":0,"groupName":"底盘","groupEnName":"Chassis","picture":"c.png"},)"
        R"({"page":4,"groupName":"手臂","groupEnName":"Arm","picture":"a.png"},)"
        R"({"page":9,"groupName":"完成","groupEnName":"Done","picture":"d.png"}]})";
};

TEST_F(DirectoryTest, FileChoiceByFolder) {
    const std::string own = makeManual("manual_7", 1);
    EXPECT_EQ(ManualPageLayer::directoryFile(own), "");
    // The file's presence is enough for this choice; an empty object is still chosen.
    write(own + "manualDirector.json", "{}");
    EXPECT_EQ(ManualPageLayer::directoryFile(own), own + "manualDirector.json");
    // Only manuals 1 and 2 themselves have the app's directories; the folder's name is taken whole.
    struct Case {
        const char* folder;
        const char* file;
    };
    // A closing slash makes no difference, and the last folder of the path decides: manual_35
    // below a folder called manual_1 gets nothing. Names such as manual_12 and manual_21 guard
    // against matching on part of the name.
    for (const Case& c :
         {Case{"/x/BuildManual_Pelfin/manual_1/", "manualDirector_1.json"},
          Case{"/x/BuildManual_Pelfin/manual_2/", "manualDirector_2.json"},
          Case{"/x/BuildManual_Pelfin/manual_2", "manualDirector_2.json"},
          Case{"/x/BuildManual_Pelfin/manual_12/", ""}, Case{"/x/BuildManual_Pelfin/manual_100/", ""},
          Case{"/x/BuildManual_Pelfin/manual_21/", ""}, Case{"/x/BuildManual_Pelfin/manual_10001/", ""},
          Case{"/x/manual_1/BuildManual_Pelfin/manual_35/", ""}, Case{"", ""}}) {
        EXPECT_EQ(ManualPageLayer::directoryFile(c.folder), c.file) << c.folder;
    }
}

// The app's directory of manual 1 lists manual 1's chapters; manual 12 has none of them.
TEST_F(DirectoryTest, TheAppsDirectoryOfManualOneServesOnlyManualOne) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string resources = files->getWritablePath() + "app_directories/";
    std::filesystem::create_directories(resources);
    // directoryFile gives a bare file name for manual 1, so the file has to be found through the
    // search paths.
    write(resources + "manualDirector_1.json",
          R"({"name":"kit1","totalSubDir":1,"subDirect":[)"
          R"({"page":2,"groupName":"底盘","groupEnName":"Chassis","picture":"c.png"}]})");
    // The search paths belong to the shared FileUtils, so they are kept here and put back at the
    // end.
    const std::vector<std::string> paths = files->getSearchPaths();
    files->addSearchPath(resources);
    struct Case {
        const char* id;
        bool panel;
    };
    for (const Case& c : {Case{"manual_12", false}, Case{"manual_1", true}}) {
        makeManual(c.id, 4);
        ManualPageLayer* viewer = open();
        ASSERT_NE(viewer, nullptr) << c.id;
        GuideBuildLayer* panel = panelOf(viewer);
        EXPECT_EQ(panel != nullptr, c.panel) << c.id;
        // For manual_12 a missing panel is the expected result, and there is nothing to open.
        if (!panel) continue;
        openPanel(panel);
        EXPECT_EQ(chapterNames(panel), (std::vector<std::string>{"Chassis"}));
    }
    files->setSearchPaths(paths);
}

TEST_F(DirectoryTest, ChaptersComeFromTheManualsOwnFileInTheLanguage) {
    const std::string folder = makeManual("manual_1", 6);
    write(folder + "manualDirector.json", kOwnDirectory);
    // Set before the viewer opens, so that the rows carry groupEnName, "Chassis" and not the
    // Chinese name.
    config()->setLanguageType(LanguageEnglish);
    ManualPageLayer* viewer = open();
    GuideBuildLayer* panel = panelOf(viewer);
    ASSERT_NE(panel, nullptr);
    // Renamed for the manual before it can open: directory mode.
    EXPECT_EQ(panel->getTitle(), text("directory"));
    openPanel(panel);
    EXPECT_EQ(chapterNames(panel), (std::vector<std::string>{"Chassis", "Arm", "Done"}));
    ASSERT_NE(panel->getPageBox(), nullptr);
    EXPECT_EQ(panel->getPageBox()->getText(), "1");  // page 0 shows as 1

    // Choosing a chapter jumps without animation; a page past the end is clamped.
    advance(0.5f);  // slid in
    // The touch goes to the row's first child, not to the row. Item 1 is the second chapter,
    // "Arm", at page 4.
    ASSERT_TRUE(tap(panel->getListView()->getItem(1)->getChildren().front()));
    step(2);
    EXPECT_EQ(viewer->getCurtagCount(), 4);
    // Each page is 960 points wide and counted from 0, so page 4 puts the strip at -3840.
    EXPECT_FLOAT_EQ(viewer->getPageStrip()->getPositionX(), -4.0f * 960.0f);
}

// A plain picture name gets the manual's folder in front. A path that climbs out with ".." or
// starts at the root becomes an empty string, which keeps its place so that images and chapters
// still line up.
TEST_F(DirectoryTest, ChapterPicturesStayInTheManualFolder) {
    const std::string folder = makeManual("manual_4", 2);
    write(folder + "manualDirector.json",
          R"({"name":"n","totalSubDir":3,"subDirect":[{"page":0,"picture":"p.png"},)"
          R"({"page":1,"picture":"../../secret.png"},{"page":1,"picture":"/etc/x.png"}]})");
    ManualPageLayer* viewer = open();
    EXPECT_EQ(viewer->getDirectoryImages(), (std::vector<std::string>{folder + "p.png", "", ""}));
}

TEST_F(DirectoryTest, MalformedOrIncompleteFilesGiveNoPanel) {
    // In turn: text that does not parse, a count of 1 with an empty list, and an empty file. A
    // count of 0 with an empty list is valid, as the next test shows.
    for (const char* body : {"{not json", R"({"totalSubDir":1,"subDirect":[]})", ""}) {
        SCOPED_TRACE(body);
        const std::string folder = makeManual("manual_9", 2);
        write(folder + "manualDirector.json", body);
        EXPECT_EQ(panelOf(open()), nullptr);
    }
}

TEST_F(DirectoryTest, NoChaptersOpensAtOnceWithoutSliding) {
    const std::string folder = makeManual("manual_8", 3);
    write(folder + "manualDirector.json", R"({"name":"n","totalSubDir":0,"subDirect":[]})");
    GuideBuildLayer* panel = panelOf(open());
    ASSERT_NE(panel, nullptr);
    openPanel(panel);
    EXPECT_EQ(panel->getListView(), nullptr);
    // Read straight after opening with no time advanced, so 0, the fully open position, shows that
    // there was no slide.
    EXPECT_FLOAT_EQ(panel->getContentNode()->getPositionX(), 0.0f);
}

TEST_F(DirectoryTest, PageRowGoesToTheTypedPage) {
    const std::string folder = makeManual("manual_6", 8);
    write(folder + "manualDirector.json", kOwnDirectory);
    ManualPageLayer* viewer = open();
    // The page is set before the panel opens because the box takes its number at that moment.
    viewer->updateNodePosition(3, false);
    GuideBuildLayer* panel = panelOf(viewer);
    openPanel(panel);
    EXPECT_EQ(panel->getPageBox()->getText(), "3");
    panel->jumpCallback(nullptr);  // Go without editing: the page read at opening
    EXPECT_EQ(viewer->getCurtagCount(), 3);
    panel->getPageBox()->setText("99");
    panel->editBoxReturn(panel->getPageBox());
    // Eight pages are counted 0 to 7, so 99 settles at 7, not 8. setText only fills the box;
    // editBoxReturn, called here as at the end of typing, corrects it.
    EXPECT_EQ(panel->getPageBox()->getText(), "7");
    panel->jumpCallback(nullptr);
    EXPECT_EQ(viewer->getCurtagCount(), 7);
}

// In these coordinates x = 100 lies left of the panel and x = 900 on it.
TEST_F(DirectoryTest, TapLeftOfTheOpenPanelClosesIt) {
    const std::string folder = makeManual("manual_5", 3);
    write(folder + "manualDirector.json", kOwnDirectory);
    GuideBuildLayer* panel = panelOf(open());
    engine::Node* openButton = panel->getChildByTag(GuideBuildLayer::kOpenTag);
    openPanel(panel);
    EXPECT_FALSE(openButton->isVisible());
    ASSERT_NE(panel->getChildByTag(GuideBuildLayer::kDimTag), nullptr);
    // Still sliding in: a tap does nothing.
    testsupport::tapAt({100.0f, 270.0f});
    // Lets the slide finish. The content still being there at 0 proves that the early tap was
    // ignored.
    advance(0.5f);
    ASSERT_NE(panel->getContentNode(), nullptr);
    ASSERT_FLOAT_EQ(panel->getContentNode()->getPositionX(), 0.0f);
    // A drag longer than 25 points does not close it, nor does a tap on the panel itself.
    testsupport::touchBegan({100.0f, 270.0f});
    // The finger moves from y 270 to 300, which is 30 points and so over the limit of 25.
    testsupport::touchMoved({100.0f, 300.0f});
    testsupport::touchEnded({100.0f, 300.0f});
    testsupport::tapAt({900.0f, 270.0f});
    // Gives a wrongly started closing time to remove the content, so the next check would notice
    // it.
    advance(0.5f);
    ASSERT_NE(panel->getContentNode(), nullptr);
    testsupport::tapAt({100.0f, 270.0f});
    advance(0.5f);
    // Closing drops the content node once the slide is over, so pointers to it must not be kept
    // across a close.
    EXPECT_EQ(panel->getContentNode(), nullptr);
    EXPECT_TRUE(openButton->isVisible());
    EXPECT_EQ(panel->getChildByTag(GuideBuildLayer::kDimTag), nullptr);
}

TEST_F(DirectoryTest, MenuTitleGivesAListWithoutThePageRow) {
    engine::CallFunc* action = engine::CallFunc::create([]() {});
    action->retain();
    // Built directly with a title other than the directory's, the panel lists its entries and
    // makes no page box.
    GuideBuildLayer* panel = GuideBuildLayer::create({guideStruct("", "First", action)}, text("Menu"));
    show(panel);
    openPanel(panel);
    EXPECT_EQ(chapterNames(panel), (std::vector<std::string>{"First"}));
    EXPECT_EQ(panel->getPageBox(), nullptr);
}

}  // namespace
