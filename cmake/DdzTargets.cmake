# Helpers that every folder uses to declare tests, benchmarks and fuzz targets the same way.

# Adds the subfolders of the current folder that have a CMakeLists.txt, in name order.
function(ddz_add_subfolders)
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child}
       AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# ddz_add_test(NAME name SOURCES a.cpp ... LIBS lib ... [TSAN] [LABELS l ...])
# A GoogleTest executable registered with ctest. TSAN marks it for the thread-sanitizer run,
# which builds only such tests (target tsan_tests) and runs `ctest -L tsan`.
add_custom_target(tsan_tests)
function(ddz_add_test)
  cmake_parse_arguments(T "TSAN" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  if(DDZ_TSAN AND NOT T_TSAN)
    return()
  endif()
  if(NOT DDZ_BUILD_TESTS AND NOT DDZ_TSAN)
    return()
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  set(labels ${T_LABELS})
  if(T_TSAN)
    list(APPEND labels tsan)
    add_dependencies(tsan_tests ${T_NAME})
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 600)
  endif()
  set_tests_properties(${T_NAME} PROPERTIES TIMEOUT ${T_TIMEOUT})
  if(labels)
    set_tests_properties(${T_NAME} PROPERTIES LABELS "${labels}")
  endif()
endfunction()

# ddz_add_test_folder(PREFIX prefix LIBS lib ... [LABELS l ...])
# One test per *.test.cpp and one thread-sanitizer test per *.tsan.cpp in the current folder and
# every folder below it, so a new subfolder of tests joins without a line of CMake. A file
# a/b/Name.part.test.cpp becomes test <prefix>_name_part_test (Name.tsan.cpp:
# <prefix>_name_tsan_test); the folder is not part of the name, so moving a file keeps its name,
# and two files that would share a name stop the configure step.
function(ddz_add_test_folder)
  cmake_parse_arguments(F "" "PREFIX" "LIBS;LABELS" ${ARGN})
  file(GLOB_RECURSE files CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.test.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.tsan.cpp)
  list(SORT files)
  set(seen "")
  foreach(file ${files})
    get_filename_component(file_name ${file} NAME)
    if(file_name MATCHES "\\.tsan\\.cpp$")
      string(REGEX REPLACE "\\.tsan\\.cpp$" "" stem ${file_name})
      set(suffix tsan_test)
      set(tsan TSAN)
    else()
      string(REGEX REPLACE "\\.test\\.cpp$" "" stem ${file_name})
      set(suffix test)
      set(tsan "")
    endif()
    string(REPLACE "." "_" stem ${stem})
    string(TOLOWER ${stem} stem)
    set(test_name ${F_PREFIX}_${stem}_${suffix})
    if(test_name IN_LIST seen)
      message(FATAL_ERROR "${file}: another file already makes test ${test_name}; rename one of them")
    endif()
    list(APPEND seen ${test_name})
    ddz_add_test(NAME ${test_name} SOURCES ${file} LIBS ${F_LIBS} ${tsan} LABELS ${F_LABELS})
  endforeach()
endfunction()

# ddz_add_bench(NAME name SOURCES a.cpp ... LIBS lib ...)
# A Google Benchmark executable; the test run starts it once with a trivial minimum time as a
# smoke test (label bench). A benchmark never decides pass or fail by its timings.
function(ddz_add_bench)
  cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
  if(NOT DDZ_BUILD_BENCH OR DDZ_TSAN)
    return()
  endif()
  add_executable(${B_NAME} ${B_SOURCES})
  target_link_libraries(${B_NAME} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main Threads::Threads)
  if(DDZ_BUILD_TESTS)
    add_test(NAME ${B_NAME}_smoke COMMAND ${B_NAME} --benchmark_min_time=0.001)
    set_tests_properties(${B_NAME}_smoke PROPERTIES LABELS bench TIMEOUT 600)
  endif()
endfunction()

# ddz_add_fuzz(NAME name SOURCES a.cpp ... LIBS lib ...)
# A libFuzzer target, built only in the clang fuzz tree (DDZ_BUILD_FUZZ).
function(ddz_add_fuzz)
  cmake_parse_arguments(F "" "NAME" "SOURCES;LIBS" ${ARGN})
  if(NOT DDZ_BUILD_FUZZ)
    return()
  endif()
  add_executable(${F_NAME} ${F_SOURCES})
  target_compile_options(${F_NAME} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(${F_NAME} PRIVATE ${F_LIBS})
  add_dependencies(fuzz_targets ${F_NAME})
endfunction()

# Every fuzz target hangs off this one, so the fuzz tree builds nothing else.
add_custom_target(fuzz_targets)
