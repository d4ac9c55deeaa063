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

if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE RelWithDebInfo)
endif()
