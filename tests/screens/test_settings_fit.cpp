// The settings and help lists show their entries whole in both languages: every text fits
// the row that holds it and every row fits its list.
#include "SettingsTestKit.h"

#include <cmath>
#include <set>

#include "engine/FontMetrics.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "engine/ui/ControlSwitch.h"
#include "engine/ui/ScrollView.h"
#include "screens/AboutUsScene.h"
#include "screens/AdvancedOtherSetting.h"
#include "screens/ConfigScene.h"
#include "screens/GamesHelpScene.h"

namespace {

using settingstest::SettingsTest;

// Builds the settings hub, its panels and the help list in each language, then compares measured
// text widths and node boxes with the rows, lists and switches around them. Each test loops over
// kLanguages, calls useLanguage() and only then creates its screen, so the texts come from the
// table under test. SCOPED_TRACE adds the table and mostly the entry's text to a failure, which
// tells the runs apart. The widths come from FontMetrics, so the font and size given there must be
// those the screen draws with.
struct Language {
    eLanguageType type;
    const char* table;
};
// Each type must stay paired with its own table: the first goes to the configuration, the second
// to the text service.
const Language kLanguages[] = {{LanguageChinese, "skin001/ch/data.xml"},
                               {LanguageEnglish, "skin001/en/data.xml"}};

class FitTest : public SettingsTest {
protected:
    // Sets both the language type and the text table, as changing one alone would leave the two
    // out of step.
    void useLanguage(const Language& language) {
        config()->setLanguageType(language.type);
        CultrureService::getInstance()->init(language.table);
    }
    // Replaces the running scene with a new hub and runs two frames before looking for it. Returns
    // null if the scene has no ConfigScene child, so callers assert on the result.
    ConfigScene* openHub() {
        config()->setPercentscene(0);
        engine::Scene* scene = ConfigScene::createScene();
        engine::Director::getInstance()->replaceScene(scene);
        step(2);
        for (engine::Node* child : scene->getChildren()) {
            if (auto* hub = dynamic_cast<ConfigScene*>(child)) return hub;
        }
        return nullptr;
    }
    // Measures the string itself rather than a node, so a node whose box is narrower than its text
    // cannot hide an overflow.
    static float widthOf(const std::string& text, const std::string& font, float size) {
        return engine::FontMetrics::measure(text, font, size, 0.0f).width;
    }
    // Converts two opposite corners to world space, so boxes under different parents can be
    // compared. Taking the minimum and the absolute difference keeps a mirrored node right:
    // corners (300, 80) and (100, 20) give origin (100, 20) and size 200 by 60. Two corners are
    // not enough for a node turned by an odd angle.
    static engine::Rect worldBox(engine::Node* node) {
        const engine::Size size = node->getContentSize();
        const engine::Vec2 a = node->convertToWorldSpace(engine::Vec2::ZERO);
        const engine::Vec2 b = node->convertToWorldSpace(engine::Vec2(size.width, size.height));
        return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
    }
};

TEST_F(FitTest, HubRowsHoldTheirNamesBesideThePanelBox) {
    for (const Language& language : kLanguages) {
        SCOPED_TRACE(language.table);
        useLanguage(language);
        ConfigScene* hub = openHub();
        ASSERT_NE(hub, nullptr);
        engine::ui::ListView* list = hub->getListView();
        ASSERT_EQ(list->getItems().size(), ConfigScene::categories().size());
        for (std::size_t i = 0; i < list->getItems().size(); ++i) {
            engine::ui::Widget* row = list->getItem(static_cast<int>(i));
            // A row's name carries the row's index as its tag, so row 3 holds its name under tag
            // 3.
            auto* name = dynamic_cast<engine::ui::Text*>(row->getChildByTag(static_cast<int>(i)));
            ASSERT_NE(name, nullptr);
            SCOPED_TRACE(name->getString());
            const float width = widthOf(name->getString(), SettingsPanel::kBoldFont, 24.0f);
            // Takes the position as the name's left edge: a name at 20 that is 150 wide needs a
            // row of at least 170.
            EXPECT_LE(name->getPositionX() + width, row->getContentSize().width);
            EXPECT_LE(row->getContentSize().width, list->getContentSize().width);
            EXPECT_GE(row->getContentSize().height,
                      engine::FontMetrics::lineHeight(SettingsPanel::kBoldFont, 24.0f));
        }
        engine::Node* box = hub->getChildByName("panelBox");
        ASSERT_NE(box, nullptr);
        EXPECT_LT(worldBox(list).getMaxX(), worldBox(box).getMinX())
            << "the list stays clear of the panel box";
    }
}

TEST_F(FitTest, AboutEntriesFitTheirRows) {
    for (const Language& language : kLanguages) {
        SCOPED_TRACE(language.table);
        useLanguage(language);
        ConfigScene* hub = openHub();
        ASSERT_NE(hub, nullptr);
        // The number is the category's place in the hub. If the categories are reordered the cast
        // below gives null and the test stops there.
        hub->selectCategory(7);
        auto* about = dynamic_cast<AboutUsScene*>(hub->getShownPanel());
        ASSERT_NE(about, nullptr);
        engine::ui::ListView* list = about->getListView();
        ASSERT_EQ(list->getItems().size(), 4u);
        for (engine::ui::Widget* row : list->getItems()) {
            auto* label = row->getChildByName<engine::ui::Text*>("label");
            ASSERT_NE(label, nullptr);
            SCOPED_TRACE(label->getString());
            EXPECT_LE(widthOf(label->getString(), SettingsPanel::kRegularFont, 22.0f),
                      row->getContentSize().width);
            EXPECT_LE(row->getContentSize().width, list->getContentSize().width);
        }
        // The list lies inside the panel box.
        const engine::Rect box = worldBox(hub->getChildByName("panelBox"));
        const engine::Rect shown = worldBox(list);
        EXPECT_GE(shown.getMinX(), box.getMinX());
        EXPECT_LE(shown.getMaxX(), box.getMaxX());
    }
}

TEST_F(FitTest, AdvancedSwitchesSitBesideTheirNamesInsideTheirList) {
    for (const Language& language : kLanguages) {
        SCOPED_TRACE(language.table);
        useLanguage(language);
        ConfigScene* hub = openHub();
        ASSERT_NE(hub, nullptr);
        hub->selectCategory(4);
        auto* panel = dynamic_cast<AdvancedOtherSetting*>(hub->getShownPanel());
        ASSERT_NE(panel, nullptr);
        engine::ui::ScrollView* list = panel->getScrollView();
        ASSERT_NE(list, nullptr);
        const float width = list->getContentSize().width;
        int rows = 0;
        // Switches and names are siblings in the inner container, so their positions share one
        // coordinate system and need no conversion.
        for (engine::Node* child : list->getInnerContainer()->getChildren()) {
            auto* toggle = dynamic_cast<engine::ui::ControlSwitch*>(child);
            // Hidden switches are passed over, as nothing on screen can run under them.
            if (!toggle || !toggle->isVisible()) continue;
            const engine::Rect box = toggle->getBoundingBox();
            EXPECT_GE(box.getMinX(), 0.0f);
            EXPECT_LE(box.getMaxX(), width);
            // The name on the switch's row ends before it.
            for (engine::Node* other : list->getInnerContainer()->getChildren()) {
                auto* name = dynamic_cast<engine::ui::Text*>(other);
                // A name belongs to a switch when their heights differ by at most 1, which leaves
                // room for rounding.
                if (!name || std::abs(name->getPositionY() - toggle->getPositionY()) > 1.0f) continue;
                SCOPED_TRACE(name->getString());
                // Works the left edge out from the anchor: a name at 200, anchored at 0.5 and 120
                // wide, starts at 140.
                const float left =
                    name->getPositionX() - name->getAnchorPoint().x * name->getContentSize().width;
                EXPECT_GE(left, 0.0f) << "the name is cut at the left";
                const float textWidth =
                    engine::FontMetrics::measure(name->getString(), SettingsPanel::kRegularFont,
                                                 name->getFontSize(), 0.0f)
                        .width;
                // Goes on from the left edge by the measured text: a start of 140 and a width of
                // 120 end at 260, which must lie before the switch.
                EXPECT_LT(left + textWidth, box.getMinX()) << "the name runs under its switch";
                ++rows;
            }
        }
        // Counts the pairs of name and switch. Without it the test would pass with nothing
        // compared if no name were found beside a switch.
        EXPECT_GE(rows, 3);
    }
}

TEST_F(FitTest, AdvancedSwitchNamesStartInOneColumn) {
    for (const Language& language : kLanguages) {
        SCOPED_TRACE(language.table);
        useLanguage(language);
        ConfigScene* hub = openHub();
        ASSERT_NE(hub, nullptr);
        hub->selectCategory(4);
        auto* panel = dynamic_cast<AdvancedOtherSetting*>(hub->getShownPanel());
        ASSERT_NE(panel, nullptr);
        std::vector<float> starts;
        for (const char* name : {"Text_1", "Text_1_0", "Text_1_1"}) {
            auto* label = dynamic_cast<engine::ui::Text*>(panel->getScrollView()->getChildByName(name));
            ASSERT_NE(label, nullptr) << name;
            starts.push_back(worldBox(label).getMinX());
        }
        // Neighbours are compared in pairs, each with a tolerance of 1, so the first and last
        // names could lie up to 2 apart.
        EXPECT_NEAR(starts[0], starts[1], 1.0f) << "\"Offline programming\" stands out of the column";
        EXPECT_NEAR(starts[1], starts[2], 1.0f);
    }
}

TEST_F(FitTest, HelpEntriesReadApartAndFitBeforeTheArrow) {
    for (const Language& language : kLanguages) {
        SCOPED_TRACE(language.table);
        useLanguage(language);
        GamesHelpScene* help = show(GamesHelpScene::create());
        // A new set for each language: two entries may not read the same within one list, but the
        // same text may appear in both languages.
        std::set<std::string> seen;
        for (engine::ui::Widget* row : help->getListView()->getItems()) {
            engine::Label* label = nullptr;
            engine::Node* arrow = nullptr;
            for (engine::Node* child : row->getChildren()) {
                if (auto* l = dynamic_cast<engine::Label*>(child)) label = l;
                // The height test leaves out flat sprites of 4 or less, such as a thin line, which
                // would otherwise be taken for the arrow.
                if (dynamic_cast<engine::Sprite*>(child) && child->getContentSize().height > 4.0f)
                    arrow = child;
            }
            ASSERT_NE(label, nullptr);
            ASSERT_NE(arrow, nullptr);
            SCOPED_TRACE(label->getString());
            EXPECT_FALSE(label->getString().empty());
            // The insertion reports false when the text is already in the set, so a repeated entry
            // fails at its second row.
            EXPECT_TRUE(seen.insert(label->getString()).second) << "two entries read the same";
            // Both edges assume centred nodes: a label at 150 that is 200 wide ends at 250, and an
            // arrow at 400 that is 20 wide starts at 390.
            const float right = label->getPositionX() + label->getContentSize().width / 2.0f;
            EXPECT_LT(right, arrow->getPositionX() - arrow->getContentSize().width / 2.0f);
            EXPECT_GT(row->getContentSize().height, label->getContentSize().height);
        }
    }
}

}  // namespace
