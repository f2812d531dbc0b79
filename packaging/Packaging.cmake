# The installed program and its Debian package (cmake --build build --target
# package, or scripts/package). Installed under /usr: the two programs in
# bin, their shared files in share/duskwheel (found from the executables as
# ../share/duskwheel), the menu entry, the icon in the hicolor theme, the
# manual pages and the package's documentation.

include(GNUInstallDirs)

install(TARGETS duskwheel duskwheel-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/duskwheel
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
        DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                              WORLD_READ WORLD_EXECUTE)
install(FILES ${CMAKE_BINARY_DIR}/bin/chime.wav DESTINATION ${CMAKE_INSTALL_DATADIR}/duskwheel
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/duskwheel.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/duskwheel.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The bitmap icons are drawn by the program's own icon code at build time.
add_executable(duskwheel-icon-export ${CMAKE_CURRENT_LIST_DIR}/icon_export.cpp)
target_link_libraries(duskwheel-icon-export PRIVATE duskwheel_ui duskwheel_warnings)
set_target_properties(duskwheel-icon-export PROPERTIES RUNTIME_OUTPUT_DIRECTORY
                                                       ${CMAKE_BINARY_DIR}/packaging)
set(DUSKWHEEL_GENERATED ${CMAKE_BINARY_DIR}/packaging)
set(DUSKWHEEL_PACKAGE_FILES)
foreach(size 48 128)
  set(png ${DUSKWHEEL_GENERATED}/icon-${size}/duskwheel.png)
  add_custom_command(
    OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${DUSKWHEEL_GENERATED}/icon-${size}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
            $<TARGET_FILE:duskwheel-icon-export> ${size} ${png}
    DEPENDS duskwheel-icon-export
    COMMENT "Drawing the ${size}x${size} icon")
  list(APPEND DUSKWHEEL_PACKAGE_FILES ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# Manual pages and the changelog, compressed as Debian wants them (no time
# stamp, so the package is the same for the same sources).
find_program(GZIP_PROGRAM gzip REQUIRED)
foreach(doc duskwheel.1 duskwheel-cli.1 changelog)
  set(gz ${DUSKWHEEL_GENERATED}/${doc}.gz)
  add_custom_command(
    OUTPUT ${gz}
    COMMAND ${GZIP_PROGRAM} -9nc ${CMAKE_CURRENT_LIST_DIR}/${doc} > ${gz}
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/${doc}
    COMMENT "Compressing ${doc}")
  list(APPEND DUSKWHEEL_PACKAGE_FILES ${gz})
endforeach()
add_custom_target(duskwheel_package_files ALL DEPENDS ${DUSKWHEEL_PACKAGE_FILES})
install(FILES ${DUSKWHEEL_GENERATED}/duskwheel.1.gz ${DUSKWHEEL_GENERATED}/duskwheel-cli.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${DUSKWHEEL_GENERATED}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME duskwheel)
set(CPACK_PACKAGE_VENDOR "The Duskwheel developers")
set(CPACK_PACKAGE_CONTACT "Duskwheel developers <duskwheel@users.noreply.example.org>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Muslim daily prayer times for a chosen town and date")
# The synopsis is the summary above; this is the extended description (an
# empty line between paragraphs).
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Duskwheel computes Fajr, Chourouk (sunrise), Zuhr, Asr, Maghrib and Isha for
a town under one of nine calculation conventions. It shows them in a window,
a small always-on-top display and the tray, writes printable HTML month and
year calendars, draws a year as curves, and reports the Sun's and the Moon's
position, the Hijri date and the Qibla direction on a compass. Towns can be
added by hand, from a GPS receiver or from a web lookup.

The package also holds duskwheel-cli, the same computations on the command
line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://duskwheel.example.org/")
# Library dependencies are computed by dpkg-shlibdeps, never listed by hand.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
# (The desktop platform plug-ins come through libqt6gui6's own recommends.)
# The alert sounds are decoded and played by GStreamer's plug-ins, which no
# library names: Ogg and WAV, MP3, and the PulseAudio output.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, gstreamer1.0-pulseaudio")
include(CPack)
