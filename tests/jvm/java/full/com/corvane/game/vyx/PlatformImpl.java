// Stand-in for the host's platform class: declares the natives and records every static call
// the core makes into it.
package com.corvane.game.vyx;

import java.util.ArrayList;
import java.util.Collections;
import java.util.List;

public final class PlatformImpl {
  /** "connectMaster <host> <port>", "connectRoom <host> <port>", "disconnectRoom", "sendMaster <hex>". */
  public static final List<String> calls = Collections.synchronizedList(new ArrayList<>());
  /** Names of the threads the calls arrived on. */
  public static final List<String> threads = Collections.synchronizedList(new ArrayList<>());
  /** When set, sendMaster and sendRoom throw after recording, as a failing host would. */
  public static volatile boolean throwOnSend = false;

  private PlatformImpl() {}

  private static void record(String call) {
    calls.add(call);
    threads.add(Thread.currentThread().getName());
  }

  private static String hex(byte[] bytes) {
    StringBuilder out = new StringBuilder();
    for (byte b : bytes) out.append(String.format("%02x", b & 0xFF));
    return out.toString();
  }

  public static void connectMaster(String host, int port) { record("connectMaster " + host + " " + port); }
  public static void connectRoom(String host, int port) { record("connectRoom " + host + " " + port); }
  public static void disconnectRoom() { record("disconnectRoom"); }

  public static void sendMaster(byte[] data) {
    record("sendMaster " + hex(data));
    if (throwOnSend) throw new IllegalStateException("host could not send");
  }

  public static void sendRoom(byte[] data) {
    record("sendRoom " + hex(data));
    if (throwOnSend) throw new IllegalStateException("host could not send");
  }

  public static native void callMasterConnected();
  public static native void callMasterDisconnected();
  public static native void callMasterConnectFailed();
  public static native void callMasterRecv(byte[] data);
  public static native void callRoomConnected();
  public static native void callRoomDisconnected(boolean flagged);
  public static native void callRoomConnectFailed();
  public static native void callRoomRecv(byte[] data);
  public static native void callLoginOk();
  public static native void callLoginThirdOk(String platform, String credential, String action);
  public static native void callLoginThirdFail(String platform, String message);
  public static native void callShareResult(String platform, String result);
  public static native void callPayOk(String platform, String orderNo);
  public static native void callPayCancel();
  public static native void callRemoveChargeLoading();
  public static native void callStatusChange();
  public static native void callAvatarChange(byte[] data);
  public static native void callAvatarSelected(String path);
}
