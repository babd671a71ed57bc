// The statements each card family writes, placed alone below the start card (so its
// first statement is number 1).
#include "CardTestKit.h"

#include "engine/ui/ControlColourPicker.h"
#include "engine/ui/ControlSwitch.h"

#include <functional>

namespace {

using cardtest::CardTest;

// One card on its own: text is what it writes between begin and end(), empty when it writes
// nothing, and set is null for a card tested as built.
struct FamilyCase {
    const char* name;
    int index;
    std::function<void(CardTest&, ElementNormal*)> set;
    const char* text;
};

class StatementFamilyTest : public CardTest {
protected:
    // The order within a case matters: newRun() first, then before(), so that the sensors it
    // registers are there when the card is made, then the case's own settings, and the compilation
    // last. The teaching flag selects lesson mode.
    void run(const std::vector<FamilyCase>& cases, bool teaching = false) {
        for (const FamilyCase& c : cases) {
            SCOPED_TRACE(c.name);
            newRun();
            before();
            ElementNormal* made = card(c.index);
            if (c.set) c.set(*this, made);
            EXPECT_EQ(alone(made, teaching), c.text);
        }
    }
    // Replaced by a test that needs a setup for each case. The default is a function that does
    // nothing, since calling an empty std::function throws.
    std::function<void()> before = [] {};
};

// Seconds become tenths, cut toward zero: 6.4 gives 64, 0.55 gives 5, and text that is no number
// gives 0. The number of an assignment or random card is copied as typed, so an empty field leaves
// an empty argument. An operator that is not recognised, even "**", falls back to
// algorithm_logic_or.
TEST_F(StatementFamilyTest, FlowAndVariableCards) {
    run({
        {"delay 6.4 s", 12, [](CardTest&, ElementNormal* c) { c->setFieldText("6.4"); },
         "delay_100ms(64)|1|2;"},
        {"delay cut toward zero", 12, [](CardTest&, ElementNormal* c) { c->setFieldText("0.55"); },
         "delay_100ms(5)|1|2;"},
        {"delay of no number", 12, [](CardTest&, ElementNormal* c) { c->setFieldText("abc"); },
         "delay_100ms(0)|1|2;"},
        {"display card", 23, nullptr, ""},
        {"assignment", 17, [](CardTest&, ElementNormal* c) { c->setFieldText("10"); },
         "assignment_value(0,10)|0|2;"},
        {"assignment of an empty field", 17, [](CardTest&, ElementNormal* c) { c->setFieldText(""); },
         "assignment_value(0,)|0|2;"},
        {"product of two variables", 13,
         [](CardTest& t, ElementNormal* c) {
             c->setPickerTitle("FileNode_3", "*");
             t.var(c, "FileNode_4", 0);
             t.var(c, "FileNode_2", 1);
             t.var(c, "FileNode_1", 2);
         },
         "algorithm_arithmetic_mutiply(04,0,1,2)|0|2;"},
        {"difference", 13, [](CardTest&, ElementNormal* c) { c->setPickerTitle("FileNode_3", "-"); },
         "algorithm_arithmetic_sub(04,0,0,0)|0|2;"},
        {"quotient", 14, [](CardTest&, ElementNormal* c) { c->setPickerTitle("FileNode_2", "/"); },
         "algorithm_arithmetic_division(05,0,1,0)|0|2;"},
        {"an empty operator", 14, [](CardTest&, ElementNormal* c) { c->setPickerTitle("FileNode_2", ""); },
         "algorithm_logic_or(05,0,1,0)|0|2;"},
        {"an operator of two characters", 13,
         [](CardTest&, ElementNormal* c) { c->setPickerTitle("FileNode_3", "**"); },
         "algorithm_logic_or(04,0,0,0)|0|2;"},
        {"a custom variable not in the list keeps its name", 13,
         [](CardTest&, ElementNormal* c) { c->setPickerTitle("FileNode_1", "ab"); },
         "algorithm_arithmetic_add(04,0,0,ab)|0|2;"},
        {"remainder with a number", 14,
         [](CardTest& t, ElementNormal* c) {
             // On card 14 FileNode_4 is the last argument, not the first as on card 13. The typed
             // number, 1 on a fresh card, stands before it: (05,0,7,3).
             c->setPickerTitle("FileNode_2", "%");
             c->setFieldText("7");
             t.var(c, "FileNode_4", 3);
         },
         "algorithm_arithmetic_remainder(05,0,7,3)|0|2;"},
        {"and with a number", 14, [](CardTest&, ElementNormal* c) { c->setPickerTitle("FileNode_2", "&"); },
         "algorithm_logic_and(05,0,1,0)|0|2;"},
        {"count up", 15, [](CardTest& t, ElementNormal* c) { t.var(c, "FileNode_1", 2); },
         "algorithm_arithmetic_increment(2)|0|2;"},
        {"count down", 15, [](CardTest&, ElementNormal* c) { c->setSwitchState(false); },
         "algorithm_arithmetic_decrement(0)|0|2;"},
        {"the shown button's title decides", 15,
         [](CardTest&, ElementNormal* c) {
             // The switch now shows Button_2, which would count down; with the title ++ the card
             // counts up, so the title is read and not the switch's state.
             c->setSwitchState(false);
             c->getElementNode()->getChildByName<engine::ui::Button*>("Button_2")->setTitleText("++");
         },
         "algorithm_arithmetic_increment(0)|0|2;"},
        {"random between two numbers", 35,
         [](CardTest&, ElementNormal* c) {
             // Node_2 is the lower bound and is written first, Node_1 the upper one.
             c->setFieldText("0", "Node_2");
             c->setFieldText("20", "Node_1");
         },
         "algorithm_arithmetic_round(07,0,20,0)|0|2;"},
        {"random from a number to a variable", 34,
         [](CardTest& t, ElementNormal* c) {
             c->setFieldText("5");
             t.var(c, "FileNode_4", 2);
         },
         "algorithm_arithmetic_round(09,5,2,0)|0|2;"},
        {"random between two variables", 32,
         [](CardTest& t, ElementNormal* c) {
             t.var(c, "FileNode_4", 1);
             t.var(c, "FileNode_2", 2);
             t.var(c, "FileNode_1", 3);
         },
         "algorithm_arithmetic_round(04,1,2,3)|0|2;"},
        {"random with an empty number", 33,
         [](CardTest& t, ElementNormal* c) {
             t.var(c, "FileNode_4", 1);
             c->setFieldText("");
         },
         "algorithm_arithmetic_round(05,1,,0)|0|2;"},
    });
}

// The centre card supplies only the comparison; its number and its two targets come from the if
// card around it.
TEST_F(StatementFamilyTest, ConditionCardsInTheCentreSlot) {
    struct Case {
        const char* name;
        int index;
        std::function<void(CardTest&, ElementNormal*)> set;
        const char* condition;
    };
    const Case cases[] = {
        {"greater than a value", 19,
         [](CardTest&, ElementNormal* c) {
             c->setPickerTitle("FileNode_2", ">");
             c->setFieldText("10");
         },
         "algorithm_relation_greater(05,0,10)"},
        {"less or equal", 19, [](CardTest&, ElementNormal* c) { c->setPickerTitle("FileNode_2", "<="); },
         "algorithm_relation_less_equal(05,0,1)"},
        {"another symbol compares unequal", 18,
         [](CardTest&, ElementNormal* c) { c->setPickerTitle("FileNode_3", "!"); },
         "algorithm_relation_unequal(04,0,0)"},
        {"two variables, second first", 18,
         [](CardTest& t, ElementNormal* c) {
             c->setPickerTitle("FileNode_3", "==");
             t.var(c, "FileNode_1", 4);
             t.var(c, "FileNode_2", 5);
         },
         "algorithm_relation_equal(04,5,4)"},
        {"the fourth colour", 38,
         [](CardTest& t, ElementNormal* c) {
             // Colours count from 0, so the title Colour3 is the fourth colour and writes 3.
             c->setPickerTitle("FileNode_1", "Colour3");
             t.var(c, "FileNode_2", 1);
         },
         "algorithm_relation_equal(05,1,3)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        newRun();
        ElementNormal* test = card(4);
        ElementNormal* centre = card(c.index);
        c.set(*this, centre);
        test->setChildrenCentr(centre);
        // The if has no body, so a passed and a failed test both go on to end(), number 2.
        EXPECT_EQ(alone(test), std::string(c.condition) + "|2|2;");
    }
}

// The arguments of equip_motor_alone_control are port, speed, amount, switch and the kind of
// amount: 0 for an angle, 1 for a time in tenths. Turns are written as an angle, 1.5 * 360 = 540.
// A time of 2.55 is cut to 25, and a negative one keeps its sign.
TEST_F(StatementFamilyTest, MotorCards) {
    run({
        {"single motor by an angle", 20,
         [](CardTest&, ElementNormal* c) {
             c->setPickerTitle("FileNode_1", "Motor B");
             c->getActor()->setSpeed(200);
             c->getActor()->setAngle(90);
             c->setSwitchState(false);
         },
         "equip_motor_alone_control(2,200,90,0,0)|0|2;"},
        {"a fresh angle card", 20, nullptr, "equip_motor_alone_control(1,128,180,1,0)|0|2;"},
        {"turns times the angle per turn", 27, [](CardTest&, ElementNormal* c) { c->setFieldText("1.5"); },
         "equip_motor_alone_control(1,128,540,1,0)|0|2;"},
        {"no turns", 27, [](CardTest&, ElementNormal* c) { c->setFieldText(""); },
         "equip_motor_alone_control(1,128,0,1,0)|0|2;"},
        {"time truncated", 28, [](CardTest&, ElementNormal* c) { c->setFieldText("2.55"); },
         "equip_motor_alone_control(1,128,25,1,1)|0|2;"},
        {"negative time", 28, [](CardTest&, ElementNormal* c) { c->setFieldText("-1"); },
         "equip_motor_alone_control(1,128,-10,1,1)|0|2;"},
        {"an unknown port title goes in unchanged", 28,
         [](CardTest&, ElementNormal* c) { c->setPickerTitle("FileNode_1", "X"); },
         "equip_motor_alone_control(X,128,10,1,1)|0|2;"},
        {"pair timed drive at full speed", 2,
         [](CardTest&, ElementNormal* c) {
             // A full speed dial writes 255, an untouched one 128. The angle dial of card 30 spans
             // a whole turn, so 0.25 gives 90.
             c->getDial("FileNodeSpeed")->setValue(1.0f);
             c->setFieldText("2");
         },
         "equip_motor_control(00,255,128,20,1,1)|0|2;"},
        {"pair angle turn", 30,
         [](CardTest&, ElementNormal* c) { c->getDial("FileNodeAngle")->setValue(0.25f); },
         "equip_motor_control(00,128,128,90,1,0)|0|2;"},
        {"pair steering", 31,
         [](CardTest&, ElementNormal* c) {
             c->getActor()->setSpeed(255);
             c->getActor()->setAngle(30);
             c->setFieldText("2");
         },
         "equip_motor_control(0,220,191,20,1,1)|0|2;"},
    });
}

// The Y values fit 128 + (speed - 128) * sin(angle), cut to a whole number: 255 at 30 degrees
// gives 128 + 63.5, so 191. X does not mirror in that way: at angle 0, speeds 0 and 255 both give
// 255. At speed 128 both values rest at 128.
TEST_F(StatementFamilyTest, PairSteeringValuesInRunMode) {
    const int cases[][4] = {
        // speed, angle -> X, Y
        {128, 45, 128, 128}, {255, 0, 255, 128}, {255, 30, 220, 191},
        {255, 90, 128, 255}, {0, 90, 128, 0},    {0, 0, 255, 128},
    };
    for (const auto& c : cases) {
        newRun();
        ElementNormal* steer = card(31);
        steer->getActor()->setSpeed(c[0]);
        steer->getActor()->setAngle(c[1]);
        // The 10 is the untouched time of one second; the streamed pair tells which row failed.
        EXPECT_EQ(alone(steer), "equip_motor_control(0," + std::to_string(c[2]) + "," + std::to_string(c[3]) +
                                    ",10,1,1)|0|2;")
            << c[0] << "/" << c[1];
    }
}

// In lesson mode a full speed dial writes 3100 where run mode writes 255, and 40 percent writes
// 3040. Times and turn angles keep their form. The single motor case is the counter-check: its
// text has the ordinary 128.
TEST_F(StatementFamilyTest, LessonModeChangesOnlyThePairDriveCards) {
    run(
        {
            {"pair timed drive", 2,
             [](CardTest&, ElementNormal* c) {
                 c->getDial("FileNodeSpeed")->setValue(1.0f);
                 c->setFieldText("2");
             },
             "equip_motor_control(00,3100,128,20,1,1)|0|2;"},
            {"pair angle turn at 40 percent", 30,
             [](CardTest&, ElementNormal* c) {
                 c->getDial("FileNodeSpeed")->setValue(0.772f);
                 c->getDial("FileNodeAngle")->setValue(0.25f);
             },
             "equip_motor_control(00,128,3040,90,1,0)|0|2;"},
            {"pair steering", 31,
             [](CardTest&, ElementNormal* c) {
                 // The two values are 2000 and 90 here, not the X and Y of run mode. A full angle
                 // dial means 90 on this card, where card 30 reaches 90 at a quarter.
                 c->getDial("FileNodeSpeed")->setValue(0.4332f);
                 c->getDial("FileNodeAngle")->setValue(1.0f);
                 c->setFieldText("4");
             },
             "equip_motor_control(0,2000,90,40,1,1)|0|2;"},
            {"single motor", 28, nullptr, "equip_motor_alone_control(1,128,10,1,1)|0|2;"},
        },
        true);
}

// The card starts both motors, waits once and stops both by writing 128 as speed. As they share
// the wait, it has to cover the longer amount: 2 and 3 seconds give 30 tenths. For angles it also
// depends on the speed: 180 degrees wait 60 at 128 but 7 at 200.
TEST_F(StatementFamilyTest, TwoMotorCard) {
    // Returns the setter for one case. It captures by value because it runs after amounts() has
    // returned.
    auto amounts = [](const char* unit, const char* first, const char* second, int speed) {
        return [=](CardTest&, ElementNormal* c) {
            c->setPickerTitle("FileNode_1", unit);
            c->setFieldText(first, "Node_1");
            c->setFieldText(second, "Node_2");
            c->getActor()->setSpeed(speed);
            c->getActor()->setSpeed2(speed);
        };
    };
    // Half a turn is 0.5 * 360 = 180 degrees, and an empty field counts as 0. Some expected texts
    // are split inside a name, such as delay_100ms, so a search for the whole name can miss them.
    run({
        {"degrees", 29, amounts("Unit1", "90", "180", 200),
         "equip_motor_alone_control(1,200,90,255)|0|2;equip_motor_alone_control(2,200,180,255)|0|3;delay_"
         "100ms(7)|3|4;"
         "equip_motor_alone_control(1,128,0,255)|0|5;equip_motor_alone_control(2,128,0,255)|0|6;"},
        {"seconds wait for the longer", 29, amounts("Unit3", "2", "3", 200),
         "equip_motor_alone_control(1,200,0,255)|0|2;equip_motor_alone_control(2,200,0,255)|0|3;delay_100ms("
         "30)|3|4;"
         "equip_motor_alone_control(1,128,0,255)|0|5;equip_motor_alone_control(2,128,0,255)|0|6;"},
        {"turns while standing still", 29, amounts("Unit2", "0.5", "", 128),
         "equip_motor_alone_control(1,128,180,255)|0|2;equip_motor_alone_control(2,128,0,255)|0|3;delay_"
         "100ms(60)|3|4;"
         "equip_motor_alone_control(1,128,0,255)|0|5;equip_motor_alone_control(2,128,0,255)|0|6;"},
        {"an unknown unit counts degrees", 29, amounts("?", "90", "0", 128),
         "equip_motor_alone_control(1,128,90,255)|0|2;equip_motor_alone_control(2,128,0,255)|0|3;delay_100ms("
         "30)|3|4;"
         "equip_motor_alone_control(1,128,0,255)|0|5;equip_motor_alone_control(2,128,0,255)|0|6;"},
    });
}

// A melody stands between switch statements 1 and 2. The opening one needs a valid note, so the
// data x gives only the closing one and its wait, while empty data gives nothing at all.
TEST_F(StatementFamilyTest, LightSoundAndMelodyCards) {
    // Returns a function that still has to be called with the card, hence colour(...)(c) in the
    // cases.
    auto colour = [](const char* group, int r, int g, int b) {
        return [=](ElementNormal* c) { c->getColourPicker(group)->setColor(engine::Color3B(r, g, b)); };
    };
    run({
        {"light off", 22,
         [](CardTest&, ElementNormal* c) {
             // The module number is the picker's tag, and without one the light card writes
             // nothing. The title set next means off and writes 0,0,0 in place of a fresh card's
             // 255,255,255.
             c->setPickerTag("FileNodeSensor", 3);
             c->setPickerTitle("FileNode_1", "关闭");
         },
         "equip_led_control(3,0,0,0,255)|0|2;"},
        {"light on", 22,
         [=](CardTest&, ElementNormal* c) {
             c->setPickerTag("FileNodeSensor", 3);
             colour("FileNode_2", 255, 128, 0)(c);
         },
         "equip_led_control(3,255,128,0,255)|0|2;"},
        {"fade emits the second colour", 22,
         [=](CardTest&, ElementNormal* c) {
             c->setPickerTag("FileNodeSensor", 4);
             c->setPickerTitle("FileNode_1", "过渡");
             // This colour must not show up in the text, which holds only the one from FileNode_3.
             colour("FileNode_2", 9, 9, 9)(c);
             colour("FileNode_3", 1, 2, 3)(c);
         },
         "equip_led_control(4,1,2,3,255)|0|2;"},
        {"no module", 22, nullptr, ""},
        {"sound 20 with its wait", 21,
         [](CardTest&, ElementNormal* c) { c->setPickerTitle("FileNode_1", "Song3"); },
         "equip_voice_control(1,15,20)|0|2;delay_100ms(64)|2|3;"},
        {"sound without the wait", 21,
         [](CardTest&, ElementNormal* c) {
             // Song3 brings a wait of 64 tenths, and an unknown title such as Bell a wait of 1.
             // With the switch off the wait is dropped and one statement remains.
             c->setPickerTitle("FileNode_1", "Song3");
             c->setSwitchState(false);
         },
         "equip_voice_control(1,15,20)|0|2;"},
        {"an unknown sound title", 21,
         [](CardTest&, ElementNormal* c) { c->setPickerTitle("FileNode_1", "Bell"); },
         "equip_voice_control(1,15,Bell)|0|2;delay_100ms(1)|2|3;"},
        {"a melody of a note and a rest", 47,
         [](CardTest&, ElementNormal* c) {
             // Notes are split at semicolons, their six fields at commas. The fourth field becomes
             // the second argument; the fifth is the pitch, written as 36 + 12 = 48, or 0 for the
             // rest, -1; the sixth is the delay in seconds. The closing switch statement carries
             // its own number first, as a delay does.
             ConfigDataManager::getInstance()->setRobotVolume(15);
             c->getActor()->setVectorStringData("0,2,120,0,12,0.500000;0,2,120,3,-1,0.500000;");
         },
         "equip_voice_mid_switch_control(1)|0|2;equip_voice_mid_control(0,0,48,127,255,65535)|0|3;delay_"
         "100ms(5)|3|4;"
         "equip_voice_mid_control(0,3,0,127,255,65535)|0|5;delay_100ms(5)|5|6;equip_voice_mid_switch_control("
         "2)|6|7;"
         "delay_100ms(1)|7|8;"},
        {"volume 8 and no final wait", 47,
         [](CardTest&, ElementNormal* c) {
             // Volume is scaled so that 15 gives 127, and cut: 8 * 127 / 15 = 67.7 gives 67. Pitch
             // 35 is the highest one taken and writes 71.
             ConfigDataManager::getInstance()->setRobotVolume(8);
             c->getActor()->setVectorStringData("0,1,60,9,35,2.000000;");
             c->setSwitchState(false);
         },
         "equip_voice_mid_switch_control(1)|0|2;equip_voice_mid_control(0,9,71,67,255,65535)|0|3;delay_100ms("
         "20)|3|4;"
         "equip_voice_mid_switch_control(2)|4|5;"},
        {"notes the tables do not hold are left out", 47,
         [](CardTest&, ElementNormal* c) {
             // Three entries drop out: a fourth field of 10, where 9 is still taken, a pitch of
             // 36, and one with too few fields. The note that remains is numbered as if they were
             // not there.
             ConfigDataManager::getInstance()->setRobotVolume(0);
             c->getActor()->setVectorStringData("0,2,120,10,1,0.5;0,2,120,0,36,0.5;1,2;0,2,120,0,0,0.5;");
         },
         "equip_voice_mid_switch_control(1)|0|2;equip_voice_mid_control(0,0,36,0,255,65535)|0|3;delay_100ms("
         "5)|3|4;"
         "equip_voice_mid_switch_control(2)|4|5;delay_100ms(1)|5|6;"},
        {"a volume above the setting's range is held to the note's range", 47,
         [](CardTest&, ElementNormal* c) {
             // Scaled like the others, 100 would give well over 127, so the result has to be held
             // there.
             ConfigDataManager::getInstance()->setRobotVolume(100);
             c->getActor()->setVectorStringData("0,2,120,0,0,0.5;");
             c->setSwitchState(false);
         },
         "equip_voice_mid_switch_control(1)|0|2;equip_voice_mid_control(0,0,36,127,255,65535)|0|3;delay_"
         "100ms(5)|3|4;"
         "equip_voice_mid_switch_control(2)|4|5;"},
        {"a melody without a note", 47,
         [](CardTest&, ElementNormal* c) { c->getActor()->setVectorStringData("x"); },
         "equip_voice_mid_switch_control(2)|1|2;delay_100ms(1)|2|3;"},
        {"an empty melody", 47, nullptr, ""},
    });
}

// Cards 48 and 49 address the main controller unless their picker has a tag; with tag 5 they use
// the slave unit's statements. In assignment_slave_value the last argument is 0 for sending and 1
// for obtaining.
TEST_F(StatementFamilyTest, SensorCardsRecordTheirSensors) {
    // The second value is the sensor's kind, by which a card finds its number: card 40 finds 3,
    // the colour cards 2, and card 41 finds none and writes nothing. The order counts too, as the
    // general card takes 3, the first one registered, though 1 is lower.
    before = [this] {
        registerSensor(3, 0x33);
        registerSensor(2, 0x52);
        registerSensor(5, 0x72);
        registerSensor(1, 0x8a);
    };
    run({
        {"acceleration into the first variable", 40, nullptr, "assignment_sensor(0,3,0)|0|2;"},
        {"no sensor of the card's kind", 41, nullptr, ""},
        {"any kind on the general card", 16, nullptr, "assignment_sensor(0,3,0)|0|2;"},
        {"colour sensor with its mode", 37,
         [](CardTest& t, ElementNormal* c) {
             // The arguments are variable, sensor and mode, and the title Mode3 writes mode 2.
             c->setPickerTitle("FileNode_3", "Mode3");
             t.var(c, "FileNode_2", 1);
         },
         "assignment_sensor(1,2,2)|0|2;"},
        {"colour readings into three variables", 52,
         [](CardTest& t, ElementNormal* c) {
             t.var(c, "FileNode_3", 1);
             t.var(c, "FileNode_4", 2);
         },
         "equip_sensor_get(2,2,0,1,2)|0|2;"},
        {"board values from variables", 53, nullptr, "equip_board_control(1,0,0,0,1)|0|2;"},
        {"board values as typed", 54,
         [](CardTest&, ElementNormal* c) {
             // Typed values and variable numbers look alike in the text, so the last argument
             // tells them apart: 0 here, 1 on card 53, whose zeros stand for variable 0.
             c->setFieldText("255", "Node_1");
             c->setFieldText("0", "Node_2");
             c->setFieldText("128", "Node_3");
         },
         "equip_board_control(1,255,0,128,0)|0|2;"},
        {"board readings", 55, nullptr, "equip_sensor_get(1,1,0,0,0)|0|2;"},
        {"to the main controller", 48, [](CardTest& t, ElementNormal* c) { t.var(c, "FileNode_1", 1); },
         "assignment_slave_value(1,0)|0|2;"},
        {"to a slave unit", 48, [](CardTest&, ElementNormal* c) { c->setPickerTag("FileNodeSensor", 5); },
         "equip_sensor_control(5,0)|0|2;"},
        {"from a slave unit", 49, [](CardTest&, ElementNormal* c) { c->setPickerTag("FileNodeSensor", 5); },
         "assignment_sensor(0,5,1)|0|2;"},
        {"from the main controller", 49, nullptr, "assignment_slave_value(0,1)|0|2;"},
        {"send without a picker", 50, [](CardTest& t, ElementNormal* c) { t.var(c, "FileNode_1", 1); },
         "assignment_slave_value(1,0)|0|2;"},
        {"obtain without a picker", 51, nullptr, "assignment_slave_value(0,1)|0|2;"},
        {"timer reset", 36,
         [](CardTest&, ElementNormal* c) {
             // Switched off, the card resets the timer and writes 01 as second argument, where a
             // read has 0. The last argument is the unit: 1 for ms, 0 for us and 2 for any other
             // title.
             c->setPickerTitle("FileNode_3", "ms");
             c->getOnOffSwitch()->setOn(false);
         },
         "equip_count_control(1,01,0,1)|0|2;"},
        {"timer read", 36,
         [](CardTest& t, ElementNormal* c) {
             c->setPickerTitle("FileNode_3", "ms");
             t.var(c, "FileNode_2", 1);
         },
         "equip_count_control(1,0,1,1)|0|2;"},
        {"second timer in microseconds", 36,
         [](CardTest&, ElementNormal* c) {
             c->setPickerTitle("FileNode_1", "Timer2");
             c->setPickerTitle("FileNode_3", "us");
         },
         "equip_count_control(2,0,0,0)|0|2;"},
        {"any other unit", 36, [](CardTest&, ElementNormal* c) { c->setPickerTitle("FileNode_3", "mm"); },
         "equip_count_control(1,0,0,2)|0|2;"},
    });
}

TEST_F(StatementFamilyTest, SensorListsAndTheGate) {
    registerSensor(3, 0x33);
    ElementNormal* first = card(40);
    ElementNormal* second = card(40);
    ElementNormal* light = card(22);
    // No sensor 7 is registered. The light's module comes from its picker, so the card is written
    // and recorded all the same.
    light->setPickerTag("FileNodeSensor", 7);
    chain({start(), first, second, light});
    EXPECT_EQ(compile(),
              "begin(0)|0|1;assignment_sensor(0,3,0)|0|2;assignment_sensor(0,3,0)|0|3;"
              "equip_led_control(7,255,255,255,255)|0|4;end()|0|4;");
    // The list follows the cards and keeps duplicates: both sensor cards use 3, so it stands there
    // twice.
    EXPECT_EQ(pd()->getVecSensor(), (std::vector<int>{3, 3, 7}));

    // With no sensor registered in the app the sensor cards write nothing.
    ConfigDataManager::getInstance()->getSensorVector().clear();
    // The start card is used again, so its old chain is cut off before the new one is attached.
    ElementOperation::getInstance()->getStartElement()->setChildrenBottom(nullptr);
    chain({ElementOperation::getInstance()->getStartElement(), card(40), card(37), card(48)});
    // Card 48 still writes, because the main controller needs no registered sensor. Cards 40 and
    // 37 take no number, which leaves 1 for it.
    EXPECT_EQ(compile(), "begin(0)|0|1;assignment_slave_value(0,0)|0|2;end()|0|2;");
    // Each compilation builds the list anew, so the 3, 3 and 7 of the first one must be gone.
    EXPECT_TRUE(pd()->getVecSensor().empty());
}

}  // namespace
