package org.allotment.host;

import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;

/**
 * A stand-in host application on a real JVM. It loads the game's library,
 * makes the game send each kind of message (through test entry points in the
 * harness library), answers as a host would, and checks what arrives on both
 * sides. Exit status 0 when every check passed.
 *
 * <pre>java -Djava.library.path=LIBDIR -cp CLASSES org.allotment.host.HostHarness SAVE_FILE</pre>
 */
public final class HostHarness {
  // --- test entry points of the harness library ---------------------------
  /** Sets up a headless game: settings store at savePath with "maxlevel" = maxLevel, a running scene. */
  static native void gameStart(String savePath, int maxLevel);
  /** Makes the game do one thing that sends a message (see harness_native.cpp). */
  static native void gameSend(String operation);
  /** Advances the game's virtual clock. */
  static native void gameAdvance(double seconds);
  /** What reached the game's screens since the last call, one line each. */
  static native String gameTakeLog();
  /** Whether the video waiting overlay is on screen. */
  static native boolean gameOverlayShown();

  private final List<String> received = new ArrayList<>();
  private final List<Thread> receivedOn = new ArrayList<>();
  private int passed;
  private int failed;

  public static void main(String[] args) {
    System.loadLibrary("allotment");
    System.loadLibrary("allotment_harness");
    HostHarness harness = new HostHarness();
    harness.run(args.length > 0 ? args[0] : "harness-save.db");
    System.out.println("host harness: " + harness.passed + " checks passed, " + harness.failed + " failed");
    System.exit(harness.failed == 0 ? 0 : 1);
  }

  private void run(String savePath) {
    Bridge.setReceiver(json -> {
      received.add(json);
      receivedOn.add(Thread.currentThread());
    });
    gameStart(savePath, 5);

    // Messages without an answer: exact content.
    expectSent("userEvent", "{\"calling_method_name\":\"userActions\",\"calling_method_params\":"
        + "{\"to_group\":\"User_Group\",\"eventcode\":\"start_level\",\"info\":\"3\"}}");
    expectSent("userEventEmpty", "{\"calling_method_name\":\"userActions\",\"calling_method_params\":"
        + "{\"to_group\":\"User_Group\",\"eventcode\":\"Pause\"}}");
    expectSent("sendUserActions", "{\"calling_method_name\":\"userActions\",\"calling_method_params\":"
        + "{\"to_group\":\"G\",\"eventcode\":\"e\",\"to_be_called\":\"back\",\"info\":\"i\"}}");
    expectSent("interstitial", ad("Interstitial", "Interstitial_Success_2", null));
    expectSent("loadInterstitial", ad("Load_Interstitial", "Interstitial_Map", null));
    expectSent("banner", ad("Banner", "Banner_Shop", null));
    expectSent("loadBanner", ad("Load_Banner", "Banner_Map", null));
    expectSent("native", ad("Native", "Native_Back", null));
    expectSent("admeng", ad("ADmeng", "RATE", null));

    // "é" travels as the six ASCII characters \u00e9.
    String accent = sendOne("userEventAccent");
    check("accent escaped", accent != null && accent.contains("caf\\u00e9"), accent);
    check("ASCII only", accent != null && accent.chars().allMatch(c -> c < 128), accent);

    // Video availability: question, answer, the screen hears the code.
    String question = sendOne("reward");
    check("reward question", sameJson(question, ad("Reward", "Video_Life", "hasReward")), question);
    answer("hasReward", "{\"resultCode\":1,\"sku\":\"Video_Life\"}");
    expectLog("availability answer", "reward 1");

    // Rewarded video: the overlay waits for the answer; watched -> reward once.
    String video = sendOne("video");
    check("video request", sameJson(video, ad("Video", "Video_Coin", "VideoCallBack")), video);
    check("overlay while waiting", gameOverlayShown(), "");
    gameAdvance(1.0);
    answer("VideoCallBack", "{\"resultCode\":1,\"sku\":\"Video_Coin\"}");
    check("overlay gone at the answer", !gameOverlayShown(), "");
    expectLog("video answer", "video watched");
    answer("VideoCallBack", "{\"resultCode\":1,\"sku\":\"Video_Coin\"}");
    expectLog("repeated video answer grants nothing", "");

    // A malformed answer is a failure: overlay removed, nothing granted.
    sendOne("video");
    Bridge.sendToGame("{\"to_group\":\"Ads_Group\",\"calling_method_name\":\"VideoCallBack\","
        + "\"calling_method_params\":{\"VideoCallBack\":{\"resultCode\":\"1\"}}}");
    check("overlay gone after a malformed answer", !gameOverlayShown(), "");
    expectLog("malformed video answer", "");

    // Unreadable and unknown messages change nothing and crash nothing.
    Bridge.sendToGame("{not json");
    Bridge.sendToGame("{\"to_group\":\"User_Group\",\"calling_method_name\":\"VideoCallBack\"}");
    expectLog("ignored messages", "");

    // Purchase: credited once, only for the product asked for.
    String buy = sendOne("buy");
    check("purchase request", sameJson(buy, ad("Buy", "3", "BuyCallBack")), buy);
    answer("BuyCallBack", "{\"resultCode\":1,\"sku\":4}");
    expectLog("answer for another product", "");
    answer("BuyCallBack", "{\"resultCode\":1,\"sku\":3}");
    expectLog("purchase answer", "buy 3 1");
    answer("BuyCallBack", "{\"resultCode\":1,\"sku\":3}");
    expectLog("repeated purchase answer", "");

    // Text beyond ASCII and beyond the basic plane arrives whole.
    Bridge.sendToGame("{\"to_group\":\"Harness_Group\",\"calling_method_name\":\"echo\",\"text\":\"caf\u00e9 \uD83C\uDF45\"}");
    expectLog("non-ASCII text into the game", "echo caf\u00e9 \uD83C\uDF45");

    // The video overlay gives up after 5 s without an answer.
    sendOne("video");
    gameAdvance(4.9);
    check("overlay still waiting at 4.9 s", gameOverlayShown(), "");
    gameAdvance(0.2);
    check("overlay gone after 5 s", !gameOverlayShown(), "");

    // A native thread of the game attaches itself to send.
    received.clear();
    receivedOn.clear();
    gameSend("fromNativeThread");
    check("message from a native thread", received.size() == 1
        && sameJson(received.get(0), ad("ADmeng", "THREAD", null))
        && receivedOn.get(0) != Thread.currentThread(), received.toString());
  }

  // --- host side helpers ----------------------------------------------------

  private static String ad(String type, String code, String toBeCalled) {
    return "{\"calling_method_name\":\"sendAdActions\",\"calling_method_params\":{\"to_group\":\"Ads_Group\","
        + "\"eventcode\":\"" + code + "\",\"type\":\"" + type + "\""
        + (toBeCalled == null ? "" : ",\"to_be_called\":\"" + toBeCalled + "\"") + "}}";
  }

  private String sendOne(String operation) {
    received.clear();
    receivedOn.clear();
    gameSend(operation);
    check(operation + " sends one message on the calling thread",
        received.size() == 1 && receivedOn.get(0) == Thread.currentThread(), received.toString());
    return received.isEmpty() ? null : received.get(0);
  }

  private void expectSent(String operation, String expected) {
    String text = sendOne(operation);
    check(operation + " content", sameJson(text, expected), text + " vs " + expected);
  }

  private void answer(String method, String result) {
    Bridge.sendToGame("{\"to_group\":\"Ads_Group\",\"calling_method_name\":\"" + method + "\","
        + "\"calling_method_params\":{\"" + method + "\":" + result + "}}");
  }

  private void expectLog(String what, String expected) {
    String log = gameTakeLog();
    check(what, log.equals(expected), "game heard \"" + log + "\", expected \"" + expected + "\"");
  }

  private void check(String what, boolean ok, String detail) {
    if (ok) {
      passed++;
    } else {
      failed++;
      System.out.println("FAILED: " + what + ": " + detail);
    }
  }

  private static boolean sameJson(String a, String b) {
    if (a == null || b == null) return false;
    try {
      return new Json(a).document().equals(new Json(b).document());
    } catch (IllegalArgumentException e) {
      return false;
    }
  }

  /** Just enough JSON to compare two messages as values (member order free). */
  private static final class Json {
    private final String s;
    private int i;

    Json(String text) {
      s = text;
    }

    Object document() {
      Object v = value();
      space();
      if (i != s.length()) throw new IllegalArgumentException("trailing text");
      return v;
    }

    private void space() {
      while (i < s.length() && " \t\r\n".indexOf(s.charAt(i)) >= 0) i++;
    }

    private char next() {
      if (i >= s.length()) throw new IllegalArgumentException("end of text");
      return s.charAt(i++);
    }

    private void expect(char c) {
      if (next() != c) throw new IllegalArgumentException("expected " + c);
    }

    private Object value() {
      space();
      char c = next();
      switch (c) {
        case '{': {
          Map<String, Object> m = new LinkedHashMap<>();
          space();
          if (s.startsWith("}", i)) { i++; return m; }
          do {
            space();
            expect('"');
            String k = string();
            space();
            expect(':');
            m.put(k, value());
            space();
          } while (s.startsWith(",", i) && i++ >= 0);
          expect('}');
          return m;
        }
        case '[': {
          List<Object> l = new ArrayList<>();
          space();
          if (s.startsWith("]", i)) { i++; return l; }
          do {
            l.add(value());
            space();
          } while (s.startsWith(",", i) && i++ >= 0);
          expect(']');
          return l;
        }
        case '"':
          return string();
        default: {
          int start = i - 1;
          while (i < s.length() && ",]} \t\r\n".indexOf(s.charAt(i)) < 0) i++;
          String word = s.substring(start, i);
          if (word.equals("true") || word.equals("false") || word.equals("null")) return word;
          return Double.valueOf(word);
        }
      }
    }

    private String string() {
      StringBuilder b = new StringBuilder();
      for (char c = next(); c != '"'; c = next()) {
        if (c != '\\') { b.append(c); continue; }
        char e = next();
        switch (e) {
          case 'u': b.append((char) Integer.parseInt(s.substring(i, i + 4), 16)); i += 4; break;
          case 'n': b.append('\n'); break;
          case 't': b.append('\t'); break;
          case 'r': b.append('\r'); break;
          case 'b': b.append('\b'); break;
          case 'f': b.append('\f'); break;
          default: b.append(e);
        }
      }
      return b.toString();
    }
  }
}
