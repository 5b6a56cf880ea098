# Run by cpack once it has made the zip (CPACK_POST_BUILD_SCRIPTS): writes it
# again, from the same staged folder, the same for every build of one commit.
# CPack's own zip holds the owner's user and group ids and the entries in
# the order the file system lists them. Info-ZIP's zip, with -X, writes no
# owner and no Unix time, the entries in the order given here, and each
# entry's DOS time, a local time, from the files' times: SOURCE_DATE_EPOCH
# (CPackProjectConfig.cmake sets it) read in UTC.
# The installer, made after the zip, is NSIS's own business.
set(zips ${CPACK_PACKAGE_FILES})
list(FILTER zips INCLUDE REGEX "\\.zip$")
if(NOT zips)
  return()
endif()
find_program(RD_ZIP zip REQUIRED)
find_program(RD_TOUCH touch REQUIRED)
get_filename_component(staging ${CPACK_TEMPORARY_DIRECTORY} DIRECTORY)
get_filename_component(folder ${CPACK_TEMPORARY_DIRECTORY} NAME)
file(GLOB_RECURSE entries LIST_DIRECTORIES false RELATIVE ${staging} ${CPACK_TEMPORARY_DIRECTORY}/*)
list(SORT entries)
# Unset outside a git checkout: the files' own times stay, as in the .deb.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  foreach(entry IN LISTS entries)
    execute_process(COMMAND ${RD_TOUCH} -d @$ENV{SOURCE_DATE_EPOCH} ${staging}/${entry}
                    COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
endif()
foreach(package IN LISTS zips)
  file(REMOVE ${package})
  execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${RD_ZIP} -X -D -9 -q ${package} ${entries}
                  WORKING_DIRECTORY ${staging} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
