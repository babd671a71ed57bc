// The gesture tutorial over the manual viewer: shown once, three guides advanced by
// touches that never reach the viewer, the skip button, and the top bar it brings in.
#include "SettingsTestKit.h"

#include <filesystem>

#include "KitPaths.h"
#include "engine/FileUtils.h"
#include "engine/LayerColor.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "screens/manuals/ManualPageLayer.h"
#include "screens/manuals/ManualPromptLayer.h"

namespace {

using settingstest::SettingsTest;

// Unlike the directory tests, this setup leaves kIntroducedKey alone, so the first opening in a
// test brings up the tutorial.
class TutorialTest : public SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        // The app looks the guide layouts up by plain name in the help folder of the skin.
        engine::FileUtils::getInstance()->addSearchPath("skin001/helpInterface");
        const std::string folder =
            engine::FileUtils::getInstance()->getWritablePath() + "BuildManual_Pelfin/manual_3/";
        std::filesystem::create_directories(folder);
        const std::string picture = std::string(KIT_SOURCE_DIR) + "/resources/skin001/bg_onlyblackscene.png";
        // copy_file without an overwrite option throws if the target exists, so each test has to
        // start with a folder that lacks these pictures.
        for (const char* name : {"001.png", "002.png", "003.png"})
            std::filesystem::copy_file(picture, folder + name);
        NetRequest::getInstance()->setManualtype("manual_3");
        NetRequest::getInstance()->setManualUrl(folder);
    }
    ManualPageLayer* open() {
        engine::Director::getInstance()->replaceScene(ManualPageLayer::createScene());
        step(3);
        return runningLayer<ManualPageLayer>();
    }
    // The tutorial is a direct child of the viewer, so null means it was not shown or has ended.
    // Once it has ended, a pointer taken earlier must not be used.
    static ManualPromptLayer* tutorialOf(ManualPageLayer* viewer) {
        for (engine::Node* child : viewer->getChildren()) {
            if (auto* tutorial = dynamic_cast<ManualPromptLayer*>(child)) return tutorial;
        }
        return nullptr;
    }
    // A missing guide or text node gives an empty string, so the comparison fails instead of the
    // test crashing.
    static std::string guideText(ManualPromptLayer* tutorial) {
        auto* text = tutorial->getGuide()
                         ? dynamic_cast<engine::ui::Text*>(tutorial->getGuide()->getChildByName("Text_1"))
                         : nullptr;
        return text ? text->getString() : "";
    }
    // Both pictures of the guide shown now are drawn (the hand and what it does).
    static void expectGuidePictures(ManualPromptLayer* tutorial) {
        // ASSERT leaves only this helper, which must therefore return void; the calling test goes
        // on after a failure here.
        ASSERT_NE(tutorial->getGuide(), nullptr);
        for (const char* name : {"Image_1", "Image_2"}) {
            auto* image = dynamic_cast<engine::ui::ImageView*>(tutorial->getGuide()->getChildByName(name));
            ASSERT_NE(image, nullptr) << name;
            EXPECT_TRUE(image->isTextureLoaded()) << name << " \"" << image->getRenderFile() << "\"";
        }
    }
    // Moves 200 points to the left in steps of 10 at a constant height, like a finger turning the
    // page.
    void swipeLeft() {
        testsupport::touchBegan({600.0f, 270.0f});
        for (float x = 590.0f; x >= 400.0f; x -= 10.0f) testsupport::touchMoved({x, 270.0f});
        testsupport::touchEnded({400.0f, 270.0f});
    }
};

TEST_F(TutorialTest, ShownOnceWithThreeGuidesThatSwallowTheTouches) {
    ManualPageLayer* viewer = open();
    ManualPromptLayer* tutorial = tutorialOf(viewer);
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(tutorial->getLocalZOrder(), 1024);
    // The key is already set while the first guide is on screen: showing the tutorial counts, not
    // finishing it.
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey(ManualPageLayer::kIntroducedKey, false));
    EXPECT_EQ(tutorial->getStep(), STEP_ONE);
    EXPECT_EQ(guideText(tutorial), text("About sliding can switch the page"));
    expectGuidePictures(tutorial);
    EXPECT_EQ(tutorial->getDimLayer()->getOpacity(), ManualPromptLayer::kDimOpacity);

    swipeLeft();  // advances the tutorial, not the pages
    // The page is read after a wait, so that a page turn started by the swipe would have had time
    // to show.
    advance(0.6f);
    EXPECT_EQ(viewer->getCurtagCount(), 0);
    EXPECT_EQ(tutorial->getStep(), STEP_TWO);
    EXPECT_EQ(guideText(tutorial), text("Slide your finger or double click on the screen, zoom page"));
    expectGuidePictures(tutorial);

    // A plain tap advances a guide just as the swipe did, and the step changes at once, without
    // any time passing.
    testsupport::tapAt({480.0f, 270.0f});
    EXPECT_EQ(tutorial->getStep(), STEP_THREE);
    expectGuidePictures(tutorial);
    advance(1.0f);
    // Guide 3 brings the bar in above the dimming.
    EXPECT_FLOAT_EQ(viewer->getHideNode()->getPositionY(), 0.0f);
    // The dimming moves down by 104 points, which leaves the strip at the top for the bar
    // undimmed.
    EXPECT_FLOAT_EQ(tutorial->getDimLayer()->getPositionY(), -104.0f);

    testsupport::tapAt({480.0f, 200.0f});
    advance(0.5f);
    EXPECT_EQ(tutorialOf(viewer), nullptr);
    // Finishing the last guide sends the bar back to its hidden position, whereas skipping leaves
    // it in place.
    EXPECT_FLOAT_EQ(viewer->getHideNode()->getPositionY(), ManualPageLayer::kBarHidden);

    EXPECT_EQ(tutorialOf(open()), nullptr);  // the second opening
}

TEST_F(TutorialTest, SkipEndsItAndLeavesTheBarWhereItIs) {
    ManualPageLayer* viewer = open();
    ManualPromptLayer* tutorial = tutorialOf(viewer);
    ASSERT_NE(tutorial, nullptr);
    // Two taps lead from the first guide to the third, and the wait after them lets the bar slide
    // in fully.
    testsupport::tapAt({480.0f, 270.0f});
    testsupport::tapAt({480.0f, 270.0f});
    advance(1.0f);
    ASSERT_EQ(tutorial->getStep(), STEP_THREE);
    ASSERT_FLOAT_EQ(viewer->getHideNode()->getPositionY(), 0.0f);
    // Enabled by hand, so the tap does not depend on whether the button accepts touches at this
    // moment.
    tutorial->getSkipButton()->setEnabled(true);
    ASSERT_TRUE(tap(tutorial->getSkipButton()));
    EXPECT_EQ(tutorial->getStep(), STEP_THREE);  // the skip touch does not advance
    // The tutorial is still there after 0.2 seconds and gone after 0.4, so skipping removes it
    // with a short delay, not within the tap.
    advance(0.2f);
    EXPECT_NE(tutorialOf(viewer), nullptr);
    advance(0.2f);
    EXPECT_EQ(tutorialOf(viewer), nullptr);
    EXPECT_FLOAT_EQ(viewer->getHideNode()->getPositionY(), 0.0f);
}

}  // namespace
