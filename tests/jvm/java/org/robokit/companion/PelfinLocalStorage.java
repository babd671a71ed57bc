package org.robokit.companion;

/** The SQL store: records every SQL text; a query answers the set text. */
public class PelfinLocalStorage {
    public static volatile String answer = "";

    public static void openDatabase() {
        Calls.record("PelfinLocalStorage.openDatabase");
    }

    public static void destory() {
        Calls.record("PelfinLocalStorage.destory");
    }

    public static void setItem(String sql) {
        Calls.record("PelfinLocalStorage.setItem", sql);
    }

    public static void createTable(String sql) {
        Calls.record("PelfinLocalStorage.createTable", sql);
    }

    public static void updateItem(String sql) {
        Calls.record("PelfinLocalStorage.updateItem", sql);
    }

    public static void removeItem(String sql) {
        Calls.record("PelfinLocalStorage.removeItem", sql);
    }

    public static void clear(String sql) {
        Calls.record("PelfinLocalStorage.clear", sql);
    }

    public static String getItem(String sql, int rows, int cols) {
        Calls.record("PelfinLocalStorage.getItem", sql, rows, cols);
        return answer;
    }

    /** A cell of an answer: the separator's characters and the escape itself are escaped. */
    public static String encodeCell(String text) {
        return text.replace("%", "%25").replace("@", "%40").replace("&", "%26");
    }

    public static native void saveID(int id);
    public static native void giveCplusRe(String text, int a, int b);
}
