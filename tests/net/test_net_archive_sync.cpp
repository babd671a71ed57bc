// The archive sync against the simulated maker's server: the exact request bodies, the
// document it writes, the merge rules, the fetch-apply-upload tasks, the refresh with its
// waiting note and time-out, and that no server fault ever costs a saved program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "NetTestKit.h"
#include "support/StoreQueries.h"
#include "app/LayerMask.h"
#include "app/PopMenu.h"
#include "config/ArchiveDataBase.h"
#include "config/DataBaseManage.h"
#include "config/UpDataType.h"
#include "bridge/LocalStorage.h"
#include "engine/UserDefault.h"
#include "java/ClassRegistry.h"
#include "java/standins/StandIns.h"
#include "net/UploadData.h"
#include "program/editor/ProgrammingArchiveScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"

namespace {

// Most cases sign in as this account. The expected request bodies spell it out as uuid=u-sync, so
// a new value here has to be carried into those literals too.
constexpr const char* kUser = "u-sync";

// Builds a record with four fields set and the rest left at their defaults. Callers pass an empty
// id and a time of 0 for a program the table is to complete itself on insertion, as in archive("",
// "four", 0). The default document reappears literally in the expected rows of the merge cases.
ArchiveDataBase archive(const std::string& id, const std::string& name, int created,
                        const std::string& json = "{\"blocks\":[]}") {
    ArchiveDataBase record;
    record.UniqueID = id;
    record.ArchiveName = name;
    record.ArchiveJSON = json;
    record.CreateTime = created;
    return record;
}

// What the user would miss of a saved program.
using Kept = std::tuple<std::string, std::string, std::string, int>;

// Each case has three places to look at: the phone's table, through kept(); the server's copy,
// through server_.archivesOf(); and the traffic between them, through uploads() and fetches(). The
// cases drive the sync directly, through the table's hooks, or by tapping the saved-program list.
class ArchiveSyncTest : public nettest::NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        java_ = &javapart::installStandIns();
        java_->updateHelper().setNetworkType(1);
        // The library set the table's ties to the sync at load, as in the app.
        ASSERT_TRUE(DataBaseManage::hooks().uploadArchives);
        // Both hooks must be there before a case starts. Without them a saved or deleted program
        // would reach nobody, and the cases that expect no upload would pass for the wrong reason.
        ASSERT_TRUE(DataBaseManage::hooks().askArchives);
        DataBaseManage::getInstance()->createArchiveTable();
        account()->setUser_login_uuid(kUser);
        // A fixed last-update time makes the request bodies predictable: it comes back as
        // update_time=1700000000 in the exact tails compared below.
        engine::UserDefault::getInstance()->setStringForKey(UploadData::kLastUpdateKey, "1700000000");
    }
    // The order matters: the sync goes first, while the scene and the server it works with are
    // still there. The Java part is settled after the base fixture has finished and uninstalled
    // last, since java_ is still used for the settling.
    void TearDown() override {
        UploadData::destroyInstance();
        NetTest::TearDown();
        java_->settle();
        javapart::uninstallStandIns();
    }

    DataBaseManage* table() const { return DataBaseManage::getInstance(); }
    UploadData* sync() const { return UploadData::getInstance(); }

    // Puts programs in the table without telling the server.
    void saveLocally(const std::vector<ArchiveDataBase>& records) {
        // The hooks are copied, emptied for the time of the write and then put back, so filling
        // the table starts no upload that would upset a case's counts.
        auto hooks = DataBaseManage::hooks();
        DataBaseManage::hooks() = {};
        // The table gets a list of its own, so the caller's records stay as written; one case
        // builds the server's document from the same records afterwards.
        std::vector<ArchiveDataBase> list = records;
        ASSERT_TRUE(table()->freshSqLite(list));
        DataBaseManage::hooks() = hooks;
    }
    // Reads the table anew on each call and fetches each document separately by its record. The
    // tuples sort by unique id first, so expected lists are written in id order: A, L, S. The read
    // goes through the store as well, which is why cases that spoil the store's answers take their
    // snapshot before doing so and compare after the whole answers are back.
    std::vector<Kept> kept() const {
        table()->queryArchive();
        std::vector<Kept> out;
        for (const ArchiveDataBase& r : table()->getArchiveData())
            out.emplace_back(r.UniqueID, r.ArchiveName, table()->archiveJSON(r), r.CreateTime);
        std::sort(out.begin(), out.end());
        return out;
    }
    // Counts requests received, whatever the server answered, so a failed upload counts too. The
    // number grows through the whole case; loops note it at the start of a pass and compare with
    // that.
    std::size_t uploads() const { return server_.requestsOf("Archived", "archivedProgram").size(); }
    std::size_t fetches() const { return server_.requestsOf("Archived", "archive_information").size(); }
    // Waits for the count of uploads, then lets a few more frames pass for anything that would follow.
    void settleUploads(std::size_t count) {
        // This wait is satisfied by more uploads than asked for, so a case that needs an exact
        // number compares uploads() afterwards. With a count of 0 it passes at once and the
        // function merely gives an unwanted upload time to show up.
        ASSERT_TRUE(waitFor([&] { return uploads() >= count; }));
        // A condition that is never true makes each call use up its small limit of 2, so the loop
        // is a plain delay during which the engine and the server client keep running.
        for (int i = 0; i < 50; ++i) {
            waitFor([] { return false; }, 2);
        }
    }
    // The refresh's outcome, counted.
    void refresh() {
        // The callbacks add to counters of the fixture, so a case that refreshes more than once
        // sets them back to 0 in between. The scene is passed as the parent, which is why note()
        // and dialog() search its direct children.
        sync()->getAllProgram([this] { ++successes_; }, [this] { ++failures_; }, scene());
    }
    // Finds the waiting note by its type among the scene's direct children. A null result means
    // that no refresh is showing one, which is how cases see that a refresh has ended.
    LayerMask* note() const {
        for (engine::Node* child : scene()->getChildren())
            if (auto* mask = dynamic_cast<LayerMask*>(child)) return mask;
        return nullptr;
    }
    // Searches depth first and tests a child before its own subtree; the starting node itself is
    // not tested. The first node with the tag wins whatever its type, so for a tag shared by
    // different kinds of node use partOf.
    static engine::Node* byTag(engine::Node* node, int tag) {
        for (engine::Node* child : node->getChildren()) {
            if (child->getTag() == tag) return child;
            if (engine::Node* found = byTag(child, tag)) return found;
        }
        return nullptr;
    }
    // Gives the first dialog directly under the scene, whereas dialogOver takes the last one under
    // a node of the caller's choice.
    PopMenu* dialog() const {
        for (engine::Node* child : scene()->getChildren())
            if (auto* menu = dynamic_cast<PopMenu*>(child)) return menu;
        return nullptr;
    }
    // A node by tag and kind (a dialog's scroll view and its first button share a tag).
    template <typename T>
    static T* partOf(engine::Node* node, int tag) {
        // Type and tag must both match, and unlike byTag the starting node counts as a candidate.
        // A node with the right tag but another type does not end the search; its children are
        // still looked through.
        if (auto* found = dynamic_cast<T*>(node); found && node->getTag() == tag) return found;
        for (engine::Node* child : node->getChildren())
            if (T* found = partOf<T>(child, tag)) return found;
        return nullptr;
    }

    // The message of the topmost dialog over `node`, "" when none is open; `dialog` gets it.
    std::string dialogOver(engine::Node* node, PopMenu** dialog = nullptr) const {
        PopMenu* found = nullptr;
        // There is no early exit, so the last dialog among the children is the one kept: with two
        // open, the one added later is reported.
        for (engine::Node* child : node->getChildren())
            if (auto* menu = dynamic_cast<PopMenu*>(child)) found = menu;
        // The pointer is written even when nothing was found, so a caller gets null and not an old
        // value.
        if (dialog) *dialog = found;
        auto* message = found ? partOf<engine::ui::Text>(found, PopMenu::kMessageTag) : nullptr;
        // Three outcomes are kept apart: no dialog gives an empty text, a dialog with a message
        // gives that message, and a dialog without a message node gives "<no message>", so that it
        // cannot be mistaken for no dialog.
        return found ? (message ? message->getString() : "<no message>") : "";
    }
    // Ticks the row of `uniqueId`, presses Delete and confirms, each by finger.
    void deleteByFinger(ProgrammingArchiveScene* list, const std::string& uniqueId) {
        engine::ui::CheckBox* tick = nullptr;
        for (engine::ui::Widget* row : list->getListView()->getItems()) {
            auto* box =
                dynamic_cast<engine::ui::CheckBox*>(row->getChildByTag(ProgrammingArchiveScene::kTickTag));
            // A row's tick box carries the program's unique id as its name, which ties the visible
            // row to the record in the table.
            if (box && box->getName() == uniqueId) tick = box;
        }
        // A failed ASSERT in a helper leaves just the helper, not the test. Callers therefore wrap
        // this one in ASSERT_NO_FATAL_FAILURE, or they would go on after a deletion that never
        // took place.
        ASSERT_NE(tick, nullptr);
        ASSERT_TRUE(tap(tick));
        ASSERT_TRUE(tick->isSelected());
        ASSERT_TRUE(tap(list->getChildByTag(ProgrammingArchiveScene::kDeleteTag)));
        PopMenu* confirmation = nullptr;
        // Called for its second argument alone: the confirmation that the Delete button has just
        // opened.
        dialogOver(list, &confirmation);
        ASSERT_NE(confirmation, nullptr);
        ASSERT_TRUE(tap(byTag(confirmation, PopMenu::kConfirmButtonTag)));
    }
    // Closes the topmost dialog over `node` by its only button.
    void closeDialogOver(engine::Node* node) {
        PopMenu* open = nullptr;
        dialogOver(node, &open);
        ASSERT_NE(open, nullptr);
        ASSERT_TRUE(tap(partOf<engine::ui::Button>(open, PopMenu::kFirstButtonTag)));
        // A few frames let the dialog go after the tap; the check that follows makes sure that a
        // later "no dialog" result is not spoiled by this one.
        step(5);
        ASSERT_EQ(dialogOver(node), "");
    }

    // How the Java part's store answers a query of several rows, as a phone's store may when a
    // list does not fit what it can hand over.
    enum class ListAnswer { Whole, Short, Failed };
    // From now on the store answers as `answer` says; the stand-in's own answer is the whole one.
    void answerLists(ListAnswer answer) {
        // The installed answer reads this field at the time of each query, so changing the field
        // is enough to switch behaviour. The flag keeps a second call from installing the wrapper
        // again on top of the first.
        listAnswer_ = answer;
        if (listAnswerWrapped_) return;
        listAnswerWrapped_ = true;
        testsupport::answerStoreQueries(
            [this](const javapart::MethodCall& call, const javapart::StaticMethod& own) {
                javapart::JavaValue answer = own(call);
                if (listAnswer_ == ListAnswer::Whole || answer.kind() != javapart::JavaValue::Kind::String)
                    return answer;
                const std::string text = answer.asString();
                // The reply opens with the number of rows, then "@&", then the number of columns.
                // The conversion stops at the first character that is no digit, so "3@&6@&..."
                // gives 3 here, and starting two characters after the separator gives 6 below.
                const int rows = std::atoi(text.c_str());
                // Replies of no row or one row pass unchanged, so a lookup of a single program
                // still works while lists are spoiled. Cases that rely on a spoiled list therefore
                // save at least two programs.
                if (rows < 2) return answer;
                const int cols = std::atoi(text.c_str() + text.find("@&") + 2);
                // A failed query looks like an answer with no rows and no columns, although the
                // table does hold rows.
                if (listAnswer_ == ListAnswer::Failed) return javapart::JavaValue("0@&0");
                // The counts stay; the last row's cells are missing.
                std::size_t cut = 0;
                // Walks to separator number rows * cols + 2. The first search starts at 0, later
                // ones two characters past the last hit, so no separator is found twice. For 3
                // rows of 4 columns it runs 14 times, and the text cut there keeps 14 fields, the
                // two counts included, while the first count still promises 3 rows.
                for (int k = 0; k < rows * cols + 2; ++k) cut = text.find("@&", cut + (k ? 2 : 0));
                return javapart::JavaValue(text.substr(0, cut));
            });
    }

    javapart::StandIns* java_ = nullptr;
    ListAnswer listAnswer_ = ListAnswer::Whole;
    bool listAnswerWrapped_ = false;
    // The two outcomes are counted rather than flagged, so a refresh that reported twice, or both
    // ways, would show up as a wrong number.
    int successes_ = 0;
    int failures_ = 0;
};

TEST_F(ArchiveSyncTest, TheDocumentKeepsTheMemberOrderWithoutWhitespace) {
    ArchiveDataBase record = archive("A1", "Car", 1700000001, "{\"k\":1}");
    record.ArchiveID = 3;
    record.ServiceArchiveID = 9;
    record.sourceStatement = "go";
    // The record's ServiceArchiveID of 9 does not appear in the text, so it stays on the phone.
    // The program document is carried as a JSON text inside the JSON, which is why its quotes come
    // out escaped.
    EXPECT_EQ(UploadData::documentText({record}),
              "{\"RootArray\":[{\"ArchiveID\":3,\"ArchiveName\":\"Car\",\"ArchiveJSON\":\"{\\\"k\\\":1}\","
              "\"sourceStatement\":\"go\",\"CreateTime\":1700000001,\"UniqueID\":\"A1\"}]}");
    // No programs still give a complete document with an empty array. The merge cases treat a
    // document without that array as unreadable, so the difference counts.
    EXPECT_EQ(UploadData::documentText({}), "{\"RootArray\":[]}");
}

TEST_F(ArchiveSyncTest, StrReplaceResumesAfterEachReplacement) {
    // Each of the three letters becomes two, giving six. If the search went on inside the text it
    // had just put in, it would find "a" there again and not come to an end.
    EXPECT_EQ(UploadData::str_replace("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(UploadData::str_replace("a+b+", "+", "%2B"), "a%2Bb%2B");
    // An empty search text would match at every position; it leaves the input as it is.
    EXPECT_EQ(UploadData::str_replace("abc", "", "x"), "abc");
    EXPECT_EQ(UploadData::str_replace("", "a", "x"), "");
}

TEST_F(ArchiveSyncTest, AnEmptyTableUploadsAnEmptyDocumentInTheExactBody) {
    sync()->upArchives();
    settleUploads(1);
    const sim::ReceivedRequest sent = server_.requestsOf("Archived", "archivedProgram")[0];
    EXPECT_TRUE(sent.signatureGood);
    // The doubled ampersand before update_time is part of the expected upload body; the fetch body
    // has a single one in the same place. The content is the percent-encoded {"RootArray":[]}.
    const std::string tail = "&uuid=u-sync&&update_time=1700000000&content=%7B%22RootArray%22%3A%5B%5D%7D";
    // Checked first because the sizes are unsigned: for a shorter body the subtraction below would
    // wrap round and substr would throw instead of the case failing with a clear message.
    ASSERT_GE(sent.body.size(), tail.size());
    EXPECT_EQ(sent.body.substr(sent.body.size() - tail.size()), tail);
    // Searching backwards from position 0 can match at the very start alone, so this is a prefix
    // test. The time that follows differs from run to run, hence the comparison of head and tail
    // rather than of the whole body.
    EXPECT_EQ(sent.body.rfind("con=Archived&act=archivedProgram&time=", 0), 0u);
    EXPECT_EQ(server_.archivesOf(kUser), "{\"RootArray\":[]}");
}

// Names as a user may type them go to the server and come back whole: saved on this phone,
// then fetched onto a phone that holds none of them.
TEST_F(ArchiveSyncTest, ProgramNamesOfAnyTextComeBackFromTheServerAsTyped) {
    // The names hold what form encoding can spoil: text that already looks percent-encoded, the
    // separators & and =, a plus sign, a percent sign with no digits after it, spaces, and letters
    // outside ASCII.
    const std::vector<std::string> names = {"R%26D 100%41", "a+b&c%d=e", "Kran mit Greifer", "Grüße 机器人 ✓",
                                            "50% = half"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        ArchiveDataBase record = archive("", names[i], 0);
        table()->insertArchive(record);
        // Waiting after each insertion gives each program an upload of its own, so that the number
        // of requests can be compared with the number of names below.
        settleUploads(i + 1);
    }
    const auto sent = server_.requestsOf("Archived", "archivedProgram");
    ASSERT_EQ(sent.size(), names.size());
    for (const sim::ReceivedRequest& request : sent) EXPECT_TRUE(request.wellFormed) << request.body;

    // Empties the phone's table with the hooks off. A normal deletion would be passed on to the
    // server and leave nothing there to fetch.
    saveLocally({});
    ProgrammingArchiveScene* list = ProgrammingArchiveScene::create(true);
    ASSERT_NE(list, nullptr);
    scene()->addChild(list);
    ASSERT_TRUE(list->getListView()->getItems().empty());
    ASSERT_TRUE(tap(list->getChildByTag(ProgrammingArchiveScene::kSyncTag)));
    ASSERT_TRUE(waitFor([&] { return list->getListView()->getItems().size() == names.size(); }));
    std::vector<std::string> back;
    for (const Kept& k : kept()) back.push_back(std::get<1>(k));
    std::vector<std::string> typed = names;
    // Both lists are sorted because kept() orders by unique id, and the ids were given on
    // insertion, so they say nothing about the order of the names.
    std::sort(back.begin(), back.end());
    std::sort(typed.begin(), typed.end());
    EXPECT_EQ(back, typed);
}

// The same good document under two statuses: only the 200 is applied; a 404 is a failure.
TEST_F(ArchiveSyncTest, AFetchAnsweredWith404IsAFailureEvenWithAGoodDocument) {
    // The document is escaped twice over: it is a JSON text inside the reply, and the program
    // document is a text inside that. Its one record has an id the phone lacks, so applying the
    // reply adds a row that can be seen.
    const std::string plain =
        "{\"error\":0,\"tag\":2,\"info\":{\"content\":\"{\\\"RootArray\\\":[{"
        "\\\"ArchiveID\\\":1,\\\"ArchiveName\\\":\\\"from the web\\\",\\\"ArchiveJSON\\\":"
        "\\\"{}\\\",\\\"sourceStatement\\\":\\\"\\\",\\\"CreateTime\\\":1700000009,"
        "\\\"UniqueID\\\":\\\"S\\\"}]}\"}}";
    struct Case {
        int status;
        bool applied;
    };
    for (const Case& c : {Case{404, false}, Case{200, true}}) {
        SCOPED_TRACE(c.status);
        // Restores the same starting table for each status, so the second pass does not inherit
        // rows from the first.
        saveLocally({archive("A", "mine", 1700000001)});
        const std::size_t before = fetches();
        server_.answerEncoded("Archived", "archive_information", c.status, plain);
        successes_ = failures_ = 0;
        refresh();
        ASSERT_TRUE(waitFor([&] { return fetches() == before + 1; }));
        step(60);
        // Goes past the refresh's time-out. For the 404 this is what makes the failure come; for
        // the 200 it shows that a refresh which has ended well does not report a failure later.
        advance(20.5f);
        EXPECT_EQ(failures_, c.applied ? 0 : 1);
        std::vector<std::string> names;
        for (const Kept& k : kept()) names.push_back(std::get<1>(k));
        EXPECT_EQ(names, c.applied ? (std::vector<std::string>{"mine", "from the web"})
                                   : (std::vector<std::string>{"mine"}));
        // Works on a copy of the child list, because removing a dialog changes the scene's own
        // list while it would be walked. The 404 pass leaves its failure dialog open, and the next
        // pass should start without it.
        for (engine::Node* child :
             std::vector<engine::Node*>(scene()->getChildren().begin(), scene()->getChildren().end()))
            if (dynamic_cast<PopMenu*>(child)) child->removeFromParent();
    }
}

TEST_F(ArchiveSyncTest, TheFetchBodyAndAnAccountWithoutADocument) {
    // The task is created with new and handed over; the test keeps no pointer to it and does not
    // delete it.
    sync()->askArchives2(new UpDataType(UpDataTypeFetch));
    ASSERT_TRUE(waitFor([&] { return fetches() == 1; }));
    const std::string body = server_.requestsOf("Archived", "archive_information")[0].body;
    const std::string tail = "&uuid=u-sync&update_time=1700000000";
    EXPECT_EQ(body.substr(body.size() - tail.size()), tail);
    EXPECT_EQ(body.rfind("con=Archived&act=archive_information&time=", 0), 0u);
    // Nothing on either side: nothing to rewrite, nothing to upload.
    settleUploads(0);
    EXPECT_EQ(uploads(), 0u);
}

// ---- Merge ----

TEST_F(ArchiveSyncTest, OnEqualTimesTheLocalRecordWinsAndTheMergedTableIsUploaded) {
    // One record for each side of the rules: A is on both with the same time 1700000005, L is just
    // on the phone, S just on the server. Three rows must come out, with A keeping the local name.
    saveLocally({archive("A", "mine", 1700000005), archive("L", "only here", 1700000003)});
    server_.setArchives(kUser, UploadData::documentText({archive("A", "theirs", 1700000005),
                                                         archive("S", "only there", 1700000004)}));
    refresh();
    settleUploads(1);
    EXPECT_EQ(successes_, 1);
    EXPECT_EQ(note(), nullptr);
    EXPECT_EQ(kept(), (std::vector<Kept>{{"A", "mine", "{\"blocks\":[]}", 1700000005},
                                         {"L", "only here", "{\"blocks\":[]}", 1700000003},
                                         {"S", "only there", "{\"blocks\":[]}", 1700000004}}));
    const std::string stored = server_.archivesOf(kUser);
    // The names are searched with their quotes, so a match is a whole JSON text and not a part of
    // a longer name.
    for (const char* name : {"\"mine\"", "\"only here\"", "\"only there\""})
        EXPECT_NE(stored.find(name), std::string::npos) << name;
    EXPECT_EQ(stored.find("theirs"), std::string::npos);
}

TEST_F(ArchiveSyncTest, NewerServerRecordsRewriteTheTableWithoutAnUpload) {
    saveLocally({archive("A", "old", 1700000001)});
    // The server's A is newer, 1700000009 against 1700000001, and the phone holds nothing that the
    // server lacks. The merged list then equals the server's, which leaves no reason to send it
    // back.
    server_.setArchives(kUser, UploadData::documentText({archive("A", "new", 1700000009)}));
    refresh();
    settleUploads(0);
    EXPECT_EQ(successes_, 1);
    EXPECT_EQ(uploads(), 0u);
    EXPECT_EQ(kept(), (std::vector<Kept>{{"A", "new", "{\"blocks\":[]}", 1700000009}}));
}

TEST_F(ArchiveSyncTest, ANewerServerRecordWithoutAProgramDocumentDoesNotEmptyTheLocalOne) {
    saveLocally({archive("A", "mine", 1700000001, "{\"v\":1}")});
    // The server's record is newer, but its ArchiveJSON is the number 5 and not a text. Going by
    // time alone would replace a working program with one that has no document.
    server_.setArchives(
        kUser,
        R"({"RootArray":[{"UniqueID":"A","ArchiveName":"theirs","ArchiveJSON":5,"CreateTime":1700000009}]})");
    refresh();
    settleUploads(1);
    EXPECT_EQ(successes_, 1);
    EXPECT_EQ(kept(), (std::vector<Kept>{{"A", "mine", "{\"v\":1}", 1700000001}}));
    EXPECT_NE(server_.archivesOf(kUser).find("\"mine\""), std::string::npos);
}

// A newer server record whose program document the editors could not open (cut short, not an
// object, nested past what is read) does not replace the user's good one; the server is given the
// good one back. A good newer document still wins.
TEST_F(ArchiveSyncTest, ANewerServerRecordWithAnUnreadableProgramDocumentKeepsTheLocalOne) {
    // A hundred nested arrays, correctly closed: well-formed JSON that is refused for its depth
    // alone, unlike the "cut short" case.
    const std::string tooDeep = std::string(100, '[') + std::string(100, ']');
    struct Case {
        const char* name;
        std::string document;
        bool local;
    };
    // The last field says whether the local record should survive. The "good" case is the control:
    // with the same two times and a readable document the server's record wins, so it is the
    // document that decides in the other four.
    const Case cases[] = {{"cut short", "{\"v\":", true},
                          {"an array", "[1,2]", true},
                          {"a text", "\"x\"", true},
                          {"too deep", "{\"a\":" + tooDeep + "}", true},
                          {"good", "{\"v\":2}", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        saveLocally({archive("A", "mine", 1700000001, "{\"v\":1}")});
        server_.setArchives(kUser,
                            UploadData::documentText({archive("A", "theirs", 1700000009, c.document)}));
        const std::size_t uploaded = uploads();
        successes_ = 0;
        refresh();
        settleUploads(uploaded + (c.local ? 1 : 0));
        EXPECT_EQ(successes_, 1);
        // An exact comparison after the wait: one upload when the local program is given back to
        // the server, none when the server's record was taken.
        EXPECT_EQ(uploads(), uploaded + (c.local ? 1 : 0));
        EXPECT_EQ(kept(), c.local ? (std::vector<Kept>{{"A", "mine", "{\"v\":1}", 1700000001}})
                                  : (std::vector<Kept>{{"A", "theirs", c.document, 1700000009}}));
        EXPECT_NE(server_.archivesOf(kUser).find(c.local ? "\"mine\"" : "\"theirs\""), std::string::npos);
    }
}

TEST_F(ArchiveSyncTest, RecordsWithoutIdOrTimeAreKeptWithNewOnes) {
    saveLocally({archive("A", "mine", 1700000001)});
    // Four elements: a record without an id, one with the phone's id A but no time, one whose time
    // is a text, and the number 7, which is no record. With the phone's own program that leaves
    // three rows: A stays "mine" against its undated rival, and the 7 is passed over.
    server_.setArchives(kUser,
                        R"({"RootArray":[{"ArchiveName":"no id","ArchiveJSON":"{}","CreateTime":1700000002},)"
                        R"({"UniqueID":"A","ArchiveName":"no time","ArchiveJSON":"{}"},)"
                        R"({"UniqueID":"B","ArchiveName":"fresh","ArchiveJSON":"{}","CreateTime":"x"},7]})");
    refresh();
    settleUploads(1);
    const std::vector<Kept> now = kept();
    ASSERT_EQ(now.size(), 3u);
    int mine = 0, noId = 0, fresh = 0;
    for (const Kept& k : now) {
        // A comparison adds 1 or 0, so each counter says how many rows fit. Exactly 1 is expected,
        // which rules out a lost record as well as a doubled one.
        mine += std::get<1>(k) == "mine" && std::get<0>(k) == "A";
        noId += std::get<1>(k) == "no id" && std::get<3>(k) == 1700000002;
        // Stored with a creation time and a unique id of its own.
        fresh += std::get<1>(k) == "fresh" && std::get<3>(k) > 0 && std::get<0>(k) != "B" &&
                 !std::get<0>(k).empty();
    }
    EXPECT_EQ(mine, 1);
    EXPECT_EQ(noId, 1);
    EXPECT_EQ(fresh, 1);
}

// Server records that cannot be told apart by their unique ids: each gets one of its own, the
// server learns them, and the list's delete removes only the ticked program.
TEST_F(ArchiveSyncTest, ServerProgramsWithoutIdsOfTheirOwnAreKeptApartAndDeletedOneByOne) {
    saveLocally({archive("R", "mine", 1700000001, "{\"mine\":1}")});
    // Each record has a document of its own, numbered 1 to 5, so a mix-up between programs shows
    // in the content. "theirs" shares the id R with the phone's program and is older, 1700000000
    // against 1700000001, so it gives way: one local program and four from the server make five.
    server_.setArchives(
        kUser,
        R"({"RootArray":[{"ArchiveName":"no id","ArchiveJSON":"{\"n\":1}","CreateTime":1700000005},)"
        R"({"ArchiveName":"empty id","ArchiveJSON":"{\"n\":2}","CreateTime":1700000004,"UniqueID":""},)"
        R"({"ArchiveName":"twice","ArchiveJSON":"{\"n\":3}","CreateTime":1700000003,"UniqueID":"T"},)"
        R"({"ArchiveName":"twice too","ArchiveJSON":"{\"n\":4}","CreateTime":1700000002,"UniqueID":"T"},)"
        R"({"ArchiveName":"theirs","ArchiveJSON":"{\"n\":5}","CreateTime":1700000000,"UniqueID":"R"}]})");
    ProgrammingArchiveScene* list = ProgrammingArchiveScene::create(true);
    ASSERT_NE(list, nullptr);
    scene()->addChild(list);
    ASSERT_TRUE(tap(list->getChildByTag(ProgrammingArchiveScene::kSyncTag)));
    ASSERT_TRUE(waitFor([&] { return list->getListView()->getItems().size() == 5u; }));
    settleUploads(1);

    // Each program under an id of its own; the ids that were fine stay as they were.
    std::map<std::string, std::string> idOf;
    // Keyed by name, so the size check below also proves that five different names survived. The
    // set of ids then has to reach the same size, which it cannot if two programs share an id.
    for (const Kept& k : kept()) idOf[std::get<1>(k)] = std::get<0>(k);
    ASSERT_EQ(idOf.size(), 5u);
    std::set<std::string> ids;
    for (const auto& [name, id] : idOf) {
        EXPECT_FALSE(id.empty()) << name;
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), 5u);
    EXPECT_EQ(idOf["mine"], "R");
    // Of the two records with the id T the first keeps it, and "twice too" is given a new one.
    EXPECT_EQ(idOf["twice"], "T");
    // Opening a program reads its own document.
    const std::pair<const char*, const char*> documents[] = {{"no id", "{\"n\":1}"},
                                                             {"empty id", "{\"n\":2}"},
                                                             {"twice", "{\"n\":3}"},
                                                             {"twice too", "{\"n\":4}"},
                                                             {"mine", "{\"mine\":1}"}};
    for (const auto& [name, document] : documents) {
        ArchiveDataBase opened;
        // Looks each program up by the id it ended with. With shared ids this lookup could return
        // another program's document under the right name.
        table()->queryArchiveByUniqueID(idOf[name], opened);
        EXPECT_EQ(opened.ArchiveJSON, document) << name;
    }
    // The server holds the same programs under the same ids.
    const std::string stored = server_.archivesOf(kUser);
    for (const auto& [name, id] : idOf)
        EXPECT_NE(stored.find("\"ArchiveName\":\"" + name + "\""), std::string::npos) << name;
    for (const std::string& id : ids)
        EXPECT_NE(stored.find("\"UniqueID\":\"" + id + "\""), std::string::npos) << id;
    EXPECT_EQ(stored.find("\"UniqueID\":\"\""), std::string::npos);

    // Tick "empty id" and delete it through the list's button and the confirmation.
    ASSERT_NO_FATAL_FAILURE(deleteByFinger(list, idOf["empty id"]));
    ASSERT_TRUE(waitFor([&] { return list->getListView()->getItems().size() == 4u; }));
    // The merge made the first upload and the deletion makes the second.
    settleUploads(2);
    std::vector<std::string> left;
    for (const Kept& k : kept()) left.push_back(std::get<1>(k));
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"mine", "no id", "twice", "twice too"}));
    const std::string after = server_.archivesOf(kUser);
    EXPECT_EQ(after.find("\"empty id\""), std::string::npos);
    for (const char* name : {"\"mine\"", "\"no id\"", "\"twice\"", "\"twice too\""})
        EXPECT_NE(after.find(name), std::string::npos) << name;
}

// Ids the store cannot carry, or not texts at all: those records get ids of their own and the
// merge goes through.
TEST_F(ArchiveSyncTest, ServerIdsTheStoreCannotCarryAreReplaced) {
    // The ids are a text with an escaped NUL inside, a number and a null. The raw strings keep the
    // backslash, so the escape reaches the JSON parser rather than the C++ compiler.
    for (const char* id : {R"("UniqueID":"bad\u0000id")", R"("UniqueID":5)", R"("UniqueID":null)"}) {
        SCOPED_TRACE(id);
        saveLocally({});
        server_.setArchives(kUser, std::string(R"({"RootArray":[{"ArchiveName":"odd","ArchiveJSON":"{}",)") +
                                       R"("CreateTime":1700000005,)" + id + "}]}");
        const std::size_t before = uploads();
        refresh();
        settleUploads(before + 1);
        const std::vector<Kept> now = kept();
        ASSERT_EQ(now.size(), 1u);
        const std::string& given = std::get<0>(now[0]);
        // The id given here is 36 characters long, so it cannot be any of the three that came from
        // the server.
        EXPECT_EQ(given.size(), 36u);
        EXPECT_EQ(std::get<1>(now[0]), "odd");
        EXPECT_NE(server_.archivesOf(kUser).find("\"UniqueID\":\"" + given + "\""), std::string::npos);
    }
}

// A server program without a creation time is saved here with a date and an id of its own, and
// the server is given them: Synchronise again and it is not saved a second time. On a phone
// with nothing saved, and on one whose only program the server holds newer, nothing else would
// make the merge upload.
TEST_F(ArchiveSyncTest, AnUndatedServerProgramIsSavedOnceHoweverOftenTheListIsSynchronised) {
    // The second list holds S with the time 1700000001, older than the server's 1700000009, so S
    // is simply replaced. Both passes thus end with the same two programs.
    const std::vector<std::vector<ArchiveDataBase>> locals = {{}, {archive("S", "older", 1700000001)}};
    for (const std::vector<ArchiveDataBase>& local : locals) {
        SCOPED_TRACE(local.size());
        saveLocally(local);
        server_.setArchives(
            kUser, R"({"RootArray":[{"ArchiveName":"undated","ArchiveJSON":"{\"u\":1}","UniqueID":"U"},)"
                   R"({"ArchiveName":"dated","ArchiveJSON":"{}","CreateTime":1700000009,"UniqueID":"S"}]})");
        const std::size_t uploaded = uploads();
        const std::size_t fetched = fetches();
        ProgrammingArchiveScene* list = ProgrammingArchiveScene::create(true);
        ASSERT_NE(list, nullptr);
        scene()->addChild(list);
        ASSERT_TRUE(tap(list->getChildByTag(ProgrammingArchiveScene::kSyncTag)));
        ASSERT_TRUE(waitFor([&] { return list->getListView()->getItems().size() == 2u; }));
        EXPECT_TRUE(waitFor([&] { return uploads() == uploaded + 1; }, 300));
        settleUploads(uploaded);
        const std::vector<Kept> first = kept();
        ASSERT_EQ(first.size(), 2u);
        // The rows are sorted by id and the undated program's id has just been made up, so it may
        // stand before or after S; it is picked by its name.
        const Kept& undated = std::get<1>(first[0]) == "undated" ? first[0] : first[1];
        ASSERT_EQ(std::get<1>(undated), "undated");
        EXPECT_EQ(std::get<0>(undated).size(), 36u);
        EXPECT_GT(std::get<3>(undated), 0);
        EXPECT_EQ(std::get<2>(undated), "{\"u\":1}");
        // The server holds it as it is saved here.
        const std::string stored = server_.archivesOf(kUser);
        EXPECT_NE(stored.find("\"UniqueID\":\"" + std::get<0>(undated) + "\""), std::string::npos) << stored;
        EXPECT_NE(stored.find("\"CreateTime\":" + std::to_string(std::get<3>(undated))), std::string::npos);
        // The id U that came with the undated record is replaced on the server too. Were it left
        // there beside the new one, the next merge would see a program it does not know and save
        // it again.
        EXPECT_EQ(stored.find("\"UniqueID\":\"U\""), std::string::npos);
        // The list says it dated a program.
        EXPECT_EQ(dialogOver(list), "Your saved programs have been brought up to date");
        closeDialogOver(list);

        ASSERT_TRUE(tap(list->getChildByTag(ProgrammingArchiveScene::kSyncTag)));
        // Two fetches since the start of this pass, one for each tap on Synchronise.
        ASSERT_TRUE(waitFor([&] { return fetches() == fetched + 2; }));
        settleUploads(uploaded);
        // The comparison takes in ids and times, so a second run that gave the program a fresh id
        // or date would fail here even with the number of rows unchanged.
        EXPECT_EQ(kept(), first);
        EXPECT_EQ(list->getListView()->getItems().size(), 2u);
        EXPECT_EQ(dialogOver(list), "");
        list->removeFromParent();
    }
}

// The store answers the list of saved programs short (counts it could not fill) or not at all
// while a merge reads it: the table stays as it is, nothing is uploaded, and the refresh ends as a
// failed one. With the store answering whole again, Synchronise merges.
TEST_F(ArchiveSyncTest, AMergeThatCannotReadTheWholeLocalListChangesNothing) {
    for (ListAnswer answer : {ListAnswer::Short, ListAnswer::Failed}) {
        SCOPED_TRACE(static_cast<int>(answer));
        saveLocally({archive("A", "one", 1700000003, "{\"a\":1}"), archive("B", "two", 1700000002),
                     archive("C", "three", 1700000001, "{\"c\":3}")});
        server_.setArchives(kUser, UploadData::documentText({archive("S", "from the web", 1700000009)}));
        const std::vector<Kept> whole = kept();
        const std::size_t uploaded = uploads();
        const std::size_t fetched = fetches();
        // The log keeps earlier lines, so without clearing it the second pass would find the
        // message of the first and not wait for its own.
        engine::Log::clearRecent();
        ProgrammingArchiveScene* list = ProgrammingArchiveScene::create(true);
        ASSERT_NE(list, nullptr);
        scene()->addChild(list);
        // Switched after the list has been created, so the list itself was filled from whole
        // answers and the merge is what meets the spoiled one.
        answerLists(answer);
        ASSERT_TRUE(tap(list->getChildByTag(ProgrammingArchiveScene::kSyncTag)));
        ASSERT_TRUE(waitFor([&] { return fetches() == fetched + 1; }));
        EXPECT_TRUE(waitFor([] { return engine::Log::recentContains("could not be read whole"); }, 300));
        step(60);
        // Back to whole answers before kept() reads the table, since that read goes through the
        // same store.
        answerLists(ListAnswer::Whole);
        EXPECT_EQ(kept(), whole);
        EXPECT_EQ(uploads(), uploaded);
        EXPECT_EQ(server_.archivesOf(kUser).find("\"one\""), std::string::npos);

        // The refresh did not end as a success: its time-out tells the user.
        advance(20.5f);
        EXPECT_EQ(dialogOver(list), "Data transfer failed, please try again");
        closeDialogOver(list);

        ASSERT_TRUE(tap(list->getChildByTag(ProgrammingArchiveScene::kSyncTag)));
        // Three local programs and S from the server. This second tap shows that the failed merge
        // left nothing behind that blocks the next one.
        ASSERT_TRUE(waitFor([&] { return list->getListView()->getItems().size() == 4u; }));
        settleUploads(uploaded + 1);
        std::vector<Kept> merged = whole;
        merged.emplace_back("S", "from the web", "{\"blocks\":[]}", 1700000009);
        std::sort(merged.begin(), merged.end());
        EXPECT_EQ(kept(), merged);
        for (const char* name : {"\"one\"", "\"two\"", "\"three\"", "\"from the web\""})
            EXPECT_NE(server_.archivesOf(kUser).find(name), std::string::npos) << name;
        list->removeFromParent();
    }
}

// A saved program starts a full upload, which replaces the server's copy: while the store cannot
// answer the whole list, nothing is sent, and the next upload sends every program.
TEST_F(ArchiveSyncTest, AFullUploadThatCannotReadTheWholeLocalListSendsNothing) {
    for (ListAnswer answer : {ListAnswer::Short, ListAnswer::Failed}) {
        SCOPED_TRACE(static_cast<int>(answer));
        const std::vector<ArchiveDataBase> saved = {archive("A", "one", 1700000003),
                                                    archive("B", "two", 1700000002),
                                                    archive("C", "three", 1700000001)};
        saveLocally(saved);
        // The server starts with exactly the phone's programs, so any upload made from a short
        // list would change this text.
        const std::string before = UploadData::documentText(saved);
        server_.setArchives(kUser, before);
        const std::size_t uploaded = uploads();
        engine::Log::clearRecent();
        answerLists(answer);
        // The insertion itself succeeds, since the spoiled answers concern lists; it is the upload
        // it starts that has to give up.
        table()->insertArchive(archive("", "four", 0));
        EXPECT_TRUE(waitFor([] { return engine::Log::recentContains("nothing uploaded"); }, 300));
        settleUploads(uploaded);
        answerLists(ListAnswer::Whole);
        EXPECT_EQ(uploads(), uploaded);
        EXPECT_EQ(server_.archivesOf(kUser), before);

        table()->insertArchive(archive("", "five", 0));
        settleUploads(uploaded + 1);
        // Three programs from the start plus "four" and "five": the one whose upload was dropped
        // is in the table and goes out with the next.
        EXPECT_EQ(kept().size(), 5u);
        for (const char* name : {"\"one\"", "\"two\"", "\"three\"", "\"four\"", "\"five\""})
            EXPECT_NE(server_.archivesOf(kUser).find(name), std::string::npos) << name;
    }
}

TEST_F(ArchiveSyncTest, AMergeTheTableCannotTakeKeepsTheOldRowsAndUploadsNothing) {
    saveLocally({archive("A", "mine", 1700000001), archive("B", "other", 1700000002)});
    // The name contains an escaped NUL, which the table refuses, while the id and the time are in
    // order. The failure thus comes from writing the merged list and not from reading the
    // document.
    const std::string before =
        R"({"RootArray":[{"UniqueID":"S","ArchiveName":"bad\u0000name","ArchiveJSON":"{}",)"
        R"("CreateTime":1700000003}]})";
    server_.setArchives(kUser, before);
    const std::vector<Kept> whole = kept();
    refresh();
    ASSERT_TRUE(waitFor([] { return engine::Log::recentContains("could not take the merged list"); }));
    settleUploads(0);
    // Writing the merged list replaces the table's rows, so the old ones must come through a
    // refused write unchanged.
    EXPECT_EQ(kept(), whole);
    EXPECT_EQ(uploads(), 0u);
    EXPECT_EQ(server_.archivesOf(kUser), before);
    // Nothing was merged: the refresh ends as a failed one.
    advance(20.5f);
    // A merge that could not be stored does not count as a success, although the fetch went well;
    // the refresh is left to its time-out.
    EXPECT_EQ(successes_, 0);
    EXPECT_EQ(failures_, 1);
}

// ---- Tasks ----

TEST_F(ArchiveSyncTest, ChangedProgramsAreCopiedIntoTheServersDocument) {
    saveLocally({archive("A", "renamed", 1700000007, "{\"v\":2}"), archive("N", "new", 1700000008)});
    // The server's A has an ArchiveID and a sourceStatement that differ from the phone's, and Z
    // has nothing but an id. This shows which members a task writes and that other records pass
    // through as they are.
    server_.setArchives(kUser, R"({"RootArray":[{"ArchiveID":5,"ArchiveName":"old","ArchiveJSON":"{}",)"
                               R"("sourceStatement":"s","CreateTime":1,"UniqueID":"A"},{"UniqueID":"Z"}]})");
    sync()->askArchives2(new UpDataType(UpDataTypeRename, {"N", "A", "gone"}));
    settleUploads(1);
    // A keeps its place, its ArchiveID 5 and its sourceStatement, and takes the new name, document
    // and time. N is unknown to the server and is added at the end with all six members, under the
    // phone's ArchiveID 2. The id "gone" is not in the table and leaves no trace.
    EXPECT_EQ(server_.archivesOf(kUser),
              R"({"RootArray":[{"ArchiveID":5,"ArchiveName":"renamed","ArchiveJSON":"{\"v\":2}",)"
              R"("sourceStatement":"s","CreateTime":1700000007,"UniqueID":"A"},{"UniqueID":"Z"},)"
              R"({"ArchiveID":2,"ArchiveName":"new","ArchiveJSON":"{\"blocks\":[]}","sourceStatement":"",)"
              R"("CreateTime":1700000008,"UniqueID":"N"}]})");
    EXPECT_TRUE(engine::Log::recentContains("upArchiveFunc2"));
}

TEST_F(ArchiveSyncTest, ATaskForProgramsNoLongerSavedUploadsNothing) {
    server_.setArchives(kUser, R"({"RootArray":[{"UniqueID":"A"}]})");
    // The phone's table holds no A, so there is nothing to copy into the document. The server's
    // record stays, since a change task is no deletion.
    sync()->askArchives2(new UpDataType(UpDataTypeChange, {"A"}));
    ASSERT_TRUE(waitFor([&] { return fetches() == 1; }));
    settleUploads(0);
    EXPECT_EQ(uploads(), 0u);
}

TEST_F(ArchiveSyncTest, ADeletionRemovesOnlyTheFirstMatchAndIsNotRestoredByALaterMerge) {
    saveLocally({archive("K", "kept", 1700000001)});
    server_.setArchives(
        kUser,
        R"({"RootArray":[{"UniqueID":"D","ArchiveName":"one"},{"UniqueID":"K","ArchiveName":"kept","ArchiveJSON":"{\"blocks\":[]}","CreateTime":1700000001},{"UniqueID":"D","ArchiveName":"two"}]})");
    // Two records share the id D, and one listed id takes out one record, the first. The id
    // "absent" matches nothing and does not stop the rest of the task.
    sync()->askArchives2(new UpDataType(UpDataTypeDelete, {"D", "absent"}));
    settleUploads(1);
    const std::string stored = server_.archivesOf(kUser);
    EXPECT_EQ(stored.find("\"one\""), std::string::npos);
    EXPECT_NE(stored.find("\"two\""), std::string::npos);

    // Nothing to remove: nothing uploaded.
    sync()->askArchives2(new UpDataType(UpDataTypeDelete, {"absent"}));
    // The fetch is made all the same, because only the server's document can tell whether the id
    // is in it.
    ASSERT_TRUE(waitFor([&] { return fetches() == 2; }));
    settleUploads(1);
    EXPECT_EQ(uploads(), 1u);
}

// A program deleted from the list while the server cannot be reached stays deleted: what comes
// next (Synchronise, or another program saved) leaves it out of the server's copy, and from then on
// a Synchronise never brings it back.
TEST_F(ArchiveSyncTest, AProgramDeletedWhileTheServerFailsStaysDeleted) {
    for (const bool saveNext : {false, true}) {
        SCOPED_TRACE(saveNext ? "another program saved next" : "Synchronise next");
        saveLocally({archive("K", "kept", 1700000001), archive("D", "deleted", 1700000002)});
        server_.setArchives(kUser, UploadData::documentText({archive("K", "kept", 1700000001),
                                                             archive("D", "deleted", 1700000002)}));
        ProgrammingArchiveScene* list = ProgrammingArchiveScene::create(true);
        ASSERT_NE(list, nullptr);
        scene()->addChild(list);
        ASSERT_EQ(list->getListView()->getItems().size(), 2u);

        // With the fetch answered by a 500 the deletion goes through on the phone, but its task
        // gets no document to remove the program from.
        server_.answer("Archived", "archive_information", 500, "");
        const std::size_t fetched = fetches();
        ASSERT_NO_FATAL_FAILURE(deleteByFinger(list, "D"));
        ASSERT_TRUE(waitFor([&] { return fetches() == fetched + 1; }));
        settleUploads(0);
        server_.clearAnswer("Archived", "archive_information");
        ASSERT_EQ(list->getListView()->getItems().size(), 1u);
        // Confirms the starting point: the server still has the program that the phone has
        // deleted. Without this the later checks would prove nothing.
        ASSERT_NE(server_.archivesOf(kUser).find("\"deleted\""), std::string::npos);

        const std::size_t uploaded = uploads();
        if (saveNext) {
            ASSERT_FALSE(table()->insertArchiveUn("saved next", "{\"blocks\":[]}").empty());
        } else {
            ASSERT_TRUE(tap(list->getChildByTag(ProgrammingArchiveScene::kSyncTag)));
        }
        settleUploads(uploaded + 1);
        EXPECT_EQ(server_.archivesOf(kUser).find("\"deleted\""), std::string::npos)
            << server_.archivesOf(kUser);
        EXPECT_NE(server_.archivesOf(kUser).find("\"kept\""), std::string::npos);

        // Taken by the server: a later Synchronise has nothing to bring back.
        EXPECT_TRUE(table()->unconfirmedDeletions().uniqueIds.empty());
        const std::size_t after = uploads();
        ASSERT_TRUE(tap(list->getChildByTag(ProgrammingArchiveScene::kSyncTag)));
        settleUploads(after + 1);
        EXPECT_EQ(server_.archivesOf(kUser).find("\"deleted\""), std::string::npos);
        for (const Kept& k : kept()) EXPECT_NE(std::get<0>(k), "D");
        // The kept program, plus the one saved next in the second pass.
        EXPECT_EQ(list->getListView()->getItems().size(), saveNext ? 2u : 1u);
        list->removeFromParent();
    }
}

// A rename or a delete the phone's store refuses (a full disk) changes nothing on the server
// either: it keeps the program under its old name, and a later edit of it still reaches it.
TEST_F(ArchiveSyncTest, ARenameOrADeleteTheStoreRefusesLeavesTheServersCopyAsThePhonesIs) {
    saveLocally({archive("K", "kept", 1700000001), archive("R", "refused", 1700000002)});
    server_.setArchives(kUser, UploadData::documentText(
                                   {archive("K", "kept", 1700000001), archive("R", "refused", 1700000002)}));
    ProgrammingArchiveScene* list = ProgrammingArchiveScene::create(true);
    ASSERT_NE(list, nullptr);
    scene()->addChild(list);
    ASSERT_EQ(list->getListView()->getItems().size(), 2u);
    auto refuse = [](const char* event) {
        // A trigger that raises an error before the change makes the store refuse just this kind
        // of statement, while reads and the other kinds still work. Both refusals use the same
        // trigger name, so each block drops the trigger before the next one creates it.
        localStorageUpdate((std::string("CREATE TRIGGER full_disk BEFORE ") + event +
                            " ON ArchiveTable BEGIN SELECT RAISE(FAIL,'database or disk is full'); END;")
                               .c_str());
    };
    // The box is looked up anew for each rename instead of being kept, so a list that rebuilds its
    // rows leaves no old pointer here. Its name is the program's unique id, like that of the tick
    // box.
    auto nameBox = [list]() -> engine::ui::EditBox* {
        for (engine::ui::Widget* row : list->getListView()->getItems())
            for (engine::Node* child : row->getChildren())
                if (auto* box = dynamic_cast<engine::ui::EditBox*>(child); box && box->getName() == "R")
                    return box;
        return nullptr;
    };
    auto rename = [&](const std::string& to) {
        engine::ui::EditBox* box = nameBox();
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(tap(box));
        ASSERT_TRUE(box->isEditing());
        // The length is read once, before the first deletion, since the text shrinks with each
        // step. For these ASCII names one step removes one character.
        for (std::size_t i = box->getText().size(); i > 0; --i) box->deleteBackward();
        box->typeText(to);
        box->pressReturn();
    };
    // Reduces the server's copy to sorted id=name pairs, so the comparison does not depend on the
    // order of the records. A copy that is no object or has no array gives an empty list, which
    // fails the comparison instead of crashing.
    auto serverNames = [this] {
        std::vector<std::string> out;
        rapidjson::Document document;
        document.Parse(server_.archivesOf(kUser).c_str());
        if (!document.IsObject() || !document.HasMember("RootArray")) return out;
        for (const rapidjson::Value& element : document["RootArray"].GetArray())
            out.push_back(element["UniqueID"].GetString() + std::string("=") +
                          element["ArchiveName"].GetString());
        std::sort(out.begin(), out.end());
        return out;
    };
    const std::string refusedText = "The program could not be saved; the saved copy is unchanged";
    const std::vector<std::string> before{"K=kept", "R=refused"};

    {
        SCOPED_TRACE("a refused rename");
        const std::size_t fetched = fetches();
        refuse("UPDATE");
        rename("renamed");
        step(5);
        EXPECT_EQ(dialogOver(list), refusedText);
        closeDialogOver(list);
        localStorageUpdate("DROP TRIGGER full_disk;");
        settleUploads(0);
        // A rename is passed on by a task that begins with a fetch, so an unchanged number of
        // fetches shows that no task was started at all.
        EXPECT_EQ(fetches(), fetched);
        EXPECT_EQ(serverNames(), before);
    }
    {
        SCOPED_TRACE("a refused delete");
        const std::size_t fetched = fetches();
        refuse("DELETE");
        ASSERT_NO_FATAL_FAILURE(deleteByFinger(list, "R"));
        step(5);
        EXPECT_EQ(dialogOver(list), refusedText);
        closeDialogOver(list);
        localStorageUpdate("DROP TRIGGER full_disk;");
        settleUploads(0);
        EXPECT_EQ(fetches(), fetched);
        EXPECT_EQ(serverNames(), before);
        // A refused deletion must not be remembered as one the server still has to learn of, or a
        // later merge would remove a program that the phone still holds.
        EXPECT_TRUE(table()->unconfirmedDeletions().uniqueIds.empty());
        ASSERT_EQ(list->getListView()->getItems().size(), 2u);
    }
    {
        SCOPED_TRACE("a later edit, then Synchronise");
        const std::size_t uploaded = uploads();
        rename("edited");
        step(5);
        EXPECT_EQ(dialogOver(list), "");
        settleUploads(uploaded + 1);
        // The edit arrives under the id R, so the server's record is updated in place and no
        // second one appears.
        EXPECT_EQ(serverNames(), (std::vector<std::string>{"K=kept", "R=edited"}));
        ASSERT_TRUE(tap(list->getChildByTag(ProgrammingArchiveScene::kSyncTag)));
        settleUploads(uploaded + 2);
        EXPECT_EQ(serverNames(), (std::vector<std::string>{"K=kept", "R=edited"}));
    }
    list->removeFromParent();
}

TEST_F(ArchiveSyncTest, TheTableTellsTheSyncOfEachChange) {
    const std::string id = table()->insertArchiveUn("fresh", "{\"blocks\":[]}");
    ASSERT_FALSE(id.empty());
    settleUploads(1);
    EXPECT_NE(server_.archivesOf(kUser).find("\"UniqueID\":\"" + id + "\""), std::string::npos);
    // The id disappears from the server without a call to the sync in this case: both uploads come
    // from the table's own hooks.
    table()->delArchive(std::vector<std::string>{id});
    settleUploads(2);
    EXPECT_EQ(server_.archivesOf(kUser).find(id), std::string::npos);
}

// ---- Refresh ----

TEST_F(ArchiveSyncTest, WithoutANetworkTheRefreshOnlyShowsTheDialog) {
    // Replaces the type set in SetUp. The refresh ends at the network check, before the note is
    // shown and before anything is sent.
    java_->updateHelper().setNetworkType(-1);
    refresh();
    step(5);
    EXPECT_EQ(fetches(), 0u);
    EXPECT_EQ(note(), nullptr);
    EXPECT_NE(dialog(), nullptr);
    advance(21);
    // Time well past the limit brings neither callback, so a refresh that was turned away leaves
    // no timer running.
    EXPECT_EQ(successes_ + failures_, 0);
}

TEST_F(ArchiveSyncTest, AFetchWithAnotherTagEndsTheRefreshByItsTimeOut) {
    saveLocally({archive("A", "mine", 1700000001)});
    const std::vector<Kept> whole = kept();
    // The reply is sound except for its tag of 1; the replies that get applied in the other cases
    // carry a 2. Merging it would hide a mix-up of replies, so it is ignored and the refresh goes
    // on waiting.
    server_.answerEncoded("Archived", "archive_information", 200,
                          R"({"error":0,"tag":1,"info":{"content":"{\"RootArray\":[]}"}})");
    refresh();
    // The note is there as soon as the call returns, before any reply can have come.
    ASSERT_NE(note(), nullptr);
    EXPECT_EQ(note()->getLocalZOrder(), UploadData::kNoteZOrder);
    ASSERT_TRUE(waitFor([&] { return fetches() == 1; }));
    step(30);
    // An ignored reply is not reported at once: the failure has to come from the time-out, not
    // from the reply.
    EXPECT_EQ(failures_, 0);
    advance(20);
    EXPECT_EQ(failures_, 1);
    EXPECT_EQ(successes_, 0);
    EXPECT_EQ(note(), nullptr);
    ASSERT_NE(dialog(), nullptr);
    // The dialog has a z-order of its own, checked separately from the note's, since both are
    // added to the same scene.
    EXPECT_EQ(dialog()->getLocalZOrder(), UploadData::kFailureDialogZOrder);
    EXPECT_EQ(kept(), whole);
}

TEST_F(ArchiveSyncTest, ALateReplyIsStillMergedButOnlyTheFailureIsReported) {
    server_.setArchives(kUser, UploadData::documentText({archive("S", "late", 1700000004)}));
    // The server receives the request but keeps its reply back until release(), so the time-out is
    // sure to come first.
    server_.hold();
    refresh();
    ASSERT_TRUE(waitFor([&] { return fetches() == 1; }));
    advance(20.5f);
    EXPECT_EQ(failures_, 1);
    server_.release();
    ASSERT_TRUE(waitFor([&] { return kept().size() == 1; }));
    settleUploads(0);
    // The refresh was already reported as failed. Merging the late programs is still useful to the
    // user, but a second outcome for the same refresh would contradict the first.
    EXPECT_EQ(successes_, 0);
    EXPECT_EQ(failures_, 1);
}

// The Synchronise button of the list while the server sends a document it cannot read: the
// refresh ends as a failed one, with the failure dialog when its time is up, and nothing changes.
// An account that has never uploaded, sent no document at all, holds no programs: that refresh
// succeeds, and a program saved there reaches the server.
TEST_F(ArchiveSyncTest, AnUnreadableServerDocumentEndsTheRefreshAsAFailure) {
    saveLocally({archive("A", "mine", 1700000001)});
    const std::vector<Kept> whole = kept();
    ProgrammingArchiveScene* list = ProgrammingArchiveScene::create(true);
    ASSERT_NE(list, nullptr);
    scene()->addChild(list);
    // Four ways to be unreadable: no JSON at all, an object without the array, an array member of
    // the wrong type, and a document that is not an object.
    const char* const unreadable[] = {"<html>busy</html>", "{}", "{\"RootArray\":5}", "[1]"};
    for (const char* document : unreadable) {
        SCOPED_TRACE(document);
        rapidjson::Document reply(rapidjson::kObjectType);
        rapidjson::Value info(rapidjson::kObjectType);
        // The document goes in as a text value and the writer escapes it, so each sample can be
        // written plainly above. Passing the allocator makes the value hold its own copy.
        info.AddMember("content", rapidjson::Value(document, reply.GetAllocator()), reply.GetAllocator());
        reply.AddMember("error", 0, reply.GetAllocator());
        reply.AddMember("tag", 2, reply.GetAllocator());
        reply.AddMember("info", info, reply.GetAllocator());
        rapidjson::StringBuffer text;
        rapidjson::Writer<rapidjson::StringBuffer> writer(text);
        reply.Accept(writer);
        server_.answerEncoded("Archived", "archive_information", 200, text.GetString());
        const std::size_t fetched = fetches();
        ASSERT_TRUE(tap(list->getChildByTag(ProgrammingArchiveScene::kSyncTag)));
        ASSERT_TRUE(waitFor([&] { return fetches() == fetched + 1; }));
        step(60);
        // After the reply there is still no dialog; the failure is shown when the time is up, as
        // for a reply that never came.
        EXPECT_EQ(dialogOver(list), "");
        advance(20.5f);
        EXPECT_EQ(dialogOver(list), "Data transfer failed, please try again");
        closeDialogOver(list);
        EXPECT_EQ(kept(), whole);
        // Treating an unreadable document as an empty one would send the phone's programs over
        // whatever the server holds, so no upload may follow.
        EXPECT_EQ(uploads(), 0u);
    }

    server_.answerEncoded("Archived", "archive_information", 200,
                          R"({"error":0,"tag":2,"info":{"content":""}})");
    const std::size_t fetched = fetches();
    ASSERT_TRUE(tap(list->getChildByTag(ProgrammingArchiveScene::kSyncTag)));
    ASSERT_TRUE(waitFor([&] { return fetches() == fetched + 1; }));
    // The merge gives the server the phone's program.
    settleUploads(1);
    EXPECT_EQ(note(), nullptr);
    advance(20.5f);
    EXPECT_EQ(dialogOver(list), "");
    EXPECT_EQ(kept(), whole);
    const std::string id = table()->insertArchiveUn("saved next", "{\"blocks\":[]}");
    ASSERT_FALSE(id.empty());
    settleUploads(2);
    EXPECT_EQ(uploads(), 2u);
    // Looks into the second upload request itself: the first one came from the merge, the second
    // from the program just saved.
    EXPECT_NE(server_.requestsOf("Archived", "archivedProgram")[1].field("content").find(id),
              std::string::npos);
}

TEST_F(ArchiveSyncTest, AnAcknowledgedUploadEndsAWaitingRefresh) {
    // The fetch is answered with an error, which does not end the refresh; it goes on waiting, and
    // the direct upload below then finds it in that state.
    server_.answerEncoded("Archived", "archive_information", 200, R"({"error":1})");
    refresh();
    ASSERT_TRUE(waitFor([&] { return fetches() == 1; }));
    sync()->upArchives();
    settleUploads(1);
    EXPECT_EQ(successes_, 1);
    EXPECT_EQ(note(), nullptr);
    // Passes the limit once more to show that the success has also done away with the waiting
    // refresh's time-out.
    advance(21);
    EXPECT_EQ(failures_, 0);
}

TEST_F(ArchiveSyncTest, TheSavedProgramListsSynchroniseButtonMergesAndShowsTheServersPrograms) {
    saveLocally({archive("A", "mine", 1700000001)});
    server_.setArchives(kUser, UploadData::documentText({archive("S", "from the web", 1700000004)}));
    ProgrammingArchiveScene* list = ProgrammingArchiveScene::create(true);
    ASSERT_NE(list, nullptr);
    scene()->addChild(list);
    ASSERT_EQ(list->getListView()->getItems().size(), 1u);
    auto* button = dynamic_cast<engine::ui::Button*>(list->getChildByTag(ProgrammingArchiveScene::kSyncTag));
    ASSERT_NE(button, nullptr);
    // The button's text is compared with the looked-up text for "Synchronous", so the check holds
    // in whatever language the texts are given.
    EXPECT_EQ(button->getTitleText(), text("Synchronous"));
    ASSERT_TRUE(tap(button));
    ASSERT_TRUE(waitFor([&] { return list->getListView()->getItems().size() == 2u; }));
    settleUploads(1);
    EXPECT_NE(server_.archivesOf(kUser).find("\"mine\""), std::string::npos);

    // The list may go before a reply comes: nothing is left pointing at it.
    server_.hold();
    ASSERT_TRUE(tap(button));
    ASSERT_TRUE(waitFor([&] { return fetches() == 2; }));
    // The list, and with it the button, goes while the fetch is held back. The reply and then the
    // time-out both arrive afterwards, and the case passes if neither reaches for the removed
    // list; there is no value left to compare.
    list->removeFromParent();
    server_.release();
    step(60);
    advance(21);
}

TEST_F(ArchiveSyncTest, TheOlderTransportPostsAndOnlyLogsTheReply) {
    // The server's sync action refuses the older transport's multipart post (it lacks the
    // fields the action takes): the refusal is logged and nothing stored.
    const std::size_t before = server_.requests().size();
    // True says that the request was posted and answered, not that the server accepted it. The
    // count is compared without waiting, since the older transport returns after the exchange is
    // over.
    ASSERT_TRUE(sync()->uploadArchives("7", "a&b", "{\"k\":1}"));
    EXPECT_EQ(server_.requests().size(), before + 1);
    EXPECT_TRUE(engine::Log::recentContains("parseCallbackData: {\"error\":102"));
    EXPECT_EQ(server_.archivesOf(kUser), "");
    ASSERT_TRUE(sync()->downloadArchives());
    EXPECT_EQ(server_.requests().size(), before + 2);

    server_.stop();
    // With the server stopped there is no connection, and this is what the older transport reports
    // as false.
    EXPECT_FALSE(sync()->downloadArchives());
    EXPECT_TRUE(engine::Log::recentContains("error buffer"));
}

// ---- Accounts ----

// A fetch of A's programs still on its way when B signs in: its reply is A's document and is
// neither uploaded into B's account nor merged into the table, for a change (fetch, apply,
// upload) as for a refresh (fetch and merge).
TEST_F(ArchiveSyncTest, AFetchOfOneAccountAnsweredAfterAnotherSignedInIsDropped) {
    const std::string documentOfA = UploadData::documentText({archive("A0", "A older", 1700000001)});
    const std::string documentOfB = UploadData::documentText({archive("B1", "B own", 1700000004)});
    struct Case {
        const char* name;
        bool refresh;
    };
    // Both ways of using a fetched document are covered: a change would send it back with the
    // edit, a refresh would write it into the table.
    for (const Case& c : {Case{"a change", false}, Case{"a refresh", true}}) {
        SCOPED_TRACE(c.name);
        account()->setUser_login_uuid("user-A");
        saveLocally({archive("L", "on the phone", 1700000002)});
        server_.setArchives("user-A", documentOfA);
        server_.setArchives("user-B", documentOfB);
        const std::size_t fetched = fetches();
        const std::size_t uploaded = uploads();
        // Holding the reply is what makes the order certain: A's fetch is on its way, the account
        // changes, and then the reply arrives.
        server_.hold();
        if (c.refresh) {
            refresh();
        } else {
            ASSERT_FALSE(table()->insertArchiveUn("A new", "{\"blocks\":[1]}").empty());
        }
        ASSERT_TRUE(waitFor([&] { return fetches() == fetched + 1; }));
        // A signs out, B signs in (the account reply sets the uuid).
        account()->setUser_login_uuid("user-B");
        server_.release();
        settleUploads(uploaded);
        EXPECT_EQ(uploads(), uploaded);
        EXPECT_EQ(server_.archivesOf("user-B"), documentOfB);
        // The copy of A is unchanged too: the dropped change does not go to the account it was
        // made under either.
        EXPECT_EQ(server_.archivesOf("user-A"), documentOfA);
        for (const Kept& k : kept()) EXPECT_NE(std::get<1>(k), "A older");
        EXPECT_EQ(successes_, 0);
        // Lets the abandoned refresh reach its time-out inside this case; the dialogs it may leave
        // are cleared away below.
        advance(21);
        for (engine::Node* child :
             std::vector<engine::Node*>(scene()->getChildren().begin(), scene()->getChildren().end()))
            if (dynamic_cast<PopMenu*>(child)) child->removeFromParent();
    }
}

// ---- No saved program is lost to a server fault ----

class ArchiveSyncFault : public ArchiveSyncTest, public ::testing::WithParamInterface<sim::Fault> {};

TEST_P(ArchiveSyncFault, AFailedFetchLeavesEveryProgramAndTheServerCopyAlone) {
    saveLocally({archive("A", "mine", 1700000001), archive("B", "two", 1700000002)});
    // The server's record is the newer one, so if a damaged reply were applied after all, "mine"
    // would be replaced and the comparison would show it.
    server_.setArchives(kUser, UploadData::documentText({archive("A", "theirs", 1700000009)}));
    const std::vector<Kept> whole = kept();
    server_.fault("Archived", "archive_information", GetParam());
    refresh();
    ASSERT_TRUE(waitFor([&] { return fetches() == 1; }));
    step(60);
    advance(20.5f);
    EXPECT_EQ(failures_, 1);
    EXPECT_EQ(successes_, 0);
    EXPECT_EQ(kept(), whole);
    EXPECT_EQ(uploads(), 0u);
    // A task whose fetch fails uploads nothing over the server's copy either.
    sync()->askArchives2(new UpDataType(UpDataTypeDelete, {"A"}));
    // The fault stays set for this action, so the second fetch fails like the first and the
    // deletion task has no document to work on.
    ASSERT_TRUE(waitFor([&] { return fetches() == 2; }));
    step(60);
    EXPECT_EQ(uploads(), 0u);
    EXPECT_EQ(kept(), whole);
}

TEST_P(ArchiveSyncFault, AFailedUploadKeepsTheTableAndIsNotResent) {
    saveLocally({archive("A", "mine", 1700000005)});
    // Here the phone's record is the newer one, 1700000005 against 1700000001, so the merge has a
    // reason to upload and runs into the fault.
    server_.setArchives(kUser, UploadData::documentText({archive("A", "theirs", 1700000001)}));
    server_.fault("Archived", "archivedProgram", GetParam());
    const std::vector<Kept> whole = kept();
    refresh();
    ASSERT_TRUE(waitFor([&] { return uploads() == 1; }));
    step(120);
    // The refresh counts as a success once the merge is in the table; the failed upload does not
    // take that back.
    EXPECT_EQ(successes_, 1);
    EXPECT_EQ(uploads(), 1u);
    EXPECT_EQ(kept(), whole);
}

// Gives each parameter a readable suffix for the test's name, which may hold only letters and
// digits or underscores. The fault's number is the index, so the names must stand in the order of
// sim::Fault, and a fault added there needs a name here or the read goes past the end.
std::string faultName(const ::testing::TestParamInfo<sim::Fault>& info) {
    static const char* const kNames[] = {"None",    "Slow",       "Silent",  "Cut",
                                         "NotJson", "WrongTypes", "HugeBody"};
    return kNames[static_cast<int>(info.param)];
}

// Runs both cases above once for each of the five faults, ten tests in all. None and Slow have
// names in the table but are left out of the list.
INSTANTIATE_TEST_SUITE_P(Faults, ArchiveSyncFault,
                         ::testing::Values(sim::Fault::Silent, sim::Fault::CloseMidReply, sim::Fault::NotJson,
                                           sim::Fault::WrongTypes, sim::Fault::HugeBody),
                         faultName);

}  // namespace
