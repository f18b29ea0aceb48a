include(GoogleTest)
if(WIN32)
  # mingw needs GoogleTest built from source with the same toolchain.
  set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  # Wine's crash handling would hang or give random exit codes; our test mains
  # install a filter that ends the process with a fixed code, and CTest fails on
  # any unhandled-exception text.
  set(TAVREL_CRASH_REGEX "wine: Unhandled|Unhandled exception")
else()
  find_package(GTest REQUIRED)
  set(TAVREL_CRASH_REGEX "AddressSanitizer|runtime error:")
endif()
find_package(Threads REQUIRED)

# tavrel_gtest(name sources... LIBS libs... [LOCK resource]) builds a GoogleTest
# program and registers its tests with CTest (through Wine when cross-built);
# LOCK keeps them from running beside other tests holding the same resource.
function(tavrel_gtest name)
  cmake_parse_arguments(T "" "LOCK" "LIBS" ${ARGN})
  set(lock)
  if(T_LOCK)
    set(lock RESOURCE_LOCK ${T_LOCK})
  endif()
  add_executable(${name} ${T_UNPARSED_ARGUMENTS} ${PROJECT_SOURCE_DIR}/tests/test_main.cpp)
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest Threads::Threads)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120 NO_PRETTY_VALUES
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES FAIL_REGULAR_EXPRESSION "${TAVREL_CRASH_REGEX}" TIMEOUT 120 ${lock})
endfunction()
