# Cross-build for Windows on ARM64 with the pinned Zig (clang, mingw-w64, libc++).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ARM64)
get_filename_component(ZRK_ZIG_BIN "${CMAKE_CURRENT_LIST_DIR}/../tools/zig/bin" ABSOLUTE)
set(CMAKE_C_COMPILER "${ZRK_ZIG_BIN}/aarch64-windows-gnu-cc")
set(CMAKE_CXX_COMPILER "${ZRK_ZIG_BIN}/aarch64-windows-gnu-c++")
set(CMAKE_AR "${ZRK_ZIG_BIN}/zig-ar" CACHE FILEPATH "" FORCE)
set(CMAKE_RANLIB "${ZRK_ZIG_BIN}/zig-ranlib" CACHE FILEPATH "" FORCE)
set(ZRK_ZIG_TARGET aarch64-windows-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Told the target, CMake identifies the compiler from an object file and
# checks it by compiling alone.  A test program's link would make Zig build
# a C and a C++ runtime (unoptimised, as test programs link) into its
# cache, minutes on a fresh machine, that a tree building only the shipped
# part never uses.
set(CMAKE_C_COMPILER_TARGET ${ZRK_ZIG_TARGET})
set(CMAKE_CXX_COMPILER_TARGET ${ZRK_ZIG_TARGET})
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
