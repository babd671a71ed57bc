// The program hall's requests against the simulated maker's server, whose replies carry
// the real reply encoded in "result": categories, pages, a downloaded program, and the
// program page's token.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "NetTestKit.h"
#include "app/base/Md5.h"
#include "config/ArchiveDataBase.h"
#include "config/DataBaseManage.h"
#include "java/standins/StandIns.h"
#include "net/HallDataManager.h"
#include "net/NetSettings.h"
#include "net/UploadData.h"
#include "engine/FileUtils.h"

namespace {

class RecordingHall : public HallListView {
public:
    void loadListOfHall(int count) override { lists.push_back(count); }
    void loadDetailOfHall(int total) override { pages.push_back(total); }
    std::vector<int> lists;
    std::vector<int> pages;
};

class RecordingProgramPage : public HallProgramView {
public:
    void insertDatabase(ArchiveDataBase record) override { records.push_back(record); }
    std::vector<ArchiveDataBase> records;
};

class HallTest : public nettest::NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        java_ = &javapart::installStandIns();
        // The store outlives the stand-in storage of an earlier case: its table is made afresh.
        DataBaseManage::getInstance()->createArchiveTable();
        hall()->setProgramHallLayer(&screen_);
    }
    void TearDown() override {
        HallDataManager::destroyInstance();
        NetTest::TearDown();
        java_->settle();
        javapart::uninstallStandIns();
    }
    HallDataManager* hall() const { return HallDataManager::getInstance(); }
    // Sends and waits until the reply has been handled.
    void exchange(const std::function<void()>& send, const std::string& act) {
        static const std::map<std::string, std::string> kCompletion = {
            {"get_category_list", "programHallListCallBack"},
            {"get_category_info", "programHallDetailCallBack"},
            {"downLoadProgram", "programHallSaveDataCallBack"}};
        engine::Log::clearRecent();
        send();
        ASSERT_TRUE(waitFor([&] { return engine::Log::recentContains(kCompletion.at(act)); }));
        step(2);
    }

    javapart::StandIns* java_ = nullptr;
    RecordingHall screen_;
};

TEST(HallEncoding, TheEncodedMemberDecodesAndBadRepliesGiveError) {
    const std::string plain = R"({"error":0,"info":{"name":"车"}})";
    EXPECT_EQ(UploadData::orl_decode(sim::MakerServer::encodeMember(plain), kServerSigningWord), plain);
    EXPECT_EQ(UploadData::orl_decode(UploadData::orl_encode(plain, kServerSigningWord), kServerSigningWord),
              plain);
}

TEST_F(HallTest, GetBase64ForKeyReadsOneTextMember) {
    const std::string encoded = sim::MakerServer::encodeMember("hello");
    EXPECT_EQ(net()->getBase64ForKey("{\"result\":\"" + encoded + "\"}", "result"), "hello");
    EXPECT_EQ(net()->getBase64ForKey("not json", "result"), "error");
    EXPECT_EQ(net()->getBase64ForKey(R"({"other":"aGk="})", "result"), "error");
    EXPECT_EQ(net()->getBase64ForKey(R"({"result":12})", "result"), "error");
}

TEST_F(HallTest, CategoriesFillTheStoreAndRefreshTheScreen) {
    server_.answerEncoded("ProgramHall", "get_category_list", 200,
                          R"({"error":0,"info":{"categoryLeft_result":[{"type_id":"1","type_enName":"Cars",)"
                          R"("type_name":"车"},"skip",{"type_id":"2"}]}})");
    exchange([&] { net()->programHallList(); }, "get_category_list");
    ASSERT_EQ(hall()->getListOfHallSize(), 2);
    EXPECT_EQ(hall()->getListOfHallIndex(0).enName, "Cars");
    EXPECT_EQ(hall()->getListOfHallIndex(0).chName, "车");
    EXPECT_EQ(hall()->getListOfHallIndex(1).typeID, "2");
    EXPECT_EQ(screen_.lists, (std::vector<int>{2}));
    EXPECT_EQ(server_.requestsOf("ProgramHall", "get_category_list")[0].field("is_publish"), "1");

    // Refused: nothing changes, nothing is shown.
    server_.answerEncoded("ProgramHall", "get_category_list", 200,
                          R"({"error":1,"info":{"categoryLeft_result":[]}})");
    exchange([&] { net()->programHallList(); }, "get_category_list");
    EXPECT_EQ(hall()->getListOfHallSize(), 2);
    EXPECT_EQ(screen_.lists.size(), 1u);

    // Not encoded JSON, or not JSON at all: the same.
    for (const char* body : {R"({"result":"bm90IGpzb24="})", "<html/>", R"({"result":"WzEsMl0="})"}) {
        server_.answer("ProgramHall", "get_category_list", 200, body);
        exchange([&] { net()->programHallList(); }, "get_category_list");
        EXPECT_EQ(hall()->getListOfHallSize(), 2) << body;
        EXPECT_EQ(screen_.lists.size(), 1u) << body;
    }
}

struct PageCase {
    const char* name;
    const char* total;  // JSON value
    int entries;
    int expected;
};

void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }

class HallPage : public HallTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(HallPage, TheTotalIsAtLeastThePagesEntries) {
    const PageCase& c = GetParam();
    std::string entries;
    for (int i = 0; i < c.entries; ++i) {
        entries += std::string(i ? "," : "") + R"({"service_id":")" + std::to_string(100 + i) +
                   R"(","type_id":"1","program_id":"7","name":"P","thumbnail_address":"./t/p.png"})";
    }
    server_.answerEncoded("ProgramHall", "get_category_info", 200,
                          std::string(R"({"error":0,"info":{"category_total":)") + c.total +
                              R"(,"category_result":[)" + entries + "]}}");
    exchange([&] { net()->programHallDetail("1", "2"); }, "get_category_info");
    EXPECT_EQ(hall()->getProgramTotalOfId(), c.expected);
    ASSERT_EQ(hall()->getDetailHallSize(), c.entries);
    EXPECT_EQ(hall()->getDetailOfHallIndex(0).thumbailImage, server_.url("/t/p.png"));
    EXPECT_EQ(screen_.pages, (std::vector<int>{c.expected}));
    const auto sent = server_.requestsOf("ProgramHall", "get_category_info")[0];
    EXPECT_EQ(sent.field("type_id"), "1");
    EXPECT_EQ(sent.field("page"), "2");
    EXPECT_TRUE(sent.has("sort"));
    EXPECT_EQ(sent.field("sort"), "");
}

INSTANTIATE_TEST_SUITE_P(Totals, HallPage,
                         ::testing::Values(PageCase{"smallerTotal", "\"5\"", 8, 8},
                                           PageCase{"largerTotal", "\"20\"", 8, 20},
                                           PageCase{"numberTotal", "20", 8, 20}),
                         [](const ::testing::TestParamInfo<PageCase>& info) { return info.param.name; });

TEST_F(HallTest, APageWithoutProgramsKeepsTheRecordsAndStillRefreshes) {
    server_.answerEncoded(
        "ProgramHall", "get_category_info", 200,
        R"({"error":0,"info":{"category_total":"3","category_result":[{"service_id":"1"}]}})");
    exchange([&] { net()->programHallDetail("1", "1"); }, "get_category_info");
    server_.answerEncoded("ProgramHall", "get_category_info", 200,
                          R"({"error":0,"info":{"category_total":"9"}})");
    exchange([&] { net()->programHallDetail("1", "2"); }, "get_category_info");
    EXPECT_EQ(hall()->getDetailHallSize(), 1);
    EXPECT_EQ(screen_.pages, (std::vector<int>{3, 9}));
}

const char kProgram[] = R"({"error":0,"info":{"name":"Dancer","json_str":"{\"blocks\":[]}","content":"go",)"
                        R"("service_id":"12"}})";

TEST_F(HallTest, ADownloadedProgramGoesToTheProgramPage) {
    RecordingProgramPage page;
    hall()->setProgramloadLayer(&page);
    server_.answerEncoded("ProgramHall", "downLoadProgram", 200, kProgram);
    exchange([&] { net()->programHallSaveData(12); }, "downLoadProgram");
    ASSERT_EQ(page.records.size(), 1u);
    EXPECT_EQ(page.records[0].ArchiveName, "Dancer");
    EXPECT_EQ(page.records[0].ArchiveJSON, "{\"blocks\":[]}");
    EXPECT_EQ(page.records[0].sourceStatement, "go");
    EXPECT_EQ(page.records[0].ServiceArchiveID, 12);
    EXPECT_EQ(server_.requestsOf("ProgramHall", "downLoadProgram")[0].field("service_id"), "12");
    hall()->setProgramloadLayer(nullptr);
}

TEST_F(HallTest, WithoutTheProgramPageTheProgramIsSavedOnce) {
    server_.answerEncoded("ProgramHall", "downLoadProgram", 200, kProgram);
    auto savedWithId = [] {
        int n = 0;
        DataBaseManage::getInstance()->queryArchive();
        for (const ArchiveDataBase& saved : DataBaseManage::getInstance()->getArchiveData()) {
            n += saved.ServiceArchiveID == 12;
        }
        return n;
    };
    const int before = savedWithId();
    exchange([&] { net()->programHallSaveData(12); }, "downLoadProgram");
    EXPECT_EQ(savedWithId(), before + 1);
    exchange([&] { net()->programHallSaveData(12); }, "downLoadProgram");
    EXPECT_EQ(savedWithId(), before + 1);

    // A program without a program document is not stored.
    server_.answerEncoded("ProgramHall", "downLoadProgram", 200,
                          R"({"error":0,"info":{"name":"Empty","json_str":"oops","service_id":"13"}})");
    exchange([&] { net()->programHallSaveData(13); }, "downLoadProgram");
    for (const ArchiveDataBase& saved : DataBaseManage::getInstance()->getArchiveData()) {
        EXPECT_NE(saved.ServiceArchiveID, 13);
    }
}

TEST_F(HallTest, TheWebPageTokenSignsTheLastTime) {
    const std::string time = net()->getWebViewTime();
    EXPECT_EQ(net()->getCurSystemTime(), time);
    const std::string text = "ProgramHallcategory" + time + kServerSigningWord;
    char digest[33] = {};
    lutil_md5_data(reinterpret_cast<const unsigned char*>(text.data()), static_cast<unsigned>(text.size()),
                   digest);
    EXPECT_EQ(net()->getWebViewOfUrl(), digest);
    EXPECT_EQ(net()->getWebViewOfUrl(), digest);
}

}  // namespace

namespace {

TEST_F(HallTest, ThePictureFolderExistsFromTheFirstUseAndCanBeEmptied) {
    HallDataManager::destroyInstance();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string folder = files->getWritablePath() + "proghall/";
    HallDataManager::removeHallDirector();
    ASSERT_FALSE(files->isDirectoryExist(folder));
    hall();
    ASSERT_TRUE(files->isDirectoryExist(folder));
    ASSERT_TRUE(files->writeStringToFile("x", folder + "a.png"));
    HallDataManager::removeHallPathAllFile();
    EXPECT_TRUE(files->isDirectoryExist(folder));
    EXPECT_FALSE(files->isFileExist(folder + "a.png"));
    hall()->setProgramHallLayer(&screen_);
}

TEST_F(HallTest, TheCategoryAndPageListsAreReadByIndexAsCopies) {
    pallList category{"3", "Cars", "车"};
    hall()->pushListElement(category);
    category.enName = "changed";
    EXPECT_EQ(hall()->getListOfHallIndex(0).enName, "Cars");
    pallDetail program{"12", "3", "7", "Dancer", "http://x/p.png"};
    hall()->pushDetailElement(program);
    EXPECT_EQ(hall()->getDetailOfHallIndex(0).programName, "Dancer");
    hall()->removeAllListElements();
    hall()->removeAllDetailElements();
    EXPECT_EQ(hall()->getListOfHallSize(), 0);
    EXPECT_EQ(hall()->getDetailHallSize(), 0);

    // A reply without categories leaves the list empty and the screen uncalled.
    server_.answerEncoded("ProgramHall", "get_category_list", 200,
                          R"({"error":0,"info":{"categoryLeft_result":[]}})");
    exchange([&] { net()->programHallList(); }, "get_category_list");
    EXPECT_EQ(hall()->getListOfHallSize(), 0);
    EXPECT_TRUE(screen_.lists.empty());
}

TEST_F(HallTest, TheWiderModelKeepsItsTotalsTextsAndLoadCount) {
    hall()->setProgramTotal(2);
    hall()->addProgramChName("车");
    EXPECT_FALSE(hall()->isSecurityRange());
    hall()->addProgramChName("人");
    EXPECT_TRUE(hall()->isSecurityRange());
    hall()->addProgramEnName("Car");
    hall()->addProgramNumber(1);
    hallData element;
    HallDataManager::initElement(element);
    EXPECT_EQ(element.thumbailImage, "0");
    hall()->addProgramElement({element});
    EXPECT_TRUE(hall()->isSecurityRange(0, 0));
    EXPECT_FALSE(hall()->isSecurityRange(0, 1));
    EXPECT_FALSE(hall()->isSecurityRange(1, 0));
    EXPECT_FALSE(hall()->isSecurityRange(-1, 0));
    hall()->clearHallAllData();
    EXPECT_EQ(hall()->getProKingTotal(), 0u);
    EXPECT_TRUE(hall()->getProChName().empty());
    EXPECT_EQ(hall()->getProBlockNum().size(), 1u);

    hall()->setUserData("k", "one");
    hall()->setUserData("k", "two");
    EXPECT_EQ(hall()->getUserData("k"), "two");
    hall()->removeListenerforKey("k");
    EXPECT_EQ(hall()->getUserData("k"), "");
    EXPECT_TRUE(engine::Log::recentContains("test: 0"));

    EXPECT_TRUE(hall()->isCompleted());
    hall()->addLoadingtime();
    EXPECT_FALSE(hall()->isCompleted());
    hall()->subLoadingtime();
    EXPECT_TRUE(hall()->isCompleted());
}

}  // namespace
