#pragma once

#include <string>

#include "app/ColorEditDelegate.h"

// The values a card keeps besides its widgets: the speeds and angles of the motor
// cards (with the lesson form of the speed) and the melody text of the melody card.
// One binder per card, made with the card; `ProgrammingActor<N>` names the binder of
// card index N.
class BaseProgrammingActor : public ColorEditDelegate {
public:
    explicit BaseProgrammingActor(int index) : m_index(index) {}
    ~BaseProgrammingActor() override = default;

    int getIndex() const { return m_index; }

    // The card's number field: entries out of the card's range or badly formed never
    // become the accepted text, and closing the keypad falls back to it with an alert.
    void colorEditEditingDidBegin(ColorEdit* field) override;
    void colorEditTextChanged(ColorEdit* field) override;
    void colorEditReturn(ColorEdit* field) override;
    void ColorEditEditingDidEnd(ColorEdit* field) override;
    const std::string& getLastValidText() const { return m_lastValidText; }
    // A one-button dialog over the current scene.
    static void addAlertLayer(const std::string& message);

    // The value of a lower-case hexadecimal text; -1 for a missing text or one with any
    // other character, 0 for an empty one.
    static int StrToNum16(const char* text);

    // Speed 0-255, 128 standing still, above 128 forward.
    virtual int getSpeed() const { return m_speed; }
    virtual void setSpeed(int speed) { m_speed = speed; }
    // The lesson form: 1000 + percent backward, 2000 standing still, 3000 + percent forward.
    virtual int getSpeedValue() const { return m_speedValue; }
    virtual void setSpeedValue(int value) { m_speedValue = value; }
    virtual int getAngle() const { return m_angle; }
    virtual void setAngle(int angle) { m_angle = angle; }
    virtual int getSpeed2() const { return m_speed2; }
    virtual void setSpeed2(int speed) { m_speed2 = speed; }
    virtual int getAngle2() const { return m_angle2; }
    virtual void setAngle2(int angle) { m_angle2 = angle; }
    virtual const std::string& getVectorStringData() const { return m_melody; }
    virtual void setVectorStringData(const std::string& melody) { m_melody = melody; }

private:
    int m_index;
    std::string m_lastValidText;
    int m_speed = 128;
    int m_speedValue = 2000;
    int m_angle = 0;
    int m_speed2 = 128;
    int m_angle2 = 0;
    std::string m_melody;
};

template <int N>
class ProgrammingActor : public BaseProgrammingActor {
public:
    ProgrammingActor() : BaseProgrammingActor(N) {}
};

using ProgrammingActor2 = ProgrammingActor<2>;
using ProgrammingActor20 = ProgrammingActor<20>;
using ProgrammingActor27 = ProgrammingActor<27>;
using ProgrammingActor28 = ProgrammingActor<28>;
using ProgrammingActor29 = ProgrammingActor<29>;
using ProgrammingActor30 = ProgrammingActor<30>;
using ProgrammingActor31 = ProgrammingActor<31>;
