// Protocol Buffers encoding written for the tests, independently of the core: varints, tags,
// length-delimited fields, and frames (a varint size prefix, then the envelope).
import java.io.ByteArrayOutputStream;
import java.nio.charset.StandardCharsets;

public final class Wire {
  private final ByteArrayOutputStream out = new ByteArrayOutputStream();

  public static byte[] varint(long value) {
    ByteArrayOutputStream bytes = new ByteArrayOutputStream();
    while ((value & ~0x7FL) != 0) {
      bytes.write((int) ((value & 0x7F) | 0x80));
      value >>>= 7;
    }
    bytes.write((int) value);
    return bytes.toByteArray();
  }

  public Wire number(int field, long value) {
    out.writeBytes(varint((long) field << 3));
    out.writeBytes(varint(value));
    return this;
  }

  public Wire bytes(int field, byte[] value) {
    out.writeBytes(varint(((long) field << 3) | 2));
    out.writeBytes(varint(value.length));
    out.writeBytes(value);
    return this;
  }

  public Wire text(int field, String value) { return bytes(field, value.getBytes(StandardCharsets.UTF_8)); }

  public byte[] build() { return out.toByteArray(); }

  public static byte[] frame(byte[] envelope) { return Check.concat(varint(envelope.length), envelope); }

  /** Lobby envelope of kind 32 (relief coins): payload field 33 with userid and count. */
  public static byte[] masterFuli(long userId, int count) {
    return new Wire().number(1, 32).bytes(33, new Wire().number(1, userId).number(2, count).build()).build();
  }

  /** Table envelope of kind 27 (quick chat): payload field 28. */
  public static byte[] roomChat(String content, String sender) {
    byte[] chat = new Wire().number(1, 1001).text(2, content).number(3, 4).number(4, 1).text(5, sender).build();
    return new Wire().number(1, 27).bytes(28, chat).build();
  }
}
