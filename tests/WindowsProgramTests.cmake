# Included by tests/CMakeLists.txt when RD_TEST_WINDOWS_PROGRAM is on: this
# machine's harness runs a Windows build of the program through Wine. Only
# the cases that hold there are registered; left out, each for its reason:
# - the closed-descriptor cases: the program puts /dev/null on closed
#   descriptors on Linux only, and under Wine the closed descriptors are
#   Wine's to meet first;
# - the SDL faults and the vsync checks, unless RD_TEST_SDL_STAND_IN names
#   the Windows build's fault injector (its SDL2.dll and the real one
#   renamed, in tests/sdl-stand-in of that tree): LD_PRELOAD would reach
#   Wine's loader, never the program's SDL2.dll, so the launcher runs a
#   copy of the program's folder with those DLLs in it (wine_session.sh
#   does; plain wine cannot);
# - SIGTERM ends Wine itself; Wine turns SIGINT into the Ctrl-C a console
#   program gets on Windows, which is tested;
# - the refusal without a display: SDL's Windows driver always has a
#   desktop, so there is no such case on Windows;
# - the install, package and long-run tests and valgrind are the Linux
#   build's.
# Plain wine works as the launcher one test at a time; run in parallel, give
# "bash;tests/wine_session.sh", which starts each in a Wine session of its own.
set(RD_TEST_WINDOW_MANAGER "twm;-f;${CMAKE_CURRENT_SOURCE_DIR}/twmrc" CACHE STRING
    "Window manager the window tests start on their X server, a command as a list")

set(RD_TEST_SDL_STAND_IN "" CACHE PATH
    "Folder of the Windows build's SDL fault injector, for the fault cases")
set(headless_faults)
set(x11_faults)
if(RD_TEST_SDL_STAND_IN)
  target_compile_definitions(program_faults PRIVATE RD_SDL_STAND_IN="${RD_TEST_SDL_STAND_IN}")
  set(headless_faults ":*HeadlessFault.*:HeadlessRenderer.*")
  set(x11_faults ":*X11Fault.*:X11Run.RendererAsksForNoVsync")
endif()

rd_add_test(e2e_frames_test SOURCES e2e_frames_test.cpp LIBRARIES process app LABELS wine)
rd_add_test(e2e_headless_test SOURCES e2e_headless_test.cpp LIBRARIES program_faults app
            FILTER "*HeadlessSignal.*SIGINT:*StartupFailure*${headless_faults}" LABELS wine)

# Wine's windows want a window manager: without one they never get a close
# from it, and Wine draws a frame of its own.
find_package(X11 REQUIRED)
rd_add_test(e2e_x11_test SOURCES e2e_x11_test.cpp
            LIBRARIES program_faults virtual_display display X11::X11
            FILTER "X11Window.*:*WineDisplayScale.*${x11_faults}-X11Window.TerminateSignal*"
            LABELS wine)
target_compile_definitions(e2e_x11_test PRIVATE RD_WINE_DISPLAY_SCALE)
# The window's fault cases on SDL's software renderer: a Wine 8.0 process
# that ends with a Direct3D renderer alive, as a failure leaves it, now and
# then crashes in Wine's ntdll as it exits (llvmpipe's threads still run
# under wined3d). The program's path to the failure is the same on any
# renderer; the window tests above keep Direct3D.
if(RD_TEST_SDL_STAND_IN)
  target_compile_definitions(e2e_x11_test PRIVATE RD_FAULT_RENDER_DRIVER="software")
endif()
rd_cxx_strings(window_manager ${RD_TEST_WINDOW_MANAGER})
# The window's icon is the .exe's, as Wine renders it, not the compiled-in one.
target_compile_definitions(e2e_x11_test PRIVATE "RD_WINDOW_MANAGER=${window_manager}"
                           RD_ICON_FROM_RESOURCES)
