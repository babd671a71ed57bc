package org.robokit.companion;

import java.util.ArrayList;
import java.util.List;

/** What the library asked of the Java part: every call with its arguments and the thread it came on. */
public final class Calls {
    public static final class Call {
        public final String name;
        public final Object[] args;
        public final String thread;

        Call(String name, Object[] args, String thread) {
            this.name = name;
            this.args = args;
            this.thread = thread;
        }

        public String text(int i) {
            return (String) args[i];
        }

        public byte[] bytes(int i) {
            return (byte[]) args[i];
        }
    }

    private static final List<Call> calls = new ArrayList<>();

    private Calls() {}

    /** `name` is "Class.method". */
    public static synchronized void record(String name, Object... args) {
        calls.add(new Call(name, args, Thread.currentThread().getName()));
    }

    public static synchronized List<Call> of(String name) {
        List<Call> found = new ArrayList<>();
        for (Call call : calls) {
            if (call.name.equals(name)) found.add(call);
        }
        return found;
    }

    public static synchronized List<Call> take(String name) {
        List<Call> found = of(name);
        calls.removeAll(found);
        return found;
    }

    public static synchronized int count() {
        return calls.size();
    }
}
