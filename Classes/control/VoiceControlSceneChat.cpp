// The voice chat table, the choice of a reply, and the chains that play a chat entry's steps.
#include <rapidjson/document.h>

#include "app/base/JsonRead.h"
#include "config/ConfigDataManager.h"
#include "control/VoiceControlScene.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Clock.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "link/BlueService.h"
#include "net/LoginService.h"

namespace {

// A missing member or one that isn't a whole number that fits an int reads as 0, so 12.5 and "12"
// both give 0.
int intOf(const rapidjson::Value& object, const char* key) {
    auto it = object.FindMember(key);
    return it != object.MemberEnd() && it->value.IsInt() ? it->value.GetInt() : 0;
}

// Takes whole and decimal numbers alike. A missing time becomes 0, which the playing methods treat
// as the end of a chain.
float timeOf(const rapidjson::Value& object) {
    auto it = object.FindMember("time");
    return it != object.MemberEnd() && it->value.IsNumber() ? static_cast<float>(it->value.GetDouble())
                                                            : 0.0f;
}

// Calls `each` for every object element of member `key` of `group` when it is an array.
template <typename Each>
void forEachStep(const rapidjson::Value& group, const char* key, Each each) {
    // FindMember needs an object, so callers check IsObject on the group first.
    auto it = group.FindMember(key);
    if (it == group.MemberEnd() || !it->value.IsArray()) return;
    for (const auto& step : it->value.GetArray()) {
        if (step.IsObject()) each(step);  // other elements are outside the format
    }
}

// Builds one link of a chain: play now, wait, then call next, which usually starts the following
// link.
engine::FiniteTimeAction* chainStep(std::function<void()> play, float seconds, std::function<void()> next,
                                    int tag) {
    auto* sequence = engine::Sequence::create(engine::CallFunc::create(std::move(play)),
                                              engine::DelayTime::create(seconds),
                                              engine::CallFunc::create(std::move(next)), nullptr);
    // The tag sits on the whole sequence, so stopping it also drops the pending call to next and
    // with it the rest of the chain.
    sequence->setTag(tag);
    return sequence;
}

// Tells whether a list has something to play. Negative times count too, as they mark a step played
// once; an empty list or one with only zeros gives false.
template <typename Step>
bool anyTimed(const std::vector<Step>& steps) {
    for (const Step& step : steps) {
        if (step.time != 0.0f) return true;
    }
    return false;
}

}  // namespace

void VoiceControlScene::initHumanRobotChatMap() {
    clearChatTable();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // Without the file the table stays empty, and replies then come from the random lists.
    if (!files->isFileExist(kChatFile)) return;
    if (!readChatTable(files->getStringFromFile(kChatFile), m_chatMap)) engine::log("JSON Parse error");
}

bool VoiceControlScene::readChatTable(const std::string& text,
                                      std::map<std::string, VoiceCommandData*>& table) {
    rapidjson::Document doc;
    if (!jsonread::readJson(doc, text)) return false;
    // Valid JSON without a usable "chat" array is no error: the result is true and the table is
    // left as it was. False is kept for text that can't be parsed.
    if (!doc.IsObject()) return true;
    auto chat = doc.FindMember("chat");
    if (chat == doc.MemberEnd() || !chat->value.IsArray() || chat->value.Empty()) return true;
    for (const auto& element : chat->value.GetArray()) {
        if (!element.IsObject()) continue;
        auto phrase = element.FindMember("myChat");
        if (phrase == element.MemberEnd() || !phrase->value.IsString()) continue;
        auto reply = element.FindMember("robotChat");
        // An entry without a reply text is still kept. getYourChatCommand fills the empty reply
        // from the random lists, while the entry's steps play as usual.
        const std::string replyText = reply != element.MemberEnd() && reply->value.IsString()
                                          ? reply->value.GetString()
                                          : std::string();
        VoiceCommandData* entry = VoiceCommandData::create(replyText);
        if (entry == nullptr) continue;
        // Both groups are read whatever the current mode is; robotAction picks one of them when
        // the entry is played.
        auto balance = element.FindMember("BCommand");
        if (balance != element.MemberEnd() && balance->value.IsObject()) {
            forEachStep(balance->value, "Command", [&](const rapidjson::Value& v) {
                BCommand step{intOf(v, "speed"), intOf(v, "angle"), timeOf(v)};
                entry->pushVectorBCommand(step);
            });
            forEachStep(balance->value, "Voice", [&](const rapidjson::Value& v) {
                BVoice step{intOf(v, "type"), timeOf(v)};
                entry->pushVectorBVoice(step);
            });
        }
        auto free = element.FindMember("FCommand");
        if (free != element.MemberEnd() && free->value.IsObject()) {
            forEachStep(free->value, "Command", [&](const rapidjson::Value& v) {
                FCommand step{intOf(v, "left"), intOf(v, "right"), timeOf(v)};
                entry->pushVectorFCommand(step);
            });
            forEachStep(free->value, "Voice", [&](const rapidjson::Value& v) {
                FVoice step{intOf(v, "type"), timeOf(v)};
                entry->pushVectorFVoice(step);
            });
        }
        // The length is passed along so that a phrase with a zero character in it is kept whole.
        // When emplace finds the phrase already in the table, nobody owns the new entry, so it is
        // deleted at once.
        const std::string key(phrase->value.GetString(), phrase->value.GetStringLength());
        // The first entry of a phrase stays.
        if (!table.emplace(key, entry).second) delete entry;
    }
    return true;
}

// Picks the reply and sets off what belongs to it. With a link, a chat entry comes first, then a
// random reply for the kind of result; a plain command is looked for only if no chat entry started
// steps. Without a link the answer is from the VoiceNotConnect list and nothing is sent.
std::string VoiceControlScene::getYourChatCommand(const std::string& text) {
    std::string reply;
    LoginService* login = LoginService::getInstance();
    if (BlueService::getInstance()->getIsShakeHands()) {
        // robotAction sets this flag, but it isn't reached in every mode or for every text, so an
        // old value must be cleared here.
        m_isChatAction = false;
        if (ConfigDataManager::getInstance()->getModeType() != ModeGoAnywhere)
            reply = getRobotChatCommand(text);
        if (reply.empty()) reply = getRandomString(m_voiceKinds);
        if (!m_isChatAction) {
            const int index = login->getPattIndex(login->getPyForCharacter(text));
            engine::log("pattIndex %d", index);
            if (index != -1) {
                // Ends the chains first, or their next step would be sent over the new command.
                stopAllCommandAction();
                login->stringtoCommand(index);
                engine::log("pattIndex2 %d", index);
            }
        }
    } else {
        reply = getRandomString(VoiceNotConnect);
    }
    // The service gets the same text that the caller shows in the reply bubble.
    login->voiceContent(reply);
    return reply;
}

// Finds the longest phrase contained in the text and starts its steps. With "go" and "go left" in
// the table, "please go left now" takes "go left", 7 characters against 2.
std::string VoiceControlScene::getRobotChatCommand(const std::string& text) {
    VoiceCommandData* best = nullptr;
    size_t bestLength = 0;
    for (const auto& [phrase, entry] : m_chatMap) {
        // An empty phrase fits every text, but its length of 0 loses to any other match, so it
        // serves as the fallback entry.
        if (!phrase.empty() && text.find(phrase) == std::string::npos) continue;
        // Strictly longer only: of equal lengths the first in key order stays.
        if (best == nullptr || phrase.size() > bestLength) {
            best = entry;
            bestLength = phrase.size();
        }
    }
    if (best == nullptr) return std::string();
    const std::string reply = best->getRobotChat();
    robotAction(best);
    return reply;
}

std::string VoiceControlScene::getRandomString(int kind) {
    // The kind is the index of the outer list; a kind beyond the loaded lists gets the fixed
    // answer.
    if (kind < 0 || kind >= static_cast<int>(m_dialogueVoice.size())) return "error";
    const std::vector<std::string>& list = m_dialogueVoice[static_cast<size_t>(kind)];
    // An empty list answers like a kind without one.
    if (list.empty()) return "error";
    // The clock picks the line, so calls within one second get the same one. With 4 lines, second
    // 10 gives index 2.
    const long long seconds = engine::Clock::wallClockMillis() / 1000;
    return list[static_cast<size_t>(seconds % static_cast<long long>(list.size()))];
}

// Plays the entry's motions and sounds for the current mode. In modes other than these two nothing
// starts and the flag stays false, which leaves getYourChatCommand free to look for a plain
// command.
void VoiceControlScene::robotAction(VoiceCommandData* entry) {
    m_isChatAction = false;
    if (entry == nullptr) return;
    const int mode = ConfigDataManager::getInstance()->getModeType();
    if (mode == ModeSelfBalancing) {
        m_isChatAction = anyTimed(entry->getVectorBCommand()) || anyTimed(entry->getVectorBVoice());
        // Running chains are stopped only when the new entry has steps to play. This has to come
        // before the new chains start, since they carry the same tags.
        if (m_isChatAction) stopAllCommandAction();
        m_bCommandIndex = 0;
        m_bVoiceIndex = 0;
        // Motions and sounds run side by side, each with its own index and tag.
        robotBCAction(entry->getVectorBCommand());
        robotBVPlay(entry->getVectorBVoice());
    } else if (mode == ModeFreeControl) {
        m_isChatAction = anyTimed(entry->getVectorFCommand()) || anyTimed(entry->getVectorFVoice());
        if (m_isChatAction) stopAllCommandAction();
        m_fCommandIndex = 0;
        m_fVoiceIndex = 0;
        robotFCAction(entry->getVectorFCommand());
        robotFVPlay(entry->getVectorFVoice());
    }
}

void VoiceControlScene::robotFCAction(const std::vector<FCommand>& steps) {
    if (steps.empty()) return;
    // Going past the end starts over, so a list with only positive times repeats until
    // stopAllCommandAction ends it. Times 1 and 2 play as first, second, first and so on.
    if (m_fCommandIndex >= static_cast<int>(steps.size())) m_fCommandIndex = 0;
    const FCommand step = steps[static_cast<size_t>(m_fCommandIndex)];
    engine::log("fCommand.time = %f", step.time);
    // Steps are centred on 0 while the link takes values centred on 128, so a left of -28 goes out
    // as 100.
    auto send = [step] { BlueService::getInstance()->move(step.left + 128, step.right + 128, true, true); };
    // A time of 0 ends the chain without sending the step.
    if (step.time == 0.0f) {
        m_fCommandIndex = 0;
        return;
    }
    // A negative time sends the step once and ends the chain; no stop command follows it.
    if (step.time < 0.0f) {
        m_fCommandIndex = 0;
        send();
        return;
    }
    // The lambda keeps a copy of the list, as the entry may be gone by the time the next step is
    // due. The index goes up before the call, so that call reads the following step.
    runAction(chainStep(
        send, step.time,
        [this, steps] {
            ++m_fCommandIndex;
            robotFCAction(steps);
        },
        kTagFCommand));
}

// Works like robotFCAction, with speed and angle sent through move1 and its own index and tag.
void VoiceControlScene::robotBCAction(const std::vector<BCommand>& steps) {
    if (steps.empty()) return;
    if (m_bCommandIndex >= static_cast<int>(steps.size())) m_bCommandIndex = 0;
    const BCommand step = steps[static_cast<size_t>(m_bCommandIndex)];
    auto send = [step] { BlueService::getInstance()->move1(step.speed + 128, step.angle + 128); };
    if (step.time == 0.0f) {
        m_bCommandIndex = 0;
        return;
    }
    if (step.time < 0.0f) {
        m_bCommandIndex = 0;
        send();
        return;
    }
    runAction(chainStep(
        send, step.time,
        [this, steps] {
            ++m_bCommandIndex;
            robotBCAction(steps);
        },
        kTagBCommand));
}

void VoiceControlScene::robotFVPlay(const std::vector<FVoice>& steps) {
    if (steps.empty()) return;
    engine::log("robotFVPlay index = %d", m_fVoiceIndex);
    if (m_fVoiceIndex >= static_cast<int>(steps.size())) m_fVoiceIndex = 0;
    const FVoice step = steps[static_cast<size_t>(m_fVoiceIndex)];
    auto play = [step] { BlueService::getInstance()->fireVolumeMoveCallfunc(step.type); };
    // Only a positive time makes a chain; after the last sound the index wraps and the list
    // repeats.
    if (step.time > 0.0f) {
        runAction(chainStep(
            play, step.time,
            [this, steps] {
                ++m_fVoiceIndex;
                robotFVPlay(steps);
            },
            kTagFVoice));
    } else if (step.time == -1.0f) {
        // Exactly -1 plays the sound once. Unlike the motion steps, other negative times play
        // nothing, and neither does 0.
        play();
    }
}

// Follows the same time rules as robotFVPlay, on the other mode's list, index and tag.
void VoiceControlScene::robotBVPlay(const std::vector<BVoice>& steps) {
    if (steps.empty()) return;
    if (m_bVoiceIndex >= static_cast<int>(steps.size())) m_bVoiceIndex = 0;
    const BVoice step = steps[static_cast<size_t>(m_bVoiceIndex)];
    auto play = [step] { BlueService::getInstance()->fireVolumeMoveCallfunc(step.type); };
    if (step.time > 0.0f) {
        runAction(chainStep(
            play, step.time,
            [this, steps] {
                ++m_bVoiceIndex;
                robotBVPlay(steps);
            },
            kTagBVoice));
    } else if (step.time == -1.0f) {
        play();
    }
}

// Stops only the chat chains. The result delay and the reply pause also run on this node but carry
// none of these tags, so they go on. Nothing is sent to the link, so the last motion stands until
// another command replaces it.
void VoiceControlScene::stopAllCommandAction() {
    for (int tag : {kTagBCommand, kTagFCommand, kTagFVoice, kTagBVoice}) stopActionByTag(tag);
}
