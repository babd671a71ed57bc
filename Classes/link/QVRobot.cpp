/*
 * Builds robots with both texts empty and hands them out autoreleased, so a caller that keeps one
 * must retain it.
 */
#include "link/QVRobot.h"

QVRobot* QVRobot::create() {
    auto* robot = new QVRobot();
    if (!robot->init()) {
        delete robot;
        return nullptr;
    }
    robot->autorelease();
    return robot;
}

bool QVRobot::init() {
    m_first.clear();
    m_second.clear();
    return true;
}

void QVRobot::setTexts(std::string first, std::string second) {
    m_first = std::move(first);
    m_second = std::move(second);
}
