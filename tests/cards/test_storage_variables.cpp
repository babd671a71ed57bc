// Custom variables of card programs: the file, the name list, the cards that show a
// removed variable, and restoring a saved program's variables.
#include "CardTestKit.h"

#include "cards/CardVariables.h"
#include "config/DataBaseManage.h"
#include "engine/FileUtils.h"

namespace {

using cardtest::CardTest;

class CustomVariableTest : public CardTest {
protected:
    std::string file() {
        return engine::FileUtils::getInstance()->getStringFromFile(cardvariables::filePath());
    }
    bool fileExists() { return engine::FileUtils::getInstance()->isFileExist(cardvariables::filePath()); }
    std::vector<std::string>& names() { return pd()->getCardTexts().varNames; }
};

TEST_F(CustomVariableTest, AddingWritesTheFileInMemberOrder) {
    EXPECT_TRUE(pd()->saveCusVariData("0", "ab"));
    EXPECT_TRUE(pd()->saveCusVariData("0", "cd"));
    EXPECT_EQ(file(),
              "{\"ab\":\"0\",\"CustomVaribaleArray\":[{\"name\":\"ab\"},{\"name\":\"cd\"}],\"cd\":\"0\"}");
    ASSERT_EQ(names().size(), 16u);
    EXPECT_EQ(names()[14], "ab");
    EXPECT_EQ(names()[15], "cd");
    // A picker on the first custom variable compiles to its position.
    ElementNormal* set = card(17);
    set->setPickerTitle("FileNode_1", "ab");
    EXPECT_EQ(alone(set), "assignment_value(14,1)|0|2;");
}

TEST_F(CustomVariableTest, RemovingBlanksTheNameAndResetsTheCardsThatShowIt) {
    pd()->saveCusVariData("0", "ab");
    pd()->saveCusVariData("0", "cd");
    ElementNormal* first = card(17);
    first->setPickerTitle("FileNode_1", "ab");
    ElementNormal* second = card(17);
    second->setPickerTitle("FileNode_1", "cd");
    // In a loop's body, a condition's centre slot and an if-else's mouth.
    ElementNormal* loop = card(6);
    ElementNormal* inBody = card(13);
    inBody->setPickerTitle("FileNode_4", "ab");
    inBody->setPickerTitle("FileNode_3", "ab");  // an operator picker is left alone
    slot(loop, 0, inBody);
    ElementNormal* choice = card(5);
    ElementNormal* compare = card(18);
    compare->setPickerTitle("FileNode_2", "ab");
    choice->setChildrenCentr(compare);
    ElementNormal* random = card(32);
    random->setPickerTitle("FileNode_1", "ab");
    slot(choice, 1, random);
    chain({start(), first, second, choice, loop});

    pd()->deleteVarByName("ab");
    EXPECT_EQ(file(), "{\"CustomVaribaleArray\":[{\"name\":\"\"},{\"name\":\"cd\"}],\"cd\":\"0\"}");
    ASSERT_EQ(names().size(), 15u);
    EXPECT_EQ(names()[14], "cd");
    EXPECT_EQ(first->getPickerTitle("FileNode_1"), "Var A");
    EXPECT_EQ(second->getPickerTitle("FileNode_1"), "cd");
    EXPECT_EQ(inBody->getPickerTitle("FileNode_4"), "Var A");
    EXPECT_EQ(inBody->getPickerTitle("FileNode_3"), "ab");
    EXPECT_EQ(compare->getPickerTitle("FileNode_2"), "Var A");
    EXPECT_EQ(random->getPickerTitle("FileNode_1"), "Var A");
}

TEST_F(CustomVariableTest, RemovalEdges) {
    // The file is missing: nothing changes.
    names().push_back("ab");
    ElementNormal* set = card(17);
    set->setPickerTitle("FileNode_1", "ab");
    chain({start(), set});
    pd()->deleteVarByName("ab");
    EXPECT_EQ(names().size(), 15u);
    EXPECT_EQ(set->getPickerTitle("FileNode_1"), "ab");
    EXPECT_FALSE(fileExists());

    // A name twice in the list goes twice; a name the file does not hold still leaves
    // the list and the cards, and the file is written back with its members.
    pd()->saveCusVariData("0", "cd");
    names().push_back("ab");
    pd()->deleteVarByName("ab");
    EXPECT_EQ(std::count(names().begin(), names().end(), "ab"), 0);
    EXPECT_EQ(set->getPickerTitle("FileNode_1"), "Var A");
    EXPECT_EQ(file(), "{\"cd\":\"0\",\"CustomVaribaleArray\":[{\"name\":\"cd\"}]}");
}

// A variable named like the file's list of names ("CustomVaribaleArray"), first or later:
// the list keeps every name, that one included.
TEST_F(CustomVariableTest, AVariableNamedLikeTheListKeepsTheList) {
    struct Case {
        std::vector<std::string> added;
        const char* file;
    };
    const Case cases[] = {
        {{"ab", "CustomVaribaleArray", "cd"},
         "{\"ab\":\"0\",\"CustomVaribaleArray\":[{\"name\":\"ab\"},{\"name\":\"CustomVaribaleArray\"},{"
         "\"name\":"
         "\"cd\"}],\"cd\":\"0\"}"},
        {{"CustomVaribaleArray", "ab"},
         "{\"CustomVaribaleArray\":[{\"name\":\"CustomVaribaleArray\"},{\"name\":\"ab\"}],\"ab\":\"0\"}"},
    };
    for (const Case& c : cases) {
        pd()->deleteVarJsonFile();
        for (const std::string& name : c.added) pd()->saveCusVariData("0", name);
        EXPECT_EQ(file(), c.file);
        std::vector<std::string> read;
        EXPECT_EQ(cardvariables::readNames(cardvariables::filePath(), "CustomVaribaleArray", read),
                  cardvariables::NameFile::Read);
        EXPECT_EQ(read, c.added);
    }
}

TEST_F(CustomVariableTest, ABrokenFileIsKeptAsideAndNeverOverwritten) {
    ASSERT_TRUE(dir().write(cardvariables::kFileName, "{broken"));
    pd()->deleteVarByName("ab");
    EXPECT_EQ(file(), "{broken");

    pd()->saveCusVariData("0", "ab");
    EXPECT_EQ(engine::FileUtils::getInstance()->getStringFromFile(cardvariables::filePath() + ".bad"),
              "{broken");
    EXPECT_EQ(file(), "{\"ab\":\"0\",\"CustomVaribaleArray\":[{\"name\":\"ab\"}]}");
    EXPECT_EQ(names().back(), "ab");

    // A file of another form gets its list back without losing its members.
    ASSERT_TRUE(dir().write(cardvariables::kFileName, "{\"x\":\"1\",\"CustomVaribaleArray\":5}"));
    pd()->saveCusVariData("0", "cd");
    EXPECT_EQ(file(), "{\"x\":\"1\",\"CustomVaribaleArray\":[{\"name\":\"cd\"}],\"cd\":\"0\"}");
}

TEST_F(CustomVariableTest, ResettingAndRestoringFromASavedProgram) {
    pd()->saveCusVariData("0", "zz");
    pd()->deleteVarJsonFile();
    EXPECT_FALSE(fileExists());
    EXPECT_EQ(names().size(), 14u);
    EXPECT_EQ(names()[0], "Var A");

    ArchiveDataBase row;
    row.ArchiveID = 7;
    row.ArchiveJSON =
        "{\"array\":[],\"CustomVarDataArray\":[{\"name\":\"ab\"},{\"name\":\"\"},{\"x\":1},{\"name\":\"cd\"},"
        // Names no one can type: a NUL alone, or inside a name.
        "{\"name\":\"\\u0000\"},{\"name\":\"e\\u0000f\"}]}";
    DataBaseManage::getInstance()->getArchiveData().push_back(row);
    pd()->updateVarJsonByID(8);
    EXPECT_FALSE(fileExists());
    pd()->updateVarJsonByID(7);
    EXPECT_EQ(file(),
              "{\"ab\":\"0\",\"CustomVaribaleArray\":[{\"name\":\"ab\"},{\"name\":\"cd\"}],\"cd\":\"0\"}");
    EXPECT_EQ(names(), (std::vector<std::string>{"Var A", "Var B", "Var C", "Var D", "Var E", "Var F",
                                                 "Var G", "Var H", "Var I", "Var J", "Var K", "Var L",
                                                 "Var M", "Var N", "ab", "cd"}));
}

}  // namespace
