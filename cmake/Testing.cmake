# The entry point of every test program, compiled once. A test program's own
# files are compiled unoptimised: they need no speed, and it takes a third of
# the time. The code they test keeps the flavour's flags.
add_library(tavrel_test_main STATIC ${PROJECT_SOURCE_DIR}/tests/test_main.cpp)
target_link_libraries(tavrel_test_main PUBLIC GTest::gtest Threads::Threads)
target_compile_options(tavrel_test_main PUBLIC -O0)

# tavrel_gtest(name sources... LIBS libs... [LOCK resource] [PROPERTIES test properties...])
# builds a GoogleTest program and registers it with CTest (through Wine when
# cross-built); LOCK keeps it from running beside other tests holding the same
# resource. The whole program is one entry: its cases share a process, which
# under Wine saves seconds per case and natively three quarters of the run.
function(tavrel_gtest name)
  cmake_parse_arguments(PARSE_ARGV 1 T "" "LOCK" "LIBS;PROPERTIES")
  add_executable(${name} ${T_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${T_LIBS} tavrel_test_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set_tests_properties(${name} PROPERTIES FAIL_REGULAR_EXPRESSION "${TAVREL_CRASH_REGEX}" TIMEOUT 600
    ${T_PROPERTIES})
  if(T_LOCK)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK "${T_LOCK}")
  endif()
  if(TAVREL_SANITIZE)
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT
      ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1 UBSAN_OPTIONS=print_stacktrace=1)
  endif()
endfunction()

# tavrel_gtest_alone(entry program case [ENVIRONMENT var=value...] [LOCK resources...])
# runs one case of a test program in a process of its own, for a case that
# needs its own environment (the program's entry skips it).
function(tavrel_gtest_alone entry program case)
  cmake_parse_arguments(PARSE_ARGV 3 T "" "" "ENVIRONMENT;LOCK")
  add_test(NAME ${entry} COMMAND ${program} --gtest_filter=${case})
  set_tests_properties(${entry} PROPERTIES
    # It must really run: a skip or a filter that matches nothing proves nothing.
    PASS_REGULAR_EXPRESSION "\\[  PASSED  \\] 1 test\\."
    FAIL_REGULAR_EXPRESSION "SKIPPED|${TAVREL_CRASH_REGEX}" TIMEOUT 60)
  if(T_ENVIRONMENT)
    set_tests_properties(${entry} PROPERTIES ENVIRONMENT "${T_ENVIRONMENT}")
  endif()
  if(T_LOCK)
    set_tests_properties(${entry} PROPERTIES RESOURCE_LOCK "${T_LOCK}")
  endif()
endfunction()
