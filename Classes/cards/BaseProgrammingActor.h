#pragma once

#include <string>

#include "app/ColorEditDelegate.h"
#include "cards/ElementIndex.h"
#include "engine/ui/Control.h"

// The values a card keeps besides its widgets: the speeds and angles of the motor
// cards (with the lesson form of the speed) and the melody text of the melody card.
// One binder per card, made with the card; `ProgrammingActor<N>` names the binder of
// card index N.
class BaseProgrammingActor : public ColorEditDelegate {
public:
    explicit BaseProgrammingActor(eElementIndex index) : m_index(index) {}
    ~BaseProgrammingActor() override = default;

    eElementIndex getIndex() const { return m_index; }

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
    // The handler of the card's dials. The dial's holder (its parent) says what it sets:
    // "FileNodeSpeed" the speed (and its lesson form), "FileNodeSpeed_0" the second
    // speed of card 29, "FileNodeAngle" the angle; the holder's "Button_1" shows it.
    void potentiometerValueChanged(engine::Ref* sender, engine::ui::Control::EventType event);

    virtual const std::string& getVectorStringData() const { return m_melody; }
    virtual void setVectorStringData(const std::string& melody) { m_melody = melody; }

private:
    eElementIndex m_index;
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

// Every card's binder is the base driven by the card's index: the widgets each card
// carries are one table (CardFaces), the values above are shared.
using ProgrammingActor2 = ProgrammingActor<2>;
using ProgrammingActor13 = ProgrammingActor<13>;
using ProgrammingActor14 = ProgrammingActor<14>;
using ProgrammingActor15 = ProgrammingActor<15>;
using ProgrammingActor16 = ProgrammingActor<16>;
using ProgrammingActor17 = ProgrammingActor<17>;
using ProgrammingActor18 = ProgrammingActor<18>;
using ProgrammingActor19 = ProgrammingActor<19>;
using ProgrammingActor20 = ProgrammingActor<20>;
using ProgrammingActor27 = ProgrammingActor<27>;
using ProgrammingActor28 = ProgrammingActor<28>;
using ProgrammingActor29 = ProgrammingActor<29>;
using ProgrammingActor30 = ProgrammingActor<30>;
using ProgrammingActor31 = ProgrammingActor<31>;
using ProgrammingActor32 = ProgrammingActor<32>;
using ProgrammingActor33 = ProgrammingActor<33>;
using ProgrammingActor34 = ProgrammingActor<34>;
using ProgrammingActor35 = ProgrammingActor<35>;
using ProgrammingActor36 = ProgrammingActor<36>;
using ProgrammingActor37 = ProgrammingActor<37>;
using ProgrammingActor38 = ProgrammingActor<38>;
using ProgrammingActor40 = ProgrammingActor<40>;
using ProgrammingActor41 = ProgrammingActor<41>;
using ProgrammingActor42 = ProgrammingActor<42>;
using ProgrammingActor43 = ProgrammingActor<43>;
using ProgrammingActor44 = ProgrammingActor<44>;
using ProgrammingActor45 = ProgrammingActor<45>;
using ProgrammingActor46 = ProgrammingActor<46>;
using ProgrammingActor48 = ProgrammingActor<48>;
using ProgrammingActor49 = ProgrammingActor<49>;
using ProgrammingActor50 = ProgrammingActor<50>;
using ProgrammingActor51 = ProgrammingActor<51>;
using ProgrammingActor52 = ProgrammingActor<52>;
using ProgrammingActor53 = ProgrammingActor<53>;
using ProgrammingActor54 = ProgrammingActor<54>;
using ProgrammingActor55 = ProgrammingActor<55>;
