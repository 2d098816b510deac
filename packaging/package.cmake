# `cpack -G DEB` in a build folder: a Debian package of what `cmake --install` puts in place,
# under /usr, with its library dependencies worked out from the binaries (dpkg-shlibdeps).
# A package build should be configured with -DBRAINLANE_SOURCE_ASSETS=OFF.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brainlane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Brainlane developers")
set(CPACK_PACKAGE_CONTACT "Brainlane developers <brainlane@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "lane-runner game with sums to solve")
set(CPACK_PACKAGE_DESCRIPTION "A level-based 3D lane-runner: swipe between three lanes, run through
the pane with the right answer, collect brain power, shoot at targets and race an
opponent to the finish gates, whose sums decide the reward. Includes a headless run
for testing and balancing.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time rather than linked, so shlibdeps cannot see them: the widget font, and the
# GL and EGL entry points the window's GL loader opens.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1, libegl1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
include(CPack)
