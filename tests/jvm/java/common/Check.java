// A minimal assertion kit for the JVM tests: counts checks and failures, prints each failure,
// and ends the process with the verdict.
import java.io.ByteArrayOutputStream;
import java.nio.charset.StandardCharsets;
import java.util.Arrays;
import java.util.List;
import java.util.Objects;

public final class Check {
  private static int checks = 0;
  private static int failures = 0;

  private Check() {}

  public static void eq(String what, Object expected, Object actual) {
    ++checks;
    if (!Objects.equals(expected, actual)) {
      ++failures;
      System.out.println("FAIL " + what + "\n  expected: " + expected + "\n  actual:   " + actual);
    }
  }

  public static void events(String what, String[] actual, String... expected) {
    eq(what, Arrays.asList(expected), Arrays.asList(actual));
  }

  public static void isTrue(String what, boolean condition) { eq(what, true, condition); }

  /** Takes the recorded calls of a stand-in, leaving it empty. */
  public static List<String> take(List<String> calls) {
    synchronized (calls) {
      List<String> copy = List.copyOf(calls);
      calls.clear();
      return copy;
    }
  }

  public static String hex(byte[] bytes) {
    StringBuilder out = new StringBuilder();
    for (byte b : bytes) out.append(String.format("%02x", b & 0xFF));
    return out.toString();
  }

  public static String hexUtf8(String text) { return hex(text.getBytes(StandardCharsets.UTF_8)); }

  /** "local <kind> <body hex>" as the probe describes a local event. */
  public static String local(int kind, String body) { return "local " + kind + " " + hexUtf8(body); }

  public static byte[] concat(byte[]... parts) {
    ByteArrayOutputStream out = new ByteArrayOutputStream();
    for (byte[] part : parts) out.writeBytes(part);
    return out.toByteArray();
  }

  public static void finish(String name) {
    System.out.println(name + ": " + checks + " checks, " + failures + " failed");
    System.exit(failures == 0 ? 0 : 1);
  }
}
