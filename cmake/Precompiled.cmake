# Precompiled headers. <windows.h> and GoogleTest's header take seconds to parse
# and almost every Windows file or test includes one of them; each is compiled
# once per build, by a small anchor library, and every target that needs it
# reuses that one (all our targets share their compile flags, which reuse
# needs). Called at the end of the top CMakeLists, once every target exists.
#
#   test programs (they link tavrel_test_main) and their entry point:
#     GoogleTest's header and <windows.h>;
#   other targets with a file in a win/ folder or one that includes <windows.h>:
#     <windows.h>.
# Targets with C files keep to plain compiles: the anchors are C++ only.
# Only the Windows build uses them. clang's precompiled header names the clone's
# folder, so a fresh clone missed the compiler cache for every native test file
# (178 s of build instead of 17 s with a warm cache); without it a cold native
# build pays about 4 s of CPU more per test file.

function(_tavrel_collect_targets folder out)
  get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(folders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS folders)
    if(sub MATCHES "^${PROJECT_SOURCE_DIR}/")  # not GoogleTest's own build
      _tavrel_collect_targets(${sub} sub_targets)
      list(APPEND targets ${sub_targets})
    endif()
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Whether a target is all C++ (and resources), and whether it holds Windows files.
function(_tavrel_target_sources target all_cxx_out windows_out)
  get_target_property(sources ${target} SOURCES)
  get_target_property(folder ${target} SOURCE_DIR)
  set(all_cxx TRUE)
  set(windows FALSE)
  foreach(source IN LISTS sources)
    if(source MATCHES "\\.c$")
      set(all_cxx FALSE)
    elseif(source MATCHES "\\.(cpp|h)$" AND NOT windows)
      if(NOT IS_ABSOLUTE "${source}")
        set(source "${folder}/${source}")
      endif()
      if(source MATCHES "/win/")  # a Windows file, whose own header may be what includes it
        set(windows TRUE)
      elseif(EXISTS "${source}")
        file(STRINGS "${source}" found REGEX "^#include <windows\\.h>" LIMIT_COUNT 1)
        if(found)
          set(windows TRUE)
        endif()
      endif()
    endif()
  endforeach()
  set(${all_cxx_out} ${all_cxx} PARENT_SCOPE)
  set(${windows_out} ${windows} PARENT_SCOPE)
endfunction()

function(tavrel_precompile_headers)
  add_library(tavrel_pch_tests OBJECT ${PROJECT_SOURCE_DIR}/cmake/pch/anchor.cpp)
  target_link_libraries(tavrel_pch_tests PRIVATE GTest::gtest)
  target_compile_options(tavrel_pch_tests PRIVATE -O0)  # as the test programs' own files
  target_precompile_headers(tavrel_pch_tests PRIVATE <windows.h> <gtest/gtest.h>)
  add_library(tavrel_pch_windows OBJECT ${PROJECT_SOURCE_DIR}/cmake/pch/anchor.cpp)
  target_precompile_headers(tavrel_pch_windows PRIVATE <windows.h>)

  _tavrel_collect_targets(${PROJECT_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY)$" OR
       target MATCHES "^tavrel_pch_")
      continue()
    endif()
    _tavrel_target_sources(${target} all_cxx windows)
    if(NOT all_cxx)
      continue()
    endif()
    get_target_property(links ${target} LINK_LIBRARIES)
    if("tavrel_test_main" IN_LIST links OR target STREQUAL "tavrel_test_main")
      target_precompile_headers(${target} REUSE_FROM tavrel_pch_tests)
      # mingw's GCC 12 loses the system-header mark of <wchar.h> inside the
      # precompiled header and then reports its own wmemcpy, inlined into a
      # std::wstring of a short literal, as reading out of bounds.
      target_compile_options(${target} PRIVATE -Wno-array-bounds -Wno-stringop-overread)
    elseif(windows)
      target_precompile_headers(${target} REUSE_FROM tavrel_pch_windows)
    endif()
  endforeach()
endfunction()
