#pragma once
// What the account service tells the voice-control screen about a recognised phrase; the
// screen implements it and registers itself with LoginService::setCurVoConScene. Each
// callback gets the text to show as the user's line.
#include <string>

class VoiceResultListener {
public:
    virtual ~VoiceResultListener() = default;
    virtual void noNetworkCallback(std::string text) = 0;
    virtual void invalidCallback(std::string text) = 0;
    virtual void notPerformCallback(std::string text) = 0;
    virtual void performCallback(std::string text) = 0;
    virtual void notConnectCallback(std::string text) = 0;
};
