# What `cmake --install` puts beside the program so desktop menus list it, and
# the Debian package CPack makes of the lot. Included from the top directory:
# CPack writes its configuration into the build directory of whoever includes it.
include(GNUInstallDirs)

install(FILES ${CMAKE_CURRENT_LIST_DIR}/reaction-diffusion.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The desktop entry names the icon without a path, so the file name must match
# its Icon= key; the hicolor theme is where every menu looks last.
foreach(size IN ITEMS 48 256)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/icons/${size}x${size}/reaction-diffusion.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME reaction-diffusion)
set(CPACK_PACKAGE_VENDOR "Reaction/Diffusion maintainers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Gray-Scott reaction-diffusion simulation in a window")
set(CPACK_PACKAGE_DESCRIPTION "Two chemicals react and diffuse on a 400 x 400 grid \
whose edges wrap around; the window shows the pattern growing live, one pixel per cell.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER
    "Reaction/Diffusion maintainers <maintainers@users.noreply.c-seed-7850f11a.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# dpkg-shlibdeps reads the libraries the program links and writes Depends
# with the versions they need; a hand-written list goes stale.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
