#pragma once
// Holds the three play screens (path drawing, joystick, card editor) while
// they are on screen; they register and clear themselves. One instance for
// the run; engine thread only.
#include "engine/Ref.h"

class TrajectoryGameScene;
class JoystickLayer;
class ProgrammingGameScene;

class StatisDataManager : public engine::Ref {
public:
    static StatisDataManager* getInstance();
    // Ends the instance; the next getInstance makes a fresh one (tests start each case afresh).
    static void destroyInstance();

    ~StatisDataManager() override;
    virtual TrajectoryGameScene* gettrajectoryLayer() const { return m_trajectoryLayer; }
    virtual void settrajectoryLayer(TrajectoryGameScene* layer) { m_trajectoryLayer = layer; }
    virtual JoystickLayer* getjoystickLayer() const { return m_joystickLayer; }
    virtual void setjoystickLayer(JoystickLayer* layer) { m_joystickLayer = layer; }
    virtual ProgrammingGameScene* getprogrammingLayer() const { return m_programmingLayer; }
    virtual void setprogrammingLayer(ProgrammingGameScene* layer) { m_programmingLayer = layer; }

    // Hands the play pattern to the server's bare usage mark.
    void statisUserPlayTime(int pattern);
    void update(float dt);

private:
    StatisDataManager() = default;

    TrajectoryGameScene* m_trajectoryLayer = nullptr;
    JoystickLayer* m_joystickLayer = nullptr;
    ProgrammingGameScene* m_programmingLayer = nullptr;
};
