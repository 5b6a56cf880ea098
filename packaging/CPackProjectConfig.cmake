# Included by cpack at packaging time, where the environment it sets reaches
# the tools that CPack runs.
#
# CPack's DEB generator stamps every
# file and archive member with SOURCE_DATE_EPOCH when it is set; unset, it uses
# the files' own times, and two builds of one commit never match. The time of
# the last commit is the same wherever that commit is built.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  find_program(RD_GIT git)
  if(RD_GIT)
    execute_process(COMMAND ${RD_GIT} -C ${CPACK_RD_SOURCE_DIR} log -1 --format=%ct
                    OUTPUT_VARIABLE commit_time OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE git_status ERROR_QUIET)
    if(git_status EQUAL 0 AND commit_time MATCHES "^[0-9]+$")
      set(ENV{SOURCE_DATE_EPOCH} ${commit_time})
    endif()
  endif()
endif()

# A cross build's Depends: dpkg-shlibdeps asks dpkg-query which package holds
# each library, and reads their shlibs and symbols files, in the target root's
# database, for the target's architecture.
if(CPACK_RD_DPKG_ADMINDIR)
  set(ENV{DPKG_ADMINDIR} ${CPACK_RD_DPKG_ADMINDIR})
  set(ENV{DEB_HOST_ARCH} ${CPACK_DEBIAN_PACKAGE_ARCHITECTURE})
endif()

# The Windows installer, named as a setup program beside the zip. Its
# files go straight into the folder the user picks: no folder of its own.
if(CPACK_GENERATOR STREQUAL "NSIS")
  set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_FILE_NAME}-setup)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
endif()
