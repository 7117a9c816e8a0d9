# Cross-builds for 64-bit Windows with Debian's mingw-w64 compilers.
# The posix threading flavour gives std::thread and std::mutex; everything is
# linked statically so the programs run under Wine without extra DLLs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ARDOK_MINGW_PREFIX x86_64-w64-mingw32)
find_program(CMAKE_C_COMPILER NAMES ${ARDOK_MINGW_PREFIX}-gcc-posix ${ARDOK_MINGW_PREFIX}-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${ARDOK_MINGW_PREFIX}-g++-posix ${ARDOK_MINGW_PREFIX}-g++ REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${ARDOK_MINGW_PREFIX}-windres)

# The libraries scripts/build-windows-deps.sh cross-built, one install prefix
# each (';'-separated): find_package, find_library and pkg-config look in them
# as they look in the system's folders on Linux, and nowhere on the host.
set(ARDOK_WINDOWS_DEPS "" CACHE STRING "Install prefixes of the cross-built Windows libraries")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ARDOK_WINDOWS_DEPS)
set(CMAKE_FIND_ROOT_PATH /usr/${ARDOK_MINGW_PREFIX} ${ARDOK_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ARDOK_PKG_CONFIG_LIBDIR "")
foreach(prefix ${ARDOK_WINDOWS_DEPS})
    list(APPEND ARDOK_PKG_CONFIG_LIBDIR ${prefix}/lib/pkgconfig ${prefix}/share/pkgconfig)
endforeach()
string(REPLACE ";" ":" ARDOK_PKG_CONFIG_LIBDIR "${ARDOK_PKG_CONFIG_LIBDIR}")
set(ENV{PKG_CONFIG_LIBDIR} "${ARDOK_PKG_CONFIG_LIBDIR}")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# Qt's build tools (moc, rcc, uic) are the host's, of the same Qt version.
set(QT_HOST_PATH /usr CACHE PATH "The host's Qt, whose tools the build runs")
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "The host Qt's CMake files")

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Test programs run under Wine; the wrapper gives them a private Wine prefix.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh)
