#include "control/VoiceControlScene.h"

#include "net/LoginService.h"

VoiceControlScene* VoiceControlScene::create() { return engine::createAndInit<VoiceControlScene>(); }

VoiceControlScene::~VoiceControlScene() { clearChatTable(); }

bool VoiceControlScene::init() {
    if (!engine::Layer::init()) return false;
    LoginService* login = LoginService::getInstance();
    m_dialogueVoice = login->getDialogueVoice();
    m_warRemainer = login->getWarRemainer();
    m_voiceKinds = VoiceNotPerform;
    initHumanRobotChatMap();
    return true;
}

void VoiceControlScene::clearChatTable() {
    for (auto& entry : m_chatMap) delete entry.second;
    m_chatMap.clear();
}
