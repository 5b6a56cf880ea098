# The Windows packages: a zip of one folder holding the program, SDL2.dll
# beside it, the two licences and a README, as CPack's ZIP generator makes it;
# and an installer of the same files, made by CPack's NSIS generator.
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
# Beside the program (app/ installs it); the installer below lists them too.
set(beside_program ${sdl_dll} ${documents}/README.txt ${documents}/LICENSE.txt
                   ${documents}/SDL2-LICENSE.txt)
install(FILES ${beside_program} DESTINATION .)

set(CPACK_GENERATOR ZIP NSIS)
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

# The installer. Its texts are NSIS script, passed to it as written here.
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_NSIS_PACKAGE_NAME "Reaction/Diffusion")
set(CPACK_NSIS_DISPLAY_NAME "Reaction/Diffusion")
# Names of a folder, a registry key and a shortcut, where a slash would
# be a separator.
set(windows_name Reaction-Diffusion)
set(CPACK_PACKAGE_INSTALL_DIRECTORY ${windows_name})
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY ${windows_name})
# CPack picks the 64-bit Program Files only for MSVC's builds.
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
# A 32-bit installer (CPack's default) needs Wine's 32-bit half, which
# Debian's wine64 lacks: there it installs nothing and still exits 0. No
# file keeps its time, so that two builds give the same installer; the
# Start-menu folder is named without the slash of the package's name.
set(CPACK_NSIS_DEFINES "  Target amd64-unicode
  SetDateSave off
  !define MUI_STARTMENUPAGE_DEFAULTFOLDER \"${windows_name}\"")
# The files one by one, in this order: CPack's own "File /r" takes them
# in the order the file system lists them, which two trees need not share.
set(CPACK_NSIS_FULL_INSTALL)
set(installed reaction-diffusion.exe ${beside_program})
foreach(file IN LISTS installed)
  get_filename_component(file ${file} NAME)
  string(APPEND CPACK_NSIS_FULL_INSTALL "File '\${INST_DIR}\\${file}'\n  ")
endforeach()
set(CPACK_RESOURCE_FILE_LICENSE ${documents}/LICENSE.txt)
set(CPACK_NSIS_MUI_ICON ${PROJECT_BINARY_DIR}/app/reaction-diffusion.ico)
set(CPACK_NSIS_MUI_UNIICON ${CPACK_NSIS_MUI_ICON})
set(CPACK_NSIS_INSTALLED_ICON_NAME reaction-diffusion.exe)
# The shortcut to the program, which sits at the top of its folder, not in
# the bin\ that CPACK_PACKAGE_EXECUTABLES would point into.
set(CPACK_NSIS_CREATE_ICONS_EXTRA
    "  CreateShortCut '$SMPROGRAMS\\$STARTMENU_FOLDER\\${windows_name}.lnk' '$INSTDIR\\reaction-diffusion.exe'")
set(CPACK_NSIS_DELETE_ICONS_EXTRA "  Delete '$SMPROGRAMS\\$START_MENU\\${windows_name}.lnk'")
# CPack's uninstaller removes its own key under the vendor's, and leaves the
# vendor's empty. Its Start-menu folder was read before this.
set(vendor_key "Software\\${CPACK_PACKAGE_VENDOR}")
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS
    "  DeleteRegKey SHCTX '${vendor_key}\\${windows_name}'
  DeleteRegKey /ifempty SHCTX '${vendor_key}'")
include(CPack)
