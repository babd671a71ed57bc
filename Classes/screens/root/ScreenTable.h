#pragma once

// The rows of the scene manager's screen table: one line per screen that exists,
// pairing its state with its creation function. The application delegate installs it
// at launch; screens are added here as they are built, so the manager itself never
// depends on a screen.
class ScreenTable {
public:
    static void install();
};
