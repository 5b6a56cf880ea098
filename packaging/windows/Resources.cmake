# The program's resources, compiled by windres into the .exe: the icon that
# Explorer and the taskbar show, the version that its properties show, and the
# manifest. Included from app/, where the program is defined.
set(windows_dir ${PROJECT_SOURCE_DIR}/packaging/windows)

# One .ico of the Linux icons' sizes (packaging/icons/sizes) up to 256, the
# most an .ico holds: bitmaps below 256, as every Windows reads them, and the
# 256 one as the PNG it is, as Vista and later read it. icotool writes only
# what it is given: no time or name goes in, so the file is the same at every
# build.
find_program(ICOTOOL icotool REQUIRED)
set(icon ${CMAKE_CURRENT_BINARY_DIR}/reaction-diffusion.ico)
set(icon_inputs)
set(icon_arguments)
foreach(size IN LISTS RD_ICON_SIZES)
  if(size GREATER 256)
    continue()
  endif()
  set(png ${PROJECT_SOURCE_DIR}/packaging/icons/${size}x${size}/reaction-diffusion.png)
  list(APPEND icon_inputs ${png})
  if(size EQUAL 256)
    list(APPEND icon_arguments --raw=${png})
  else()
    list(APPEND icon_arguments ${png})
  endif()
endforeach()
add_custom_command(OUTPUT ${icon}
  COMMAND ${ICOTOOL} --create --output=${icon} ${icon_arguments}
  DEPENDS ${icon_inputs}
  VERBATIM)

# The copyright line, as LICENSE has it.
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE copyright REGEX "^Copyright " LIMIT_COUNT 1)
# The manifest's assembly version is project()'s, in the four parts Windows wants.
set(manifest ${CMAKE_CURRENT_BINARY_DIR}/reaction-diffusion.manifest)
configure_file(${windows_dir}/reaction-diffusion.manifest.in ${manifest} @ONLY)
configure_file(${windows_dir}/reaction-diffusion.rc.in ${CMAKE_CURRENT_BINARY_DIR}/reaction-diffusion.rc
               @ONLY)
target_sources(reaction-diffusion PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/reaction-diffusion.rc)
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/reaction-diffusion.rc PROPERTIES
  OBJECT_DEPENDS "${icon};${manifest}")
