#pragma once

#include <string>

#include "engine/Ref.h"

// The robot that is connected, as the connected-robot model keeps it. Its texts are
// placeholders and nothing sets its battery value.
class QVRobot : public engine::Ref {
public:
    static QVRobot* create();
    ~QVRobot() override = default;

    // Both texts empty.
    virtual bool init();
    virtual int getElectricity() const { return Electricity; }
    virtual void setElectricity(int value) { Electricity = value; }

    void move(double, double) {}

    std::string getFirstText() const { return m_first; }
    std::string getSecondText() const { return m_second; }
    void setTexts(std::string first, std::string second);

private:
    std::string m_first;
    std::string m_second;
    int Electricity = 0;
};
