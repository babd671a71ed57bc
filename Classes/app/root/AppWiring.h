#pragma once
// The composition root's wiring. The rooms of the library stand in one order and a
// lower room never includes a higher one: where it must let a higher room act it calls
// a hook, and this sets every one of them to the call it stands for. Installed once
// when the library is loaded (AppDelegate.cpp), so before the launch, any native entry
// point or the first frame.
class AppWiring {
public:
    static void install();
};
