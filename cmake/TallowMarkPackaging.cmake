# The Debian package of the program (scripts/package), made by CPack from the install rules.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tallowmark)
set(CPACK_PACKAGE_VENDOR TallowMark)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Notes kept with the app, website or project you work in")
# Extended description lines stay within 80 columns (Debian policy).
set(CPACK_PACKAGE_DESCRIPTION
  "TallowMark gives every app, website and project you work in its own memory:\nnotes, tasks, links and pasted images, attached to the context where they\nwere written and shown again when you come back to it. A hot corner, a global\nshortcut or the tray icon opens a small card on the context just captured.\nThe notes stay on the machine in one SQLite file with the images beside it.\nA saved link's page is fetched from its own site for its title; the domain of\neach saved link and of each website you take notes on is sent to a favicon\nservice for its icon (a setting chooses the service or turns it off).")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "TallowMark developers <hello@tallowmark.app>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TALLOWMARK_WEBSITE_URL}")
# Shared libraries are found by dpkg-shlibdeps, the network module's among them. Qt's plugins are
# loaded at run time: the X11 platform comes with libqt6gui6 (linked, so found); the SVG plugin (in
# qt6-svg-plugins from Debian 13 on, in libqt6svg6 before) and TIFF among the pasted image formats are
# named here. Website notes read browsers through the desktop's accessibility
# service, at-spi2-core. A start that fails without a terminal says why through notify-send.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-svg-plugins | libqt6svg6, qt6-image-formats-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "at-spi2-core, fonts-inter, libnotify-bin, qt6-translations-l10n")
include(CPack)

# What Debian asks of every package beside the program: the copyright file, the changelog and a
# manual page, compressed as dpkg does (gzip -9n: no name or time inside, so builds compare equal).
set(package_docs "${CMAKE_CURRENT_BINARY_DIR}/package")
file(MAKE_DIRECTORY "${package_docs}")
configure_file("${PROJECT_SOURCE_DIR}/resources/package/changelog.in" "${package_docs}/changelog" @ONLY)
foreach(name IN ITEMS changelog tallowmark.1)
  if(name STREQUAL "changelog")
    set(plain "${package_docs}/changelog")
  else()
    set(plain "${PROJECT_SOURCE_DIR}/resources/package/${name}")
  endif()
  execute_process(COMMAND gzip -9nc "${plain}" OUTPUT_FILE "${package_docs}/${name}.gz" RESULT_VARIABLE gzip_result)
  if(NOT gzip_result EQUAL 0)
    message(FATAL_ERROR "gzip could not compress ${plain}")
  endif()
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/resources/package/tallowmark.1")
include(GNUInstallDirs)
install(FILES "${PROJECT_SOURCE_DIR}/resources/package/copyright" "${package_docs}/changelog.gz"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/tallowmark")
install(FILES "${package_docs}/tallowmark.1.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
