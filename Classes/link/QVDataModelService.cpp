/*
 * Holds one robot object that follows the link's connect and disconnect events, starting with a
 * placeholder robot before any event arrives. Both event handlers and init work on the same
 * m_robot pointer, which owns one reference and is null after a disconnect. The listeners capture
 * this service, so they are removed when it is destroyed.
 */
#include "link/QVDataModelService.h"

#include "app/base/SingletonRegistry.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerCustom.h"
#include "link/BlueService.h"
#include "link/QVRobot.h"

namespace {

QVDataModelService* s_instance = nullptr;
constexpr int kListenerPriority = 1;
constexpr const char kPlaceholderFirst[] = "tempTest";
constexpr const char kPlaceholderSecond[] = "tempRobot";

}  // namespace

QVDataModelService* QVDataModelService::getInstance() {
    if (!s_instance) {
        auto* service = new QVDataModelService();
        if (!service->init()) {
            delete service;
            return nullptr;
        }
        // Joined after init has succeeded, so a failed service leaves nothing to destroy and the
        // next call tries again.
        SingletonRegistry::join(&destroyInstance);
        s_instance = service;
    }
    return s_instance;
}

void QVDataModelService::destroyInstance() {
    QVDataModelService* service = s_instance;
    // Cleared before the release, so the pointer never refers to a service being destroyed.
    s_instance = nullptr;
    if (service) service->release();
}

bool QVDataModelService::init() {
    setConnectedRobot(kPlaceholderFirst, kPlaceholderSecond);
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    m_connected = engine::EventListenerCustom::create(
        BlueService::eventName(LinkEvent::DeviceConnected),
        [this](engine::EventCustom* event) { Application_ConnectedCallFunc(event); });
    m_disconnected = engine::EventListenerCustom::create(
        BlueService::eventName(LinkEvent::DeviceDisconnected),
        [this](engine::EventCustom* event) { Application_DisconnectedCallFunc(event); });
    // These references keep the listeners valid until the destructor, which removes and releases
    // them.
    m_connected->retain();
    m_disconnected->retain();
    dispatcher->addEventListenerWithFixedPriority(m_connected, kListenerPriority);
    dispatcher->addEventListenerWithFixedPriority(m_disconnected, kListenerPriority);
    return true;
}

QVDataModelService::~QVDataModelService() {
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    for (engine::EventListenerCustom* listener : {m_connected, m_disconnected}) {
        if (!listener) continue;
        dispatcher->removeEventListener(listener);
        listener->release();
    }
    if (m_robot) m_robot->release();
    if (s_instance == this) s_instance = nullptr;
}

void QVDataModelService::setConnectedRobot(std::string first, std::string second) {
    if (m_robot) m_robot->release();
    // create returns an autoreleased robot, hence the retain below; if it fails, m_robot is left
    // null.
    m_robot = QVRobot::create();
    if (!m_robot) return;
    m_robot->retain();
    // The order is swapped: "tempTest", "tempRobot" ends up with "tempRobot" as the robot's first
    // text.
    m_robot->setTexts(std::move(second), std::move(first));
}

void QVDataModelService::Application_ConnectedCallFunc(engine::EventCustom* /*event*/) {
    setConnectedRobot(kPlaceholderFirst, kPlaceholderSecond);
}

void QVDataModelService::Application_DisconnectedCallFunc(engine::EventCustom* /*event*/) {
    if (m_robot) m_robot->release();
    m_robot = nullptr;
}
