// Register numbers of program variables and the user's variables file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "program/ProgrammingData.h"
#include "support/TempDir.h"

namespace {

// Checks how ProgrammingData numbers a program's variables and keeps the user's own in a JSON
// array. The letters A to N hold registers 0 to 13, file variables follow in file order, and names
// first met while compiling take what is left up to 127. The singleton keeps the numbers it has
// loaded, so a file written behind its back changes them only after revisit() deletes the
// instance. Adding and removing rewrite the file, and the tests compare its exact text to show
// what is kept, dropped or left alone.
const char* kFile = "programmingVar/Variable.json";

// Deletes the singleton before and after each test, so numbers loaded from one test's folder
// cannot reach the next.
class ProgramVariablesTest : public testsupport::TempDirTest {
protected:
    void SetUp() override {
        ProgrammingData::deleteProgrammingData();
        engine::Log::clearRecent();
    }
    void TearDown() override { ProgrammingData::deleteProgrammingData(); }

    // Asks for the instance on each use, because a pointer kept across revisit() would refer to a
    // deleted object.
    ProgrammingData* pd() { return ProgrammingData::getInstance(); }
    // A failed ASSERT here ends just this helper, not the test that called it.
    void writeFile(const std::string& text) { ASSERT_TRUE(tempDir_.write(kFile, text)); }
    std::string file() const { return tempDir_.read(kFile); }
    // Leaves the editor and comes back: only the file survives.
    void revisit() { ProgrammingData::deleteProgrammingData(); }

    static std::vector<std::string> letters() {
        std::vector<std::string> names;
        for (char c = 'A'; c <= 'N'; ++c) {
            names.emplace_back(1, c);
        }
        return names;
    }
    static std::vector<std::string> lettersAnd(std::vector<std::string> more) {
        std::vector<std::string> names = letters();
        names.insert(names.end(), more.begin(), more.end());
        return names;
    }
    // A file of n variables v0, v1, ...
    static std::string fileOf(int n) {
        // The comma goes before every element but the first: fileOf(2) gives v0 and v1 with one
        // comma between them, and fileOf(0) gives "[]".
        std::string text = "[";
        for (int i = 0; i < n; ++i) {
            text += (i ? ",{\"name\":\"v" : "{\"name\":\"v") + std::to_string(i) + "\"}";
        }
        return text + "]";
    }
};

// ---- Register numbers ----

TEST_F(ProgramVariablesTest, WithoutFileLettersAreZeroToThirteenAndOthersFollow) {
    EXPECT_EQ(pd()->getVarValue("A"), 0);
    EXPECT_EQ(pd()->getVarValue("N"), 13);
    EXPECT_EQ(pd()->getVarValue("speed"), 14);
    EXPECT_EQ(pd()->getVarValue("count"), 15);
    EXPECT_EQ(pd()->getVarValue("speed"), 14);
    // "speed" and "count" got numbers by being asked for, yet the map of local variables still
    // holds just the 14 letters.
    EXPECT_EQ(pd()->getMapLocalVar().size(), 14u);
    EXPECT_FALSE(tempDir_.exists(kFile));
}

TEST_F(ProgramVariablesTest, FileVariablesFollowTheLettersInFileOrder) {
    writeFile(R"([{"name":"x"},{"name":"y"}])");
    EXPECT_EQ(pd()->getVarValue("x"), 14);
    EXPECT_EQ(pd()->getVarValue("y"), 15);
    EXPECT_EQ(pd()->getVarValue("other"), 16);
    EXPECT_EQ(pd()->getVecLocalVar(), lettersAnd({"x", "y"}));
}

TEST_F(ProgramVariablesTest, DuplicatesKeepTheirFirstNumberButTheListShowsThem) {
    writeFile(R"([{"name":"A"},{"name":"x"},{"name":"x"},{"name":"z"}])");
    EXPECT_EQ(pd()->getVarValue("A"), 0);
    EXPECT_EQ(pd()->getVarValue("x"), 14);
    EXPECT_EQ(pd()->getVarValue("z"), 15);
    // The repeated A and x use up no number: 14 letters plus x and z make 16 map entries, while
    // the list shows 14 + 4 = 18 names.
    EXPECT_EQ(pd()->getMapLocalVar().size(), 16u);
    EXPECT_EQ(pd()->getVecLocalVar(), lettersAnd({"A", "x", "x", "z"}));
}

TEST_F(ProgramVariablesTest, ElementsThatNameNoVariableAreSkipped) {
    // Only the last element counts: a name must be a string inside an object. Skipped elements
    // take no number, so q gets 14.
    writeFile(R"([5,{"other":1},{"name":3},"q",{"name":"q","colour":"red"}])");
    EXPECT_EQ(pd()->getVarValue("q"), 14);
    EXPECT_EQ(pd()->getVecLocalVar(), lettersAnd({"q"}));
}

TEST_F(ProgramVariablesTest, UnreadableFilesLeaveOnlyTheLetters) {
    // The last text lacks its closing bracket; its complete first element is not used either.
    for (const char* text : {"not json", "{\"name\":\"x\"}", "", "[{\"name\":\"x\"}"}) {
        revisit();
        writeFile(text);
        engine::Log::clearRecent();
        // 14 alone proves little, since an unknown name would get it too; the list compared next
        // shows that x was not loaded.
        EXPECT_EQ(pd()->getVarValue("x"), 14) << text;
        EXPECT_EQ(pd()->getVecLocalVar(), letters()) << text;
        EXPECT_EQ(file(), text) << "loading never writes";
    }
    writeFile("not json");
    revisit();
    engine::Log::clearRecent();
    pd()->getVarValue("x");
    EXPECT_TRUE(engine::Log::recentContains("Json parse error"));
}

TEST_F(ProgramVariablesTest, TemporariesAreNumberedAfreshForEachCompilation) {
    writeFile(R"([{"name":"x"}])");
    std::vector<int> first;
    std::vector<int> second;
    for (std::vector<int>* numbers : {&first, &second}) {
        // Clears the temporaries but not the file's variables: x stays 14, t1 and t2 take 15 and
        // 16 in order of first use, and the second round repeats the same numbers.
        pd()->clearMapTemVar();
        for (const char* name : {"t1", "x", "t2", "t1", "B"}) {
            numbers->push_back(pd()->getVarValue(name));
        }
    }
    EXPECT_EQ(first, (std::vector<int>{15, 14, 16, 15, 1}));
    EXPECT_EQ(second, first);
}

TEST_F(ProgramVariablesTest, NamesBeyondTheLastRegisterAreRefusedNotWrapped) {
    // 14 letters and 113 file variables use registers 0-126.
    writeFile(fileOf(113));
    pd()->clearMapTemVar();
    // The 14 letters come first, so v112 is 14 + 112 = 126 and 127 is the last number free for a
    // temporary.
    EXPECT_EQ(pd()->getVarValue("v112"), 126);
    EXPECT_EQ(pd()->getVarValue("last"), 127);
    EXPECT_FALSE(pd()->getVarRegistersExhausted());

    EXPECT_EQ(pd()->getVarValue("one too many"), ProgrammingData::kNoRegister);
    // The flag lets the caller notice after a compilation that some name went without a register.
    EXPECT_TRUE(pd()->getVarRegistersExhausted());
    EXPECT_EQ(pd()->getVarValue("last"), 127) << "given registers stay";
    EXPECT_EQ(pd()->getVarValue("A"), 0);

    // Forgetting the temporary "last" frees 127 and also resets the flag, so the refused name now
    // fits.
    pd()->clearMapTemVar();
    EXPECT_FALSE(pd()->getVarRegistersExhausted());
    EXPECT_EQ(pd()->getVarValue("one too many"), 127);
}

TEST_F(ProgramVariablesTest, FileVariablesPastTheLastRegisterGetNone) {
    writeFile(fileOf(120));
    // v113 gets 14 + 113 = 127. The six names v114 to v119 get nothing, so the map stops at 128
    // entries while the list has 14 + 120 = 134.
    EXPECT_EQ(pd()->getVarValue("v113"), 127);
    EXPECT_EQ(pd()->getMapLocalVar().size(), 128u);
    EXPECT_EQ(pd()->getVarValue("v114"), ProgrammingData::kNoRegister);
    EXPECT_TRUE(pd()->getVarRegistersExhausted());
    EXPECT_EQ(pd()->getVecLocalVar().size(), 134u) << "the chooser still lists every name";
}

// ---- Adding ----

TEST_F(ProgramVariablesTest, FirstVariableCreatesTheFolderAndTheCompactFile) {
    EXPECT_FALSE(tempDir_.exists("programmingVar"));
    EXPECT_TRUE(pd()->addVariable("x"));
    EXPECT_EQ(file(), R"([{"name":"x"}])");
    EXPECT_TRUE(pd()->addVariable("y"));
    EXPECT_EQ(file(), R"([{"name":"x"},{"name":"y"}])");
    EXPECT_EQ(tempDir_.list("programmingVar"), (std::vector<std::string>{"Variable.json"}))
        << "no temporary file is left behind";
}

TEST_F(ProgramVariablesTest, AddingKeepsOtherMembersAndTextsAsTheyAre) {
    writeFile(R"([{"name":"x","colour":"red"}, 7])");
    EXPECT_TRUE(pd()->addVariable("größe"));
    // The array is written back without the blank before 7, but the unknown member and the stray
    // number survive, and the umlauts stay plain UTF-8 instead of becoming escapes.
    EXPECT_EQ(file(), R"([{"name":"x","colour":"red"},7,{"name":"größe"}])");
    revisit();
    // x has 14 and the 7 names nothing, so the added name follows with 15.
    EXPECT_EQ(pd()->getVarValue("größe"), 15);
}

TEST_F(ProgramVariablesTest, NameAlreadyListedIsRefusedAndTheFileStays) {
    writeFile(R"([{"name":"x"}])");
    pd()->getVecLocalVar();
    EXPECT_FALSE(pd()->addVariable("x"));
    // The letters are refused as well, although they are not in the file.
    EXPECT_FALSE(pd()->addVariable("B"));
    EXPECT_EQ(file(), R"([{"name":"x"}])");
    EXPECT_TRUE(pd()->addVariable("y"));
}

TEST_F(ProgramVariablesTest, VariableAddedDuringAVisitKeepsItsNumberAfterRestart) {
    writeFile(R"([{"name":"a"}])");
    // The number given at once must equal the one a reload derives from the file order: a is 14, b
    // is 15. Otherwise a variable would change registers between visits.
    EXPECT_TRUE(pd()->addVariable("b"));
    const int during = pd()->getVarValue("b");
    EXPECT_EQ(during, 15);
    revisit();
    EXPECT_EQ(pd()->getVarValue("b"), during);
}

TEST_F(ProgramVariablesTest, BrokenFileIsKeptAsideAndAFreshListBegun) {
    // The second and third texts are valid JSON but not arrays; the fourth has balanced brackets
    // but is nested too deeply to be accepted.
    const std::vector<std::string> broken = {
        "{broken",
        R"({"name":"x"})",
        R"("text")",
        "[" + std::string(20000, '[') + std::string(20000, ']') + "]",
    };
    // There is no revisit() between rounds: the same instance must find each newly broken file
    // when it adds.
    for (std::size_t i = 0; i < broken.size(); ++i) {
        writeFile(broken[i]);
        engine::Log::clearRecent();
        EXPECT_TRUE(pd()->addVariable("y" + std::to_string(i))) << broken[i].substr(0, 20);
        EXPECT_EQ(file(), R"([{"name":"y)" + std::to_string(i) + R"("}])");
        EXPECT_TRUE(engine::Log::recentContains("Variable.json.bad")) << broken[i].substr(0, 20);
    }
    // The first copy takes the plain .bad name and later ones get .1, .2 and .3, so no earlier
    // copy is overwritten.
    EXPECT_EQ(tempDir_.read("programmingVar/Variable.json.bad"), broken[0]);
    for (std::size_t i = 1; i < broken.size(); ++i) {
        EXPECT_EQ(tempDir_.read("programmingVar/Variable.json.bad." + std::to_string(i)), broken[i]);
    }
    revisit();
    EXPECT_EQ(pd()->getVarValue("y3"), 14) << "the fresh list's variable has a register";
}

TEST_F(ProgramVariablesTest, ADeeplyNestedFileListsNoVariables) {
    // The first element is fine by itself, but the too deep second one makes the whole file count
    // as unreadable.
    writeFile("[{\"name\":\"a\"}," + std::string(20000, '[') + std::string(20000, ']') + "]");
    EXPECT_EQ(pd()->getVecLocalVar().size(), 14u);
    EXPECT_FALSE(pd()->removeVariable("a"));
}

TEST_F(ProgramVariablesTest, EmptyFileCountsAsNoVariables) {
    writeFile("  \n");
    EXPECT_TRUE(pd()->addVariable("x"));
    EXPECT_EQ(file(), R"([{"name":"x"}])");
}

TEST_F(ProgramVariablesTest, NothingStoredMeansFailureAndNoRegister) {
    // The folder's place is taken by a file: the folder cannot be made.
    ASSERT_TRUE(tempDir_.write("programmingVar", "in the way"));
    EXPECT_FALSE(pd()->addVariable("x"));
    EXPECT_EQ(tempDir_.read("programmingVar"), "in the way");
    // A name that was not stored must not stay in memory either, or it would seem to exist until
    // the editor is left.
    EXPECT_EQ(pd()->getMapLocalVar().count("x"), 0u);
}

TEST_F(ProgramVariablesTest, FailedWriteMeansFailureAndNoRegister) {
    // The file's place is taken by a folder: the new file cannot replace it.
    ASSERT_TRUE(tempDir_.write("programmingVar/Variable.json/keep", "x"));
    // A folder that still holds a file cannot be replaced by one, so the write fails at its last
    // step.
    EXPECT_FALSE(pd()->addVariable("x"));
    EXPECT_EQ(pd()->getMapLocalVar().count("x"), 0u);
    EXPECT_EQ(tempDir_.read("programmingVar/Variable.json/keep"), "x");
}

TEST_F(ProgramVariablesTest, NoVariableIsAddedOnceEveryRegisterIsTaken) {
    // 14 + 114 = 128 takes every register, so the add is refused before the file is touched. With
    // 113 variables, 127 is still free.
    writeFile(fileOf(114));
    const std::string before = file();
    EXPECT_FALSE(pd()->addVariable("extra"));
    EXPECT_EQ(file(), before);
    writeFile(fileOf(113));
    // The instance has already loaded the 114 names; without this it would still count all
    // registers as taken.
    revisit();
    EXPECT_TRUE(pd()->addVariable("extra"));
    EXPECT_EQ(pd()->getVarValue("extra"), 127);
}

// ---- Removing ----

TEST_F(ProgramVariablesTest, RemovingDropsEveryEntryOfTheName) {
    // Both entries of x must go, since one left behind would bring the variable back on the next
    // visit.
    writeFile(R"([{"name":"x"},{"name":"y"},{"name":"x"}])");
    EXPECT_TRUE(pd()->removeVariable("x"));
    EXPECT_EQ(file(), R"([{"name":"y"}])");
    EXPECT_FALSE(pd()->removeVariable("z"));
    EXPECT_EQ(file(), R"([{"name":"y"}])");
}

TEST_F(ProgramVariablesTest, RemovingDropsElementsThatNameNoVariable) {
    writeFile(R"([{"name":"y"}, 5, {"other":1}])");
    // The result tells whether the name was found, not whether the file changed: here it is false,
    // yet the file is rewritten without 5 and the nameless object. Adding, in contrast, keeps such
    // elements.
    EXPECT_FALSE(pd()->removeVariable("q"));
    EXPECT_EQ(file(), R"([{"name":"y"}])");
}

TEST_F(ProgramVariablesTest, RemovingFromAnUnparsableFileLeavesItAlone) {
    writeFile("not json at all");
    EXPECT_FALSE(pd()->removeVariable("x"));
    EXPECT_EQ(file(), "not json at all");
    // Unlike adding, removing sets no .bad copy aside, because it has nothing new to store.
    EXPECT_EQ(tempDir_.list("programmingVar"), (std::vector<std::string>{"Variable.json"}));
}

TEST_F(ProgramVariablesTest, RemovingWithoutFileCreatesNothing) {
    EXPECT_FALSE(pd()->removeVariable("x"));
    EXPECT_FALSE(tempDir_.exists("programmingVar"));
}

TEST_F(ProgramVariablesTest, RemovedNameKeepsItsNumberUntilTheEditorIsLeft) {
    writeFile(R"([{"name":"x"},{"name":"y"}])");
    EXPECT_EQ(pd()->getVarValue("y"), 15);
    EXPECT_TRUE(pd()->removeVariable("x"));
    // Numbers already given do not move up when x goes, so code compiled in this visit keeps its
    // meaning. Just the reload below renumbers y from 15 to 14.
    EXPECT_EQ(pd()->getVarValue("y"), 15);
    EXPECT_EQ(pd()->getVecLocalVar(), lettersAnd({"y"}));
    revisit();
    EXPECT_EQ(pd()->getVarValue("y"), 14);
}

}  // namespace
