# tavrel_portable_library(name sources...) declares a library of the portable core.
# In the native build a poisoned include folder comes first, so any Windows header
# in the core fails the build with a clear message instead of silently compiling
# only for Windows.
function(tavrel_portable_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  if(NOT WIN32)
    target_include_directories(${name} BEFORE PRIVATE ${PROJECT_SOURCE_DIR}/cmake/no-windows)
  endif()
endfunction()
