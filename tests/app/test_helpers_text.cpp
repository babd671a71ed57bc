// Splitting, rewriting, folder listing and JSON member helpers of GlobalFunction.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/GlobalFunction.h"

namespace {

using Pieces = std::vector<std::string>;

// One row of the split table; delimiters is read as a set of single characters, and expected lists
// the pieces in text order, empty ones included.
struct SplitCase {
    std::string text, delimiters;
    Pieces expected;
};

class SplitAtAnyDelimiter : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitAtAnyDelimiter, CutsAtEveryCharacterOfTheSet) {
    const auto& c = GetParam();
    Pieces out;
    // split appends, so the list starts empty here; a reused one would carry pieces over from an
    // earlier row.
    GlobalFunction::split(c.text, c.delimiters, &out);
    EXPECT_EQ(out, c.expected) << "'" << c.text << "' by '" << c.delimiters << "'";
}

// Each cut adds one piece, so the result holds one more piece than the text has delimiters. "a,b,"
// has two cuts and gives three pieces, the last one empty; "" has none and gives a single empty
// piece. An empty set cuts nowhere, so "a,b" stays whole.
INSTANTIATE_TEST_SUITE_P(Texts, SplitAtAnyDelimiter,
                         ::testing::Values(SplitCase{"a,b", ",", {"a", "b"}},
                                           SplitCase{"a,,b", ",", {"a", "", "b"}},
                                           SplitCase{"a,b,", ",", {"a", "b", ""}}, SplitCase{"", ",", {""}},
                                           SplitCase{"a,b", "", {"a,b"}}, SplitCase{",a", ",", {"", "a"}},
                                           // Any character of the set cuts, not the set as a whole.
                                           SplitCase{"a;b,c", ",;", {"a", "b", "c"}},
                                           SplitCase{"ab", ",", {"ab"}}));

TEST(SplitAtSet, AppendsToTheOutputList) {
    Pieces out = {"kept"};
    GlobalFunction::split("x|y", "|", &out);
    EXPECT_EQ(out, (Pieces{"kept", "x", "y"}));
    GlobalFunction::split("x", "|", nullptr);  // no list: nothing to do
}

TEST(SplitWithStl, CutsAtTheSeparatorAndKeepsEmptyPieces) {
    // The one text without any piece is the empty one. A lone ";" is a cut between two empty
    // pieces and gives two, and "a;b;" keeps the empty piece behind its last separator.
    const std::vector<std::pair<std::string, Pieces>> cases = {
        {"", {}},         {"a;b", {"a", "b"}}, {"a;;b", {"a", "", "b"}}, {"a;b;", {"a", "b", ""}},
        {"abc", {"abc"}}, {";", {"", ""}}};
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(GlobalFunction::splitWithStl(text, ";"), expected) << text;
}

TEST(SplitWithStl, EmptyTextGivesNothingWhileSplitGivesOneEmptyPiece) {
    EXPECT_TRUE(GlobalFunction::splitWithStl("", ".").empty());
    Pieces out;
    GlobalFunction::split("", ".", &out);
    EXPECT_EQ(out, Pieces{""});
}

TEST(SplitWithStl, EmptySeparatorGivesTheWholeText) {
    // std::string::find reports an empty text at every position, so the empty separator needs a
    // case of its own; it means no cut.
    EXPECT_EQ(GlobalFunction::splitWithStl("a.b", ""), Pieces{"a.b"});
}

TEST(ReplaceInPlace, ReplacesEveryOccurrence) {
    std::string t = "abab";
    GlobalFunction::replace(t, "ab", "x", false);
    EXPECT_EQ(t, "xx");

    t = "aba";
    // The last argument is true here and false for the same texts in the next test; both give
    // "aabaa", so the flag makes no difference for this input.
    GlobalFunction::replace(t, "a", "aa", true);
    EXPECT_EQ(t, "aabaa");

    t = "none";
    GlobalFunction::replace(t, "z", "y", false);
    EXPECT_EQ(t, "none");
}

TEST(ReplaceInPlace, ReplacementHoldingTheSearchedTextEnds) {
    std::string t = "aba";
    // The search has to go on behind the inserted text. Each "a" of "aba" becomes "aa" once,
    // giving "aa" + "b" + "aa"; a search resumed at the start of the insertion would find "a"
    // again without end.
    GlobalFunction::replace(t, "a", "aa", false);
    EXPECT_EQ(t, "aabaa");
    GlobalFunction::replace(t, "", "x", false);
    EXPECT_EQ(t, "aabaa");
}

TEST(ChangeNetStr, EscapesPlusThenAmpersand) {
    // Only plus and ampersand are expected to change; the space in "plain text" passes through.
    // Neither replacement contains a plus or an ampersand, so the second pass cannot damage the
    // result of the first.
    const std::vector<std::pair<std::string, std::string>> cases = {{"a+b&c", "a%2Bb%26c"},
                                                                    {"plain text", "plain text"},
                                                                    {"++&&", "%2B%2B%26%26"},
                                                                    {"", ""},
                                                                    {"&+", "%26%2B"}};
    // The text is taken by copy because changeNetStr edits its argument in place and the table is
    // const.
    for (auto [text, expected] : cases) {
        GlobalFunction::changeNetStr(text);
        EXPECT_EQ(text, expected);
    }
}

TEST(ReplaceAll, DistinctReplacesEachOccurrenceOnce) {
    std::string t = "aba";
    // Comparing addresses shows that the function returns its own argument by reference, not a
    // copy.
    EXPECT_EQ(&replace_all_distinct(t, "a", "aa"), &t);
    EXPECT_EQ(t, "aabaa");
    t = "aab";
    // The match at index 1 of "aab" becomes "b", which leaves "ab". That new "ab", formed by the
    // leading "a" and the inserted "b", is not examined again.
    replace_all_distinct(t, "ab", "b");
    EXPECT_EQ(t, "ab");
}

TEST(ReplaceAll, RestartsFromTheFrontUntilNoneIsLeft) {
    std::string t = "aab";
    // Unlike the distinct form, this one also takes matches created by a replacement: "aab"
    // becomes "ab", and that becomes "b".
    EXPECT_EQ(&replace_all(t, "ab", "b"), &t);
    EXPECT_EQ(t, "b");
    t = "x.y.z";
    replace_all(t, ".", "/");
    EXPECT_EQ(t, "x/y/z");
}

TEST(ReplaceAll, PairsThatWouldNeverEndAndEmptySearchesAreSafe) {
    std::string t = "aba";
    // Repeating until no "a" is left could never finish, since each replacement adds one. The
    // expected text is therefore that of a single pass, the same as replace_all_distinct gives.
    replace_all(t, "a", "aa");
    EXPECT_EQ(t, "aabaa");
    replace_all(t, "", "x");
    replace_all_distinct(t, "", "x");
    EXPECT_EQ(t, "aabaa");
}

// Gives each test a fresh folder of its own and removes it with its contents, so a listing holds
// nothing but what the test created.
class GetFilesFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/kit_getfiles_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    // The temporary stream closes at the end of the statement, so the file is on disk when touch
    // returns.
    void touch(const std::string& name) { std::ofstream(dir_ + "/" + name) << "x"; }
    std::string dir_;
};

TEST_F(GetFilesFolder, GetFilesListsFilesAndFoldersSorted) {
    touch("b.txt");
    touch("a.txt");
    touch("B.txt");
    ASSERT_EQ(mkdir((dir_ + "/c").c_str(), 0755), 0);
    ASSERT_EQ(symlink("a.txt", (dir_ + "/link").c_str()), 0);  // other kinds are skipped
    std::vector<std::string> names;
    GlobalFunction::getFiles(dir_, names);
    // The order is by character code, not alphabetical without regard to case: "B" (0x42) comes
    // before "a" (0x61).
    EXPECT_EQ(names, (Pieces{"B.txt", "a.txt", "b.txt", "c"}));
}

TEST_F(GetFilesFolder, GetFilesSortsEarlierContentsToo) {
    touch("m");
    std::vector<std::string> names = {"z", "a"};
    GlobalFunction::getFiles(dir_ + "/", names);
    EXPECT_EQ(names, (Pieces{"a", "m", "z"}));
}

TEST_F(GetFilesFolder, GetFilesOfAMissingFolderDoesNothing) {
    std::vector<std::string> names = {"z", "a"};
    GlobalFunction::getFiles(dir_ + "/missing", names);
    EXPECT_EQ(names, (Pieces{"z", "a"}));
}

TEST(GetFileName, ReturnsThePathAndEmptiesRest) {
    std::string rest = "something";
    EXPECT_EQ(GlobalFunction::getFileName("dir/file.json", rest), "dir/file.json");
    EXPECT_EQ(rest, "");
}

// The writer puts out members in stored order and without spaces, so a comparison with its text
// also checks the order of insertion.
std::string toJson(const rapidjson::Value& v) {
    rapidjson::StringBuffer sb;
    rapidjson::Writer<rapidjson::StringBuffer> w(sb);
    v.Accept(w);
    return sb.GetString();
}

TEST(JsonMembers, EachOverloadStoresItsType) {
    rapidjson::Document doc(rapidjson::kObjectType);
    auto& a = doc.GetAllocator();
    rapidjson::Value* obj = &doc;
    std::string text = "hello";
    EXPECT_EQ(GlobalFunction::addMemberToObject(obj, "s", text, a), obj);
    text = "changed";  // the string was copied
    EXPECT_EQ(GlobalFunction::addMemberToObject(obj, "i", -7, a), obj);
    EXPECT_EQ(GlobalFunction::addMemberToObject(obj, "f", 0.5f, a), obj);
    EXPECT_EQ(GlobalFunction::addMemberToObject(obj, "b", true, a), obj);
    // A literal converts to bool more readily than to std::string in overload resolution. The
    // expected "text" instead of true shows that literals do not land in the bool overload.
    EXPECT_EQ(GlobalFunction::addMemberToObject(obj, "lit", "text", a), obj);
    EXPECT_EQ(toJson(doc), R"({"s":"hello","i":-7,"f":0.5,"b":true,"lit":"text"})");
    EXPECT_TRUE(doc["i"].IsInt());
    EXPECT_TRUE(doc["f"].IsDouble());
    EXPECT_EQ(doc["f"].GetDouble(), static_cast<double>(0.5f));
}

TEST(JsonMembers, FloatIsWidenedToDouble) {
    rapidjson::Document doc(rapidjson::kObjectType);
    GlobalFunction::addMemberToObject(&doc, "f", 0.1f, doc.GetAllocator());
    // 0.1f has no exact binary form, so the stored number equals the widened float and not the
    // double 0.1.
    EXPECT_EQ(doc["f"].GetDouble(), static_cast<double>(0.1f));
}

TEST(JsonMembers, PointedValueIsMovedAndSourceLeftNull) {
    rapidjson::Document doc(rapidjson::kObjectType);
    auto& a = doc.GetAllocator();
    rapidjson::Value arr(rapidjson::kArrayType);
    arr.PushBack(1, a).PushBack(2, a);
    // The array's elements come from the document's own allocator, so they stay valid after the
    // move for as long as the document's memory does.
    GlobalFunction::addMemberToObject(&doc, "arr", &arr, a);
    EXPECT_TRUE(arr.IsNull());
    EXPECT_EQ(toJson(doc), R"({"arr":[1,2]})");
}

TEST(JsonMembers, SameNameIsAppendedNotReplaced) {
    rapidjson::Document doc(rapidjson::kObjectType);
    auto& a = doc.GetAllocator();
    GlobalFunction::addMemberToObject(&doc, "k", 1, a);
    GlobalFunction::addMemberToObject(&doc, "k", 2, a);
    EXPECT_EQ(doc.MemberCount(), 2u);
    EXPECT_EQ(toJson(doc), R"({"k":1,"k":2})");
}

TEST(JsonMembers, NonObjectTargetIsLeftUntouched) {
    rapidjson::Document doc(rapidjson::kArrayType);
    auto& a = doc.GetAllocator();
    // RapidJSON requires an object for AddMember, so the helper has to test the target first; it
    // hands back the pointer it was given, null included.
    EXPECT_EQ(GlobalFunction::addMemberToObject(&doc, "k", 1, a), &doc);
    EXPECT_TRUE(doc.IsArray());
    EXPECT_EQ(doc.Size(), 0u);
    EXPECT_EQ(GlobalFunction::addMemberToObject(nullptr, "k", true, a), nullptr);
}

}  // namespace
