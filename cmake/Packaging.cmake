# What an install under a prefix holds, and the Debian package made from it
# (`cpack -G DEB`; `make deb` builds it with QUARVEL_PACKAGED on, under /usr).

include(GNUInstallDirs)

set(QUARVEL_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)

install(TARGETS quarvel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${QUARVEL_PACKAGING_DIR}/quarvel.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${QUARVEL_PACKAGING_DIR}/deb/io.github.quarvel.Quarvel.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icon in every size drawn for it, and the scalable one.
file(GLOB quarvel_icons ${PROJECT_SOURCE_DIR}/resources/icon-*.png)
foreach(icon ${quarvel_icons})
  string(REGEX REPLACE ".*/icon-([0-9]+)\\.png$" "\\1" size ${icon})
  install(FILES ${icon} RENAME quarvel.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/resources/icon.svg RENAME quarvel.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The manual page and the changelog go compressed, reproducibly (no name or time
# in the gzip header), as Debian wants them.
set(quarvel_compressed)
foreach(doc quarvel.1 changelog)
  set(compressed ${PROJECT_BINARY_DIR}/packaging/${doc}.gz)
  add_custom_command(OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/packaging
    COMMAND gzip -9n -c ${QUARVEL_PACKAGING_DIR}/deb/${doc} > ${compressed}
    DEPENDS ${QUARVEL_PACKAGING_DIR}/deb/${doc}
    VERBATIM)
  list(APPEND quarvel_compressed ${compressed})
endforeach()
add_custom_target(quarvel_compressed_docs ALL DEPENDS ${quarvel_compressed})
install(FILES ${PROJECT_BINARY_DIR}/packaging/quarvel.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_BINARY_DIR}/packaging/changelog.gz ${QUARVEL_PACKAGING_DIR}/deb/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quarvel)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quarvel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGE_CONTACT "The Quarvel developers <quarvel@users.noreply.github.com>")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://github.com/quarvel/quarvel)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The libraries come from dpkg-shlibdeps; Qt's window-system plugins are loaded
# at run time, so no library names them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-qpa-plugins)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "drawing program for young children")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Quarvel is a drawing program that a child who cannot read yet can use: one
window of fixed size, a white painting in the middle, big colour swatches and
line widths chosen by merely moving the pointer over them, five picture slots
to park a painting and bring it back, a picture to clear the painting and one
to stop. The painting is kept between runs in the user's data folder.")
include(CPack)
