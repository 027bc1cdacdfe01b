#!/usr/bin/env bash
# Compiles the Java stand-ins of one variant with javac and runs its test class in a real JVM
# against the host library, with the JVM's JNI checks on. Fails when the test fails or when the
# JVM reports a JNI misuse (an exception left pending, local references piling up).
# Usage: run_jvm_test.sh JAVAC JAVA JAVA_SOURCES WORK_DIR VARIANT MAIN_CLASS HOST_LIB PROBE_LIB [PRELOAD]
# PRELOAD (optional) is put in LD_PRELOAD for the JVM: the sanitizer runtimes of a sanitized build.
set -euo pipefail
javac=$1 java=$2 sources=$3 work=$4 variant=$5 main=$6 host=$7 probe=$8 preload=${9:-}

classes="$work/$variant/classes"
rm -rf "$work/$variant"
mkdir -p "$classes"
mapfile -t files < <(find "$sources/common" "$sources/$variant" -name '*.java' | sort)
"$javac" -encoding UTF-8 -Xlint:all -Werror -d "$classes" "${files[@]}"

log="$work/$variant/java.log"
set +e
if [ -n "$preload" ]; then
  # The JVM catches its own SIGSEGVs (null checks, safepoints) and never frees much at exit:
  # the sanitizer must leave both alone.
  LD_PRELOAD="$preload" ASAN_OPTIONS=detect_leaks=0:handle_segv=0:allow_user_segv_handler=1:use_sigaltstack=0 \
    timeout 300 "$java" -Xcheck:jni -Xss8m -Dfile.encoding=UTF-8 -cp "$classes" "$main" "$host" "$probe" >"$log" 2>&1
else
  timeout 300 "$java" -Xcheck:jni -Dfile.encoding=UTF-8 -cp "$classes" "$main" "$host" "$probe" >"$log" 2>&1
fi
status=$?
set -e
cat "$log"
if grep -qE "WARNING in native method|JNI local refs|FATAL ERROR in native method" "$log"; then
  echo "$variant: the JVM reported a JNI misuse" >&2
  exit 1
fi
exit "$status"
