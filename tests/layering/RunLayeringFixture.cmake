# Builds the fixture tree once cleanly, then adds one wrong-way include at a time: each must fail
# the next build with its own message, and the tree must build again once the file is gone.
# Arguments: SOURCE_DIR (the repository), WORK_DIR, GENERATOR, CXX_COMPILER.
cmake_minimum_required(VERSION 3.25)

set(tree "${WORK_DIR}/tree")
set(build "${WORK_DIR}/build")
file(REMOVE_RECURSE "${WORK_DIR}")
file(COPY "${SOURCE_DIR}/tests/layering/fixture/" DESTINATION "${tree}")

function(build_fixture result_var output_var)
  execute_process(COMMAND "${CMAKE_COMMAND}" --build "${build}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(${result_var} ${result} PARENT_SCOPE)
  set(${output_var} "${output}" PARENT_SCOPE)
endfunction()

execute_process(
  COMMAND "${CMAKE_COMMAND}" -S "${tree}" -B "${build}" -G "${GENERATOR}"
          "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}" "-DTALLOWMARK_SOURCE_DIR=${SOURCE_DIR}"
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "The fixture does not configure:\n${output}")
endif()
build_fixture(result output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "The clean fixture does not build:\n${output}")
endif()

# file | its text | the message the build must give
set(cases
  "src/store/Wrong.cpp|#include \"capture/Probe.h\"|store/Wrong.cpp includes capture/Probe.h: src/store may include only platform, core, store"
  "src/core/Wrong.h|#include \"store/Store.h\"|core/Wrong.h includes store/Store.h: src/core may include only core"
  "src/capture/Wrong.cpp|#include <capture/../store/Store.h>|capture/Wrong.cpp includes \"capture/../store/Store.h\": name our headers from src/"
  "src/capture/Native.cpp|#include \"platform/linux/Native.h\"|capture/Native.cpp includes platform/linux/Native.h: platform/linux/ is for platform/ and app/ only"
  "src/store/Display.cpp|#include <xcb/xcb.h>|store/Display.cpp includes <xcb/xcb.h>: X11 headers belong in platform/linux/ only"
  "src/platform/Display.cpp|  #  include <X11/Xlib.h>|platform/Display.cpp includes <X11/Xlib.h>: X11 headers belong in platform/linux/ only")

set(failures)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 file)
  list(GET parts 1 text)
  list(GET parts 2 expected)
  file(WRITE "${tree}/${file}" "${text}\n")
  build_fixture(result output)
  if(result EQUAL 0)
    list(APPEND failures "${file}: the build passed")
  else()
    string(FIND "${output}" "${expected}" found)
    if(found EQUAL -1)
      list(APPEND failures "${file}: the build failed without \"${expected}\":\n${output}")
    endif()
  endif()
  file(REMOVE "${tree}/${file}")
  build_fixture(result output)
  if(NOT result EQUAL 0)
    list(APPEND failures "${file}: the build still fails once the file is gone:\n${output}")
  endif()
endforeach()

# A file that was fine when the tree was built, edited later, is checked again.
file(APPEND "${tree}/src/store/Store.cpp" "#include \"capture/Probe.h\"\n")
build_fixture(result output)
if(result EQUAL 0)
  list(APPEND failures "an edited file is not checked again")
endif()

if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "${text}")
endif()
