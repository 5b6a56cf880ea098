# cmake -DRECORD=<install_record.txt> -P UninstallFiles.cmake
# The uninstall target's script (see Uninstall.cmake). The record's first line
# is the prefix, each further line a file installed under it.
if(NOT EXISTS "${RECORD}")
  message(STATUS "Nothing to uninstall: no install from this build directory is recorded")
  return()
endif()
file(STRINGS "${RECORD}" files)
list(POP_FRONT files prefix)
# "/usr/local/" and "/usr/local" are one prefix; the walk up below compares
# paths as strings.
if(prefix MATCHES "^(.*[^/])/+$")
  set(prefix "${CMAKE_MATCH_1}")
endif()

set(directories)
foreach(file IN LISTS files)
  if(IS_SYMLINK "${file}" OR (EXISTS "${file}" AND NOT IS_DIRECTORY "${file}"))
    message(STATUS "Removing ${file}")
    file(REMOVE "${file}")
  endif()
  # Every directory between the file and the prefix, the prefix left out.
  cmake_path(IS_PREFIX prefix "${file}" NORMALIZE under_prefix)
  if(NOT under_prefix)
    continue()
  endif()
  cmake_path(GET file PARENT_PATH directory)
  while(NOT directory STREQUAL prefix)
    list(APPEND directories "${directory}")
    set(child "${directory}")
    cmake_path(GET child PARENT_PATH directory)
    if(directory STREQUAL child)
      break()
    endif()
  endwhile()
endforeach()

# Deepest first: a directory's path begins with its parent's, so it sorts
# after it, and before it in descending order. rmdir removes a directory only
# when it is empty, whatever it holds, hidden files too.
list(REMOVE_DUPLICATES directories)
list(SORT directories ORDER DESCENDING)
foreach(directory IN LISTS directories)
  if(IS_DIRECTORY "${directory}" AND NOT IS_SYMLINK "${directory}")
    execute_process(COMMAND rmdir -- "${directory}"
                    RESULT_VARIABLE left OUTPUT_QUIET ERROR_QUIET)
    if(left EQUAL 0)
      message(STATUS "Removing ${directory}/")
    endif()
  endif()
endforeach()
file(REMOVE "${RECORD}")
