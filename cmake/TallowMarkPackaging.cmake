# The Debian package of the program (scripts/package), made by CPack from the install rules.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tallowmark)
set(CPACK_PACKAGE_VENDOR TallowMark)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Notes kept with the app, website or project you work in")
set(CPACK_PACKAGE_DESCRIPTION
  "TallowMark gives every app, website and project you work in its own memory: notes, tasks, links and pasted\nimages, attached to the context where they were written and shown again when you come back to it. A hot\ncorner, a global shortcut or the tray icon opens a small card on the context just captured. Everything\nstays on the machine in one SQLite file.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "TallowMark developers <hello@tallowmark.app>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TALLOWMARK_WEBSITE_URL}")
# Shared libraries are found by dpkg-shlibdeps; Qt's plugins are loaded at run time and named here:
# the X11 platform, SVG images (the brand images) and TIFF among the pasted image formats.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6svg6, qt6-image-formats-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-inter")
include(CPack)
