// Every kind of the table opened on a parameter and confirmed without a touch: the current
// value is written back and the owner redraws exactly when the kind marked it as chosen.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "PopupTestKit.h"

namespace {

using popuptest::PopupTest;

// A case becomes a parameter button holding value, dataType and extraValue, on which the popup of
// that kind is opened. The redraws flag is the only expectation that varies: true wants the
// owner's refresh list to be exactly {"param"}, false wants it empty.
struct KindCase {
    int kind;
    const char* value;
    const char* dataType;
    const char* extraValue;
    bool redraws;  // false: nothing is chosen, OK closes without writing
};

// The values have to be ones the kind recognises if redraws is true, since the popup must find its
// current choice from the text alone; a value that matched nothing would close without a refresh.
// A kind added to the popup's table needs a case here too, or the coverage check at the end of the
// test fails.
const KindCase kCases[] = {
    {ImputShowNumber, "12.5", "NumberE", "", true},
    {ImputShowComponentNumber, "-30", "", "", true},
    {ImputShowVariable, "C", "VariableE", "", true},
    {ImputShowMotor, "A", "", "", true},
    {ImputShowKD4Motor, "C", "", "", true},
    {ImputShowScreen, "1", "", "", true},
    {ImputShowLoop, "LoopTime_2.5", "NumberE", "", true},
    {ImputShowSymbol, "*", "", "", true},
    {ImputShowTrig, "sin", "", "", true},
    {ImputShowJudgementSy, "==", "", "", true},
    {ImputShowSensorWired, "a3", "0x51", "", false},  // no controller: no sensor listed
    {ImputShowSensorLine, "a3", "0x6e", "", false},
    {ImputShowSensorAny, "a3", "0x57", "", false},
    {ImputShowColorReading, "1", "", "", true},
    {ImputShowPhoneSensor, "147", "", "", true},
    {ImputShowMasterSensor, "51", "", "", false},
    {ImputShowRocker, "0", "", "", true},
    {ImputShowSlider, "1", "", "", true},
    {ImputShowSlave, "hostComputer", "0x72", "", true},
    {ImputShowMidiTypeType, "3", "", "", false},  // the builder marks a member OK does not read
    {ImputShowMidiType, "5", "", "", true},
    {ImputShowMidiTones, "0", "", "", false},
    {ImputShowMidiChord, "2", "", "", false},
    {ImputShowKeyC, "0", "", "", true},
    {ImputShowKeyValue, "40", "", "", true},
    {ImputShowBoardReading, "1", "95", "", true},
    {ImputShowColor, "5", "", "", true},
    {ImputShowGeneralFun, "1", "", "", true},
    {ImputShowSensorReading, "1", "85", "", true},
    {ImputShowTimer, "0", "", "", true},
    {ImputShowTimerUnit, "1", "", "", true},
    {ImputShowSlaveType, "0", "", "", true},
    {ImputShowMusicTypeType, "0", "", "", true},
    {ImputShowMusicType, "30", "", "0", true},  // a sound of category 0
    {ImputShowPercussion, "3", "", "", true},
};

class PopupKindsTest : public PopupTest {};

TEST_F(PopupKindsTest, EveryKindOpensOnItsParameterAndConfirms) {
    std::set<int> covered;
    for (const KindCase& c : kCases) {
        SCOPED_TRACE(c.kind);
        covered.insert(c.kind);
        // Dropping the owner before the next button is made keeps refreshes of earlier cases out
        // of the list compared below, which must hold this case's entries alone.
        owner_ = nullptr;
        engine::ui::Button* target = parameter("param", c.value, c.dataType, c.extraValue);
        InputValueLayer* layer = open(c.kind, target);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->getShowType(), c.kind);
        ASSERT_NE(layer->getImgBg(), nullptr);
        EXPECT_EQ(layer->getActionNode(), layer->getImgBg());
        EXPECT_EQ(layer->getMainUI()->getParent(), layer);
        ok();
        EXPECT_EQ(popup(), nullptr) << "closed";
        // This holds for both sorts of case, because writing back the same text and writing
        // nothing look alike. Only the refresh list that follows tells them apart.
        EXPECT_EQ(dataOf(target)->value, c.value);
        EXPECT_EQ(owner_->refreshed,
                  c.redraws ? std::vector<std::string>{"param"} : std::vector<std::string>{});
    }
    // The cases are checked against the popup's own table, so a new row without a case is reported
    // by its number. A set holds a kind once, so two cases for one kind would still count as 1.
    for (const InputValueLayer::KindRow& row : InputValueLayer::kindRows()) {
        EXPECT_EQ(covered.count(row.kind), 1u) << "kind " << row.kind << " has no case";
    }
    // 0 to 36 without 19 and 32.
    EXPECT_EQ(InputValueLayer::kindRows().size(), 35u);
}

}  // namespace

namespace {

// No popup is opened here: the block tables are walked and the popup kind of their parameters is
// looked up. A block row naming an unassigned kind, such as 19 or 32, fails with its type name and
// parameter key.
TEST(PopupKindOfBlocks, EveryParameterButtonOpensAKindThePopupBuilds) {
    for (const BlockRows* family : blockFamilies()) {
        for (const BlockRow& row : *family) {
            for (const ParamRow& param : row.params) {
                SCOPED_TRACE(std::string(row.typeName) + " " + param.key);
                if (param.popupKind < 0) continue;  // opens nothing, or a switch of its own
                EXPECT_NE(InputValueLayer::findKindRow(param.popupKind), nullptr) << param.popupKind;
            }
        }
    }
}

}  // namespace
