# The Debian package, built by CPack from the install rules (scripts/package runs it).
# Its dependencies are worked out by dpkg-shlibdeps from the libraries the program links, so they
# follow whatever Debian release builds it.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME huebrush)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "colouring game: ${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
    "Paint line-art pictures with a finger or the mouse, mix paint from droppers, and race a\n60-second clock: the closer the painting comes to the picture's own colouring, the more\nstars it earns. Each finished picture opens the next of 106.")
set(CPACK_PACKAGE_CONTACT "Huebrush developers <huebrush@users.noreply.github.com>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://huebrush.github.io/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # huebrush_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Sharing, links and the pictures folder go through the freedesktop tools (xdg-email, xdg-open,
# xdg-user-dir); without them the game still plays, so they are recommended, not required.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, xdg-user-dirs")
include(CPack)
