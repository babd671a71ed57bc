#pragma once

#include <string>

#include "engine/Ref.h"

class QVRobot;

namespace engine {
class EventCustom;
class EventListenerCustom;
}  // namespace engine

// Keeps a robot object for the controller that is connected: a new one on every
// "deviceConnected", none after "deviceDisconnected". Created on first use and kept
// for the run.
class QVDataModelService : public engine::Ref {
public:
    static QVDataModelService* getInstance();
    // Ends the service and its listeners; the next getInstance makes a new one.
    static void destroyInstance();

    ~QVDataModelService() override;
    virtual bool init();

    // Gives up the robot held and holds a new one whose texts are `second` then `first`.
    void setConnectedRobot(std::string first, std::string second);
    void Application_ConnectedCallFunc(engine::EventCustom* event);
    void Application_DisconnectedCallFunc(engine::EventCustom* event);

    QVRobot* getConnectedRobot() const { return m_robot; }

private:
    QVDataModelService() = default;

    QVRobot* m_robot = nullptr;  // one reference held
    engine::EventListenerCustom* m_connected = nullptr;
    engine::EventListenerCustom* m_disconnected = nullptr;
};
