#pragma once
// One message to the wireless modules: one or two items of [parameter count][opcode][parameters],
// with nothing before, between or after them. Create one with new, call exactly one builder and
// hand it to a queue of the link service, which owns it from then on.
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/Ref.h"

// Nothing sets or reads the kind of a message; it is kept for callers that want to tag one.
enum MeshCommandType { MeshCommandNone = 0 };

class MeshCommandsBase : public engine::Ref {
public:
    MeshCommandsBase() = default;
    ~MeshCommandsBase() override;

    // A new copy of the message bytes; the caller frees it with delete[].
    virtual unsigned char* toByteArray();
    virtual unsigned char* getHexcheckData(const unsigned char* bytes);
    virtual int getMessageLength() { return m_length; }
    virtual unsigned char* getMESSY() { return m_message; }
    // Replaces the pointer without copying and without freeing the old buffer.
    virtual void setMESSY(unsigned char* bytes) { m_message = bytes; }
    virtual MeshCommandType getMeshCommandType() { return m_kind; }
    virtual void setMeshCommandType(MeshCommandType kind) { m_kind = kind; }

    static int toCommandtype(const unsigned char* bytes);
    void deleteMsg();
    void setBufferData(int start, int count, std::vector<int>& values, unsigned char* buffer);

    int getGroup() const { return m_group; }
    int getUnicast() const { return m_unicast; }
    int getFlag() const { return m_flag; }
    // The bytes as they stand, for readers that keep no copy.
    std::vector<unsigned char> bytes() const;

    // Motor and servo control.
    void commandsControlGroupMortor(int group, int speed);
    void commandsControlGroupStreer(int group, int angle);
    void commandNewMotorAndSteer(int group, int speed, int value);
    void commandNewMotorAndSteer(int address, int speed, int unused, int value);
    void commandsControlGroupStreerAndMotor(int group, int angle, int speed);
    void commandWirelssCarRun(int address, int speed, int unused, int angle);
    void commandTestDianji(int group, int speed);
    void commandTestDuoJi(int group, int angle);
    void stopAllDianji();
    void commandStopDianjiAndMoveDuoJi(int unused, int angle);
    void commandCOntrolOneDianJi(int motor, int speed);
    void commandCOntrolTwoDianJi(int motor1, int speed1, int motor2, int speed2);
    void commandsOneDianjiOneDuoji(int motor, int speed, int unused, int angle);
    void commandLedControl(int value);
    void commandsCheckInMeshDevices();

    // Queries and configuration of the module on the link.
    void commandCheckMeshState();
    void commandsGetMeshInfo();
    void commandCheckVersion();
    void commandCheckSN();
    void commandCheckUpdateFirmware(int check);
    void commandWriteMac();
    void commandModifyAddress(int address);
    void commandSetGroup(int groupAddress);
    void commandSelfOutMesh(bool keep);

    // One parameter of an item: one byte, a servo angle or a 16-bit value, each as it goes on
    // the wire.
    struct Param {
        enum Kind { Byte, Angle, Word } kind;
        int value;
    };
    struct Item {
        unsigned char opcode;
        std::vector<Param> params;
    };

private:
    // The one encoder every builder goes through.
    void build(std::initializer_list<Item> items);

    unsigned char* m_message = nullptr;
    int m_length = 0;
    MeshCommandType m_kind = MeshCommandNone;
    int m_flag = 0;
    int m_group = -1;
    int m_unicast = -1;
};
