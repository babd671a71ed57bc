// The firmware catalogue record and the cube move record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "link/cubestr.h"
#include "link/records/firmWare.h"

namespace {

TEST(FirmwareRecord, CatalogueKeysInFieldOrder) {
    const auto& fields = firmWare::catalogueFields();
    std::vector<std::string> keys;
    for (const auto& f : fields) keys.push_back(f.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "filename", "firmName", "firm_en_name", "firmVersion",
                                              "updataContent", "updataEnContent", "down_address"}));
}

TEST(FirmwareRecord, CatalogueTableFillsEachField) {
    rapidjson::Document entry;
    entry.Parse(R"({"id":"3","filename":"main.bin","firmName":"主控","firm_en_name":"Main",)"
                R"("firmVersion":"1.2.3","updataContent":"修复","updataEnContent":"Fixes",)"
                R"("down_address":"http://127.0.0.1/x"})");
    ASSERT_FALSE(entry.HasParseError());
    firmWare f;
    for (const auto& field : firmWare::catalogueFields()) f.*field.field = entry[field.key].GetString();
    EXPECT_EQ(f.id, "3");
    EXPECT_EQ(f.filename, "main.bin");
    EXPECT_EQ(f.firmName, "主控");
    EXPECT_EQ(f.firmEnName, "Main");
    EXPECT_EQ(f.firmVersion, "1.2.3");
    EXPECT_EQ(f.updataContent, "修复");
    EXPECT_EQ(f.updataEnContent, "Fixes");
    EXPECT_EQ(f.downAddress, "http://127.0.0.1/x");
}

TEST(FirmwareRecord, CopiesAreIndependentAndEraseMovesTheRest) {
    firmWare a;
    a.id = "1";
    a.filename = "balance.bin";
    firmWare b = a;
    b.filename = "voice.bin";
    EXPECT_EQ(a.filename, "balance.bin");

    std::vector<firmWare> list = {a, b, a};
    list[2].id = "3";
    list.erase(list.begin());
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].filename, "voice.bin");
    EXPECT_EQ(list[1].id, "3");
    EXPECT_EQ(list[1].filename, "balance.bin");
}

TEST(CubeMove, FaceAndTurnFromTheMoveText) {
    const struct {
        const char* move;
        const char* face;
        const char* turn;
    } cases[] = {{"R", "R", ""}, {"U2", "U", "2"}, {"F'", "F", "'"}, {"", "", ""}};
    for (const auto& c : cases) {
        const cubestr m = cubestr::fromMove(c.move);
        EXPECT_EQ(m.face, c.face) << c.move;
        EXPECT_EQ(m.turn, c.turn) << c.move;
    }
    const cubestr copy = cubestr("D", "2");
    cubestr other;
    other = copy;
    EXPECT_EQ(other.face, "D");
    EXPECT_EQ(other.turn, "2");
}

}  // namespace
