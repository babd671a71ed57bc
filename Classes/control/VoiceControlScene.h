#pragma once

#include <map>
#include <string>
#include <vector>

#include "control/VoiceCommandData.h"
#include "engine/EventKeyboard.h"
#include "engine/Layer.h"
#include "engine/ui/Widget.h"
#include "net/VoiceResultListener.h"

namespace engine {
class Label;
class Scene;
class Sprite;
namespace ui {
class Button;
class ListView;
class Text;
}  // namespace ui
}  // namespace engine

// Kind of the last recognition result; selects the reply list.
enum voiceInstKinds : int {
    VoiceNotConnect = 0,
    VoiceNotPerform = 1,
    VoicePerform = 2,
    VoiceInvalid = 3,
    VoiceNoNetwork = 4,
};

// Voice control of the main controller (state 41). The user holds the talk button while
// speaking; the account service reports the recognised text through the five callbacks and
// the screen shows the exchange as two chat bubbles. The chat half (VoiceControlSceneChat)
// holds the chat table read from "voiceCommand/humanAndRobotChat.json", the choice of the
// reply and the sequencer that plays a chat entry's motions and sounds as tagged chains.
class VoiceControlScene : public engine::Layer, public VoiceResultListener {
public:
    static constexpr const char* kLayout = "VoiceConlayer";
    static constexpr float kCountdownStart = 5.0f;
    // A press held this long or less cancels the recognition.
    static constexpr float kShortestTalk = 0.5f;
    static constexpr float kResultDelay = 0.1f;
    static constexpr float kSlideTime = 0.36f;

    static constexpr const char* kChatFile = "voiceCommand/humanAndRobotChat.json";
    static constexpr int kTagFCommand = 100;
    static constexpr int kTagBCommand = 101;
    static constexpr int kTagFVoice = 102;
    static constexpr int kTagBVoice = 103;

    static engine::Scene* createScene();
    static VoiceControlScene* create();
    VoiceControlScene() = default;
    ~VoiceControlScene() override;

    bool init() override;
    void update(float dt) override;
    void onKeyPressed(engine::EventKeyboard::KeyCode key, engine::Event* event);
    void onKeyReleased(engine::EventKeyboard::KeyCode key, engine::Event* event);

    void notConnectCallback(std::string text) override;
    void performCallback(std::string text) override;
    void notPerformCallback(std::string text) override;
    void invalidCallback(std::string text) override;
    void noNetworkCallback(std::string text) override;
    std::string getDescription() const override { return "VoiceControlScene"; }

    virtual voiceInstKinds getVoiceKinds() const { return m_voiceKinds; }
    virtual void setVoiceKinds(voiceInstKinds kind) { m_voiceKinds = kind; }

    void buttonCallback(engine::Ref* sender);
    void voiceBtnCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void listenerVoice();
    void stopVoice();
    void cancelVoice();
    void resumeData();
    void addSpecialEffects();
    void removeSpecialEffects();
    void pushInstruction();
    void addInstrution();
    void showHelpMask();
    void hideHelpMask();
    bool isShowMask() const;
    void pushChatForView(std::string text);
    void pushChatForMyselfCell(std::string reply);
    void pushChatForYouselfCell(std::string reply);

    // The seconds of listening left, shared by the whole screen class.
    static float getCountdown();
    engine::ui::Button* getTalkButton() const { return m_voiceBtn; }
    engine::ui::Button* getHelpButton() const { return m_helpBtn; }
    engine::ui::ListView* getChatList() const { return m_chatList; }
    engine::Node* getHelpPanel() const { return m_helpPanel; }
    engine::Node* getMaskHolder() const { return m_maskHolder; }
    engine::Label* getCountdownLabel() const { return m_countdownLabel; }
    engine::ui::Widget* getCurrentPage() const { return m_curPage; }
    bool getIsFreeRecognizer() const { return m_isFreeRecognizer; }
    bool getIsReplyPending() const { return m_isReplyPending; }

    void initHumanRobotChatMap();
    // Adds the entries of a chat file's text to `table` (the first entry of a phrase stays;
    // the table owns the entries). False when the text is not JSON.
    static bool readChatTable(const std::string& text, std::map<std::string, VoiceCommandData*>& table);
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
    void buildLayout();
    void fitLayout();
    // After the result delay: the reply kind set and the exchange shown.
    void afterResult(voiceInstKinds kind, std::string text);

    std::vector<std::vector<std::string>> m_dialogueVoice;
    std::vector<std::string> m_warRemainer;
    std::map<std::string, VoiceCommandData*> m_chatMap;
    int m_fCommandIndex = 0;
    int m_bCommandIndex = 0;
    int m_fVoiceIndex = 0;
    int m_bVoiceIndex = 0;
    bool m_isChatAction = false;
    voiceInstKinds m_voiceKinds = VoiceNotPerform;

    engine::Node* m_root = nullptr;
    engine::ui::ListView* m_chatList = nullptr;
    engine::ui::Widget* m_curPage = nullptr;
    engine::Sprite* m_ripple = nullptr;
    engine::Node* m_rippleHolder = nullptr;
    engine::ui::Button* m_voiceBtn = nullptr;
    engine::ui::Button* m_helpBtn = nullptr;
    engine::ui::Text* m_hintText = nullptr;
    engine::Node* m_helpPanel = nullptr;
    engine::Node* m_maskHolder = nullptr;
    float m_insetX = 30.0f;
    float m_insetY = 45.0f;
    engine::Label* m_countdownLabel = nullptr;
    bool m_isFreeRecognizer = true;
    bool m_isReplyPending = false;
    float m_panelSlideWidth = 0.0f;
    float m_panelShownX = 0.0f;
};
