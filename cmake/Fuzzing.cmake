# Fuzz targets (tests/fuzz). With CORVANE_FUZZ=ON, which needs clang, they are
# libFuzzer programs and every library is built with the coverage they steer
# by; scripts/fuzz configures such a build. Without it each target still
# builds, with a driver that replays its seed corpus as an ordinary test.
option(CORVANE_FUZZ "Build the fuzz targets as libFuzzer programs (clang only)" OFF)
if(CORVANE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "CORVANE_FUZZ needs clang (configure with CMAKE_CXX_COMPILER=clang++)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
  # No shared precompiled header: clang refuses one built with any other
  # flag than the using target's (the app modules build with hidden
  # visibility, the header with the default), so a header shared across
  # targets breaks this build whenever a target's flags change. Each file
  # parses its headers itself; the fuzz build is an occasional one.
  set(CORVANE_PCH OFF CACHE BOOL "Share precompiled Qt headers between all targets" FORCE)
endif()
