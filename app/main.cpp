#include "CInput.h"
#include "CScreen.h"
#include "DrawField.h"
#include "Field.h"
#include "StandardDescriptors.h"
#include "Step.h"

#include <SDL.h>  // on Windows this renames main to SDL_main for SDL's entry shim

int main(int, char*[]) {
    OpenDevNullOnClosedStandardDescriptors();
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
