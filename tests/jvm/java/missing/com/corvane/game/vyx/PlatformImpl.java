// Stand-in for an older host's platform class: it lacks connectRoom and sendMaster, declares
// sendRoom with another signature and disconnectRoom as an instance method, so every lookup of
// those fails. The natives are declared as usual.
package com.corvane.game.vyx;

import java.util.ArrayList;
import java.util.Collections;
import java.util.List;

public final class PlatformImpl {
  public static final List<String> calls = Collections.synchronizedList(new ArrayList<>());

  private PlatformImpl() {}

  public static void connectMaster(String host, int port) { calls.add("connectMaster " + host + " " + port); }
  public static void sendRoom(String data) { calls.add("sendRoom(String)"); }
  public void disconnectRoom() { calls.add("disconnectRoom"); }

  public static native void callMasterConnected();
  public static native void callPayOk(String platform, String orderNo);
}
