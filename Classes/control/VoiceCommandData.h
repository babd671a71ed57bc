#pragma once

#include <string>
#include <vector>

// Steps of a chat entry's scripted answer. A positive time is the wait before the next step;
// 0 ends the chain without sending; a negative time sends a command step once and ends (a
// sound step plays once only when the time is exactly -1).
struct BCommand {
    int speed = 0;
    int angle = 0;
    float time = 0.0f;
};
struct BVoice {
    int type = 0;
    float time = 0.0f;
};
struct FCommand {
    int left = 0;
    int right = 0;
    float time = 0.0f;
};
struct FVoice {
    int type = 0;
    float time = 0.0f;
};

// One entry of the voice chat table: the robot's reply and its steps for the self-balancing
// (B) and free-control (F) modes. Owned by the chat table, not reference-counted.
class VoiceCommandData {
public:
    static VoiceCommandData* create(const std::string& reply);
    virtual ~VoiceCommandData() = default;

    const std::string& getRobotChat() const { return m_robotChat; }
    std::vector<BCommand>& getVectorBCommand() { return m_bCommands; }
    std::vector<BVoice>& getVectorBVoice() { return m_bVoices; }
    std::vector<FCommand>& getVectorFCommand() { return m_fCommands; }
    std::vector<FVoice>& getVectorFVoice() { return m_fVoices; }
    void pushVectorBCommand(BCommand& step) { m_bCommands.push_back(step); }
    void pushVectorBVoice(BVoice& step) { m_bVoices.push_back(step); }
    void pushVectorFCommand(FCommand& step) { m_fCommands.push_back(step); }
    void pushVectorFVoice(FVoice& step) { m_fVoices.push_back(step); }

private:
    explicit VoiceCommandData(std::string reply) : m_robotChat(std::move(reply)) {}

    std::string m_robotChat;
    std::vector<BCommand> m_bCommands;
    std::vector<BVoice> m_bVoices;
    std::vector<FCommand> m_fCommands;
    std::vector<FVoice> m_fVoices;
};
