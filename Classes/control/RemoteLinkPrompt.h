#pragma once

namespace engine {
class Node;
}

// The "Bluetooth not connected" box of the remote controls: "warn.wav", then a two-button box
// whose "Connect" opens the automatic-connection panel over the current screen and whose
// "Cancel" only closes it. Added to `owner` at z 100, swallowing touches.
class RemoteLinkPrompt {
public:
    static constexpr int kZOrder = 100;
    static constexpr float kDelay = 0.1f;

    // Shows the box at once; null when it could not be made.
    static engine::Node* show(engine::Node* owner);
    // Shows it after kDelay, as the chooser and the fire button do.
    static void showAfterDelay(engine::Node* owner);
};
