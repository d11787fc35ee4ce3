# The browser build's libraries: SDL2, SDL2_ttf with FreeType, SDL2_mixer, zlib, libspng and SQLite,
# built for the web from Debian's own source packages by scripts/webdeps.sh into one prefix; the
# header-only libraries are Debian's, linked into the same prefix's include folder (the host's
# /usr/include as a whole would bring glibc's headers in).
set(HB_WEB_PREFIX "$ENV{HB_WEB_PREFIX}" CACHE PATH "the web libraries' prefix (scripts/webdeps.sh)")
if(NOT HB_WEB_PREFIX OR NOT EXISTS ${HB_WEB_PREFIX}/lib)
  message(FATAL_ERROR "HB_WEB_PREFIX does not name the web libraries' prefix: build with scripts/web")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH ${HB_WEB_PREFIX})
list(APPEND CMAKE_PREFIX_PATH ${HB_WEB_PREFIX})
set(ENV{PKG_CONFIG_LIBDIR} ${HB_WEB_PREFIX}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

find_package(PkgConfig REQUIRED)
find_package(SDL2 REQUIRED CONFIG)
find_package(SQLite3 REQUIRED)
find_package(ZLIB REQUIRED)

# Static libraries: each target carries its own dependencies (SDL2_ttf needs FreeType, libspng
# needs zlib), which pkg-config lists only under --static. They are linked by their full paths:
# emcc reads some -l names (-lSDL2_mixer) as a request for its own ports, which download.
function(hb_web_pkg target module)
  pkg_check_modules(${target} REQUIRED ${module})
  add_library(PkgConfig::${target} INTERFACE IMPORTED GLOBAL)
  target_include_directories(PkgConfig::${target} SYSTEM INTERFACE ${${target}_STATIC_INCLUDE_DIRS})
  foreach(name IN LISTS ${target}_STATIC_LIBRARIES)
    find_library(HB_WEB_LIB_${name} NAMES ${name} PATHS ${HB_WEB_PREFIX}/lib NO_DEFAULT_PATH)
    if(HB_WEB_LIB_${name})
      target_link_libraries(PkgConfig::${target} INTERFACE ${HB_WEB_LIB_${name}})
    else()
      target_link_libraries(PkgConfig::${target} INTERFACE ${name})  # the toolchain's own (-lm)
    endif()
  endforeach()
endfunction()
hb_web_pkg(SDL2_TTF SDL2_ttf)
hb_web_pkg(SDL2_MIXER SDL2_mixer)
hb_web_pkg(SPNG spng)

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${HB_WEB_PREFIX}/include)
add_library(fmt::fmt INTERFACE IMPORTED)
target_include_directories(fmt::fmt SYSTEM INTERFACE ${HB_WEB_PREFIX}/include)
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY)
# The page has no threads: nothing to link, and the program starts none (backend/Target.h).
add_library(Threads::Threads INTERFACE IMPORTED)
set(HB_CLI11_INCLUDE ${HB_WEB_PREFIX}/include CACHE PATH "")
find_path(FAST_FLOAT_INCLUDE_DIR fast_float/fast_float.h REQUIRED)
find_path(STB_INCLUDE_DIR stb_image.h PATH_SUFFIXES stb REQUIRED)
