/*
 * Turns small constant tables into the content a simulated server offers, then hands it over in a
 * second step. build() makes the hall lists and manuals, storing functions that draw pictures or
 * zip pages in place of the finished bytes. offerTo() passes these to the server and adds a voice
 * package and a sensor firmware that it makes up on the spot.
 */
#include "Catalogue.h"

#include "ServerPictures.h"
#include "server/StoredZip.h"

namespace {

// start -> endless loop { wait one second }, placed a little into the canvas
const char* const kLoop =
    R"({"ver":"","pos":{"x":0.0,"y":0.0},"scale":{"x":1.5,"y":1.5},"elementGroup":[{"pos":{"x":200.0,"y":300.0},)"
    R"("element":[{"typeName":"BeginE","nextE":1,"selfMap":{"mode":"1"}},)"
    R"({"typeName":"LoopE","nextE":3,"proE":0,"selfMap":{"looptype":"LoopInfinite_"},"centerE1":2},)"
    R"({"typeName":"DeltaTimeE","proCE1":1,"defaultMap":{"time":"1.0"}},{"typeName":"LoopEndE","proE":1}]}]})";

// The strings are literals, so entries can be copied or pointed at for the whole run.
struct HallEntry {
    const char* id;
    const char* name;  // read alike in both languages
    serverpictures::Motif motif;
};

using serverpictures::Motif;

// The id also names the picture's path, so it has to be unique across both hall tables.
const HallEntry kStarters[] = {
    {"101", "LED 1", Motif::Light}, {"102", "LED 2", Motif::TwoLights}, {"103", "RGB", Motif::Colours},
    {"104", "IR", Motif::Waves},    {"105", "PID", Motif::Balance},     {"106", "MP3", Motif::Music},
    {"107", "DIY 1", Motif::Gear},  {"108", "DIY 2", Motif::Gear},      {"109", "GPS", Motif::Place},
    {"110", "AI", Motif::Spark},
};

const HallEntry kContests[] = {{"201", "1 VS 1", Motif::Duel}, {"202", "2 VS 2", Motif::Teams}};

struct ManualEntry {
    const char* type;
    const char* name;
    const char* enName;
    serverpictures::Model model;
};

using serverpictures::Model;

const ManualEntry kManuals[] = {{"1", "小车", "Car", Model::Car},
                                {"2", "机械臂", "Arm", Model::Arm},
                                {"3", "平衡车", "Balancer", Model::Balancer},
                                {"4", "机器狗", "Dog", Model::Dog}};
const ManualEntry kExpertManuals[] = {{"21", "坦克", "Tank", Model::Tank}};

// The model is copied into both functions, which therefore do not depend on the entry. The archive
// of pages is built when the first function is called, not here.
sim::SimManual manualOf(const ManualEntry& entry) {
    const serverpictures::Model model = entry.model;
    return sim::SimManual{entry.type, entry.name, entry.enName,
                          [model] { return sim::StoredZip::build(serverpictures::manualPages(model)); },
                          [model] { return serverpictures::manualThumbnail(model); }};
}

}  // namespace

DesktopCatalogue DesktopCatalogue::build() {
    DesktopCatalogue catalogue;
    // Counts pictures across both categories, so the hues go on from one list to the next: the ten
    // starters get 0 to 315 and the first contest 350.
    int drawn = 0;
    auto programs = [&](const HallEntry* begin, const HallEntry* end) {
        std::vector<sim::SimHallProgram> list;
        for (const HallEntry* e = begin; e != end; ++e) {
            // The reply's picture address is relative to the server, as the app reads it.
            const std::string path = std::string("/hall/thumb_") + e->id + ".png";
            const serverpictures::Motif motif = e->motif;
            const double hue = 35.0 * drawn++;
            // Motif and hue are captured by value, because the drawing function outlives this pass
            // of the loop.
            catalogue.files.emplace_back(path,
                                         [motif, hue] { return serverpictures::hallPicture(motif, hue); });
            // Program 101 is listed with "./hall/thumb_101.png" while its file is kept under
            // "/hall/thumb_101.png"; both come from the same path so that they agree.
            list.push_back({e->id, e->name, "." + path, kLoop, ""});
        }
        return list;
    };
    // A braced list is evaluated from left to right, so the starters take their hues before the
    // contests.
    catalogue.hall = {{"1", "入门", "Starters", programs(std::begin(kStarters), std::end(kStarters))},
                      {"2", "比赛", "Contests", programs(std::begin(kContests), std::end(kContests))}};
    for (const ManualEntry& entry : kManuals) catalogue.manuals.push_back(manualOf(entry));
    for (const ManualEntry& entry : kExpertManuals) catalogue.expertManuals.push_back(manualOf(entry));
    return catalogue;
}

void DesktopCatalogue::offerTo(sim::MakerServer& server) const {
    // The name goes into the JSON text unescaped, so it must hold no quote or backslash.
    auto description = [](const std::string& name) {
        return "{\"firmNum\":\"1\",\"firm\":{\"firm0\":{\"id\":\"1\",\"filename\":\"voice1.bin\","
               "\"firmName\":\"" +
               name + "\",\"firmVersion\":\"1.2.0\",\"updataContent\":\"" + name + "\"}}}";
    };
    // The descriptions name "voice1.bin" and version 1.2.0: the archive entry below and the
    // version given to setPackages have to stay in step with them.
    const std::string voice = sim::StoredZip::build({{"desc_sound.json", description("语音库")},
                                                     {"desc_sound_en.json", description("Voice library")},
                                                     {"voice1.bin", std::string(256, '\x5a')}});
    // Newer than the simulated controller's voice library (1.1.0) and its sensors' firmware.
    server.setPackages({{2, "1.2.0", "/upload/voice/desktop/voice.zip", voice}});
    server.setSensorFirmware({{"82", "1.0.9", "sensor82.bin", "颜色传感器", "Colour sensor", "更稳定的读数",
                               "Steadier readings", std::string(512, '\x21')}});
    for (const auto& [path, draw] : files) server.serveDrawnFile(path, draw);
    server.setHall(hall);
    server.setManuals(manuals, expertManuals);
}
