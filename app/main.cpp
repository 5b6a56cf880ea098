#include "CInput.h"
#include "CSDL.h"
#include "CScreen.h"
#include "DrawField.h"
#include "Field.h"
#include "StandardDescriptors.h"
#include "Step.h"

#include <SDL.h>  // on Windows this renames main to SDL_main for SDL's entry shim

int main(int, char*[]) {
    OpenDevNullOnClosedStandardDescriptors();
    // A window of 400 x 400 points, as everywhere else: on a display scaled to
    // 200 % Windows would otherwise get 400 x 400 of its physical pixels, a
    // quarter of what other windows get. Windows' own hint; elsewhere it does
    // nothing. SDL_WINDOWS_DPI_SCALING=0 in the environment turns it off.
    sdl.SetHint(SDL_HINT_WINDOWS_DPI_SCALING, "1");
    screen.Open("Reaction/Diffusion", sim::kGridSize, sim::kGridSize);
    screen.CreateBuffer();
    screen.Clear(CColor(0, 0, 0, 255));
    sim::InitialState(sim::current);

    // One step per presented frame, as fast as the machine allows: no vsync, no sleep.
    while (!input.QuitRequested()) {
        DrawField();
        screen.Present();
        input.Poll();
        sim::Step();
    }

    screen.Close();
    return 0;
}
