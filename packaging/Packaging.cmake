# Installation under the usual prefix, the desktop files, and the Debian package.
#
# The installed binary finds its data in ../share/corvane from itself. A build tree has the same
# shape beside the binary: share/corvane links to the sources' assets/, content/ and world/, so that a
# build runs from the tree without a path compiled in.
include(GNUInstallDirs)

set(CORVANE_DATA_DIR ${CMAKE_INSTALL_DATADIR}/corvane)
set(CORVANE_APP_ID org.corvane.Corvane)

file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/share/corvane)
foreach(entry assets content world)
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${entry} ${CMAKE_BINARY_DIR}/share/corvane/${entry} SYMBOLIC)
endforeach()
file(CREATE_LINK ${CMAKE_SOURCE_DIR}/packaging/corvane.svg ${CMAKE_BINARY_DIR}/share/corvane/corvane.svg
     SYMBOLIC)

# The PNG icons are rendered from the SVG by the same reader the game uses.
add_executable(corvane_render_icon ${CMAKE_SOURCE_DIR}/packaging/render-icon.cpp)
target_link_libraries(corvane_render_icon PRIVATE SDL2::SDL2 SDL2_image::SDL2_image)
set(CORVANE_ICON_SIZES 16 24 32 48 64 128 256)
set(CORVANE_ICON_FILES)
foreach(size ${CORVANE_ICON_SIZES})
  set(png ${CMAKE_BINARY_DIR}/icons/${size}x${size}/corvane.png)
  add_custom_command(
    OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
    # A sanitizer build checks the tool's memory, not SDL's leaks at exit.
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
            $<TARGET_FILE:corvane_render_icon> ${CMAKE_SOURCE_DIR}/packaging/corvane.svg ${size} ${png}
    DEPENDS corvane_render_icon ${CMAKE_SOURCE_DIR}/packaging/corvane.svg
    COMMENT "Rendering the ${size}x${size} icon")
  list(APPEND CORVANE_ICON_FILES ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

set(CORVANE_MAN_PAGE ${CMAKE_BINARY_DIR}/corvane.6.gz)
add_custom_command(
  OUTPUT ${CORVANE_MAN_PAGE}
  COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/packaging/corvane.6 > ${CORVANE_MAN_PAGE}
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/corvane.6
  COMMENT "Compressing the man page")
add_custom_target(corvane_desktop_files ALL DEPENDS ${CORVANE_ICON_FILES} ${CORVANE_MAN_PAGE})

install(TARGETS corvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets ${CMAKE_SOURCE_DIR}/content ${CMAKE_SOURCE_DIR}/world
        DESTINATION ${CORVANE_DATA_DIR} PATTERN README.md EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/corvane.svg DESTINATION ${CORVANE_DATA_DIR})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/corvane.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${CORVANE_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${CORVANE_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CORVANE_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME corvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "point-and-click adventure in Chinese and English")
set(CPACK_PACKAGE_CONTACT "Corvane developers <corvane@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries come from the binary itself; the font is read at run time, so it is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The picture, sound and network libraries are opened on first use rather than linked, so the
# package names them itself: the shared-library scan cannot see them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-wqy-microhei | fonts-noto-cjk, libsdl2-image-2.0-0, libsdl2-mixer-2.0-0, libcurl4")
# MIDI music dropped into assets/music/ needs a sound font.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "fluid-soundfont-gm")
include(CPack)
