#pragma once
// The overlay shown while a program goes down to the controller: a mask that
// keeps touches off the canvas, a falling-digits animation around a clear
// box with the "Program is written to" text, and a sound once a second.
#include "engine/Layer.h"

class DownloadCodeLayer : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(DownloadCodeLayer)

    bool init() override;
    // A random integer from 0 to n inclusive.
    static int getRandomValue(int n);

    // The first of the two signals that end the overlay of the card editor was seen.
    bool getIsDone() const { return m_isDone; }
    void setIsDone(bool done) { m_isDone = done; }

    static constexpr float kSoundInterval = 1.0f;

private:
    bool m_isDone = false;
};
