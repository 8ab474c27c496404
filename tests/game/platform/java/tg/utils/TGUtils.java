package tg.utils;

import java.util.ArrayList;
import java.util.List;

// A stand-in for the device side: records every request the game sends and can answer through
// the game's two native methods, as the real device class does.
public class TGUtils {
    public static final List<String> received = new ArrayList<>();

    public static void cpp_actionvoid(int id, String text) {
        received.add("void " + id + " " + text);
    }

    public static void cpp_actionvoid_callback(int id, int value, String text) {
        received.add("callback " + id + " " + value + " " + text);
    }

    public static String cpp_action_retstring(int id, String text) {
        received.add("ret " + id + " " + text);
        return "answer-" + id + ":" + text;
    }

    public static String takeReceived() {
        String all = String.join("\n", received);
        received.clear();
        return all;
    }

    // The device side answering a request.
    public static void answer(int code, String text, int id) {
        cppcallback(code, text, id);
    }

    public static String ask(int id) {
        return javaActionRetString(id);
    }

    public static native void cppcallback(int code, String text, int id);

    public static native String javaActionRetString(int id);
}
