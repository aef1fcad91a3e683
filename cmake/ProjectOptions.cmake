# Flags for the project's own targets. Third-party headers come in through
# imported targets, whose include folders are system folders, so -Werror
# applies to our code only.
add_compile_options(-Wall -Wextra -Werror)

# The benchmark's profiled build: every layer marks its frame stages
# (ph/StageTiming.h). Never the shipped build.
if(RS_STAGE_TIMING)
  add_compile_definitions(RS_STAGE_TIMING=1)
endif()

if(RS_WIN32)
  # One executable or DLL that needs only Windows system DLLs.
  string(APPEND CMAKE_EXE_LINKER_FLAGS " -static")
  string(APPEND CMAKE_SHARED_LINKER_FLAGS " -static")
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(RS_WINE_ARCH win64)
  else()
    set(RS_WINE_ARCH win32)
    # Every machine that runs these programs has SSE2: the shipped build takes
    # the SSE2 paths of the picture packer and the frame upload, and computes
    # floats in SSE registers. On the x87 unit a sum would be kept in extended
    # precision or rounded to whatever the control word says, which Direct3D
    # device creation changes. Windows keeps 32-bit stacks only 4-byte
    # aligned: realign where SSE2 spills need 16.
    add_compile_options(-msse2 -mfpmath=sse -mstackrealign)
  endif()
  set(RS_EMULATOR "${CMAKE_SOURCE_DIR}/scripts/wine-run" --arch ${RS_WINE_ARCH}
                  --prefix "${CMAKE_BINARY_DIR}/wineprefix")
  set(CMAKE_CROSSCOMPILING_EMULATOR ${RS_EMULATOR})

  # Where 32-bit programs run, the i686 tests are what runs under Wine. Where
  # they cannot (or with WINE_ARCH=win64) the i686 tests are built but not
  # registered with ctest, and the x86_64 build runs them instead. The
  # scripts' probe decides, so that the build and the scripts never disagree.
  set(RS_RUN_WINDOWS_TESTS ON)
  if(RS_WINE_ARCH STREQUAL "win32")
    execute_process(COMMAND bash -c "source '${CMAKE_SOURCE_DIR}/scripts/wine-env' && wine_arch"
                    OUTPUT_VARIABLE _runnable_arch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(NOT _runnable_arch STREQUAL "win32")
      set(RS_RUN_WINDOWS_TESTS OFF)
      message(STATUS "Windows tests run from the x86_64 build here: i686 tests are built, not run")
    endif()
  endif()
endif()

if(RS_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
endif()
