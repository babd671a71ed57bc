// Device blocks in programs: JSON round trips and normalising loads of every
// family, statement numbering around blocks of several or no instructions,
// and a program of every family downloaded to the simulated controller.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "DeviceTestKit.h"
#include "RegistryTestKit.h"
#include "app/base/GlobalConstants.h"
#include "app/base/JsonRead.h"
#include "link/SimulatedLinkKit.h"

namespace {

using devicetest::DeviceTest;
using Lines = std::vector<std::string>;

// Compact text with the members in the order they were written, so comparing two texts also
// compares the order of the keys.
std::string jsonText(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return buffer.GetString();
}

class DeviceProgram : public DeviceTest {
protected:
    // The ids given here, 21 and 22 for the servos and 1f for the HID module, turn up again in the
    // saved texts and instructions expected below. A block that needs a module takes the first one
    // that fits, so the order of the two servos counts.
    void SetUp() override {
        DeviceTest::SetUp();
        addSensor("0x8b", "21", "Servo", "03");
        addSensor("0x6e", "22", "Servo 2", "03");
        addSensor("0x7e", "1f", "HID");
    }
    // The document is here only for its allocator, which owns the memory of the block's JSON. The
    // text is therefore made before the document goes out of scope.
    std::string blockText(ElementBase* block) {
        rapidjson::Document doc;
        rapidjson::Value object(rapidjson::kObjectType);
        return jsonText(block->getRapidjson(object, doc.GetAllocator()));
    }
    // A block of the document's type, loaded from it.
    ElementBase* load(const std::string& text) {
        // Gives null for text that does not parse, is not an object or names no type. Otherwise
        // the block is first made with its defaults and the document is then laid over them, so a
        // key the document lacks keeps its default.
        rapidjson::Document doc;
        if (!jsonread::readJson(doc, text) || !doc.IsObject() || !doc.HasMember("typeName")) return nullptr;
        ElementBase* block = make(doc["typeName"].GetString());
        if (block) block->initRapidjson(doc, {});
        return block;
    }
};

// Saving, loading and saving again must give the same text, which shows that loading neither drops
// nor changes a value that setValue has already accepted. The statement count and the emitted
// bytes are compared too, as they depend on state a block works out from its values.
TEST_F(DeviceProgram, EveryFamilyRoundTripsThroughJson) {
    struct Case {
        const char* type;
        // Only values that differ from the defaults or are of interest; the parameters left out
        // make the round trip with their defaults. The order counts where one value resets
        // another, as a sound group does its sound.
        std::vector<std::pair<const char*, const char*>> values;
    };
    const Case cases[] = {
        {"EMTimeE", {{"EMType", "C"}, {"speed", "-40"}, {"time", "2.5"}, {"isDelayed", "0"}}},
        {"EMKDTimeE", {{"EMType", "B"}, {"speed", "100"}}},
        {"EMAngleE", {{"Angle", "720"}}},
        {"EMCircleE", {{"Circle", "3.5"}}},
        {"EMPTimeE", {{"speed", "55"}, {"time", "0.7"}}},
        {"EMPAngleE", {{"speed", "-5"}, {"Angle", "180"}}},
        {"EMTAE", {{"angle", "45"}, {"time", "3"}}},
        {"EMSensorE", {{"EMSensor", "D"}, {"EMSensorType", "1"}, {"EMSensorVar", "C"}}},
        {"EMResetASensorE", {{"EMResetASensor", "C"}}},
        {"SteeringSensorE", {{"SteeringSType", "0"}, {"SteeringSVar", "D"}, {"SteeringSNum", "-90"}}},
        {"CaSteeringSensorE", {{"SteeringSNum", "300"}}},
        {"MidiE", {{"midiTypeType", "7"}, {"midiType", "12"}, {"MidiTime", "4"}}},
        {"MidiChordE", {{"MidiChordChord", "6"}, {"MidiChordTime", "0.2"}}},
        {"MusicE", {{"musicTypeType", "2"}, {"musicType", "27"}, {"isDelayed", "0"}}},
        {"PercussionE", {{"PercussionType", "12"}}},
        {"HIDKeyboardSensorE", {{"HIDKeyBdSType", "1"}, {"HIDKeyBdKey2", "30"}, {"HIDKeyBdKey5", "225"}}},
        {"HIDMouseSensorE", {{"HIDMouseX", "-20"}, {"HIDMouseWheel", "3"}}},
        {"HIDMediaSensorE", {{"HIDMediaVR", "2"}, {"HIDMediaSType", "1"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        ElementBase* block = make(c.type);
        ASSERT_NE(block, nullptr);
        // A key or value the block refuses ends the test here, so a misspelt entry cannot pass as
        // a round trip of the defaults.
        for (const auto& [key, value] : c.values) ASSERT_TRUE(block->setValue(key, value)) << key;
        const std::string once = blockText(block);
        ElementBase* loaded = load(once);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(blockText(loaded), once);
        // The loaded block is compared with the original block and not with the table, because
        // setValue may have stored the value in another form, such as "3" as "3.0" for a time.
        for (const auto& [key, value] : c.values) EXPECT_EQ(loaded->value(key), block->value(key)) << key;
        EXPECT_EQ(loaded->getSentenceCount(), block->getSentenceCount());
        EXPECT_EQ(emit(loaded, 5, 0), emit(block, 5, 0));
    }
}

// Checks each block's face against its row in the block table: every parameter the row names must
// have data, and every entry of the row must have a node on the face.
TEST_F(DeviceProgram, EveryFaceHoldsTheNodesItsBlockNames) {
    const char* types[] = {"EMTimeE",
                           "EMKDTimeE",
                           "EMAngleE",
                           "EMCircleE",
                           "EMPTimeE",
                           "EMPAngleE",
                           "EMTAE",
                           "EMSensorE",
                           "EMResetASensorE",
                           "SteeringSensorE",
                           "CaSteeringSensorE",
                           "MidiE",
                           "MidiChordE",
                           "MusicE",
                           "PercussionE",
                           "HIDKeyboardSensorE",
                           "HIDMouseSensorE",
                           "HIDMediaSensorE"};
    for (const char* type : types) {
        SCOPED_TRACE(type);
        ElementBase* block = make(type);
        ASSERT_NE(block, nullptr);
        // The row is the description the block was built from; the checks below would have nothing
        // to compare with if it were null.
        const BlockRow* row = block->getBlockRow();
        ASSERT_NE(row, nullptr);
        ASSERT_NE(block->getImgProgramFrame(), nullptr);
        for (const ParamRow& param : row->params)
            EXPECT_NE(block->parameterData(param.key), nullptr) << param.key;
        EXPECT_EQ(block->getVecElementNode().size(), row->row.size());
        // Taking front() is fine even for an empty face, since the loop body does not run then.
        for (ElementNode* slot : block->getVecElementNode()) {
            EXPECT_EQ(slot->node->getParent(), block->getVecElementNode().front()->node->getParent())
                << "one row, one parent";
        }
        // The touch area has to be as wide as the drawn frame, or part of the block could not be
        // picked up, or empty space beside it could.
        EXPECT_FLOAT_EQ(block->getTouchRect().size.width,
                        block->getImgProgramFrame()->getContentSize().width);
    }
}

// Pins the saved form letter by letter, so that programs already stored still load. Keys come out
// in alphabetical order inside each map, a map without entries is left out, as selfMap is for
// EMTimeE, and a block with no neighbours writes no link fields.
TEST_F(DeviceProgram, SavedBlocksAreWrittenUnderTheirMaps) {
    EXPECT_EQ(
        blockText(make("EMTimeE")),
        R"({"typeName":"EMTimeE","defaultMap":{"EMType":"A","isDelayed":"1","speed":"10","time":"10.0"}})");
    // The module id and the report type go to selfMap, while the six values that are sent sit in
    // defaultMap. The id 1f is the HID module added in SetUp, picked without any setValue.
    EXPECT_EQ(blockText(make("HIDMouseSensorE")),
              R"({"typeName":"HIDMouseSensorE","defaultMap":{"HIDMouseLBtn":"0","HIDMouseMBtn":"0",)"
              R"("HIDMouseRBtn":"0","HIDMouseWheel":"0","HIDMouseX":"0","HIDMouseY":"0"},)"
              R"("selfMap":{"HIDMouseS":"1f","HIDMouseSType":"0"}})");
    EXPECT_EQ(blockText(make("SteeringSensorE")),
              R"({"typeName":"SteeringSensorE","defaultMap":{"SteeringSNum":"1"},)"
              R"("selfMap":{"SteeringS":"21","SteeringSType":"1","SteeringSVar":"A"}})");
}

// A stored value goes through the same limits as an edited one. Numbers out of range are clamped
// (speed 150 to 100, mouse X -300 to -127), values without a sign lose it (time -4 to 4.0),
// decimals are rounded to tenths (1.26 to 1.3), and unknown keys are passed over. A value under
// the wrong map is not read: speed in selfMap leaves the default 10.
TEST_F(DeviceProgram, LoadingNormalisesStoredValues) {
    struct Case {
        const char* document;
        // The one parameter read back after loading; a document appears twice where two of its
        // values matter.
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        {R"({"typeName":"EMTimeE","defaultMap":{"speed":"150","bogus":"7"}})", "speed", "100"},
        {R"({"typeName":"EMTimeE","defaultMap":{"speed":"150","bogus":"7"}})", "time", "10.0"},
        {R"({"typeName":"EMTimeE","selfMap":{"speed":"-20"}})", "speed", "10"},
        {R"({"typeName":"EMPTimeE","defaultMap":{"time":"-4"}})", "time", "4.0"},
        {R"({"typeName":"EMTAE","defaultMap":{"angle":"120"}})", "angle", "90"},
        {R"({"typeName":"EMCircleE","defaultMap":{"Circle":"1.26"}})", "Circle", "1.3"},
        {R"({"typeName":"SteeringSensorE","defaultMap":{"SteeringSNum":"500"}})", "SteeringSNum", "160"},
        // A servo that is gone gives way to the first one there is.
        {R"({"typeName":"SteeringSensorE","selfMap":{"SteeringS":"5a"}})", "SteeringS", "21"},
        {R"({"typeName":"HIDMouseSensorE","defaultMap":{"HIDMouseX":"-300","HIDMouseLBtn":"-9"}})",
         "HIDMouseX", "-127"},
        {R"({"typeName":"HIDMouseSensorE","defaultMap":{"HIDMouseX":"-300","HIDMouseLBtn":"-9"}})",
         "HIDMouseLBtn", "9"},
        {R"({"typeName":"MidiChordE","selfMap":{"MidiChordChord":"1"},"defaultMap":{"MidiChordTime":"-2"}})",
         "MidiChordTime", "2.0"},
        {R"({"typeName":"MusicE","selfMap":{"musicTypeType":"2","musicType":"39"}})", "musicType", "25"},
        {R"({"typeName":"MusicE","selfMap":{"musicTypeType":"1","musicType":"39"}})", "musicType", "39"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        ElementBase* block = load(c.document);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->value(c.key), c.value);
    }
    // The face and the statement count must follow the loaded values as well, not only the values
    // themselves: the clamped speed is what is shown, chord 1 counts its four strings twice, and a
    // sound with its wait off counts one.
    EXPECT_EQ(shown(load(R"({"typeName":"EMTimeE","defaultMap":{"speed":"150"}})"), "speed"), "Fwd100");
    EXPECT_EQ(load(R"({"typeName":"MidiChordE","selfMap":{"MidiChordChord":"1"}})")->getSentenceCount(), 8);
    EXPECT_EQ(load(R"({"typeName":"MusicE","selfMap":{"isDelayed":"0"}})")->getSentenceCount(), 1);
}

// Each block's index is the sum of the statement counts before it. With the start at 0 and the
// motor at 1, the sound takes 2 and 3, the chord 4 to 11 and the pair 12.
TEST_F(DeviceProgram, BlocksOfSeveralOrNoInstructionsKeepTheNumbering) {
    // Takes away the modules SetUp added, so the keyboard block finds no HID module and yields no
    // instruction. This has to come before the blocks are made and compiled.
    SensorTool::getInstance()->getSensorList().clear();
    ElementBase* begin = make("BeginE");
    begin->setValue("mode", "1");
    ElementBase* motor = ElementBase::createWithType("EMTimeE");
    ElementBase* keyboard = ElementBase::createWithType("HIDKeyboardSensorE");  // no HID module
    ElementBase* music = ElementBase::createWithType("MusicE");
    ElementBase* chord = ElementBase::createWithType("MidiChordE");
    // Dm, with four strings and so eight statements.
    chord->setValue("MidiChordChord", "1");
    ElementBase* pair = ElementBase::createWithType("EMPTimeE");
    ElementBase* last = begin;
    // The chain is built by inserting each block after the last one, so the order of this list is
    // the order of the program.
    for (ElementBase* b : {motor, keyboard, music, chord, pair}) {
        last->insertAfter(b);
        last = b;
    }
    const ProgramCompiler::Result result = ProgramCompiler::compile(begin);
    ASSERT_TRUE(result.ok) << result.error;
    // The keyboard and the sound share index 2: a block without instructions is given a number but
    // does not use it up, so the motor's next link, 2, leads to the sound.
    EXPECT_EQ(keyboard->getCurIndex(), 2);
    EXPECT_EQ(music->getCurIndex(), 2);
    EXPECT_EQ(chord->getCurIndex(), 4);
    EXPECT_EQ(pair->getCurIndex(), 12);
    // The closing A2 line is not part of this count: 13 statements are numbered 0 to 12, yet 14
    // lines are emitted.
    EXPECT_EQ(result.statementCount, 13);
    // The bytes come from the compile above, so they are read only after it. Nothing stands
    // between the motor and the sound, where the keyboard would be. The motor's 00 64 is its
    // default 10.0 s as 100 tenths, and the closing line names its own index, 13 (0D).
    EXPECT_EQ(blocktest::emitted(), (Lines{
                                        "A1 01 00 00 00 00 00 00 00 00 00 00 00 01",
                                        "2C 01 8C 00 64 00 01 01 00 00 00 00 00 02",
                                        "2A 00 01 0F 1D 02 00 00 00 00 00 00 00 03",
                                        "A4 01 00 1A 00 00 00 00 00 00 00 03 00 04",
                                        "2B 00 18 3E 7F 02 00 00 00 00 00 00 00 05",
                                        "A4 01 00 0A 00 00 00 00 00 00 00 05 00 06",
                                        "2B 00 18 45 7F 03 00 00 00 00 00 00 00 07",
                                        "A4 01 00 0A 00 00 00 00 00 00 00 07 00 08",
                                        "2B 00 18 4A 7F 04 00 00 00 00 00 00 00 09",
                                        "A4 01 00 0A 00 00 00 00 00 00 00 09 00 0A",
                                        "2B 00 18 4D 7F 05 00 00 00 00 00 00 00 0B",
                                        "A4 01 00 0A 00 00 00 00 00 00 00 0B 00 0C",
                                        "29 00 8C 00 80 00 00 64 01 01 00 00 00 0D",
                                        "A2 00 00 00 00 00 00 00 00 00 00 00 00 0D",
                                    }));
}

using simlink::Payload;
using simlink::payload;

// Adds the simulated link to the same fixture, so the sensor and JSON helpers above work here too
// and sim_ gives access to the controller's side.
class DeviceDownload : public simlink::WithSimulatedLink<DeviceProgram> {};

// Compiles a chain of blocks, sends it over the simulated link and compares what the controller
// received with the expected bytes. It covers the whole path, from block values through numbering
// to transfer.
TEST_F(DeviceDownload, AProgramOfEveryFamilyReachesTheControllerByteExact) {
    ASSERT_TRUE(sim_->connect());
    // A new connection starts with an empty sensor list; the servo and the
    // HID module are registered on it now.
    SensorTool::getInstance()->getSensorList().clear();
    // The modules must be there before the blocks are made: the servo's id 21 ends up in the A5
    // instruction, and without the HID module the keyboard and media blocks would give no
    // instructions.
    addSensor("0x8b", "21", "Servo", "03");
    addSensor("0x7e", "1f", "HID");

    ElementBase* begin = make("BeginE");
    begin->setValue("mode", "1");
    ElementBase* chord = ElementBase::createWithType("MidiChordE");
    chord->setValue("MidiChordChord", "1");
    ElementBase* keyboard = ElementBase::createWithType("HIDKeyboardSensorE");
    // Key slot 2 shows up as the 04 in the sixth byte of the first 1F line.
    keyboard->setValue("HIDKeyBdKey2", "4");
    ElementBase* media = ElementBase::createWithType("HIDMediaSensorE");
    media->setValue("HIDMediaM", "1");
    ElementBase* last = begin;
    // The order here fixes every index expected below: the four single-statement blocks take 1 to
    // 4, the chord 5 to 12, the sound 13 and 14, the keyboard 15 and the media block 16.
    for (ElementBase* b :
         {ElementBase::createWithType("EMTimeE"), ElementBase::createWithType("EMTAE"),
          ElementBase::createWithType("EMResetASensorE"), ElementBase::createWithType("SteeringSensorE"),
          chord, ElementBase::createWithType("MusicE"), keyboard, media}) {
        last->insertAfter(b);
        last = b;
    }
    const ProgramCompiler::Result result = ProgramCompiler::compile(begin);
    ASSERT_TRUE(result.ok) << result.error;
    // Eighteen instructions, the closing A2 included; it has index 17 and links to itself (11
    // hex). Adding a block to the chain, or choosing another chord, moves the links of every line
    // after it.
    const std::vector<Payload> expected = {
        payload("A1 01 00 00 00 00 00 00 00 00 00 00 00 01"),
        payload("2C 01 8C 00 64 00 01 01 00 00 00 00 00 02"),
        payload("29 00 8B 00 82 00 00 64 01 01 00 00 00 03"),
        payload("2C 00 01 00 00 00 00 00 01 00 00 00 00 04"),
        payload("A5 06 21 00 01 00 01 00 00 00 00 00 00 05"),
        payload("2B 00 18 3E 7F 02 00 00 00 00 00 00 00 06"),
        payload("A4 01 00 0A 00 00 00 00 00 00 00 06 00 07"),
        payload("2B 00 18 45 7F 03 00 00 00 00 00 00 00 08"),
        payload("A4 01 00 0A 00 00 00 00 00 00 00 08 00 09"),
        payload("2B 00 18 4A 7F 04 00 00 00 00 00 00 00 0A"),
        payload("A4 01 00 0A 00 00 00 00 00 00 00 0A 00 0B"),
        payload("2B 00 18 4D 7F 05 00 00 00 00 00 00 00 0C"),
        payload("A4 01 00 0A 00 00 00 00 00 00 00 0C 00 0D"),
        payload("2A 00 01 0F 1D 02 00 00 00 00 00 00 00 0E"),
        payload("A4 01 00 1A 00 00 00 00 00 00 00 0E 00 0F"),
        payload("1F 00 00 00 00 04 00 00 00 00 00 00 00 10"),
        payload("1F 02 00 00 00 00 00 01 00 00 00 00 00 11"),
        payload("A2 00 00 00 00 00 00 00 00 00 00 00 00 11"),
    };

    // The log has to exist before the download starts, or the event sent at its end would not be
    // counted.
    registrytest::EventLog finished(kFinishCardByteCommandEvent);
    const std::optional<sim::DownloadedProgram> program = sim_->download();
    // The result is empty when there is no program to report, so it is checked before it is read.
    ASSERT_TRUE(program.has_value());
    ASSERT_EQ(finished.count(), 1u);

    EXPECT_TRUE(program->complete);
    EXPECT_FALSE(program->failed);
    // The number of instructions announced to the controller counts the closing line too, unlike
    // statementCount. It is compared apart from the contents, so a wrong announcement is told from
    // a wrong instruction.
    EXPECT_EQ(program->declaredInstructions, expected.size());
    EXPECT_EQ(program->instructions, expected);

    // Stops the program and then lets the simulation run on briefly, so the stop is carried out
    // while the link still exists.
    sim_->link()->stopProgram();
    sim_->run(0.2);
}

}  // namespace
