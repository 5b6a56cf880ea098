# Included by tests/CMakeLists.txt in a Windows build.
# The fault injector for the Windows program, whose harness is built for
# this machine (RD_TEST_SDL_STAND_IN there names this folder): a SDL2.dll
# of its own, put with the real one renamed into a copy of the program's
# folder. Every export it does not define it forwards to the real DLL, as
# the module-definition file made from that DLL's export list says. It
# imports nothing from SDL, and is never installed, so never in the zip.
set(real_sdl SDL2-real.dll)
set(stand_in_dir ${CMAKE_CURRENT_BINARY_DIR}/sdl-stand-in)
set(stand_in_def ${CMAKE_CURRENT_BINARY_DIR}/sdl_stand_in.def)
add_library(sdl_stand_in_objects OBJECT FaultInjector.cpp)
target_include_directories(sdl_stand_in_objects PRIVATE
                           $<TARGET_PROPERTY:SDL2::SDL2,INTERFACE_INCLUDE_DIRECTORIES>)
target_compile_definitions(sdl_stand_in_objects PRIVATE RD_REAL_SDL_DLL="${real_sdl}")
add_custom_command(OUTPUT ${stand_in_def}
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/forwarding_def.sh ${CMAKE_OBJDUMP}
          $<TARGET_FILE:SDL2::SDL2> ${real_sdl} ${stand_in_def}
          $<TARGET_OBJECTS:sdl_stand_in_objects>
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/forwarding_def.sh $<TARGET_FILE:SDL2::SDL2>
          $<TARGET_OBJECTS:sdl_stand_in_objects>
  COMMENT "Forwarding the exports of SDL2.dll to ${real_sdl}" VERBATIM)
add_library(sdl_stand_in SHARED $<TARGET_OBJECTS:sdl_stand_in_objects> ${stand_in_def})
set_target_properties(sdl_stand_in PROPERTIES OUTPUT_NAME SDL2 PREFIX ""
                      RUNTIME_OUTPUT_DIRECTORY ${stand_in_dir})
add_custom_command(TARGET sdl_stand_in POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:SDL2::SDL2>
          ${stand_in_dir}/${real_sdl}
  VERBATIM)
