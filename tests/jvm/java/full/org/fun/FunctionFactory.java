// Stand-in for the host's side of the string-command bridge: declares callNative and answers the
// core's callLocalString from a table, recording each call.
package org.fun;

import java.util.ArrayList;
import java.util.Collections;
import java.util.List;
import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;

public final class FunctionFactory {
  /** "<name>|<args>" per callLocalString. */
  public static final List<String> calls = Collections.synchronizedList(new ArrayList<>());
  /** Answers by command name; a name without an answer gets null. */
  public static final Map<String, String> answers = new ConcurrentHashMap<>();

  private FunctionFactory() {}

  public static native String callNative(String name, String args);

  public static String callLocalString(String name, String args) {
    calls.add(name + "|" + args);
    return answers.get(name);
  }
}
