# Toolchain policy shared by every target, and the one way a source folder becomes a library.

set(TALLOWMARK_CMAKE_DIR "${CMAKE_CURRENT_LIST_DIR}")
include("${CMAKE_CURRENT_LIST_DIR}/TallowMarkLayering.cmake")

option(TALLOWMARK_WARNINGS_AS_ERRORS "Fail the build on any compiler warning" OFF)
# The code that drives and checks the program (tallowmark_mark_test_code) is never released: OFF
# compiles it unoptimised whatever the build type, as the optimised builds that check src/ build every
# test program too only to see its warnings on their compiler, and run a few.
option(TALLOWMARK_OPTIMIZE_TEST_CODE "Optimise tests, tools and fuzz harnesses as the build type says" ON)

# Folder libraries are only ever linked into this tree's programs: thin archives name their objects
# instead of holding a second copy of them.
set(CMAKE_CXX_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <LINK_FLAGS> <OBJECTS>")
set(CMAKE_CXX_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <LINK_FLAGS> <OBJECTS>")

add_library(project_options INTERFACE)
target_compile_features(project_options INTERFACE cxx_std_23)
target_compile_options(project_options INTERFACE -Wall -Wextra -Wpedantic)
if(TALLOWMARK_WARNINGS_AS_ERRORS)
  target_compile_options(project_options INTERFACE -Werror)
endif()
target_compile_definitions(project_options INTERFACE
  QT_NO_CAST_FROM_BYTEARRAY
  QT_NO_URL_CAST_FROM_STRING
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  QT_NO_FOREACH)
target_include_directories(project_options INTERFACE "${PROJECT_SOURCE_DIR}/src")

# Code that drives and checks the program rather than the program (tallowmark_mark_test_code), and
# whether it is compiled with the optimiser: the -O0 comes after the build type's own, so it wins.
set(test_code "$<BOOL:$<TARGET_PROPERTY:TALLOWMARK_TEST_CODE>>")
set(optimized "$<NOT:$<CONFIG:Debug>>")
if(NOT TALLOWMARK_OPTIMIZE_TEST_CODE)
  target_compile_options(project_options INTERFACE "$<${test_code}:-O0>")
  set(optimized "$<AND:${optimized},$<NOT:${test_code}>>")
endif()

# Hardened as Debian builds its packages (dpkg-buildflags, hardening=+all): checked string and memory
# functions, stack protection (also against stack clashes), control-flow protection where the
# processor has it, and relocations resolved and made read-only at start (glibc's checked functions
# only where the optimiser runs). The sanitizer builds keep their own instrumentation instead.
if(NOT TALLOWMARK_SANITIZE)
  target_compile_definitions(project_options INTERFACE $<${optimized}:_FORTIFY_SOURCE=2>)
  target_compile_options(project_options INTERFACE
    -fstack-protector-strong -fstack-clash-protection -Wformat -Werror=format-security)
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|i.86)$")
    target_compile_options(project_options INTERFACE -fcf-protection)
  endif()
  target_link_options(project_options INTERFACE -Wl,-z,relro -Wl,-z,now)
endif()

if(TALLOWMARK_SANITIZE)
  # The code under test carries both sanitizers. Code that only drives and checks it (tests, their
  # fakes, tools, fuzz harnesses: tallowmark_mark_test_code) keeps AddressSanitizer, for its own memory
  # faults and the inline code of src/ it instantiates; UndefinedBehaviorSanitizer made those compiles
  # about 40 % dearer and looks at nothing the program runs.
  # The code under test's flags stay as they were written before, so compiler caches keep their hits.
  target_compile_options(project_options INTERFACE
    "-fsanitize=$<IF:${test_code},address,address$<COMMA>undefined>" -fno-omit-frame-pointer
    "$<$<NOT:${test_code}>:-fno-sanitize-recover=undefined>")
  target_link_options(project_options INTERFACE -fsanitize=address,undefined)
  # The sanitizers' static data points everywhere: as position-independent programs, each start spent
  # about a second applying millions of load-time relocations, once for every one of the test run's
  # several hundred test processes. Linked at fixed addresses, the linker resolves them once.
  target_link_options(project_options INTERFACE $<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-no-pie>)
  # The sanitized programs are large: LLVM's linker links the biggest in 3 s where GNU ld takes 11.
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld TALLOWMARK_LINKER_LLD)
  if(TALLOWMARK_LINKER_LLD)
    target_link_options(project_options INTERFACE -fuse-ld=lld)
  endif()
endif()

# tallowmark_mark_test_code(): every target made so far in the current folder is code that drives and
# checks the program rather than the program (see the sanitizers above). Called at the end of a folder's
# CMakeLists.txt, so targets added to it later are covered too.
function(tallowmark_mark_test_code)
  get_property(targets DIRECTORY PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type STREQUAL "INTERFACE_LIBRARY" AND NOT type STREQUAL "UTILITY")
      set_property(TARGET ${target} PROPERTY TALLOWMARK_TEST_CODE ON)
    endif()
  endforeach()
endfunction()

# Most of a compile is spent reading the same Qt headers and instantiating the same templates again
# for every source: a unity build compiles a batch of a target's sources as one. Names private to a
# source (anonymous namespaces, using-directives, namespace aliases) then meet the batch's other
# sources: private names that clash are renamed, as a source compiled alone costs a whole reading of
# the Qt and test headers again (7-8 CPU-s a test source).
option(TALLOWMARK_UNITY_BUILD "Compile the sources of each target in batches" ON)
set(TALLOWMARK_UNITY_BATCH_MAX 40 CACHE STRING "Most sources compiled as one in a unity build")

# tallowmark_unity_build(<target>): called once the target has its sources. As few batches as the
# largest size allows, of even sizes: a batch of a few sources left over costs nearly a whole reading
# of the headers for little code.
function(tallowmark_unity_build target)
  if(NOT TALLOWMARK_UNITY_BUILD)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  list(LENGTH sources count)
  # Newer CMake (Debian 13's on) batches the moc output too: counted, or it spills into a batch of
  # one source of its own. Older CMake compiles it apart whatever the size.
  get_target_property(automoc ${target} AUTOMOC)
  if(automoc)
    math(EXPR count "${count} + 1")
  endif()
  set(size ${TALLOWMARK_UNITY_BATCH_MAX})
  if(count GREATER 0)
    math(EXPR batches "(${count} + ${size} - 1) / ${size}")
    math(EXPR size "(${count} + ${batches} - 1) / ${batches}")
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${size})
  # A batch includes its sources as headers are included: GCC then takes a source's own class
  # with a member of an anonymous-namespace type for a header's, which it is not.
  target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
endfunction()

# tallowmark_add_folder_library(<folder> [DEPENDS folder...] [LIBRARIES target...] [PRIVATE_LIBRARIES target...])
# Builds src/<folder>/**/*.cpp into the static library tallowmark_<folder>. DEPENDS names the folders
# linked (all that the layering table lets it reach, when left out); LIBRARIES are those its headers
# use, PRIVATE_LIBRARIES those only its sources use. Every include is checked against the layering table.
function(tallowmark_add_folder_library folder)
  cmake_parse_arguments(ARG "" "" "DEPENDS;LIBRARIES;PRIVATE_LIBRARIES" ${ARGN})
  tallowmark_reachable_folders(${folder} reachable)
  if(NOT DEFINED ARG_DEPENDS)
    set(ARG_DEPENDS)
    foreach(dep IN LISTS reachable)
      if(TARGET tallowmark_${dep})
        list(APPEND ARG_DEPENDS ${dep})
      endif()
    endforeach()
  endif()
  foreach(dep IN LISTS ARG_DEPENDS)
    if(NOT dep IN_LIST reachable)
      message(FATAL_ERROR "src/${folder} may not link ${dep}: see cmake/TallowMarkLayering.cmake")
    endif()
  endforeach()

  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  set(target tallowmark_${folder})
  if(sources)
    add_library(${target} STATIC ${sources})
    set(scope PUBLIC)
    # Text from ASCII literals says which encoding it means (QStringLiteral, QLatin1String, u"...").
    target_compile_definitions(${target} PRIVATE QT_NO_CAST_FROM_ASCII)
    target_link_libraries(${target} PRIVATE ${ARG_PRIVATE_LIBRARIES})
    tallowmark_unity_build(${target})
  else()
    # A folder of headers only (value types) still takes part in the link graph.
    add_library(${target} INTERFACE)
    set(scope INTERFACE)
    target_link_libraries(${target} INTERFACE ${ARG_PRIVATE_LIBRARIES})
  endif()
  target_link_libraries(${target} ${scope} project_options)
  foreach(dep IN LISTS ARG_DEPENDS)
    target_link_libraries(${target} ${scope} tallowmark_${dep})
  endforeach()
  target_link_libraries(${target} ${scope} ${ARG_LIBRARIES})
  tallowmark_check_layering(${folder} ${target})
endfunction()

# moc follows every include of a class's header to expand macros, into the C++ library and the system
# headers too: about two thirds of its time (1.6 CPU-s a header, 0.6 without them), for some 170
# headers in each of the test run's three builds. The code it makes from this project's headers is the
# same without them (every moc file compared), so automoc runs it through a wrapper that leaves the
# compiler's own include folders out. tallowmark_moc_without_system_headers(): called once every
# target exists.
function(tallowmark_moc_without_system_headers)
  get_target_property(moc Qt6::moc LOCATION)
  set(skipped)
  foreach(dir IN LISTS CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES)
    string(APPEND skipped " '${dir}'")
  endforeach()
  set(wrapper "${PROJECT_BINARY_DIR}/moc-without-system-headers")
  configure_file("${TALLOWMARK_CMAKE_DIR}/MocWithoutSystemHeaders.in" "${wrapper}" @ONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  set(folders "${PROJECT_SOURCE_DIR}")
  while(folders)
    list(POP_FRONT folders folder)
    get_property(targets DIRECTORY "${folder}" PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(automoc ${target} AUTOMOC)
      if(automoc)
        set_property(TARGET ${target} PROPERTY AUTOMOC_EXECUTABLE "${wrapper}")
      endif()
    endforeach()
    get_property(subfolders DIRECTORY "${folder}" PROPERTY SUBDIRECTORIES)
    list(APPEND folders ${subfolders})
  endwhile()
endfunction()
