# The folders of src/ and the folders each may include, nearest first (design.md section 2). A folder
# also reaches whatever the folders it names reach. The build checks every include against this table
# (cmake/CheckLayering.cmake); a folder missing here cannot become a library.
set(TALLOWMARK_LAYER_core "")
set(TALLOWMARK_LAYER_platform core)
set(TALLOWMARK_LAYER_store platform core)
set(TALLOWMARK_LAYER_capture store platform)
set(TALLOWMARK_LAYER_transfer store platform)
set(TALLOWMARK_LAYER_views store capture platform)
set(TALLOWMARK_LAYER_overlay views capture store platform)
set(TALLOWMARK_LAYER_dashboard views capture store platform)
set(TALLOWMARK_LAYER_settings overlay transfer views capture store platform)
set(TALLOWMARK_LAYER_onboarding settings overlay views capture store platform)
set(TALLOWMARK_LAYER_app onboarding settings dashboard overlay views transfer capture store platform core)

set(TALLOWMARK_LAYERED_FOLDERS
  core platform store capture transfer views overlay dashboard settings onboarding app)

# tallowmark_reachable_folders(<folder> <out-var>): every folder <folder> may include, itself left out.
function(tallowmark_reachable_folders folder out)
  if(NOT DEFINED TALLOWMARK_LAYER_${folder})
    message(FATAL_ERROR "src/${folder} is not in the layering table; add it to cmake/TallowMarkLayering.cmake "
                        "with the folders it may include.")
  endif()
  set(reached)
  set(pending ${TALLOWMARK_LAYER_${folder}})
  while(pending)
    list(POP_FRONT pending next)
    if(NOT next IN_LIST reached)
      list(APPEND reached ${next})
      list(APPEND pending ${TALLOWMARK_LAYER_${next}})
    endif()
  endwhile()
  set(${out} ${reached} PARENT_SCOPE)
endfunction()

# tallowmark_check_layering(<folder> <target>): makes <target> depend on a check of every include in
# the current source folder, run again whenever one of its files changes.
function(tallowmark_check_layering folder target)
  tallowmark_reachable_folders(${folder} reachable)
  file(GLOB_RECURSE checked CONFIGURE_DEPENDS
    "${CMAKE_CURRENT_SOURCE_DIR}/*.h" "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.in")
  set(list_file "${CMAKE_CURRENT_BINARY_DIR}/layering/${folder}-files.txt")
  list(JOIN checked "\n" file_lines)
  file(CONFIGURE OUTPUT "${list_file}" CONTENT "${file_lines}\n" @ONLY)
  list(JOIN reachable "," reachable_text)
  list(JOIN TALLOWMARK_LAYERED_FOLDERS "," known_text)
  set(stamp "${CMAKE_CURRENT_BINARY_DIR}/layering/${folder}.checked")
  add_custom_command(
    OUTPUT "${stamp}"
    COMMAND "${CMAKE_COMMAND}"
      "-DFOLDER=${folder}"
      "-DALLOWED=${reachable_text}"
      "-DKNOWN=${known_text}"
      "-DSOURCE_ROOT=${CMAKE_CURRENT_SOURCE_DIR}/.."
      "-DFILE_LIST=${list_file}"
      "-DSTAMP=${stamp}"
      -P "${TALLOWMARK_CMAKE_DIR}/CheckLayering.cmake"
    DEPENDS ${checked} "${list_file}" "${TALLOWMARK_CMAKE_DIR}/CheckLayering.cmake"
    COMMENT "Checking the includes of src/${folder}"
    VERBATIM)
  add_custom_target(${target}_layering ALL DEPENDS "${stamp}")
  add_dependencies(${target} ${target}_layering)
endfunction()
