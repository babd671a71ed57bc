#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

// Writes controller instructions while the block editor compiles a program.
//
// Every emitter appends one 14-byte instruction to the list and returns it
// (still owned here). Its last two parameters are the next statement and the
// second target; note that the second target lands in bytes 10-11 and the next
// statement in bytes 12-13. Byte fields keep the low 8 bits of their
// parameter, 16-bit fields the low 16 bits; nothing is range-checked.
//
// The editor discards the instance before each compilation and when it closes,
// so the list holds exactly the last compilation; a consumer that keeps the
// bytes longer copies them.
class ProgrammingStatement {
public:
    static ProgrammingStatement* getInstance();
    static void deleteProgrammingStatement();

    std::vector<unsigned char*>& getVecBYTE();
    // Makes room for this many instructions, so that the list is not copied as it grows.
    void reserve(std::size_t instructions);

    // Flow
    unsigned char* begin(char mode, int next, int second);
    unsigned char* end(int next, int second);
    unsigned char* loop_forever_begin(int loopId, int next, int second);
    unsigned char* loop_forever_end(int loopId, int next, int second);
    unsigned char* loop_for_limited_begin(int count, int registerFlag, int loopId, int next, int second);
    unsigned char* loop_for_limited_end(int endId, int next, int second);
    unsigned char* loop_for_time_begin(int tenths, int byte4, int loopId, int byte5, int next, int second);
    unsigned char* loop_for_time_end(int endId, int next, int second);
    unsigned char* loop_break(int next, int second);
    unsigned char* delay_100ms(int count, int registerFlag, int next, int second);
    unsigned char* delay_1s(int count, int registerFlag, int next, int second);

    // Variables and arithmetic
    unsigned char* assignment_value_all(char dst, float value, int kind, int next, int second);
    unsigned char* assignment_sensor(char dst, char sensorId, char reading, int next, int second);
    unsigned char* sensor_assignment(char src, char sensorId, char outputKind, int next, int second);
    unsigned char* sensor_assignment_value(char sensorId, char outputKind, float value, int next, int second);
    unsigned char* assignment_slave_value(char reg, char exchangeKind, int next, int second);
    unsigned char* algorithm_arithmetic_all(float x, float y, char dst, int op, int kinds, int next,
                                            int second);
    unsigned char* algorithm_arithmetic_sub(float x, float y, char dst, int kinds, int next, int second);
    unsigned char* algorithm_arithmetic_incrementOrDecrement(char op, char reg, int next, int second);
    unsigned char* algorithm_relation_all(float x, float y, int op, int kinds, int next, int second);
    unsigned char* algorithm_arithmetic_trig(float x, char dst, int function, int kind, int next, int second);
    unsigned char* algorithm_arithmetic_round(float x, float y, char dst, int kinds, int next, int second);
    unsigned char* algorithm_arithmetic_twoAll(float x, float y, char dst, int function, int kinds, int next,
                                               int second);
    unsigned char* app_displayVar(char screen, char reg, int next, int second);

    // Motors and sound
    unsigned char* equip_motor_control(int forward, int turn, int amount, int registerFlags, int isDelayed,
                                       int kind, int next, int second);
    unsigned char* equip_motor_alone_control(int opcode, char portBit, int speed, int amount,
                                             int registerFlags, int isDelayed, int kind, int next,
                                             int second);
    unsigned char* getOrReset_EM(char portAndReading, char reset, char reg, int next, int second);
    unsigned char* reset_EM(char port, int byte2, int next, int second);
    unsigned char* equip_voice_control(char byte2, char byte3, char byte4, char byte5, int next, int second);
    unsigned char* equip_midi_control(char instrument, char note, char channel, char unused, int next,
                                      int second);
    unsigned char* equip_precussion_control(char note, int next, int second);
    unsigned char* equip_midi_switch_control(char sub, int next, int second);

    // Device forms: byte 0 is a device register id.
    unsigned char* equip_count_control(char timer, char operation, char reg, char unit, int next, int second);
    unsigned char* equip_sensor_get(char reg1, char reg2, char reg3, char deviceId, char operation,
                                    char spareId, int next, int second);
    unsigned char* equip_sensor_set(char value1, char value2, char value3, char deviceId, char operation,
                                    char registerFlag, char spareId, int next, int second);
    unsigned char* board_sensor(char deviceId, char operation, char value1, char value2, char value3,
                                char registerFlag, char spareId, int next, int second);
    unsigned char* sensorHIDMouse_assignment(char b0, char b1, char b2, char b3, char b4, char b5, char b6,
                                             char b7, char b8, int next, int second);
    unsigned char* resetStep(char sensorId, int next, int second);
    unsigned char* assignment_master_slave_value(char reg, char slaveId, int next, int second);

    // Appends fourteen 00 bytes.
    unsigned char* initByte();

    // Rewrites bytes 12-13 (next) and 10-11 (second) of an existing instruction.
    static void addEndByte(unsigned char* instruction, int next, int second);
    // Port bit of a one-letter port: "A" 1, "B" 2, "C" 4, "D" 8, anything else 1.
    static unsigned char getEMBYTE(std::string port);
    // Register of a fixed variable "A".."N" (0..13); anything else 15.
    static unsigned char getVariableBYTE(std::string name);
    static void IntChangeChar(int value, unsigned char& high, unsigned char& low);
    static void floatChangeChar(float value, unsigned char& high, unsigned char& low,
                                unsigned char& hundredths);

    // Phone-value reply frames (20 bytes, filled into the caller's buffer):
    // 55 02 06 00, register, the value as a 3-byte number, zeros, XOR, AA.
    static unsigned char* getGPSVirtualSensor(unsigned char* frame, char registerId, float value);
    // The same frame with four raw bytes in bytes 4-7.
    static unsigned char* getGPSVirtualSensor(unsigned char* frame, char b4, char b5, char b6, char b7);

private:
    ProgrammingStatement() = default;
    virtual ~ProgrammingStatement();
    ProgrammingStatement(const ProgrammingStatement&) = delete;
    ProgrammingStatement& operator=(const ProgrammingStatement&) = delete;

    // Appends a zeroed instruction with its opcode pair and jump fields set.
    unsigned char* append(unsigned char op, unsigned char sub, int next, int second);
    // A6/A7/A9 layout: kinds in byte 2, x in 3-5, y in 6-8, byte 9.
    unsigned char* appendTwoOperand(unsigned char op, unsigned char sub, int kinds, float x, float y,
                                    unsigned char byte9, int next, int second);

    static ProgrammingStatement* m_programmingStatement;
    std::vector<unsigned char*> m_vecBYTE;
    // Instructions are cut from slabs of this many: one allocation per slab, and
    // a program's instructions lie side by side instead of scattered over the heap.
    static constexpr std::size_t kSlabInstructions = 256;
    std::vector<std::unique_ptr<unsigned char[]>> m_slabs;
    std::size_t m_slabUsed = kSlabInstructions;
};
