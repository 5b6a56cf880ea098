/*
 * Drives CInput::Poll through SDL's real event queue and compares the button masks, pointer
 * position and quit flag with a table of expected values. Each row lists batches of events; a
 * batch is pushed whole and one Poll then consumes it, so a row can show what carries over between
 * polls and what resets. The fields are compared after the last poll, the empty queue after each
 * one. A separate test needs no SDL and reads back the fields of a freshly constructed CInput.
 */
#include "CInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

// SDL's event queue needs no window: the events subsystem alone will do, and
// the test pushes the events a user would cause.
class InputTest : public ::testing::Test {
protected:
    // Starting and quitting SDL around each test keeps events of one case out of the next. A
    // failure here is fatal, so the test body is skipped.
    void SetUp() override { ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
    void TearDown() override { SDL_Quit(); }

    // SDL copies the event into its queue, so the address of the parameter is enough. A failed
    // ASSERT returns from Push only; the calling test goes on.
    static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

    CInput input{};
};

SDL_Event Quit() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    return event;
}

// Serves presses and releases alike. The event's state member stays zero even for a press, so only
// the type tells the two apart.
SDL_Event Button(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    return event;
}

SDL_Event Down(Uint8 button, int x, int y) { return Button(SDL_MOUSEBUTTONDOWN, button, x, y); }
SDL_Event Up(Uint8 button, int x, int y) { return Button(SDL_MOUSEBUTTONUP, button, x, y); }

SDL_Event Motion(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

SDL_Event Key() {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    // The row using this key expects quit to stay false: Escape must not count as a quit request.
    event.key.keysym.sym = SDLK_ESCAPE;
    return event;
}

struct Expected {
    // The first three are bit masks: left is 1, right is 2, both are 3. The middle button has no
    // bit.
    int held, pressed, released, x, y;
    bool quit;
};

struct PollCase {
    std::string name;
    // An empty inner list still makes one Poll, which is how rows show what a quiet poll resets.
    std::vector<std::vector<SDL_Event>> polls;  // the events queued before each Poll
    Expected after;                             // the fields after the last Poll
};

class InputPoll : public InputTest, public ::testing::WithParamInterface<PollCase> {};

TEST_P(InputPoll, UpdatesTheFields) {
    for (const auto& events : GetParam().polls) {
        for (const SDL_Event& event : events) Push(event);
        input.Poll();
        SDL_Event left;
        // Peeking counts waiting events without removing them; a negative error result fails the
        // check too.
        EXPECT_EQ(SDL_PeepEvents(&left, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 0)
            << "Poll must drain the queue";
    }
    const Expected& e = GetParam().after;
    EXPECT_EQ(input.held, e.held);
    EXPECT_EQ(input.pressed, e.pressed);
    EXPECT_EQ(input.released, e.released);
    EXPECT_EQ(input.x, e.x);
    EXPECT_EQ(input.y, e.y);
    EXPECT_EQ(input.QuitRequested(), e.quit);
}

// In PressAndReleaseInOnePoll left goes down at (1, 2) and up at (3, 4): held ends at 0, yet
// pressed and released both read 1, so a click within one poll is not lost, and the position stays
// at the press. One more empty poll clears both masks and keeps (1, 2).
INSTANTIATE_TEST_SUITE_P(
    Events, InputPoll,
    ::testing::Values(
        PollCase{"NothingHappens", {{}}, {0, 0, 0, 0, 0, false}},
        PollCase{"QuitSetsTheFlag", {{Quit()}}, {0, 0, 0, 0, 0, true}},
        PollCase{"QuitIsNeverCleared", {{Quit()}, {}, {Motion(3, 4)}}, {0, 0, 0, 3, 4, true}},
        PollCase{"KeysAreIgnored", {{Key(), Motion(7, 8), Key()}}, {0, 0, 0, 7, 8, false}},
        PollCase{"LeftPressRecordsPosition", {{Down(SDL_BUTTON_LEFT, 10, 20)}},
                 {1, 1, 0, 10, 20, false}},
        PollCase{"RightPressIsBitOne", {{Down(SDL_BUTTON_RIGHT, 5, 6)}}, {2, 2, 0, 5, 6, false}},
        PollCase{"MotionAfterAPressInTheSamePollIsIgnored",
                 {{Down(SDL_BUTTON_LEFT, 10, 20), Motion(30, 40)}}, {1, 1, 0, 10, 20, false}},
        PollCase{"MotionBeforeThePressCounts",
                 {{Motion(30, 40), Down(SDL_BUTTON_RIGHT, 10, 20), Motion(50, 60)}},
                 {2, 2, 0, 10, 20, false}},
        PollCase{"NextPollTracksMotionAgain",
                 {{Down(SDL_BUTTON_LEFT, 10, 20), Motion(30, 40)}, {Motion(50, 60)}},
                 {1, 0, 0, 50, 60, false}},
        PollCase{"MiddlePressRecordsPositionOnly",
                 {{Down(SDL_BUTTON_MIDDLE, 11, 12)}}, {0, 0, 0, 11, 12, false}},
        PollCase{"MotionAfterAMiddlePressIsRecorded",
                 {{Down(SDL_BUTTON_MIDDLE, 11, 12), Up(SDL_BUTTON_MIDDLE, 1, 2), Motion(13, 14)}},
                 {0, 0, 0, 13, 14, false}},
        PollCase{"PressAndReleaseInOnePoll",
                 {{Down(SDL_BUTTON_LEFT, 1, 2), Up(SDL_BUTTON_LEFT, 3, 4)}},
                 {0, 1, 1, 1, 2, false}},
        PollCase{"ReleasedResetsAtTheNextPoll",
                 {{Down(SDL_BUTTON_LEFT, 1, 2), Up(SDL_BUTTON_LEFT, 3, 4)}, {}},
                 {0, 0, 0, 1, 2, false}},
        // A release whose press came before the program started, or went to
        // another window, must not turn a button on.
        PollCase{"ReleaseWithoutAPressHoldsNothing",
                 {{Up(SDL_BUTTON_LEFT, 1, 2), Up(SDL_BUTTON_RIGHT, 3, 4)}},
                 {0, 0, 3, 0, 0, false}},
        PollCase{"ReleaseDoesNotMoveThePointer",
                 {{Down(SDL_BUTTON_RIGHT, 1, 2)}, {Up(SDL_BUTTON_RIGHT, 8, 9)}},
                 {0, 0, 2, 1, 2, false}},
        PollCase{"HeldCarriesOverPressedResets",
                 {{Down(SDL_BUTTON_LEFT, 1, 1), Down(SDL_BUTTON_RIGHT, 2, 2)}, {}},
                 {3, 0, 0, 2, 2, false}},
        PollCase{"ReleasingOneButtonKeepsTheOther",
                 {{Down(SDL_BUTTON_LEFT, 1, 1), Down(SDL_BUTTON_RIGHT, 2, 2)},
                  {Up(SDL_BUTTON_LEFT, 0, 0)}},
                 {2, 0, 1, 2, 2, false}}),
    [](const auto& info) { return info.param.name; });

// Every field starts at zero however the state is made, the stopwatch mark
// too: memory full of ones shows a field that the construction leaves alone.
TEST(InputState, StartsWithEveryFieldZero) {
    using Construct = CInput* (*)(void*);
    // The forms are not equivalent: the first default-initialises, which leaves a member without
    // an initialiser untouched, while the other two may zero it first.
    const struct {
        const char* form;
        Construct construct;
    } forms[] = {
        {"CInput", [](void* at) { return new (at) CInput; }},
        {"CInput()", [](void* at) { return new (at) CInput(); }},
        {"CInput{}", [](void* at) { return new (at) CInput{}; }},
    };
    for (const auto& form : forms) {
        SCOPED_TRACE(form.form);
        alignas(CInput) unsigned char memory[sizeof(CInput)];
        // Must come before the construction, and again for each form, or zeros already in the
        // memory could hide an unset field.
        std::memset(memory, 0xff, sizeof memory);
        const CInput* made = form.construct(memory);
        EXPECT_EQ(made->held, 0);
        EXPECT_EQ(made->pressed, 0);
        EXPECT_EQ(made->released, 0);
        EXPECT_EQ(made->x, 0);
        EXPECT_EQ(made->y, 0);
        EXPECT_FALSE(made->quit);
        EXPECT_EQ(made->start, 0u);
        // Placement new has no matching delete here: the storage is a local array, so only the
        // destructor is run.
        made->~CInput();
    }
}

}  // namespace
