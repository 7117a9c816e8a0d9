# Installing like any other program of the system, and the Debian package:
#   bin/ardok-folimar
#   lib/ardok-folimar/     the window, which the program loads to open one
#   share/ardok-folimar/   the help files, readme.txt and file_id.diz
#   share/applications/    the menu entry
#   share/icons/hicolor/   the icon
include(GNUInstallDirs)

set(ARDOK_DATA_DESTINATION ${CMAKE_INSTALL_DATADIR}/ardok-folimar)

install(TARGETS ardok-folimar RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET ardok-folimar-window)
    # Where the program looks for its window when it is not beside it.
    install(TARGETS ardok-folimar-window LIBRARY DESTINATION lib/ardok-folimar)
endif()
file(GLOB ARDOK_INSTALLED_HELP CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/help/*.hlp)
# readme.txt and file_id.diz as the build made them, with the version filled in.
install(FILES ${ARDOK_INSTALLED_HELP} ${PROJECT_BINARY_DIR}/src/app/readme.txt
              ${PROJECT_BINARY_DIR}/src/app/file_id.diz
        DESTINATION ${ARDOK_DATA_DESTINATION})
# The program takes this entry's presence as the sign that the package installed it.
install(FILES ${PROJECT_SOURCE_DIR}/dist/ardok-folimar.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/dist/ardok-folimar.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ardok-folimar)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Brenvale")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "web photo gallery maker")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Turns a folder of JPEG and GIF pictures into a static HTML gallery: one page per\n"
    "picture with previous, index and next links, and an index page, with the\n"
    "title, colours and fonts of your choice. Previews pictures, uploads the\n"
    "gallery over FTP and speaks Slovene, English, German, Spanish and Portuguese.\n"
    "The command line makes galleries without a window.")
set(CPACK_STRIP_FILES ON)
# The prefix the program was built for is the one it checks for a packaged copy.
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Ardok Folimar developers <ardok-folimar@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Plugins Qt loads at run time, which the library scan cannot see.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6svg6")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "hicolor-icon-theme")
include(CPack)
