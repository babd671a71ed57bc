// Data groups built from commands, and the hexadecimal text helpers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/commands/QVGroupCommand.h"
#include "link/commands/QVMesseageResultCommand.h"
#include "link/commands/QVRockerCommand.h"
#include "link/test_frames_bytes.h"

namespace {

using frametest::bufferOf;
using frametest::hex;
using frametest::show;

void releaseAll(const std::vector<QVCommand*>& list) {
    for (QVCommand* command : list) command->release();
}

TEST(FrameGroup, ListIsStartMembersEnd) {
    auto* group = new QVGroupCommand();
    auto* row1 = new QVMesseageResultCommand(1, 1, 1, 1, 1, 1, 1, 1);
    auto* row2 = new QVMesseageResultCommand(2, 2, 2, 2, 2, 2, 2, 2);
    group->addCommand(row1);
    group->addCommand(row2);

    const std::vector<QVCommand*> list = group->toVectorCommands(1, 8, 2, 0, 2);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0]->getCurMessage(), eStateStartCommand);
    EXPECT_EQ(show(bufferOf(*list[0])),
              show(hex("55 01 03 00 01 08 02 00 00 00 00 02 00 00 00 00 00 00 00 AA")));
    EXPECT_EQ(list[1], row1);
    EXPECT_EQ(list[2], row2);
    EXPECT_EQ(list[3]->getCurMessage(), eStateEndCommand);
    EXPECT_EQ(show(bufferOf(*list[3])),
              show(hex("55 01 03 01 01 08 02 00 00 00 00 02 00 00 00 00 00 00 00 AA")));

    releaseAll(list);
    group->release();
    row1->release();
    row2->release();
}

TEST(FrameGroup, HoldsOneReferencePerMemberAndGivesItBack) {
    auto* member = new QVRockerCommand(128, 128);
    auto* group = new QVGroupCommand();
    group->addCommand(member);
    EXPECT_EQ(member->getReferenceCount(), 2u);

    const std::vector<QVCommand*> list = group->toVectorCommands(1, 2, 7, 1, 1);
    EXPECT_EQ(member->getReferenceCount(), 3u);
    EXPECT_EQ(list.front()->getReferenceCount(), 1u);
    EXPECT_EQ(list.back()->getReferenceCount(), 1u);
    releaseAll(list);
    EXPECT_EQ(member->getReferenceCount(), 2u);

    delete group;  // the group's reference goes with it
    EXPECT_EQ(member->getReferenceCount(), 1u);
    member->release();
}

TEST(FrameGroup, EmptyGroupAndRepeatedLists) {
    QVGroupCommand group;
    EXPECT_EQ(group.getCurMessage(), eStateUnknownCommand);
    EXPECT_EQ(show(bufferOf(group)), show(frametest::Bytes{}));

    group.addCommand(nullptr);
    const std::vector<QVCommand*> first = group.toVectorCommands(1, 5, 0, 0, 0);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0]->getCurMessage(), eStateStartCommand);
    EXPECT_EQ(first[1]->getCurMessage(), eStateEndCommand);

    const std::vector<QVCommand*> second = group.toVectorCommands(1, 5, 0, 0, 0);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_NE(second[0], first[0]);  // fresh start and end frames every time
    EXPECT_NE(second[1], first[1]);
    releaseAll(first);
    releaseAll(second);
}

TEST(FrameHexText, SixteenFunPadsToTwoCharacters) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "0"},
        {"7", "07"},
        {"ab", "ab"},
        {"abc", "abc"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(QVGroupCommand::SixteenFun(in), out) << in;
}

TEST(FrameHexText, BitDataIsLowerCaseHexWithTwoDigitsAtLeast) {
    const std::pair<int, std::string> cases[] = {
        {0, "00"},    {10, "0a"},   {15, "0f"},       {255, "ff"},
        {256, "100"}, {500, "1f4"}, {-1, "ffffffff"}, {0x7FFFFFFF, "7fffffff"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(QVGroupCommand::BitData(in), out) << in;
}

}  // namespace
