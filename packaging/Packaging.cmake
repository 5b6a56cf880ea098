# What `cmake --install` puts beside the program: the desktop entry, icons and
# AppStream metainfo that desktop menus and software centres read, the manual
# page, the copyright and the changelog; and the Debian package CPack makes of
# the lot. Included from the top directory: CPack writes its configuration into
# the build directory of whoever includes it.
include(GNUInstallDirs)

install(FILES ${CMAKE_CURRENT_LIST_DIR}/reaction-diffusion.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/org.example.ReactionDiffusion.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The desktop entry names the icon without a path, so the file name must match
# its Icon= key; the hicolor theme is where every menu looks last. One icon
# per size in packaging/icons/sizes.
foreach(size IN LISTS RD_ICON_SIZES)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/icons/${size}x${size}/reaction-diffusion.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# The copyright file is the licence in Debian's machine-readable format, its
# text taken from LICENSE: a paragraph's lines indented, blank lines as " .".
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
string(REGEX REPLACE "^[^\n]*\n\n[^\n]*\n\n" "" license "${license}")
string(REGEX REPLACE "\n+$" "" license "${license}")
string(REPLACE "\n\n" "\n.\n" license "${license}")
string(REPLACE "\n" "\n " license_text " ${license}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER
    "Reaction/Diffusion maintainers <maintainers@users.noreply.c-seed-7850f11a.example>")
set(documents ${CMAKE_CURRENT_BINARY_DIR}/documents)
configure_file(${CMAKE_CURRENT_LIST_DIR}/copyright.in ${documents}/copyright @ONLY)

# The manual page names the version project() gives.
configure_file(${CMAKE_CURRENT_LIST_DIR}/reaction-diffusion.1.in ${documents}/sources/reaction-diffusion.1
               @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog ${documents}/sources/changelog COPYONLY)

# gzip -n leaves out the name and time stamp, which would differ from build to
# build.
find_program(GZIP gzip REQUIRED)
set(compressed)
foreach(document IN ITEMS reaction-diffusion.1 changelog)
  add_custom_command(OUTPUT ${documents}/${document}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${documents}/sources/${document} ${documents}/${document}
    COMMAND ${GZIP} -9nf ${documents}/${document}
    DEPENDS ${documents}/sources/${document}
    VERBATIM)
  list(APPEND compressed ${documents}/${document}.gz)
endforeach()
add_custom_target(documents ALL DEPENDS ${compressed})
install(FILES ${documents}/reaction-diffusion.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${documents}/copyright ${documents}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

# A stripped install (CPack's, or `cmake --install --strip`) also drops the
# compiler's .comment and the .note sections that nothing reads at run time.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:reaction-diffusion>\"
      COMMAND_ERROR_IS_FATAL ANY)
  endif()")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME reaction-diffusion)
set(CPACK_PACKAGE_VENDOR "Reaction/Diffusion maintainers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Gray-Scott reaction-diffusion simulation in a window")
# Debian's extended description: lines of at most 80 characters.
set(CPACK_PACKAGE_DESCRIPTION "Two chemicals react and diffuse on a 400 x 400 grid whose edges wrap
around; the window shows the pattern growing live, one pixel per cell.")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# dpkg-shlibdeps reads the libraries the program links and writes Depends
# with the versions they need; a hand-written list goes stale.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# A cross build's libraries are in the target's root, with a dpkg database
# that says which package holds each (scripts/lib/target-root.sh makes both), not
# on this machine. The toolchain file names the package's architecture.
if(CMAKE_CROSSCOMPILING AND CMAKE_SYSROOT)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS
      ${CMAKE_SYSROOT}/lib/${CMAKE_LIBRARY_ARCHITECTURE}
      ${CMAKE_SYSROOT}/usr/lib/${CMAKE_LIBRARY_ARCHITECTURE})
  set(CPACK_RD_DPKG_ADMINDIR ${CMAKE_SYSROOT}/var/lib/dpkg)
endif()
# Read by cpack each time it runs: the time stamps in the package, and where
# dpkg-shlibdeps finds the target's packages.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/CPackProjectConfig.cmake)
set(CPACK_RD_SOURCE_DIR ${PROJECT_SOURCE_DIR})
include(CPack)
