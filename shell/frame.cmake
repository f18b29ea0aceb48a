# Included from skinui/CMakeLists.txt: the shell's settings, skin geometry and
# language tables sit on the same thin Win32 layer as the skinned windows.

# Paths, skin rectangles and language resolution: portable, tested natively.
tavrel_portable_library(tavrel_shell_core
  ${CMAKE_CURRENT_LIST_DIR}/program_paths.cpp
  ${CMAKE_CURRENT_LIST_DIR}/skin_rect.cpp
  ${CMAKE_CURRENT_LIST_DIR}/language_resolution.cpp)
