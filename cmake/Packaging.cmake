# A Debian package of the installed tree: ./dev.sh package (cpack -G DEB).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME reelhall)
set(CPACK_PACKAGE_VENDOR "Reelhall Project")
set(CPACK_PACKAGE_CONTACT "Reelhall Project <maintainers@reelhall.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Media player for discs, media files and network streams")
set(CPACK_PACKAGE_DESCRIPTION
    "Reelhall plays video and audio files, DVDs, Blu-ray discs and folders, disc images\nand network streams, with a playlist, title, chapter and track menus, full screen,\npicture adjustment, snapshots and resume points.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://reelhall.org")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_LICENSE GPL-3.0-or-later)
# The libraries the programs link come from dpkg-shlibdeps; what the player
# loads at run time (libVLC's decoders and outputs, Qt's SVG icon loader,
# Qt's own translations) does not show there.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "vlc-plugin-base, vlc-plugin-video-output, libqt5svg5")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qttranslations5-l10n, udisks2, dbus-user-session")
# The private libraries find each other through $ORIGIN, not the system's paths.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
include(CPack)
