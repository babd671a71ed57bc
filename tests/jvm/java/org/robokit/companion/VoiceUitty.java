package org.robokit.companion;

public class VoiceUitty {
    public static volatile String pinyin = "";

    public static void onClickVioce() {
        Calls.record("VoiceUitty.onClickVioce");
    }

    public static void stopListen() {
        Calls.record("VoiceUitty.stopListen");
    }

    public static void cancelListen() {
        Calls.record("VoiceUitty.cancelListen");
    }

    public static void language(int language) {
        Calls.record("VoiceUitty.language", language);
    }

    public static String resultPinyin(String text) {
        Calls.record("VoiceUitty.resultPinyin", text);
        return pinyin;
    }

    public static native void printResult(String text);
    public static native void errorVoice();
}
