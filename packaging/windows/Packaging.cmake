# The Windows package: a zip of one folder holding the program, SDL2.dll
# beside it, the two licences and a README, as CPack's ZIP generator makes it.
# Included from the top directory: CPack writes its configuration into the
# build directory of whoever includes it.
get_target_property(sdl_dll SDL2::SDL2 IMPORTED_LOCATION_RELEASE)
# The licence SDL's own install puts beside its CMake package.
get_filename_component(sdl_prefix ${SDL2_DIR}/../../.. ABSOLUTE)
set(sdl_license ${sdl_prefix}/share/licenses/SDL2/LICENSE.txt)
if(NOT EXISTS ${sdl_dll} OR NOT EXISTS ${sdl_license})
  message(FATAL_ERROR "SDL2.dll or SDL's LICENSE.txt not found in ${sdl_prefix}")
endif()

# Texts with Windows' line ends, which every Notepad shows as lines.
set(documents ${CMAKE_CURRENT_BINARY_DIR}/windows-documents)
configure_file(${CMAKE_CURRENT_LIST_DIR}/README.txt ${documents}/README.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${documents}/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(${sdl_license} ${documents}/SDL2-LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
install(FILES ${sdl_dll} ${documents}/LICENSE.txt ${documents}/SDL2-LICENSE.txt
              ${documents}/README.txt
        DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME reaction-diffusion)
set(CPACK_PACKAGE_VENDOR "the Reaction/Diffusion authors")
set(CPACK_PACKAGE_FILE_NAME reaction-diffusion-${PROJECT_VERSION}-win64)
# The one folder, named as the zip is.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
# Read by cpack each time it runs: the time stamps in the package, and strip
# stamps the program's PE header with the same time.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/packaging/CPackProjectConfig.cmake)
set(CPACK_RD_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/ReproducibleZip.cmake)
include(CPack)
