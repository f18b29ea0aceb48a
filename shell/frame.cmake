# Included from skinui/CMakeLists.txt: the shell's settings, skin geometry and
# language tables sit on the same thin Win32 layer as the skinned windows.

# Paths, skin rectangles and language resolution: portable, tested natively.
tavrel_portable_library(tavrel_shell_core
  ${CMAKE_CURRENT_LIST_DIR}/program_paths.cpp
  ${CMAKE_CURRENT_LIST_DIR}/skin_rect.cpp
  ${CMAKE_CURRENT_LIST_DIR}/language_resolution.cpp)

if(WIN32)
  # The thin Win32 layer (application object, dialogs, control binding) and the
  # settings store, picture surfaces and language tables.
  add_library(tavrel_shell_win STATIC
    ${CMAKE_CURRENT_LIST_DIR}/app_object.cpp
    ${CMAKE_CURRENT_LIST_DIR}/win32_dialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/win32_control.cpp
    ${CMAKE_CURRENT_LIST_DIR}/app_paths.cpp
    ${CMAKE_CURRENT_LIST_DIR}/settings_store.cpp
    ${CMAKE_CURRENT_LIST_DIR}/skin_picture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/language_tables.cpp)
  target_include_directories(tavrel_shell_win PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_definitions(tavrel_shell_win PUBLIC UNICODE _UNICODE NOMINMAX)
  target_link_libraries(tavrel_shell_win PUBLIC tavrel_shell_core tavrel_model
    gdiplus comctl32 shell32 ole32 oleaut32 uuid advapi32 gdi32 user32)

  # What every window links: the layer above plus the skinned dialog, the image
  # button, the tray icon and placement from skin files.
  add_library(tavrel_frame STATIC ${CMAKE_CURRENT_LIST_DIR}/skin_geometry.cpp)
  target_link_libraries(tavrel_frame PUBLIC tavrel_skinui tavrel_shell_win)
endif()
