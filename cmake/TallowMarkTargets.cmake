# Toolchain policy shared by every target, and the one way a source folder becomes a library.

add_library(project_options INTERFACE)
target_compile_features(project_options INTERFACE cxx_std_23)
target_compile_options(project_options INTERFACE -Wall -Wextra -Wpedantic)
target_compile_definitions(project_options INTERFACE
  QT_NO_CAST_FROM_BYTEARRAY
  QT_NO_URL_CAST_FROM_STRING
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  QT_NO_FOREACH)
target_include_directories(project_options INTERFACE "${PROJECT_SOURCE_DIR}/src")

if(TALLOWMARK_SANITIZE)
  target_compile_options(project_options INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(project_options INTERFACE -fsanitize=address,undefined)
endif()

# tallowmark_add_folder_library(<folder> [DEPENDS lib...] [LIBRARIES target...])
# Builds src/<folder>/**/*.cpp into the static library tallowmark_<folder>.
function(tallowmark_add_folder_library folder)
  cmake_parse_arguments(ARG "" "" "DEPENDS;LIBRARIES" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  set(target tallowmark_${folder})
  if(sources)
    add_library(${target} STATIC ${sources})
    set(scope PUBLIC)
  else()
    # A folder of headers only (value types) still takes part in the link graph.
    add_library(${target} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_link_libraries(${target} ${scope} project_options)
  foreach(dep IN LISTS ARG_DEPENDS)
    target_link_libraries(${target} ${scope} tallowmark_${dep})
  endforeach()
  target_link_libraries(${target} ${scope} ${ARG_LIBRARIES})
endfunction()
