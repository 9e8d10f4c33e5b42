# SPDX-FileCopyrightText: The Quarvel developers
# SPDX-License-Identifier: GPL-3.0-or-later

# What an install under a prefix holds, and the Debian package made from it
# (`cpack -G DEB`, under /usr; packaging/build-deb.sh). The program installed is
# the packaged one, which keeps the pictures in the user's data folder.

include(GNUInstallDirs)

set(QUARVEL_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(quarvel_packaging_build ${PROJECT_BINARY_DIR}/packaging)

# The Debian changelog and the AppStream releases are the history of releases,
# written by hand: their newest entry must name this version.
set(quarvel_release_history ${QUARVEL_PACKAGING_DIR}/deb/changelog
    ${QUARVEL_PACKAGING_DIR}/deb/io.github.quarvel.Quarvel.metainfo.xml)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${quarvel_release_history})
string(REPLACE "." "\\." quarvel_version_pattern ${PROJECT_VERSION})
file(STRINGS ${QUARVEL_PACKAGING_DIR}/deb/changelog quarvel_newest_change LIMIT_COUNT 1)
if(NOT quarvel_newest_change MATCHES "^quarvel \\(${quarvel_version_pattern}\\) ")
  message(FATAL_ERROR "packaging/deb/changelog: the newest entry is not version "
                      "${PROJECT_VERSION}: ${quarvel_newest_change}")
endif()
file(STRINGS ${QUARVEL_PACKAGING_DIR}/deb/io.github.quarvel.Quarvel.metainfo.xml
     quarvel_newest_release REGEX "<release " LIMIT_COUNT 1)
if(NOT quarvel_newest_release MATCHES "version=\"${quarvel_version_pattern}\"")
  message(FATAL_ERROR "packaging/deb/io.github.quarvel.Quarvel.metainfo.xml: the newest "
                      "release is not version ${PROJECT_VERSION}: ${quarvel_newest_release}")
endif()

# Installing for the current user, where no administrator rights are needed
# (`make install`, `make uninstall`): the scripts take the icon sizes from here.
list(JOIN QUARVEL_ICON_SIZES " " quarvel_icon_sizes)
add_custom_target(user_install
  COMMAND ${CMAKE_COMMAND} -E env "QUARVEL_ICON_SIZES=${quarvel_icon_sizes}"
          ${QUARVEL_PACKAGING_DIR}/install.sh $<TARGET_FILE:quarvel>
  DEPENDS quarvel
  USES_TERMINAL VERBATIM)
add_custom_target(user_uninstall
  COMMAND ${CMAKE_COMMAND} -E env "QUARVEL_ICON_SIZES=${quarvel_icon_sizes}"
          ${QUARVEL_PACKAGING_DIR}/uninstall.sh
  USES_TERMINAL VERBATIM)

install(TARGETS quarvel_packaged RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS quarvel_print LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/quarvel)
install(FILES ${QUARVEL_PACKAGING_DIR}/quarvel.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${QUARVEL_PACKAGING_DIR}/deb/io.github.quarvel.Quarvel.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icon in every size drawn for it, and the scalable one.
foreach(size ${QUARVEL_ICON_SIZES})
  install(FILES ${PROJECT_SOURCE_DIR}/resources/icon-${size}.png RENAME quarvel.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/resources/icon.svg RENAME quarvel.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The manual page names the program and its version.
configure_file(${QUARVEL_PACKAGING_DIR}/deb/quarvel.1.in ${quarvel_packaging_build}/quarvel.1 @ONLY)

# Whoever builds the package maintains it: the upstream developers have no
# address to give. The default says so and reaches nobody (.invalid is reserved
# for that); a distributor sets their own name and address.
set(QUARVEL_PACKAGER "Whoever built this package <not-set@quarvel.invalid>"
    CACHE STRING "The Debian package's Maintainer and changelog signature: Name <address>")
# The changelog's entries are signed by the packager.
configure_file(${QUARVEL_PACKAGING_DIR}/deb/changelog ${quarvel_packaging_build}/changelog @ONLY)

# The manual page and the changelog go compressed, reproducibly (no name or time
# in the gzip header), as Debian wants them.
set(quarvel_compressed)
foreach(doc ${quarvel_packaging_build}/quarvel.1 ${quarvel_packaging_build}/changelog)
  get_filename_component(name ${doc} NAME)
  set(compressed ${quarvel_packaging_build}/${name}.gz)
  add_custom_command(OUTPUT ${compressed}
    COMMAND gzip -9n -c ${doc} > ${compressed}
    DEPENDS ${doc}
    VERBATIM)
  list(APPEND quarvel_compressed ${compressed})
endforeach()
add_custom_target(quarvel_compressed_docs ALL DEPENDS ${quarvel_compressed})
install(FILES ${quarvel_packaging_build}/quarvel.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${quarvel_packaging_build}/changelog.gz ${QUARVEL_PACKAGING_DIR}/deb/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quarvel)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quarvel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGE_CONTACT "${QUARVEL_PACKAGER}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The libraries come from dpkg-shlibdeps (the print module's too); Qt's
# window-system and image-format plugins are loaded at run time, so no library
# names them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6printsupport6, qt6-image-formats-plugins")
# The Wayland plugin, which the program uses on a Wayland desktop; without it
# the program falls back to X11 (XWayland).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "drawing program for young children")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Quarvel is a drawing program that a child who cannot read yet can use: one
window of fixed size, a white painting in the middle, big colour swatches and
line widths chosen by merely moving the pointer over them, five picture slots
to park a painting and bring it back, a picture to clear the painting and one
to stop. The painting is kept between runs in the user's data folder.")
include(CPack)
