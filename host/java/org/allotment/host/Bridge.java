package org.allotment.host;

/**
 * The host application's end of the game's message bridge.
 *
 * <p>The game calls {@link #RecieveCppMessage} with one JSON text for every
 * message it sends (ads, analytics, purchases); the host answers by calling
 * {@link #CPPNativeCallHandler} with a JSON text naming "to_group" and
 * "calling_method_name". Answers must be given on the game's main thread,
 * the thread the game runs (and sends) on.
 *
 * <p>The native library must be loaded through this class's class loader
 * (System.loadLibrary from code of this package), because the library looks
 * this class up once, when it is loaded, and keeps it.
 */
public final class Bridge {
  /** Receives every message the game sends. */
  public interface Receiver {
    void onGameMessage(String json);
  }

  private static volatile Receiver receiver;

  private Bridge() {}

  /** Sets (or with null, removes) the receiver of the game's messages. */
  public static void setReceiver(Receiver r) {
    receiver = r;
  }

  /** Implemented by the game: hands one host message to it. Main thread only. */
  static native void CPPNativeCallHandler(String message);

  /** Called by the game for each outgoing message. Without a receiver the message is dropped. */
  static void RecieveCppMessage(String message) {
    Receiver r = receiver;
    if (r != null) {
      r.onGameMessage(message);
    }
  }

  /** Sends one message to the game (main thread only). */
  public static void sendToGame(String message) {
    CPPNativeCallHandler(message);
  }
}
