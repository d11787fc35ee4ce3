# Warnings are errors on our own code only; Debian's headers are included as system headers.
add_library(hb_warnings INTERFACE)
target_compile_options(hb_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Woverloaded-virtual
  -Wno-missing-field-initializers -Werror
  # GCC's name for shadowed locals; clang (the web build's compiler) has no such option.
  $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>
  # Clang 14 takes the coroutine types from <experimental/coroutine> (see core/Coroutine.h) and
  # warns at every coroutine that a later version will not.
  $<$<CXX_COMPILER_ID:Clang>:-Wno-deprecated-experimental-coroutine>)

# hb_library(NAME SOURCES... [DEPS ...]): a static library of one source folder.
function(hb_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE hb_warnings)
endfunction()
