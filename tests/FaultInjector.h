#pragma once

// The environment that drives the SDL fault injector, a library that stands
// in front of SDL (preloaded into the real program, linked ahead of SDL into a
// test; for the Windows program a SDL2.dll that forwards to the real one) and
// makes one SDL function fail on its Nth call.
namespace fault {

// The SDL function to fail, such as "SDL_UpdateTexture". Unset: nothing fails.
inline constexpr const char* kFunction = "RD_FAULT_FUNCTION";
// Which call of it fails, counting from 1; 1 when unset.
inline constexpr const char* kCall = "RD_FAULT_CALL";
// The error text set with SDL_SetError, so that SDL_GetError returns it.
inline constexpr const char* kError = "RD_FAULT_ERROR";
// A file the injector appends its observations to, one a line:
//   renderer vsync-flag=<0|1> vsync-hint=<0|1>   at each SDL_CreateRenderer
//   set-vsync <n>                                at each SDL_RenderSetVSync
//   failed <function> call <n> fd0=<kind> fd1=<kind> fd2=<kind>
// where <kind> says what the standard descriptor is at that moment: closed,
// null (/dev/null), socket, pipe, file or other; on Windows closed, file,
// pipe or other, as GetFileType tells them.
inline constexpr const char* kReport = "RD_FAULT_REPORT";

}  // namespace fault
