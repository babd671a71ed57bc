#pragma once
// Calls into the Java class HaveNotch. Engine thread.
extern "C" {

// True only when Java answers true (false when the class or method is missing).
bool HaveNotchJNI_isHaveNotch();

}  // extern "C"
