# Configures the folder fixture once as it is, then once with each file that the build would leave
# out: each must fail the configuration with its own message; files in known places must not.
# Arguments: SOURCE_DIR (the repository), WORK_DIR, GENERATOR.
cmake_minimum_required(VERSION 3.25)

function(configure_fixture case_name added_file result_var output_var)
  set(tree "${WORK_DIR}/${case_name}/tree")
  file(REMOVE_RECURSE "${WORK_DIR}/${case_name}")
  file(COPY "${SOURCE_DIR}/tests/layering/folder-fixture/" DESTINATION "${tree}")
  if(added_file)
    file(WRITE "${tree}/${added_file}" "// added by the check\n")
  endif()
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -S "${tree}" -B "${WORK_DIR}/${case_name}/build" -G "${GENERATOR}"
            "-DTALLOWMARK_SOURCE_DIR=${SOURCE_DIR}"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  # Line breaks in CMake's messages fall anywhere: compare the words only.
  string(REGEX REPLACE "[ \t\r\n]+" " " output "${output}")
  set(${result_var} ${result} PARENT_SCOPE)
  set(${output_var} "${output}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE "${WORK_DIR}")
set(failures)

# file added | the message configure must give ("" where it must pass)
set(cases
  "|"
  "tests/core/wayland/SessionTest.cpp|"
  "tests/core/dbus/ServiceTest.cpp|"
  "tests/support/FakeGadget.cpp|"
  "src/gadgets/CMakeLists.txt|src/gadgets is not in the layering table"
  "src/store/Store.cpp|src/store has no CMakeLists.txt"
  "src/Loose.cpp|src/Loose.cpp lies in no folder"
  "tests/gadgets/GadgetTest.cpp|tests/gadgets is neither the tests of a folder of the layering table"
  "tests/core/gpu/GpuTest.cpp|tests/core/gpu is no test sub-folder"
  "tests/StrayTest.cpp|No target builds these test sources: put them in tests/<folder>/ or one of its sub-folders, or make a program of them in tests/CMakeLists.txt: tests/StrayTest.cpp"
  "tests/core/x11/deeper/DeepTest.cpp|tests/core/x11/deeper/DeepTest.cpp")

set(index 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}|")
  list(GET parts 0 file)
  list(GET parts 1 expected)
  math(EXPR index "${index} + 1")
  configure_fixture(case${index} "${file}" result output)
  if(NOT file)
    set(file "the fixture as it is")
  endif()
  if(expected STREQUAL "")
    if(NOT result EQUAL 0)
      list(APPEND failures "${file}: configure failed:\n${output}")
    endif()
  elseif(result EQUAL 0)
    list(APPEND failures "${file}: configure passed")
  else()
    string(FIND "${output}" "${expected}" found)
    if(found EQUAL -1)
      list(APPEND failures "${file}: configure failed without \"${expected}\":\n${output}")
    endif()
  endif()
endforeach()

if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "${text}")
endif()
