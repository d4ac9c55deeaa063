# Compiler settings shared by every target.

find_program(NELKA_CCACHE ccache)
if(NELKA_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER ${NELKA_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${NELKA_CCACHE})
endif()

find_program(NELKA_MOLD mold)
if(NELKA_MOLD)
  add_link_options(-fuse-ld=mold)
endif()

set(NELKA_WARNINGS -Wall -Wextra -Werror -Wno-missing-field-initializers)

if(NELKA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# The readers' fuzz targets (tests/fuzz): everything is built with coverage for
# libFuzzer and the address and undefined-behaviour checks; only clang has them.
option(NELKA_FUZZ "Build the fuzz targets of the file readers with libFuzzer (clang only)" OFF)
if(NELKA_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "NELKA_FUZZ needs clang (the preset \"fuzz\" picks clang++-14)")
  endif()
  # clang 14 cannot emit the coverage tables of functions that carry the call-type
  # check's prologue ("Cannot represent a difference across sections"): that one
  # check of the undefined-behaviour set is left out.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function
                      -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE RelWithDebInfo)
endif()
