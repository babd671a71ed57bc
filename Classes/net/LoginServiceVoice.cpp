// The speech bridge of the account service and the voice commands: the phrase file, the
// matching of a recognised text and the motion each command sends for the robot's mode.
#include <rapidjson/document.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "app/CubeCrossPlatform.h"
#include "app/base/CultrureService.h"
#include "app/base/JsonRead.h"
#include "config/ConfigDataManager.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "link/BlueService.h"
#include "net/LoginService.h"
#include "net/VoiceResultListener.h"
#include "link/sensors/SensorTool.h"

namespace {

constexpr int kNoNetwork = -1;
constexpr int kJoystickMode = 7;
constexpr int kSteeringSensorType = 0x8b;
// The command the motion tables stop with: heard anywhere in a text it wins over any motion
// named with it, so "stop going forward" never drives.
constexpr int kStopCommand = 4;

// Rocker values of free control, by command index; any other index drives ahead.
struct FreeDrive {
    int left;
    int right;
};
constexpr FreeDrive kFreeControl[] = {{158, 158}, {98, 98}, {98, 158}, {158, 98}, {128, 128}};
constexpr FreeDrive kFreeControlOther = {158, 158};

// Go-anywhere values by command index.
struct SteeringDrive {
    int a;
    int b;
    float angle;
};
constexpr SteeringDrive kGoAnywhere[] = {
    {-100, 100, 0}, {100, -100, 0}, {-100, 100, -90}, {-100, 100, 90}, {0, 0, 0}};
constexpr SteeringDrive kGoAnywhereOther = {30, 30, 0};

template <typename T, std::size_t N>
const T& byIndex(const T (&table)[N], const T& other, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < N ? table[index] : other;
}

std::vector<std::string> texts(const rapidjson::Value& object, const char* name) {
    std::vector<std::string> out;
    const auto member = object.FindMember(name);
    if (member == object.MemberEnd() || !member->value.IsArray()) return out;
    for (const rapidjson::Value& item : member->value.GetArray()) {
        if (item.IsString()) out.emplace_back(item.GetString(), item.GetStringLength());
    }
    return out;
}

// The phrases are written in lowercase without punctuation; the recogniser writes English
// as a sentence ("Stop."). Bytes outside ASCII (Chinese, full-width marks) stay as they are.
std::string matchingForm(const std::string& heard) {
    std::string out;
    out.reserve(heard.size());
    for (const char c : heard) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x80 && std::ispunct(byte)) continue;
        out.push_back(byte < 0x80 ? static_cast<char>(std::tolower(byte)) : c);
    }
    return out;
}

bool matches(const voiceMatching& command, const std::string& heard) {
    for (const std::string& phrase : command.subSpeech) {
        if (phrase.empty() || heard.find(phrase) != std::string::npos) return true;
    }
    return false;
}

bool networkMissing() { return CubeCrossPlatform::getInstance()->isNetWorkReach() == kNoNetwork; }

}  // namespace

// ---- Speech bridge ----

void LoginService::speechRecogition() { m_plugin->speechRecogition(); }

void LoginService::voiceStop() { m_plugin->voiceStop(); }

void LoginService::voiceCancel() { m_plugin->voiceCancel(); }

void LoginService::setLanguages() {
    m_plugin->setLanguages(ConfigDataManager::getInstance()->getLanguageType());
}

void LoginService::setLanguages(int n) { m_plugin->setLanguages(n); }

void LoginService::voiceContent(std::string text) { m_plugin->voiceContent(std::move(text)); }

void LoginService::stopSpeaking() { m_plugin->stopSpeaking(); }

void LoginService::deallocSpeech() { m_plugin->deallocSpeech(); }

std::string LoginService::getPyForCharacter(std::string text) {
    return m_plugin->getPyForCharacter(std::move(text));
}

void LoginService::completedVoice() { engine::log("completedVoice"); }

// ---- Phrase file ----

void LoginService::loadingVoiceCommand() {
    const bool english = ConfigDataManager::getInstance()->getLanguageType() == LanguageEnglish;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(english ? "voiceCommand/fuzzyMatching_en.json"
                                                                : "voiceCommand/fuzzyMatching.json");
    std::string text;
    rapidjson::Document document;
    if (path.empty() || !files->getContents(path, &text) || !jsonread::readJson(document, text) ||
        !document.IsObject()) {
        engine::log("JSON Parse error");
        return;
    }
    const auto error = document.FindMember("error");
    if (error != document.MemberEnd() && (!error->value.IsInt() || error->value.GetInt() != 0)) return;

    m_matchCommand.clear();
    const auto commands = document.FindMember("command");
    if (commands != document.MemberEnd() && commands->value.IsArray()) {
        for (const rapidjson::Value& entry : commands->value.GetArray()) {
            voiceMatching command;
            if (entry.IsObject()) {
                command.subSpeech = texts(entry, "subSpeech");
                const auto numbers = entry.FindMember("subCommand");
                if (numbers != entry.MemberEnd() && numbers->value.IsArray()) {
                    for (const rapidjson::Value& number : numbers->value.GetArray()) {
                        if (number.IsInt()) command.subCommand.push_back(number.GetInt());
                    }
                }
            }
            m_matchCommand.push_back(command);
        }
    }
    m_warRemainer = texts(document, "warmRemind");
    m_dialogueVoice.clear();
    const auto dialogues = document.FindMember("responDialogue");
    if (dialogues != document.MemberEnd() && dialogues->value.IsArray()) {
        for (const rapidjson::Value& entry : dialogues->value.GetArray()) {
            m_dialogueVoice.push_back(entry.IsObject() ? texts(entry, "dialogue")
                                                       : std::vector<std::string>());
        }
    }
}

// ---- Matching ----

bool LoginService::safeMatch(int index, const std::string& pinyin) const {
    if (index < 0 || static_cast<std::size_t>(index) >= m_matchCommand.size()) return false;
    return matches(m_matchCommand[index], matchingForm(pinyin));
}

int LoginService::getPattIndex(const std::string& pinyin) const {
    const std::string heard = matchingForm(pinyin);
    if (static_cast<std::size_t>(kStopCommand) < m_matchCommand.size() &&
        matches(m_matchCommand[kStopCommand], heard))
        return kStopCommand;
    for (std::size_t i = 0; i < m_matchCommand.size(); ++i) {
        if (matches(m_matchCommand[i], heard)) return static_cast<int>(i);
    }
    return -1;
}

bool LoginService::isInvalidCharacter(const std::string& text) {
    return text.empty() || text == "." || text == "。";
}

void LoginService::encodeCharacters(std::string text) {
    engine::log("vocieCallback :%s", text.c_str());
    VoiceResultListener* screen = m_CurVoConScene;
    if (!screen) return;
    if (networkMissing()) {
        screen->noNetworkCallback(CultrureService::getInstance()->getString("Connect network"));
        return;
    }
    if (isInvalidCharacter(text)) {
        screen->invalidCallback("@#￥%……&*~");
        return;
    }
    const int index = getPattIndex(getPyForCharacter(text));
    if (index == -1) {
        screen->notPerformCallback(text);
    } else if (BlueService::getInstance()->getIsShakeHands()) {
        stringtoCommand(index);
        screen->performCallback(text);
    } else {
        screen->notConnectCallback(text);
    }
}

void LoginService::voiceIdentiFailure() {
    VoiceResultListener* screen = m_CurVoConScene;
    if (!screen) return;
    if (networkMissing()) {
        screen->noNetworkCallback(CultrureService::getInstance()->getString("Connect network"));
        return;
    }
    screen->invalidCallback("~！·#￥%……—*");
}

bool LoginService::stringtoCommand(int index) {
    BlueService* link = BlueService::getInstance();
    if (!link->getIsShakeHands()) return false;
    if (link->getSwitchNum() != kJoystickMode) link->SwitchState(kJoystickMode);
    switch (ConfigDataManager::getInstance()->getModeType()) {
        case ModeFreeControl: {
            const FreeDrive& drive = byIndex(kFreeControl, kFreeControlOther, index);
            link->move(drive.left, drive.right, true, true);
            break;
        }
        case ModeSelfBalancing: {
            // A command without its two numbers has nothing to send.
            const bool known = index >= 0 && static_cast<std::size_t>(index) < m_matchCommand.size();
            if (!known || m_matchCommand[index].subCommand.size() < 2) {
                engine::log("voice command %d has no balancing values", index);
                break;
            }
            link->voiceControl(m_matchCommand[index].subCommand[0], m_matchCommand[index].subCommand[1]);
            break;
        }
        case ModeGoAnywhere: {
            const SteeringDrive& drive = byIndex(kGoAnywhere, kGoAnywhereOther, index);
            char type[8];
            std::snprintf(type, sizeof(type), "0x%02x", kSteeringSensorType);
            const Sensor& sensor = SensorTool::getInstance()->getSensorDataByType(type);
            if (sensor.typeText == "-1") {
                link->moveSuvStrAndMotor(drive.a, drive.b, 0, 0, 0, 0, 0, 0.0f);
            } else {
                const int registerId = static_cast<int>(std::strtol(sensor.registerId.c_str(), nullptr, 16));
                link->moveSuvStrAndMotor(drive.a, drive.b, 0, 0, 1, registerId, 1, drive.angle);
            }
            break;
        }
        default:
            break;
    }
    return link->getSwitchNum() == kJoystickMode;
}
