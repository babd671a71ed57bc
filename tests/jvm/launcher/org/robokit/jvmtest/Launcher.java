package org.robokit.jvmtest;

import java.lang.reflect.Method;
import java.net.URL;
import java.net.URLClassLoader;
import java.nio.file.Paths;
import java.util.Arrays;

/**
 * Starts the Java part from its own class loader, as an app's classes are loaded on a phone, so the
 * system class loader (which answers FindClass on threads without Java frames) does not have them.
 * Arguments: the Java part's jar, then the test's own arguments.
 */
public final class Launcher {
    private Launcher() {}

    public static void main(String[] args) throws Exception {
        URL app = Paths.get(args[0]).toUri().toURL();
        int status;
        try (URLClassLoader loader = new URLClassLoader("app", new URL[] {app}, ClassLoader.getPlatformClassLoader())) {
            Thread.currentThread().setContextClassLoader(loader);
            Class<?> test = Class.forName("org.robokit.companion.JvmTest", true, loader);
            Method run = test.getMethod("run", String[].class);
            status = (Integer) run.invoke(null, (Object) Arrays.copyOfRange(args, 1, args.length));
        }
        System.exit(status);
    }
}
