# SPDX-License-Identifier: MIT
# `cpack -G DEB` (from the build folder) makes fennory_<version>_<arch>.deb, installing to /usr.
# Its dependencies are those of the shared libraries, as dpkg-shlibdeps finds them, plus what Qt
# loads only at run time: the platform plugins, which no library links.
set(CPACK_PACKAGE_NAME fennory)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Fennory developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Turns text you copy twice into plain text")
set(CPACK_PACKAGE_DESCRIPTION "Fennory lives in the background with a status-bar icon. Copy the same text twice within three seconds and Fennory replaces the clipboard with that text alone, plain and trimmed, so the next paste carries no formatting.")
set(CPACK_PACKAGE_CONTACT "The Fennory developers <developers@fennory.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Our own libraries are private to the package: their folder is the search path for shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/lib)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# The test tree's programs never go into the package: only the install rules do.
include(CPack)
