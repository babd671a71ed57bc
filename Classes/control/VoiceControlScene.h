#pragma once

#include <map>
#include <string>
#include <vector>

#include "control/VoiceCommandData.h"
#include "engine/Layer.h"

// Kind of the last recognition result; selects the reply list.
enum voiceInstKinds : int {
    VoiceNotConnect = 0,
    VoiceNotPerform = 1,
    VoicePerform = 2,
    VoiceInvalid = 3,
    VoiceNoNetwork = 4,
};

// Voice control of the main controller. This half holds the chat table read from
// "voiceCommand/humanAndRobotChat.json", the choice of the reply to a recognition result and
// the sequencer that plays a chat entry's motions and sounds as tagged action chains.
class VoiceControlScene : public engine::Layer {
public:
    static constexpr const char* kChatFile = "voiceCommand/humanAndRobotChat.json";
    static constexpr int kTagFCommand = 100;
    static constexpr int kTagBCommand = 101;
    static constexpr int kTagFVoice = 102;
    static constexpr int kTagBVoice = 103;

    static VoiceControlScene* create();
    VoiceControlScene() = default;
    ~VoiceControlScene() override;

    bool init() override;
    std::string getDescription() const override { return "VoiceControlScene"; }

    virtual voiceInstKinds getVoiceKinds() const { return m_voiceKinds; }
    virtual void setVoiceKinds(voiceInstKinds kind) { m_voiceKinds = kind; }

    void initHumanRobotChatMap();
    std::string getYourChatCommand(const std::string& text);
    std::string getRobotChatCommand(const std::string& text);
    std::string getRandomString(int kind);
    void robotAction(VoiceCommandData* entry);
    void robotFCAction(const std::vector<FCommand>& steps);
    void robotBCAction(const std::vector<BCommand>& steps);
    void robotFVPlay(const std::vector<FVoice>& steps);
    void robotBVPlay(const std::vector<BVoice>& steps);
    void stopAllCommandAction();

    const std::map<std::string, VoiceCommandData*>& getChatTable() const { return m_chatMap; }
    bool getIsChatAction() const { return m_isChatAction; }
    void setDialogueVoice(std::vector<std::vector<std::string>> lists) { m_dialogueVoice = std::move(lists); }

private:
    void clearChatTable();

    std::vector<std::vector<std::string>> m_dialogueVoice;
    std::vector<std::string> m_warRemainer;
    std::map<std::string, VoiceCommandData*> m_chatMap;
    int m_fCommandIndex = 0;
    int m_bCommandIndex = 0;
    int m_fVoiceIndex = 0;
    int m_bVoiceIndex = 0;
    bool m_isChatAction = false;
    voiceInstKinds m_voiceKinds = VoiceNotPerform;
};
