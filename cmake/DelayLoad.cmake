# System libraries the program loads on first use instead of at start: under
# Wine each library loaded at start (and those it pulls in) delays the
# program's first window, and these serve file dialogs, the about box and
# picture decoding, which come later or on a worker thread.
# For each name, delayload/<name>.def lists the functions the program calls;
# the delay-import library made from it is linked as delayed_<name>.
find_program(TAVREL_DLLTOOL NAMES x86_64-w64-mingw32-dlltool REQUIRED)
foreach(name comdlg32 gdiplus ole32 oleaut32 version)
  set(def ${CMAKE_CURRENT_LIST_DIR}/delayload/${name}.def)
  set(lib ${CMAKE_BINARY_DIR}/delayload/libdelayed_${name}.a)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${def})
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/delayload)
  execute_process(COMMAND ${TAVREL_DLLTOOL} -d ${def} -y ${lib} RESULT_VARIABLE made)
  if(NOT made EQUAL 0)
    message(FATAL_ERROR "dlltool could not make the delay-import library of ${name}")
  endif()
  add_library(delayed_${name} INTERFACE)
  target_link_libraries(delayed_${name} INTERFACE ${lib} delayimp)
endforeach()
