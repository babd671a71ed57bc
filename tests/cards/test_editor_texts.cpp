// The shipped language files hold every text the card editor shows: the nine choice
// lists in full and the texts the card faces, dials, choosers and the custom-variable
// card name by key.
#include "CardTestKit.h"
#include "KitPaths.h"
#include "app/base/CultrureService.h"

namespace {

using cardtest::CardTest;

class ShippedCardTexts : public CardTest {};

// Two passes for each language: first the raw texts by key, then the choice lists built from them.
TEST_F(ShippedCardTexts, EveryChoiceAndCardTextIsTranslatedInBothLanguages) {
    // Spelled exactly as the lookup expects, odd spellings included. The test does not discover
    // keys, so a text newly named by a card has to be added here by hand.
    const char* const keys[] = {
        "Backward",
        "forward",
        "reverse",
        "positive",
        "turn Right",
        "turn Left",
        "Stop running",
        "textDialHelp",
        "Move",
        "speed",
        "rotate",
        "turn To",
        "The Angle",
        "Count",
        "random",
        "from",
        "To",
        "To Slave",
        "Sends Slave",
        "Obtain Slave",
        "main engine",
        "sensorless",
        "SensorColorName",
        "SensorSpeedName",
        "SensorGyroName",
        "SensorAngleName",
        "SensorBrightName",
        "SensorSoundName",
        "SensorTimingName",
        "GetValue",
        "Reset",
        "CreatNewCustomVar",
        "CreatNewCustomColor",
        "VarNumBeyond",
        "CustomVarName",
        "CustomColorName",
        "AddCustomVariable",
        "AddCustomColor",
        "NameEmpty",
        "NameWrongFormat",
        "NameBeyondLength",
        "NameDuplicate",
        "Empty",
        "EditBoxNumberFormat",
        "EditBoxBigger",
        "OK",
        "Cancel",
        "LightModeOn",
        "LightModeBlink",
        "LightModeFade",
        "LightModeOff",
        "ColorSensorRange",
    };
    for (const char* language : {"en", "ch"}) {
        SCOPED_TRACE(language);
        CultrureService* texts = CultrureService::getInstance();
        texts->init(std::string(KIT_SOURCE_DIR) + "/resources/skin001/" + language + "/data.xml");
        // Stops here if the file did not parse; otherwise each key below would fail for that one
        // cause.
        ASSERT_TRUE(texts->getLanguareParseResult());
        for (const char* key : keys) EXPECT_NE(texts->getString(key), "") << key;

        // Has to follow init: without it the second pass would check the lists still filled from
        // the first language.
        pd()->refreshTextData();
        const CardTexts& lists = pd()->getCardTexts();
        // Points into the lists without copying them; the order has to match sizes below.
        const std::vector<std::pair<const char*, const std::vector<std::string>*>> all = {
            {"variables", &lists.varNames},          {"sounds", &lists.musicNames},
            {"sound groups", &lists.musicTypeNames}, {"motors", &lists.motorNames},
            {"units", &lists.motorTypeNames},        {"models", &lists.modelNames},
            {"timers", &lists.timerNames},           {"colour modes", &lists.colorSensorTypeNames},
            {"colours", &lists.colorNames},
        };
        // Paired with all by index: sizes[0] = 14 for the variables, sizes[8] = 13 for the
        // colours. A list added above without a size here would read past the end.
        const std::size_t sizes[] = {14, 21, 4, 2, 3, 2, 2, 3, 13};
        for (std::size_t i = 0; i < all.size(); ++i) {
            // Fatal, because the inner loop indexes up to sizes[i] and would overrun a shorter
            // list.
            ASSERT_EQ(all[i].second->size(), sizes[i]) << all[i].first;
            for (std::size_t k = 0; k < sizes[i]; ++k) {
                // The length counts bytes: one Chinese character in UTF-8 has three and passes, a
                // two-letter word fails.
                const std::string& entry = (*all[i].second)[k];
                // A missing text would leave only what the format adds: " A", "A", "1" or nothing.
                EXPECT_GT(entry.size(), 2u) << all[i].first << " " << k << ": \"" << entry << "\"";
            }
        }
        // The colours are told apart, so a colour condition can be read.
        std::set<std::string> colours(lists.colorNames.begin(), lists.colorNames.end());
        // The set drops equal names, so two colours translated alike would leave 12.
        EXPECT_EQ(colours.size(), 13u);
    }
}

}  // namespace
