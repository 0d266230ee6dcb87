# Run as a build step by tallowmark_check_layering(): fails when a file of src/<FOLDER> includes
#  - a header of another src folder that FOLDER may not reach (ALLOWED, KNOWN: comma-separated),
#  - a header of platform/linux/ outside platform/ and app/,
#  - <xcb/...> or <X11/...> outside platform/linux/,
#  - any path with "..": our headers are named from src/.
# FILE_LIST names the files, one a line; SOURCE_ROOT is src/. Writes STAMP when all is well.
cmake_minimum_required(VERSION 3.25)

string(REPLACE "," ";" allowed "${ALLOWED}")
string(REPLACE "," ";" known "${KNOWN}")
list(APPEND allowed ${FOLDER})
file(REAL_PATH "${SOURCE_ROOT}" source_root)
file(STRINGS "${FILE_LIST}" files)

set(problems)
foreach(file IN LISTS files)
  if(NOT EXISTS "${file}")
    continue()
  endif()
  file(RELATIVE_PATH relative "${source_root}" "${file}")
  file(STRINGS "${file}" include_lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS include_lines)
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"]")
      continue()
    endif()
    set(included "${CMAKE_MATCH_1}")
    string(REGEX MATCH "^[^/]+" top "${included}")
    if(included MATCHES "(^|/)\\.\\.(/|$)")
      list(APPEND problems "${relative} includes \"${included}\": name our headers from src/, without \"..\"")
    elseif(top IN_LIST known AND NOT top IN_LIST allowed)
      list(JOIN allowed ", " allowed_text)
      list(APPEND problems "${relative} includes ${included}: src/${FOLDER} may include only ${allowed_text}")
    elseif(included MATCHES "^platform/linux/" AND NOT FOLDER MATCHES "^(platform|app)$")
      list(APPEND problems "${relative} includes ${included}: platform/linux/ is for platform/ and app/ only")
    elseif(included MATCHES "^(xcb|X11)/" AND NOT relative MATCHES "^platform/linux/")
      list(APPEND problems "${relative} includes <${included}>: X11 headers belong in platform/linux/ only")
    endif()
  endforeach()
endforeach()

if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "Layering broken (see cmake/TallowMarkLayering.cmake):\n  ${text}")
endif()
file(TOUCH "${STAMP}")
