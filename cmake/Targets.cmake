# Helpers that keep the layers apart.

set(NELKA_INCLUDE_ROOTS ${CMAKE_BINARY_DIR}/include-roots)

# nelka_include_root(NAME FOLDER...): a folder under the build tree that holds
# one link per source folder, so that targets given this root can write
# #include "engine/scene/Object.h" and nothing outside their layer.
function(nelka_include_root name)
  set(root ${NELKA_INCLUDE_ROOTS}/${name})
  file(MAKE_DIRECTORY ${root})
  foreach(folder IN LISTS ARGN)
    if(NOT EXISTS ${root}/${folder})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
    endif()
  endforeach()
endfunction()

# nelka_sources(VAR FOLDER...): every C++ source below the folders.
function(nelka_sources var)
  set(found)
  foreach(folder IN LISTS ARGN)
    file(GLOB_RECURSE files CONFIGURE_DEPENDS ${folder}/*.cpp)
    list(APPEND found ${files})
  endforeach()
  set(${var} ${found} PARENT_SCOPE)
endfunction()

function(nelka_warnings target)
  target_compile_options(${target} PRIVATE ${NELKA_WARNINGS})
  get_target_property(type ${target} TYPE)
  if(NELKA_SANITIZE AND type STREQUAL "EXECUTABLE")
    target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tools/sanitizer/NoUnload.cpp)
  endif()
endfunction()
