# `cmake --build <dir> --target uninstall` undoes the last `cmake --install`
# from <dir>: it removes the files that install put under its prefix, then the
# directories on their paths that this leaves empty, never the prefix itself.
#
# install_manifest.txt cannot tell it which files those are: cpack runs the
# same install rules into its staging directory and overwrites the manifest,
# and for the Debian package with the paths the files will have under /usr.
# After a cpack, an uninstall by the manifest would remove an installed
# package's files. So the last install rule writes a record of its own, and
# only when `cmake --install` (or `make install`) runs the rules as a script,
# which cpack does not. Included last: no install rule may follow this one.
#
# One record a build directory: an install into another prefix replaces the
# record of the one before, whose files then stay, and says so, naming that
# prefix and how to remove them.
set(rd_install_record ${CMAKE_BINARY_DIR}/install_record.txt)
install(CODE "set(rd_install_record \"${rd_install_record}\")
  set(rd_build_dir \"${CMAKE_BINARY_DIR}\")")
install(CODE [[
  if(DEFINED CMAKE_SCRIPT_MODE_FILE)
    # The files as a DESTDIR install puts them, so that undoing a staged
    # install never reaches the machine's own.
    set(rd_prefix "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
    cmake_path(ABSOLUTE_PATH rd_prefix NORMALIZE)
    set(rd_lines "${rd_prefix}")
    foreach(rd_file IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
      set(rd_file "$ENV{DESTDIR}${rd_file}")
      cmake_path(ABSOLUTE_PATH rd_file NORMALIZE)
      list(APPEND rd_lines "${rd_file}")
    endforeach()
    if(EXISTS "${rd_install_record}")
      file(STRINGS "${rd_install_record}" rd_recorded LIMIT_COUNT 1)
      if(NOT rd_recorded STREQUAL rd_prefix)
        message(WARNING "The record of the install from ${rd_build_dir} into "
          "${rd_recorded} is replaced by this one's, into ${rd_prefix}: the uninstall "
          "target now removes this install alone, and the files installed into "
          "${rd_recorded} stay there. To remove them, install into ${rd_recorded} "
          "again and uninstall before installing anywhere else.")
      endif()
    endif()
    list(JOIN rd_lines "\n" rd_lines)
    file(WRITE "${rd_install_record}" "${rd_lines}\n")
  endif()
]])
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DRECORD=${rd_install_record}
          -P ${CMAKE_CURRENT_LIST_DIR}/UninstallFiles.cmake
  COMMENT "Uninstalling what the last cmake --install from ${CMAKE_BINARY_DIR} installed"
  VERBATIM)
