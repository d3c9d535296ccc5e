# Installing the game: the executable, its data, the desktop entry, the
# metainfo, the icons and the manual page; and a Debian package through CPack.
include(GNUInstallDirs)

set(BRASQUELL_APP_ID org.brasquell.Brasquell)
set(dist ${CMAKE_SOURCE_DIR}/dist)

install(TARGETS brasquell RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The game's modules, the video writer and the window's commands, in the game's
# own library folder (VideoLibrary and DesktopLibrary find them from bin/ there).
install(TARGETS brasquell-video brasquell-desktop LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/brasquell)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/brasquell)

install(FILES ${dist}/${BRASQUELL_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${dist}/${BRASQUELL_APP_ID}.metainfo.xml
               ${CMAKE_BINARY_DIR}/dist/${BRASQUELL_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/dist/${BRASQUELL_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Icons: the one drawing in dist/brasquell.svg, rasterised at the theme's sizes.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(icon_pngs "")
foreach(size IN ITEMS 64 128 256 512)
  set(png ${CMAKE_BINARY_DIR}/dist/icons/${size}/${BRASQUELL_APP_ID}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/dist/icons/${size}
    COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${dist}/brasquell.svg
    DEPENDS ${dist}/brasquell.svg VERBATIM)
  list(APPEND icon_pngs ${png})
  install(FILES ${png}
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${dist}/brasquell.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${BRASQUELL_APP_ID}.svg)

# The manual page comes from the executable's own --help texts, so it never
# lists an option the program does not have.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(manpage ${CMAKE_BINARY_DIR}/dist/brasquell.6)
add_custom_command(OUTPUT ${manpage}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/make-manpage $<TARGET_FILE:brasquell>
          ${manpage}
  DEPENDS brasquell ${CMAKE_SOURCE_DIR}/scripts/make-manpage VERBATIM)
add_custom_target(install_extras ALL DEPENDS ${icon_pngs} ${manpage})
install(FILES ${manpage} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# make package: a .deb whose library dependencies dpkg-shlibdeps reads off the
# executable and the modules (so FFmpeg's and SDL's packages come from them);
# the fonts, the GL driver, libcurl and the mixer are loaded at run time, so
# they are named.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brasquell)
set(CPACK_PACKAGE_VENDOR "Brasquell developers")
set(CPACK_PACKAGE_CONTACT "Brasquell developers <brasquell@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D football game with competitions and party mode")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-bebas-neue, fonts-inter, fonts-dejavu-core, libgl1-mesa-dri | libgl1, libcurl4, libsdl2-mixer-2.0-0")
set(CPACK_STRIP_FILES ON)
include(CPack)
