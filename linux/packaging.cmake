# Installing the program where a desktop looks for it, and its Debian
# package (`cpack -G DEB` in the build folder). Under the prefix:
#   lib/zavilo/           the bundle as the runner expects it: the program, lib/
#                         (zavilo_app, the core, the engine, the plugins, found
#                         through the run path "$ORIGIN/lib", and the PDF
#                         library, which the core loads from beside itself) and data/, a link
#                         to share/zavilo
#   bin/zavilo            a link to the bundle's program, so the desktop entry
#                         and a shell find it on the path
#   share/zavilo/assets/  the images the application shows
#   share/applications/com.zavilo.zavilo.desktop, the handler of "zavilo:" links
#   share/icons/hicolor/256x256/apps/com.zavilo.zavilo.png
# The program finds everything from its own location, so the prefix is free.
include(GNUInstallDirs)

set(ZAVILO_BUNDLE_DIR lib/zavilo)
set(ZAVILO_DATA_DIR ${CMAKE_INSTALL_DATADIR}/zavilo)
file(RELATIVE_PATH ZAVILO_DATA_FROM_BUNDLE /prefix/${ZAVILO_BUNDLE_DIR} /prefix/${ZAVILO_DATA_DIR})
file(RELATIVE_PATH ZAVILO_PROGRAM_FROM_BIN /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${ZAVILO_BUNDLE_DIR}/zavilo)

get_property(ZAVILO_PLUGIN_LIBRARIES GLOBAL PROPERTY ZAVILO_PLUGIN_LIBRARIES)
set(ZAVILO_BUNDLE_LIBRARIES zavilo_app zavilo_core zavilo_engine zavilo_pdf ${ZAVILO_PLUGIN_LIBRARIES})
# Installed libraries find each other beside themselves, never in the build
# tree; in the build tree too, so a copy of bin/ (a staged bundle, a stripped
# copy to profile) loads the libraries the plugins open from the copy.
set_target_properties(${ZAVILO_BUNDLE_LIBRARIES} PROPERTIES INSTALL_RPATH "$ORIGIN" BUILD_WITH_INSTALL_RPATH ON)

install(TARGETS zavilo RUNTIME DESTINATION ${ZAVILO_BUNDLE_DIR})
install(TARGETS ${ZAVILO_BUNDLE_LIBRARIES} LIBRARY DESTINATION ${ZAVILO_BUNDLE_DIR}/lib)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets DESTINATION ${ZAVILO_DATA_DIR})
install(CODE "
  set(root \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
  file(MAKE_DIRECTORY \"\${root}/${CMAKE_INSTALL_BINDIR}\")
  file(CREATE_LINK ${ZAVILO_PROGRAM_FROM_BIN} \"\${root}/${CMAKE_INSTALL_BINDIR}/zavilo\" SYMBOLIC)
  file(CREATE_LINK ${ZAVILO_DATA_FROM_BUNDLE} \"\${root}/${ZAVILO_BUNDLE_DIR}/data\" SYMBOLIC)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES
       \"\${root}/${CMAKE_INSTALL_BINDIR}/zavilo\" \"\${root}/${ZAVILO_BUNDLE_DIR}/data\")")
install(FILES ${PROJECT_SOURCE_DIR}/linux/com.zavilo.zavilo.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/assets/logo/zavilo_logo.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps RENAME com.zavilo.zavilo.png)

set(ZAVILO_PACKAGE_MAINTAINER "Zavilo desktop <desktop@zavilo.example>" CACHE STRING
    "Maintainer named in the Debian package")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zavilo)
set(CPACK_PACKAGE_VENDOR Zavilo)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Team workspace: chats, task boards, a work log and personal AI agents")
set(CPACK_PACKAGE_DESCRIPTION
    "The desktop client of Zavilo, the team workspace: chats, tasks on boards, a work log and personal AI agents.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ZAVILO_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${ZAVILO_BUILD_NUMBER})
# The shared libraries the program links come from dpkg-shlibdeps (the
# bundle's own libraries are found beside it); these are what it loads by
# name at run time: TLS for libsoup, the GStreamer elements of voice notes
# (playbin, the level meter, mp4mux, the AAC encoder), and the MIME database.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${ZAVILO_BUNDLE_DIR}/lib)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "glib-networking, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, gstreamer1.0-libav, shared-mime-info")
# Emoji are drawn in colour with it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-color-emoji")
include(CPack)
