#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Key bindings of the classic remote control: what each pushed rocker direction does.
// Two lists of four direction slots: `controlA` for the self-balancing mode (one action code
// per slot) and `controlB` for the other modes (two codes per slot, motor A then motor B).
// Both live in memory and, as one JSON text, in the key-value settings under "joystickInfo".
// Engine thread only.
class JoystickData {
public:
    using ControlList = std::vector<std::vector<int32_t>>;

    static constexpr const char* kSettingKey = "joystickInfo";
    static constexpr int kSlotCount = 4;

    // A store with the defaults, loaded from the settings; null when init fails. The caller
    // owns it.
    static JoystickData* create();

    virtual ~JoystickData() = default;

    // Sets the defaults, then loads the stored text.
    virtual bool init();
    // Loads the stored text; an absent text stores the defaults.
    void initData();
    // Writes both lists and the version as the stored text.
    void saveData();

    // The default lists.
    static ControlList defaultControlA();
    static ControlList defaultControlB();

protected:
    JoystickData() = default;

    ControlList controlA;
    ControlList controlB;
    float version = 1.0f;
};
