package org.robokit.companion;

public class HaveNotch {
    public static volatile boolean notch = false;

    public static boolean isHaveNotch() {
        Calls.record("HaveNotch.isHaveNotch");
        return notch;
    }
}
