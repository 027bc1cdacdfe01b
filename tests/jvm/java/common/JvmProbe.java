// Test-only natives (libddz_jvm_probe.so): a look into the core that the host library holds.
public final class JvmProbe {
  private JvmProbe() {}

  /** Takes every queued event: "local <kind> <body hex>", "master|room <kind> <envelope hex>". */
  public static native String[] takeEvents();
  public static native int pendingMaster();
  public static native int pendingRoom();

  /** fn::FunctionFactory::invoke from native code, on this thread. */
  public static native String invoke(String name, String args);
  /** Registers a command object answering `answer`. */
  public static native void addAnswer(String name, String answer);
  public static native void addRandomAd(String name, String text);
  public static native void clearCommands();
  public static native void buyAppleScore(String orderNo);

  public static native boolean setMasterHost(String host);
  public static native void connectMaster();
  public static native void connectMasterTimes(int times);
  public static native void connectMasterFromNativeThread();
  public static native void connectRoom(String address);
  public static native void quitRoom();
  public static native void sendRoomChupai(int seat);
}
