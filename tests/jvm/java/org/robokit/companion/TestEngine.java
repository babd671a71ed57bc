package org.robokit.companion;

/**
 * Natives of the test build of the library: what the engine does on its drawing thread (set the
 * folders up and launch, run frames), and the library actions and readings the test drives.
 */
public final class TestEngine {
    private TestEngine() {}

    /** Whether the start-up entry point ran when the library was loaded. */
    public static native boolean started();

    public static native boolean launch(String writableFolder, String resourceFolder, String serverBase);

    /** Runs frames of 1/60 s. */
    public static native void step(int frames);

    /** One library action or reading; null for an unknown action. */
    public static native String act(String action, String argument);
}
