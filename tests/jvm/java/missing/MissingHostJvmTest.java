// The host library in a JVM whose host lacks methods: a platform class without some of the
// static methods the core calls, and no org.fun.FunctionFactory at all. Every such call must be
// a silent no-op that leaves no Java exception pending.
// Arguments: the host library, then the probe library (absolute paths).
import com.corvane.game.vyx.PlatformImpl;
import java.util.List;

public final class MissingHostJvmTest {
  private MissingHostJvmTest() {}

  public static void main(String[] args) {
    System.load(args[0]);
    System.load(args[1]);
    JvmProbe.takeEvents();
    Check.isTrue("lobby host set", JvmProbe.setMasterHost("lobby.test"));

    // Each native call below would throw on return if a lookup's exception were left pending.
    JvmProbe.connectRoom("socket://10.0.0.5:4567");  // no connectRoom
    JvmProbe.quitRoom();                              // disconnectRoom is not static
    JvmProbe.sendRoomChupai(1);                       // sendRoom has another signature
    PlatformImpl.callPayOk("weixin", "W1");           // no sendMaster: the confirmation is dropped
    JvmProbe.connectMaster();                         // this one exists and still works
    JvmProbe.connectMasterFromNativeThread();
    Check.eq("only the present method was called", List.of("connectMaster lobby.test 3411", "connectMaster lobby.test 3411"),
        Check.take(PlatformImpl.calls));
    Check.events("the pay callback still queues", JvmProbe.takeEvents(), Check.local(12, ""), Check.local(20, "W1"));

    // No org.fun.FunctionFactory: commands nobody registered answer empty text.
    Check.eq("no host class", "", JvmProbe.invoke("weixin", "checkInstalled"));
    JvmProbe.addAnswer("echo", "registered");
    Check.eq("registered commands still answer", "registered", JvmProbe.invoke("echo", ""));

    PlatformImpl.callMasterConnected();
    Check.events("natives still work afterwards", JvmProbe.takeEvents(), Check.local(0, ""));
    Check.finish("MissingHostJvmTest");
  }
}
