// The bytes of every message to the modules, worked out from the message formats.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "mesh/MeshCommandsBase.h"
#include "support/Hex.h"

namespace {

// One case of the table: the builder call, then the bytes as hex text and the group and flag
// expected after it. Wrapping the call in a function lets builders with different arguments share
// one loop.
struct Row {
    const char* name;
    std::function<void(MeshCommandsBase&)> build;
    const char* bytes;
    int group;
    int flag;
};

std::string bytesOf(MeshCommandsBase& m) { return testhex::text(m.bytes()); }

// Read the expected bytes as items of data count, opcode and data, with two-byte values high byte
// first: a servo value of 300 is 0x012C, giving 02 3D 01 2C. A negative motor value is sent as its
// two's complement byte, so -10 becomes F6. A group of -1 means that none was named.
TEST(MeshMessages, EveryBuilderGivesItsBytesGroupAndFlag) {
    // In commandNewMotorAndSteer a negative steer value is sent as 0, and a large one keeps its
    // low 16 bits, so 0x12345 goes out as 23 45. Flag 1 marks the queries and settings whose
    // opcodes a simulated module replies to; drive commands, the 58 query and the leave message
    // have flag 0.
    const Row rows[] = {
        {"motor of a group", [](MeshCommandsBase& m) { m.commandsControlGroupMortor(2, -1); }, "01 01 FF", 2,
         0},
        {"servo 300", [](MeshCommandsBase& m) { m.commandsControlGroupStreer(3, 300); }, "02 3D 01 2C", 3, 0},
        {"servo 90", [](MeshCommandsBase& m) { m.commandsControlGroupStreer(3, 90); }, "02 3D 00 5A", 3, 0},
        {"servo 600", [](MeshCommandsBase& m) { m.commandsControlGroupStreer(3, 600); }, "02 3D 01 58", 3, 0},
        {"motor and steer", [](MeshCommandsBase& m) { m.commandNewMotorAndSteer(-1, 50, 1500); },
         "01 01 32 02 3D 05 DC", -1, 0},
        {"motor and steer 0", [](MeshCommandsBase& m) { m.commandNewMotorAndSteer(4, 50, 0); },
         "01 01 32 02 3D 00 00", 4, 0},
        {"motor and steer -5", [](MeshCommandsBase& m) { m.commandNewMotorAndSteer(4, 50, -5); },
         "01 01 32 02 3D 00 00", 4, 0},
        {"motor and steer 0x12345", [](MeshCommandsBase& m) { m.commandNewMotorAndSteer(4, 50, 0x12345); },
         "01 01 32 02 3D 23 45", 4, 0},
        {"motor and steer, four arguments",
         [](MeshCommandsBase& m) { m.commandNewMotorAndSteer(9, 10, 7, 0x1F4); }, "01 01 0A 02 3D 01 F4", -1,
         0},
        {"steer and motor", [](MeshCommandsBase& m) { m.commandsControlGroupStreerAndMotor(5, 260, 20); },
         "01 01 14 02 3D 01 04", 5, 0},
        {"car run", [](MeshCommandsBase& m) { m.commandWirelssCarRun(9999, 0, 0, 173); },
         "01 01 00 02 3D 00 AD", -1, 0},
        {"test motor", [](MeshCommandsBase& m) { m.commandTestDianji(12, 170); }, "01 01 AA", 12, 0},
        {"test servo", [](MeshCommandsBase& m) { m.commandTestDuoJi(4, 253); }, "02 3D 00 FD", 4, 0},
        {"stop all", [](MeshCommandsBase& m) { m.stopAllDianji(); }, "01 01 00", -1, 0},
        {"stop and servo", [](MeshCommandsBase& m) { m.commandStopDianjiAndMoveDuoJi(0, 256); },
         "01 01 00 02 3D 01 00", -1, 0},
        {"one motor", [](MeshCommandsBase& m) { m.commandCOntrolOneDianJi(2, 100); }, "02 02 02 64", -1, 0},
        {"two motors", [](MeshCommandsBase& m) { m.commandCOntrolTwoDianJi(1, 10, 2, -10); },
         "02 02 01 0A 02 02 02 F6", -1, 0},
        {"motor and servo", [](MeshCommandsBase& m) { m.commandsOneDianjiOneDuoji(1, 30, 0, 90); },
         "02 02 01 1E 02 3D 00 5A", -1, 0},
        {"light", [](MeshCommandsBase& m) { m.commandLedControl(0); }, "01 23 00", -1, 0},
        {"modules in mesh", [](MeshCommandsBase& m) { m.commandsCheckInMeshDevices(); }, "00 58", -1, 0},
        {"mesh state", [](MeshCommandsBase& m) { m.commandCheckMeshState(); }, "00 5B", -1, 1},
        {"mesh info", [](MeshCommandsBase& m) { m.commandsGetMeshInfo(); }, "00 61", -1, 1},
        {"version", [](MeshCommandsBase& m) { m.commandCheckVersion(); }, "00 54", -1, 1},
        {"serial", [](MeshCommandsBase& m) { m.commandCheckSN(); }, "00 56", -1, 1},
        {"update check", [](MeshCommandsBase& m) { m.commandCheckUpdateFirmware(0x3C); }, "01 49 3C", -1, 1},
        {"write mac", [](MeshCommandsBase& m) { m.commandWriteMac(); }, "02 40 01 F8", -1, 1},
        {"modify address", [](MeshCommandsBase& m) { m.commandModifyAddress(0x0102); }, "02 40 01 02", -1, 1},
        {"set group", [](MeshCommandsBase& m) { m.commandSetGroup(0xC008); }, "02 63 C0 08", -1, 1},
        {"leave, keep", [](MeshCommandsBase& m) { m.commandSelfOutMesh(true); }, "02 5C 00 00", -1, 0},
        {"leave", [](MeshCommandsBase& m) { m.commandSelfOutMesh(false); }, "02 5C FF FF", -1, 0},
    };
    for (const Row& row : rows) {
        // All rows fail on the same source lines, so the trace is what names the case in the
        // output.
        SCOPED_TRACE(row.name);
        // Each row needs a fresh message, because a group set by one builder survives the next and
        // would leak into rows that expect -1.
        engine::RefPtr<MeshCommandsBase> m(new MeshCommandsBase());
        m->release();
        row.build(*m);
        EXPECT_EQ(bytesOf(*m), row.bytes);
        // The expected length is counted from the table's text, so it does not depend on the
        // message's own bytes.
        EXPECT_EQ(m->getMessageLength(), static_cast<int>(testhex::bytes(row.bytes).size()));
        EXPECT_EQ(m->getGroup(), row.group);
        EXPECT_EQ(m->getFlag(), row.flag);
        // No builder sets the unicast address, not even commandModifyAddress, whose 0x0102 travels
        // only as data.
        EXPECT_EQ(m->getUnicast(), -1);
    }
}

TEST(MeshMessages, ASecondBuilderReplacesTheBytesAndKeepsTheGroup) {
    MeshCommandsBase m;
    m.commandsControlGroupMortor(5, 10);
    // This builder sets no group, so 5 remains from the call before. The new message is also one
    // byte shorter, which would expose a stale third byte or length.
    m.commandCheckVersion();
    EXPECT_EQ(bytesOf(m), "00 54");
    EXPECT_EQ(m.getMessageLength(), 2);
    EXPECT_EQ(m.getGroup(), 5);
    m.commandsControlGroupStreer(6, 1);
    EXPECT_EQ(m.getGroup(), 6);
}

TEST(MeshMessages, TheByteArrayIsAPlainCopyWithNothingAdded) {
    MeshCommandsBase m;
    m.commandNewMotorAndSteer(-1, 50, 1500);
    unsigned char* copy = m.toByteArray();
    // Stopping here matters: if the call handed out the message's own buffer, the delete[] below
    // would free memory that the message still uses.
    ASSERT_NE(copy, m.getMESSY());
    EXPECT_EQ(testhex::text(testhex::Bytes(copy, copy + m.getMessageLength())), "01 01 32 02 3D 05 DC");
    // The caller owns the array and must free it with delete[].
    delete[] copy;
}

TEST(MeshMessages, AMessageNeverBuiltHasNoBytes) {
    MeshCommandsBase m;
    EXPECT_EQ(m.getMESSY(), nullptr);
    EXPECT_EQ(m.getMessageLength(), 0);
    // A null message has type 0, so callers can ask for the type before anything was built.
    EXPECT_EQ(MeshCommandsBase::toCommandtype(nullptr), 0);
    // The result for an unbuilt message must still be fit for delete[]. The test does not say
    // whether it is null or an empty array, so callers should go by the length and not read from
    // it.
    unsigned char* copy = m.toByteArray();
    delete[] copy;
}

}  // namespace
