# The browser build's libraries: built from Debian's sources by browser/build-deps into the cache
# (DM_WEB_DEPS), plus Debian's header-only libraries. Each target carries the name the desktop
# build finds through pkg-config or CMake, so the layers link the same way on both.
if(NOT DEFINED DM_WEB_DEPS)
  message(FATAL_ERROR "DM_WEB_DEPS (the folder of the browser build's libraries) is not set: build through ./web")
endif()

function(dm_web_prefix out pkg)
  file(GLOB found LIST_DIRECTORIES true "${DM_WEB_DEPS}/${pkg}-*")
  list(FILTER found INCLUDE REGEX "/${pkg}-[0-9]")
  list(LENGTH found n)
  if(NOT n EQUAL 1)
    message(FATAL_ERROR "expected one build of ${pkg} in ${DM_WEB_DEPS}, found: ${found}")
  endif()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# The content loaders catch the JSON reader's parse errors.
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
# Reaches every target, the coroutine header included.
include_directories(SYSTEM ${CMAKE_SOURCE_DIR}/browser/compat ${CMAKE_BINARY_DIR}/web-headers)
add_link_options(-fexceptions)

# Only these folders of /usr/include: the system's own headers must not shadow Emscripten's.
set(DM_WEB_HEADERS ${CMAKE_BINARY_DIR}/web-headers)
file(MAKE_DIRECTORY ${DM_WEB_HEADERS})
foreach(dir glm nlohmann spdlog fmt)
  file(CREATE_LINK /usr/include/${dir} ${DM_WEB_HEADERS}/${dir} SYMBOLIC)
endforeach()

# Emscripten 3.1.6 ships the libc++ of LLVM 13, which has coroutines only as experimental; its
# clang takes them from std as well.
file(WRITE ${DM_WEB_HEADERS}/coroutine [=[
#pragma once
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::noop_coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace std
]=])

function(dm_web_interface name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
endfunction()

dm_web_interface(fmt::fmt)
target_include_directories(fmt::fmt SYSTEM INTERFACE ${DM_WEB_HEADERS})
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY)
dm_web_interface(spdlog::spdlog)
target_compile_definitions(spdlog::spdlog INTERFACE SPDLOG_HEADER_ONLY SPDLOG_FMT_EXTERNAL
  SPDLOG_NO_THREAD_ID)
target_link_libraries(spdlog::spdlog INTERFACE fmt::fmt)
dm_web_interface(PkgConfig::GLM)
target_include_directories(PkgConfig::GLM SYSTEM INTERFACE ${DM_WEB_HEADERS})
dm_web_interface(PkgConfig::NLOHMANN)
target_include_directories(PkgConfig::NLOHMANN SYSTEM INTERFACE ${DM_WEB_HEADERS})
dm_web_interface(Threads::Threads)

dm_web_prefix(sqlite_prefix sqlite3)
dm_web_interface(PkgConfig::SQLITE3)
target_include_directories(PkgConfig::SQLITE3 SYSTEM INTERFACE ${sqlite_prefix}/include)
target_link_libraries(PkgConfig::SQLITE3 INTERFACE ${sqlite_prefix}/lib/libsqlite3.a)

dm_web_prefix(bullet_prefix bullet)
dm_web_interface(PkgConfig::BULLET)
target_include_directories(PkgConfig::BULLET SYSTEM INTERFACE ${bullet_prefix}/include/bullet)
target_link_libraries(PkgConfig::BULLET INTERFACE ${bullet_prefix}/lib/libBulletDynamics.a
  ${bullet_prefix}/lib/libBulletCollision.a ${bullet_prefix}/lib/libLinearMath.a)

dm_web_prefix(recast_prefix recastnavigation)
add_library(recast INTERFACE)
target_include_directories(recast SYSTEM INTERFACE ${recast_prefix}/include/recastnavigation)
target_link_libraries(recast INTERFACE ${recast_prefix}/lib/libDetourCrowd.a
  ${recast_prefix}/lib/libDetour.a ${recast_prefix}/lib/libRecast.a)

dm_web_prefix(sdl_prefix libsdl2)
dm_web_interface(PkgConfig::SDL2)
target_include_directories(PkgConfig::SDL2 SYSTEM INTERFACE ${sdl_prefix}/include/SDL2)
target_link_libraries(PkgConfig::SDL2 INTERFACE ${sdl_prefix}/lib/libSDL2.a)
dm_web_prefix(mixer_prefix libsdl2-mixer)
dm_web_interface(PkgConfig::SDL2_MIXER)
target_include_directories(PkgConfig::SDL2_MIXER SYSTEM INTERFACE ${mixer_prefix}/include/SDL2)
target_link_libraries(PkgConfig::SDL2_MIXER INTERFACE ${mixer_prefix}/lib/libSDL2_mixer.a PkgConfig::SDL2)

# stb's implementations, which the desktop takes from Debian's compiled library.
add_library(dm_web_stb STATIC ${CMAKE_SOURCE_DIR}/browser/stb.c)
target_include_directories(dm_web_stb SYSTEM PRIVATE /usr/include/stb)
dm_web_interface(PkgConfig::STB)
target_link_libraries(PkgConfig::STB INTERFACE dm_web_stb)
