# Nothing is left out without a word: configure fails on a folder of src/ or tests/ that the layering
# table (cmake/TallowMarkLayering.cmake) does not name, on a test sub-folder no test program is made
# from, and on a test source no target builds.
include("${CMAKE_CURRENT_LIST_DIR}/TallowMarkLayering.cmake")

# Folders of tests/ that are no source folder's tests: the fakes and the test main shared by every
# test program, and the trees the layering and folder checks are tried on.
set(TALLOWMARK_TEST_FOLDERS_BESIDES support layering)
# tests/<folder>/<sub>/ for tests that need more than an offscreen platform; tests/CMakeLists.txt
# makes tallowmark_<folder>_<sub>_tests of each, labelled <sub> (dbus: unit, on a private bus; atspi: x11,
# on an accessibility bus of its own; screenreader: the same with Orca listening, label screenreader).
set(TALLOWMARK_TEST_SUBFOLDERS x11 dbus browser wayland atspi kde gnome screenreader)

function(tallowmark_child_folders parent out)
  file(GLOB children LIST_DIRECTORIES true RELATIVE "${parent}" "${parent}/*")
  set(folders)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY "${parent}/${child}")
      list(APPEND folders ${child})
    endif()
  endforeach()
  set(${out} ${folders} PARENT_SCOPE)
endfunction()

# tallowmark_check_source_folders(<src-dir>): every folder of src/ is in the layering table and has
# its CMakeLists.txt; no source lies in src/ itself.
function(tallowmark_check_source_folders src_dir)
  set(problems)
  tallowmark_child_folders("${src_dir}" folders)
  foreach(folder IN LISTS folders)
    if(NOT folder IN_LIST TALLOWMARK_LAYERED_FOLDERS)
      list(APPEND problems
        "src/${folder} is not in the layering table: add it to cmake/TallowMarkLayering.cmake with the folders it may include")
    elseif(NOT EXISTS "${src_dir}/${folder}/CMakeLists.txt")
      list(APPEND problems "src/${folder} has no CMakeLists.txt: it would never be built")
    endif()
  endforeach()
  file(GLOB loose RELATIVE "${src_dir}" "${src_dir}/*.cpp" "${src_dir}/*.h")
  foreach(file IN LISTS loose)
    list(APPEND problems "src/${file} lies in no folder: sources belong in a folder of the layering table")
  endforeach()
  if(problems)
    list(JOIN problems "\n  " text)
    message(FATAL_ERROR "Source folders the build does not know:\n  ${text}")
  endif()
endfunction()

# tallowmark_check_test_folders(<tests-dir>): every folder of tests/ is a source folder's tests or
# one of TALLOWMARK_TEST_FOLDERS_BESIDES, and every sub-folder of a source folder's tests is one of
# TALLOWMARK_TEST_SUBFOLDERS.
function(tallowmark_check_test_folders tests_dir)
  set(problems)
  list(JOIN TALLOWMARK_TEST_FOLDERS_BESIDES ", " besides_text)
  list(JOIN TALLOWMARK_TEST_SUBFOLDERS ", " subfolders_text)
  tallowmark_child_folders("${tests_dir}" folders)
  foreach(folder IN LISTS folders)
    if(folder IN_LIST TALLOWMARK_TEST_FOLDERS_BESIDES)
      continue()
    endif()
    if(NOT folder IN_LIST TALLOWMARK_LAYERED_FOLDERS)
      list(APPEND problems
        "tests/${folder} is neither the tests of a folder of the layering table (cmake/TallowMarkLayering.cmake) nor one of ${besides_text}")
      continue()
    endif()
    tallowmark_child_folders("${tests_dir}/${folder}" subfolders)
    foreach(sub IN LISTS subfolders)
      if(NOT sub IN_LIST TALLOWMARK_TEST_SUBFOLDERS)
        list(APPEND problems
          "tests/${folder}/${sub} is no test sub-folder: tests run from tests/${folder} or its ${subfolders_text} sub-folders (cmake/TallowMarkFolders.cmake)")
      endif()
    endforeach()
  endforeach()
  if(problems)
    list(JOIN problems "\n  " text)
    message(FATAL_ERROR "Test folders the build does not know:\n  ${text}")
  endif()
endfunction()

# tallowmark_check_test_sources_built(<tests-dir>): called once every test target of the current
# folder exists; each .cpp under tests/ is a source of one of them. The folders inside tests/layering
# are source trees of their own, built by the checks that copy them.
# LEFT_OUT names sources (relative to tests_dir) this configuration does not build, for a reason it said.
function(tallowmark_check_test_sources_built tests_dir)
  cmake_parse_arguments(ARG "" "" "LEFT_OUT" ${ARGN})
  get_property(targets DIRECTORY PROPERTY BUILDSYSTEM_TARGETS)
  set(built)
  foreach(source IN LISTS ARG_LEFT_OUT)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${tests_dir}" NORMALIZE OUTPUT_VARIABLE absolute)
    list(APPEND built "${absolute}")
  endforeach()
  foreach(target IN LISTS targets)
    get_target_property(sources ${target} SOURCES)
    if(NOT sources)
      continue()
    endif()
    get_target_property(target_dir ${target} SOURCE_DIR)
    foreach(source IN LISTS sources)
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${target_dir}" NORMALIZE OUTPUT_VARIABLE absolute)
      list(APPEND built "${absolute}")
    endforeach()
  endforeach()
  file(GLOB_RECURSE sources RELATIVE "${tests_dir}" "${tests_dir}/*.cpp")
  set(unbuilt)
  foreach(source IN LISTS sources)
    if(source MATCHES "^layering/[^/]+/")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${tests_dir}" NORMALIZE OUTPUT_VARIABLE absolute)
    if(NOT absolute IN_LIST built)
      list(APPEND unbuilt "tests/${source}")
    endif()
  endforeach()
  if(unbuilt)
    list(JOIN unbuilt "\n  " text)
    message(FATAL_ERROR "No target builds these test sources: put them in tests/<folder>/ or one of its "
                        "sub-folders, or make a program of them in tests/CMakeLists.txt:\n  ${text}")
  endif()
endfunction()
