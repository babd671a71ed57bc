// Every screen state the installed screen table builds draws without error and not
// blank, in both languages; the panels are drawn over the running screen.
#include <gtest/gtest.h>

#include <string>

#include "ShellTestKit.h"
#include "engine/Director.h"
#include "engine/render/SceneRenderer.h"
#include "screens/root/ScreenTable.h"

namespace {

struct Language {
    engine::Application::LanguageType type;
    const char* texts;
};

class ScreensDrawnTest : public shelltest::ShellTest, public ::testing::WithParamInterface<Language> {};

TEST_P(ScreensDrawnTest, EveryBuiltScreenDrawsSomething) {
    engine::Application::setCurrentLanguage(GetParam().type);
    CultrureService::getInstance()->init(GetParam().texts);
    // Only the app's own rows: other tests of this program register screens of their own.
    for (int state = StateFirst; state <= StateLast; ++state) {
        const auto s = static_cast<eGameState>(state);
        if (!manager()->registerScreen(s, nullptr)) manager()->registerPanel(s, nullptr);
    }
    ScreenTable::install();
    engine::render::SceneRenderer renderer(0.5f);
    int drawn = 0;
    for (int state = StateFirst; state <= StateLast; ++state) {
        const auto s = static_cast<eGameState>(state);
        if (!manager()->hasScreen(s)) continue;
        manager()->changeCurScene(s, GameSceneManager::kTransitionNone);
        ASSERT_TRUE(testsupport::settleScenes()) << state;
        step(3);
        const engine::render::Image image = renderer.renderRunningScene();
        ASSERT_FALSE(image.empty()) << state;
        EXPECT_FALSE(image.isUniform()) << "state " << state << " draws a blank screen";
        ++drawn;
    }
    EXPECT_GT(drawn, 0);
}

INSTANTIATE_TEST_SUITE_P(
    BothLanguages, ScreensDrawnTest,
    ::testing::Values(Language{engine::Application::LanguageType::ENGLISH, "skin001/en/data.xml"},
                      Language{engine::Application::LanguageType::CHINESE, "skin001/ch/data.xml"}));

}  // namespace
