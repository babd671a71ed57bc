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

    // A copy of `controlA` for flag 0 (self-balancing), of `controlB` for any other flag.
    ControlList getControl(int flag) const;
    // Replaces `controlA` (flag 0) or `controlB` (any other flag) and stores both lists. Lists
    // that break the shape rule (four slots of one code for A, two codes for B) are refused, so
    // the rocker and the editor can read every slot unchecked; returns whether they were taken.
    // A stored text that did not parse is first kept aside under kBadSettingKey.
    bool setControl(const ControlList& lists, int flag);

    // Whether `lists` has four slots of `codesPerSlot` codes each.
    static bool hasShape(const ControlList& lists, size_t codesPerSlot);

    static constexpr const char* kBadSettingKey = "joystickInfo.bad";

    // The default lists.
    static ControlList defaultControlA();
    static ControlList defaultControlB();

protected:
    JoystickData() = default;

    ControlList controlA;
    ControlList controlB;
    float version = 1.0f;
    // The stored text did not parse; it is kept aside before it is first replaced.
    bool m_storedTextUnparsable = false;
};
