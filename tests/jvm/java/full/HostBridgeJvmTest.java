// The host library in a real JVM, with stand-ins for both host classes: every native, the
// static methods the core calls back, and the string-command bridge in both directions.
// Arguments: the host library, then the probe library (absolute paths).
import com.corvane.game.vyx.PlatformImpl;
import java.util.Arrays;
import java.util.List;
import org.fun.FunctionFactory;

public final class HostBridgeJvmTest {
  private HostBridgeJvmTest() {}

  public static void main(String[] args) {
    System.load(args[0]);
    System.load(args[1]);
    JvmProbe.takeEvents();  // start from an empty queue
    connectionReports();
    platformResults();
    avatarBytes();
    masterFramesSplitAcrossCalls();
    roomFramesByteByByte();
    lossDropsPendingBytes();
    payOk();
    hostCallsFromTheCore();
    hostMethodThatThrows();
    commandsFromTheHost();
    commandsToTheHost();
    Check.finish("HostBridgeJvmTest");
  }

  static void connectionReports() {
    PlatformImpl.callMasterConnected();
    PlatformImpl.callMasterDisconnected();
    PlatformImpl.callMasterConnectFailed();
    PlatformImpl.callRoomConnected();
    PlatformImpl.callRoomDisconnected(true);
    PlatformImpl.callRoomDisconnected(false);
    PlatformImpl.callRoomConnectFailed();
    Check.events("connection reports", JvmProbe.takeEvents(), Check.local(0, ""), Check.local(1, ""),
        Check.local(2, ""), Check.local(3, ""), Check.local(4, "true"), Check.local(4, ""), Check.local(5, ""));
  }

  static void platformResults() {
    PlatformImpl.callLoginOk();
    Check.events("login ok queues nothing", JvmProbe.takeEvents());
    PlatformImpl.callLoginThirdOk("weixin", "wx-cred", "login");
    PlatformImpl.callLoginThirdOk("weixin", "wx-cred2", "bind");
    PlatformImpl.callLoginThirdOk("qq", "qq-cred", "login");
    PlatformImpl.callLoginThirdFail("weixin", "用户取消了授权");
    PlatformImpl.callLoginThirdFail(null, null);  // null texts arrive as empty text
    Check.events("third-party login", JvmProbe.takeEvents(), Check.local(16, "wx-cred"), Check.local(17, "wx-cred2"),
        Check.local(8, "用户取消了授权"), Check.local(8, ""));
    PlatformImpl.callShareResult("weixin", "success");
    PlatformImpl.callShareResult("weixin", "fail");
    PlatformImpl.callShareResult("qq", "success");
    PlatformImpl.callPayCancel();
    PlatformImpl.callRemoveChargeLoading();
    PlatformImpl.callStatusChange();
    // A character beyond the basic plane must reach the core as four UTF-8 bytes.
    PlatformImpl.callAvatarSelected("/sdcard/头像😀.png");
    Check.events("share, pay, status, avatar path", JvmProbe.takeEvents(), Check.local(19, ""), Check.local(12, ""),
        Check.local(12, ""), Check.local(11, ""), Check.local(14, "/sdcard/头像😀.png"));
    // A lone surrogate has no UTF-8 form: it arrives as U+FFFD (ef bf bd).
    PlatformImpl.callAvatarSelected("a\uD800b");
    Check.events("lone surrogate replaced", JvmProbe.takeEvents(), "local 14 61efbfbd62");
  }

  static void avatarBytes() {
    byte[] picture = {(byte) 0x89, 'P', 'N', 'G', 0, 0, (byte) 0xFF, 1};
    PlatformImpl.callAvatarChange(picture);
    Check.events("avatar bytes kept exactly", JvmProbe.takeEvents(), "local 13 89504e470000ff01");
    Check.eq("the array is released unchanged", "89504e470000ff01", Check.hex(picture));
    PlatformImpl.callAvatarChange(new byte[2 * 1024 * 1024 + 1]);
    Check.events("an oversized avatar is refused as an empty picture", JvmProbe.takeEvents(), "local 13 ");
    PlatformImpl.callAvatarChange(new byte[] {7});
    Check.events("the next avatar is taken", JvmProbe.takeEvents(), "local 13 07");
  }

  static void masterFramesSplitAcrossCalls() {
    byte[] first = Wire.masterFuli(7, 5);
    byte[] bad = new Wire().number(2, 1).build();  // no message type: does not parse
    // Long enough for a two-byte size prefix: 300 bytes of payload.
    byte[] second = new Wire().number(1, 32).bytes(33, new Wire().number(1, 8).number(2, 6).text(3, "x".repeat(300)).build()).build();
    byte[] third = Wire.masterFuli(9, 7);
    byte[] stream = Check.concat(Wire.frame(first), Wire.frame(bad), Wire.frame(second), Wire.frame(third));
    int firstEnd = Wire.frame(first).length;
    int secondStart = firstEnd + Wire.frame(bad).length;
    int secondEnd = secondStart + Wire.frame(second).length;
    // Cuts: inside the first frame's body; right after the second frame's first prefix byte;
    // one byte short of the second frame's end; the rest.
    int[] cuts = {3, secondStart + 1, secondEnd - 1, stream.length};
    String[][] expected = {
        {},
        {"master 32 " + Check.hex(first)},
        {},
        {"master 32 " + Check.hex(second), "master 32 " + Check.hex(third)},
    };
    int from = 0;
    for (int i = 0; i < cuts.length; ++i) {
      PlatformImpl.callMasterRecv(Arrays.copyOfRange(stream, from, cuts[i]));
      Check.events("master chunk " + i, JvmProbe.takeEvents(), expected[i]);
      from = cuts[i];
    }
    Check.eq("nothing pending after the last frame", 0, JvmProbe.pendingMaster());
    PlatformImpl.callMasterRecv(new byte[0]);
    PlatformImpl.callMasterRecv(null);
    Check.events("empty and null chunks queue nothing", JvmProbe.takeEvents());
  }

  static void roomFramesByteByByte() {
    byte[] shortChat = Wire.roomChat("你好", "玩家");
    byte[] longChat = Wire.roomChat("长".repeat(60), "玩家");  // 180 bytes of text: two-byte prefix
    byte[] stream = Check.concat(Wire.frame(shortChat), Wire.frame(longChat));
    int queued = 0;
    for (int i = 0; i < stream.length; ++i) {
      PlatformImpl.callRoomRecv(new byte[] {stream[i]});
      String[] events = JvmProbe.takeEvents();
      queued += events.length;
      if (i == Wire.frame(shortChat).length - 1) {
        Check.events("short chat on its last byte", events, "room 27 " + Check.hex(shortChat));
      } else if (i == stream.length - 1) {
        Check.events("long chat on its last byte", events, "room 27 " + Check.hex(longChat));
      } else if (events.length != 0) {
        Check.events("nothing before a frame's last byte (byte " + i + ")", events);
      }
    }
    Check.eq("two room frames", 2, queued);
  }

  static void lossDropsPendingBytes() {
    byte[] head = Arrays.copyOf(Wire.frame(Wire.masterFuli(1, 1)), 3);
    PlatformImpl.callMasterRecv(head);
    PlatformImpl.callRoomRecv(head);
    Check.eq("master head pending", 3, JvmProbe.pendingMaster());
    Check.eq("room head pending", 3, JvmProbe.pendingRoom());
    PlatformImpl.callMasterDisconnected();
    PlatformImpl.callRoomConnectFailed();
    Check.eq("master loss drops the head", 0, JvmProbe.pendingMaster());
    Check.eq("room failure drops the head", 0, JvmProbe.pendingRoom());
    JvmProbe.takeEvents();
  }

  static void payOk() {
    Check.take(PlatformImpl.calls);
    PlatformImpl.callPayOk("alipay", "NO123");
    // Envelope by hand: messagetype 17 (08 11), then field 18 "charge" (tag 18 << 3 | 2 = 146 =
    // 92 01) of 9 bytes: orderno (0a 05 "NO123" = 4e 4f 31 32 33), quantity 1 (10 01). 14 bytes,
    // so the size prefix is 0e.
    Check.eq("charge confirmation sent", List.of("sendMaster 0e0811920109" + "0a054e4f313233" + "1001"),
        Check.take(PlatformImpl.calls));
    Check.events("remove the charge loading only", JvmProbe.takeEvents(), Check.local(12, ""));
    PlatformImpl.callPayOk("weixin", "W9");
    Check.eq("weixin confirmation sent", 1, Check.take(PlatformImpl.calls).size());
    Check.events("weixin pay success too", JvmProbe.takeEvents(), Check.local(12, ""), Check.local(20, "W9"));
  }

  static void hostCallsFromTheCore() {
    Check.take(PlatformImpl.calls);
    Check.isTrue("lobby host set", JvmProbe.setMasterHost("lobby.test"));
    JvmProbe.connectMaster();
    JvmProbe.connectRoom("socket://10.0.0.5:4567");
    JvmProbe.connectRoom("http://10.0.0.5:4567");  // not a socket address: no connection
    JvmProbe.quitRoom();
    JvmProbe.sendRoomChupai(2);
    // Room envelope by hand: messagetype 25 (08 19), field 26 "dizhuchupai" (tag 26 << 3 | 2 =
    // 210 = d2 01) of 2 bytes: positionid 2 (08 02). 7 bytes, prefix 07.
    Check.eq("host calls", List.of("connectMaster lobby.test 3411", "connectRoom 10.0.0.5 4567", "disconnectRoom",
        "sendRoom 070819d201020802"), Check.take(PlatformImpl.calls));
    JvmProbe.takeEvents();  // the refused address reported its failure

    Check.take(PlatformImpl.threads);
    JvmProbe.connectMasterFromNativeThread();
    Check.eq("a native thread is attached to call the host", List.of("connectMaster lobby.test 3411"),
        Check.take(PlatformImpl.calls));
    Check.eq("under the bridge's thread name", List.of("ddz-core"), Check.take(PlatformImpl.threads));

    // Thousands of calls inside one native frame: the JNI checks report any reference left behind.
    JvmProbe.connectMasterTimes(1000);
    Check.eq("every call arrived", 1000, Check.take(PlatformImpl.calls).size());
  }

  static void hostMethodThatThrows() {
    PlatformImpl.throwOnSend = true;
    JvmProbe.sendRoomChupai(1);  // returning here with the exception pending would throw now
    PlatformImpl.callPayOk("weixin", "W10");
    PlatformImpl.throwOnSend = false;
    Check.eq("both sends reached the host", 2, Check.take(PlatformImpl.calls).size());
    Check.events("the pay callback went on after the throw", JvmProbe.takeEvents(), Check.local(12, ""),
        Check.local(20, "W10"));
  }

  static void commandsFromTheHost() {
    JvmProbe.clearCommands();
    Check.take(FunctionFactory.calls);
    JvmProbe.addAnswer("echo", "native answer");
    Check.eq("a registered command answers", "native answer", FunctionFactory.callNative("echo", "x"));
    FunctionFactory.answers.put("weixin", "true");
    Check.eq("an unregistered command goes back to the host", "true",
        FunctionFactory.callNative("weixin", "checkInstalled"));
    Check.eq("recorded by the host", List.of("weixin|checkInstalled"), Check.take(FunctionFactory.calls));
    Check.eq("a host without an answer gives empty text", "", FunctionFactory.callNative("nobody", "x"));
    Check.eq("null texts arrive as empty", "", FunctionFactory.callNative(null, null));
    Check.take(FunctionFactory.calls);

    // Host threads run commands while this thread keeps replacing the one they run.
    java.util.concurrent.atomic.AtomicInteger wrong = new java.util.concurrent.atomic.AtomicInteger();
    Thread[] callers = new Thread[4];
    for (int t = 0; t < callers.length; ++t) {
      callers[t] = new Thread(() -> {
        for (int i = 0; i < 500; ++i) {
          if (!FunctionFactory.callNative("echo", "x").startsWith("answer ")) wrong.incrementAndGet();
        }
      });
    }
    JvmProbe.addAnswer("echo", "answer 0");
    for (Thread caller : callers) caller.start();
    for (int i = 1; i <= 200; ++i) JvmProbe.addAnswer("echo", "answer " + i);
    for (Thread caller : callers) {
      try {
        caller.join();
      } catch (InterruptedException e) {
        throw new AssertionError(e);
      }
    }
    Check.eq("every concurrent call got a whole answer", 0, wrong.get());
  }

  static void commandsToTheHost() {
    JvmProbe.clearCommands();
    FunctionFactory.answers.put("qq", "true");
    String share = "sendSession url 云雀纸牌小馆 我在玩斗地主你也来玩吧 http://store.test/o/simple.jsp?pkgname=a.b";
    Check.eq("host answer", "", JvmProbe.invoke("weixin2", share));
    Check.eq("host answer", "true", JvmProbe.invoke("qq", "checkInstalled"));
    Check.eq("texts cross unchanged", List.of("weixin2|" + share, "qq|checkInstalled"), Check.take(FunctionFactory.calls));

    JvmProbe.addRandomAd("ad", "admob");
    JvmProbe.invoke("ad", "show interstitial");
    JvmProbe.addRandomAd("ad", "ad");
    Check.eq("an ad list naming itself answers false", "false", JvmProbe.invoke("ad", "show interstitial"));
    Check.eq("a single ad name is always the one", List.of("admob|show interstitial"), Check.take(FunctionFactory.calls));

    JvmProbe.buyAppleScore("2024A77");
    Check.eq("pay order without a blank", List.of("pay|pay order2024A77"), Check.take(FunctionFactory.calls));

    JvmProbe.addAnswer("wide", "头像😀");
    Check.eq("answers beyond the basic plane survive the trip", "头像😀", FunctionFactory.callNative("wide", ""));
    JvmProbe.clearCommands();
  }
}
