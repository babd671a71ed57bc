package org.robokit.companion;

/** The engine's activity; the library keeps the class loader of this class. */
public class EngineActivity {
    public static void setHide() {
        Calls.record("EngineActivity.setHide");
    }
}
