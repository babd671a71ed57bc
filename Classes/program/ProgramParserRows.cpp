#include "program/ProgramParserRows.h"

// Fields of bytes 0-9, one token per field:
//   two hex digits  a fixed byte
//   bN / bL         byte: positional argument N (from 1) / the leading number
//   wN / wL         word: low 16 bits, high byte first
//   mN              motor word: below 256 -> 00 x, 256-65535 -> hi lo, above -> 00 00
//   nN              number: floor as 16 bits, then the positive hundredths
//   hNM             one byte: low nibble of N high, low nibble of M low
//   zK              K zero bytes
// Rows are tested in this order; the first whose text the head contains wins.
// "begin" and "end()" also need the exact head length, so loop heads and ends
// pass on to their own rows; the less and greater tests hold "(" so the
// or-equal heads pass on too.
const std::vector<StatementRow>& statementRows() {
    static const std::vector<StatementRow> rows = {
        {"begin", 8, "A1 bL z8", "---------begin", 0},
        {"end()", 5, "A2 00 z8", "---------end", 0},
        {"loop_forever_begin", 0, "A3 01 z8", "---------无限循环开始", 0},
        {"loop_forever_end", 0, "A3 80 z8", "---------无限循环结束", 0},
        {"loop_for_limited_begin", 0, "A3 21 wL z6", "---------有限循环开始", 0},
        {"loop_for_limited_end", 0, "A3 A0 z8", "---------有限循环结束", 0},
        {"loop_for_time_begin", 0, "A3 41 wL z6", "---------定时循环开始", 0},
        {"loop_for_time_end", 0, "A3 C0 z8", "---------定时循环结束", 0},
        {"loop_break", 0, "A3 61 z8", "---------退出循环", 0},
        {"delay_100ms", 0, "A4 01 wL z6", "---------延时指令ms", 0},
        {"delay_1s", 0, "A4 02 wL z6", "---------延时指令1S", 0},
        {"delay_1min", 0, "A4 03 wL z6", "---------延时指令1min", 0},
        {"assignment_value", 0, "A5 01 b1 n2 z4", "---------赋值指令1", 0},
        {"assignment_sensor", 0, "A5 02 b1 b2 00 b3 z4", "---------赋值指令2", 0},
        {"algorithm_arithmetic_add", 0, "A6 01 b1 w2 00 n3 b4", "---------加法运算", 0},
        {"algorithm_arithmetic_sub", 0, "A6 02 b1 w2 00 n3 b4", "---------减法运算", 0},
        {"algorithm_arithmetic_multiply", 0, "A6 03 b1 w2 00 n3 b4", "---------乘法运算", 0},
        // The card programs write the keyword with this spelling.
        {"algorithm_arithmetic_mutiply", 0, "A6 03 b1 w2 00 n3 b4", "---------乘法运算", 0},
        {"algorithm_arithmetic_division", 0, "A6 04 b1 w2 00 n3 b4", "---------除法运算", 0},
        {"algorithm_arithmetic_remainder", 0, "A6 05 b1 w2 00 n3 b4", "---------求余", 0},
        {"algorithm_arithmetic_increment", 0, "A6 06 bL z7", "---------自增", 0},
        {"algorithm_arithmetic_decrement", 0, "A6 07 bL z7", "---------自减", 0},
        {"algorithm_logic_and", 0, "A6 20 b1 w2 00 n3 b4", "---------逻辑与", 0},
        {"algorithm_logic_or", 0, "A6 21 b1 w2 00 n3 b4", "---------逻辑或", 0},
        {"algorithm_logic_non", 0, "A6 22 b1 b2 z6", "---------逻辑非", 0},
        {"algorithm_arithmetic_round", 0, "A9 01 b1 n2 n3 b4", "---------随机运算", 0},
        {"algorithm_relation_less(", 0, "A7 01 b1 w2 00 n3 00", "---------小于", 0},
        {"algorithm_relation_less_equal(", 0, "A7 02 b1 w2 00 n3 00", "---------小于等于", 0},
        {"algorithm_relation_greater(", 0, "A7 03 b1 w2 00 n3 00", "---------大于", 0},
        {"algorithm_relation_greater_equal(", 0, "A7 04 b1 w2 00 n3 00", "---------大于等于", 0},
        {"algorithm_relation_equal", 0, "A7 05 b1 w2 00 n3 00", "---------等于", 0},
        {"algorithm_relation_unequal", 0, "A7 06 b1 w2 00 n3 00", "---------不等于", 4},
        {"enable", 0, "A8 01 b1 b1 z6", "---------使能1", 0},
        {"disable", 0, "A8 02 b1 b1 z6", "---------使能2", 4},
        {"equip_motor_control", 0, "29 b1 b2 m3 FF m4 b5 b6", "---------移动控制", 0},
        {"equip_motor_alone_control", 0, "2C b1 b2 m3 FF b4 b5 00 00", "---------电机控制", 0},
        {"equip_voice_control", 0, "2A 00 b1 b2 b3 z5", "---------语音控制", 0},
        {"equip_voice_mid_control", 0, "2B 00 h12 b3 b4 w5 w6 00", "---------mid控制", 0},
        {"equip_voice_mid_switch_control", 0, "2B b1 z8", "---------MIDI开关指令", 0},
        {"equip_led_control", 0, "b1 00 b2 b3 b4 b5 z4", "---------LED控制", 0},
        {"equip_lcd_basic_control", 0, "6F b1 b2 b3 w4 z4", "---------LCD控制1", 0},
        {"equip_lcd_special_control", 0, "70 b1 b2 b3 b4 b5 b6 b7 00 00", "---------LCD控制2", 0},
        {"equip_count_control", 0, "32 b1 b2 b3 b4 z5", "---------计时器", 0},
        {"assignment_slave_value", 0, "A5 05 b1 b2 z6", "---------双控1", 0},
        {"equip_sensor_control", 0, "b1 00 n2 01 FF z3", "---------双控2", 0},
        {"equip_color_get", 0, "b1 02 b2 b3 b4 z5", "---------RGB", 0},
        {"equip_sensor_get", 0, "b1 b2 b3 b4 b5 z5", "---------自定义 接收", 0},
        {"equip_board_control", 0, "b1 00 b2 b3 b4 b5 FF z3", "---------自定义 发送", 0},
    };
    return rows;
}
