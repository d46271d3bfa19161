# Cross-compiling for 64-bit Windows with Debian's mingw-w64, POSIX thread model
# (g++-mingw-w64-x86-64-posix): cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake.
# The Windows libraries come from scripts/windows-deps, which writes the file of their folders
# named by BRONTIDE_WINDOWS_LIBRARIES (its last line of output).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(mingw_triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_triple}-windres)

# Headers and libraries only from the cross tool chain and the libraries built for Windows;
# programs (pkg-config, the build tools) from this machine.
set(CMAKE_FIND_ROOT_PATH /usr/${mingw_triple})
if(DEFINED ENV{BRONTIDE_WINDOWS_LIBRARIES} AND EXISTS "$ENV{BRONTIDE_WINDOWS_LIBRARIES}")
  include("$ENV{BRONTIDE_WINDOWS_LIBRARIES}")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
