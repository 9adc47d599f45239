// SPDX-License-Identifier: GPL-3.0-or-later
// The hot-spot table: rectangles include their edges, and the small actions other screens use.
#include <vector>

#include "graphics/screen.hpp"
#include "input/mouse.hpp"
#include "puzzle/game_state.hpp"
#include "puzzle/hotspots.hpp"
#include "support/test_machine.hpp"

namespace {

using puzzle::game;
using testing_support::Pixel;

// Tests CheckHotSpot, which takes a rectangle and an action id and acts when the pointer lies
// inside the rectangle. PointAt writes the pointer position straight into the shared input state,
// so it has to run before the check, and the position then holds for later calls. Results are read
// from the shared game object, from screen pixels or, for picture steps, from the time that passed
// on the clock.
class HotSpotTest : public testing_support::MachineTest {
protected:
    static void PointAt(int x, int y) {
        input::state.PointerX = static_cast<int16_t>(x);
        input::state.PointerY = static_cast<int16_t>(y);
    }
};

TEST_F(HotSpotTest, RectangleEdgesBelongToIt) {
    struct Case {
        int x, y;
        bool acts;
    };
    // Both corners, (10, 20) and (30, 40), belong to the rectangle, and one pixel beyond any of
    // the four sides is already outside.
    const Case cases[] = {{10, 20, true},  {30, 40, true},  {9, 20, false},
                          {31, 40, false}, {10, 19, false}, {30, 41, false}};
    for (const Case& c : cases) {
        // Action 21 sets this flag, so without the reset a hit in one case would make a following
        // miss look like a hit.
        game.DoneFlag = 0;
        PointAt(c.x, c.y);
        puzzle::CheckHotSpot(10, 20, 30, 40, 21);
        EXPECT_EQ(game.DoneFlag, c.acts ? 1 : 0) << c.x << "," << c.y;
    }
}

// The flags and values of the game state, by name.
using Field = int16_t puzzle::GameState::*;
// Pairs a member pointer with its name, so one loop can compare the fields and a failure can say
// which one differs.
struct NamedField {
    const char* name;
    Field field;
};
// Only fields listed here are compared. A field added to GameState needs a row too, or an action
// that changes it by mistake goes unnoticed.
constexpr NamedField kFields[] = {
    {"DoneFlag", &puzzle::GameState::DoneFlag},
    {"BackToMenu", &puzzle::GameState::BackToMenu},
    {"SlotChoice", &puzzle::GameState::SlotChoice},
    {"MenuState", &puzzle::GameState::MenuState},
    {"MenuItem", &puzzle::GameState::MenuItem},
    {"OverHotSpot", &puzzle::GameState::OverHotSpot},
    {"CurrentPicture", &puzzle::GameState::CurrentPicture},
    {"ChosenPicture", &puzzle::GameState::ChosenPicture},
    {"SizeIndex", &puzzle::GameState::SizeIndex},
    {"TutorialStep", &puzzle::GameState::TutorialStep},
    {"HallTab", &puzzle::GameState::HallTab},
    {"HallPicture", &puzzle::GameState::HallPicture},
    {"HallRedraw", &puzzle::GameState::HallRedraw},
    {"HallExit", &puzzle::GameState::HallExit},
    {"SeePuzzleShown", &puzzle::GameState::SeePuzzleShown},
    {"TextColour", &puzzle::GameState::TextColour},
    {"PromptColour", &puzzle::GameState::PromptColour},
    {"ItemColour", &puzzle::GameState::ItemColour},
    {"PanelColour", &puzzle::GameState::PanelColour},
    {"FrameColour", &puzzle::GameState::FrameColour},
};

// The actions that only set flags or values: each changes what its case says and nothing
// else of the game state; the ids without an action change nothing at all.
TEST_F(HotSpotTest, FlagActionsChangeTheirValuesOnly) {
    struct Setting {
        Field field;
        int value;
    };
    // The before values are laid over a fresh state, and the after values over that. An empty
    // after list therefore means that nothing may change.
    struct Case {
        int id;
        std::vector<Setting> before, after;
    };
    using G = puzzle::GameState;
    // Action 6, for example, starts with CurrentPicture 2 and must end with ChosenPicture 2 and
    // CurrentPicture -1. Actions 44 and 45 move HallPicture down and up within 0 to 3.
    const Case cases[] = {
        {6, {{&G::CurrentPicture, 2}}, {{&G::ChosenPicture, 2}, {&G::CurrentPicture, -1}}},
        {21, {}, {{&G::DoneFlag, 1}}},
        {22, {}, {{&G::SlotChoice, 1}}},
        {23, {}, {{&G::SlotChoice, 2}}},
        {27, {}, {{&G::BackToMenu, 1}}},
        {39, {{&G::TutorialStep, 3}}, {{&G::TutorialStep, 4}}},
        {46, {}, {{&G::HallExit, 1}}},
        {47, {}, {{&G::OverHotSpot, 1}}},
        // The hall of fame's picture steps ask for a redraw only when they move.
        {44, {{&G::HallPicture, 2}}, {{&G::HallPicture, 1}, {&G::HallRedraw, 1}}},
        {45, {{&G::HallPicture, 2}}, {{&G::HallPicture, 3}, {&G::HallRedraw, 1}}},
        {44, {{&G::HallPicture, 0}}, {}},
        {45, {{&G::HallPicture, 3}}, {}},
        {24, {}, {}},
        {25, {}, {}},
        {48, {}, {}},
        {-1, {}, {}},
    };
    // The point lies inside the rectangle used for each case, so an id that changes nothing does
    // so because of the id and not because the pointer missed.
    PointAt(5, 5);
    for (const Case& c : cases) {
        game = puzzle::GameState{};
        for (const Setting& s : c.before) {
            game.*s.field = static_cast<int16_t>(s.value);
        }
        // Copied after the before values are set but ahead of the call, so whatever the after list
        // does not name is expected to keep its value.
        puzzle::GameState expected = game;
        for (const Setting& s : c.after) {
            expected.*s.field = static_cast<int16_t>(s.value);
        }
        puzzle::CheckHotSpot(0, 0, 9, 9, c.id);
        for (const NamedField& f : kFields) {
            EXPECT_EQ(game.*f.field, expected.*f.field) << "id " << c.id << ": " << f.name;
        }
    }
}

TEST_F(HotSpotTest, PictureStepsStopAtTheEnds) {
    testing_support::GameFolder folder;
    folder.CopyAllData();
    PointAt(5, 5);
    struct Case {
        int id, from, to;
    };
    const int status = testing_support::RunUnderScript("wait 100", [] {
        // Id 7 steps forward and stops at 3, id 37 steps back and stops at 0. The first two cases
        // start at the ends and must stay there; the last two step onto them.
        for (const Case& c : {Case{7, 3, 3}, Case{37, 0, 0}, Case{7, 2, 3}, Case{37, 1, 0}}) {
            game.CurrentPicture = static_cast<int16_t>(c.from);
            const double before = platform::headless::Now();
            puzzle::CheckHotSpot(0, 0, 9, 9, c.id);
            EXPECT_EQ(game.CurrentPicture, c.to) << "id " << c.id << " from " << c.from;
            // A step fades the picture out, which takes clock ticks; a refused one does not.
            EXPECT_EQ(platform::headless::Now() - before > 0.05, c.from != c.to) << c.id;
        }
    });
    EXPECT_EQ(status, -1);
}

TEST_F(HotSpotTest, SizeOptionsMoveTheSelectionFrame) {
    PointAt(100, 100);
    // Colour 9 differs from both frame colours, 55 and 0, so an untouched pixel cannot pass for a
    // drawn or an erased frame.
    graphics::FillBox(0, 0, 319, 199, 9);
    for (int id = 17; id <= 20; ++id) {
        puzzle::CheckHotSpot(0, 0, 319, 199, id);
        EXPECT_EQ(game.SizeIndex, id - 17);
        for (int j = 0; j < 4; ++j) {
            // Ids 17 to 20 select sizes 0 to 3, whose frames are 30 pixels apart. Id 18 must light
            // (65, 82) and (250, 108) and leave the other three frames in colour 0.
            const int expected = j == id - 17 ? 55 : 0;
            EXPECT_EQ(Pixel(65, 52 + 30 * j), expected) << id << " frame " << j;
            EXPECT_EQ(Pixel(250, 78 + 30 * j), expected) << id << " frame " << j;
        }
        EXPECT_EQ(Pixel(100, 60), 9);  // inside a frame nothing is drawn
    }
}

TEST_F(HotSpotTest, HallTabsFrameTheChosenTab) {
    PointAt(100, 50);
    const int lefts[4] = {45, 100, 156, 212};
    for (int id = 40; id <= 43; ++id) {
        // Cleared for each tab, so that every action has to ask for the redraw itself.
        game.HallRedraw = 0;
        puzzle::CheckHotSpot(45, 35, 266, 75, id);
        EXPECT_EQ(game.HallTab, id - 40);
        EXPECT_EQ(game.HallRedraw, 1);
        for (int j = 0; j < 4; ++j) {
            // Samples the left edge of each tab. Id 41 must show colour 63 at x = 100 and 0 at 45,
            // 156 and 212, so the previous tab's frame has to go as well.
            EXPECT_EQ(Pixel(lefts[j], 50), j == id - 40 ? 63 : 0) << id << " tab " << j;
        }
    }
}

TEST_F(HotSpotTest, TutorialPieceIsCopiedToTheFrame) {
    PointAt(60, 20);
    for (int y = 10; y <= 40; ++y) {
        for (int x = 50; x <= 80; ++x) {
            graphics::PlotPixel(x, y, (x + y) % 200);
        }
    }
    // The rectangle is also the source of the copy: its corner (50, 10) lands at (263, 109), and
    // the action moves the tutorial on by a step.
    puzzle::CheckHotSpot(50, 10, 80, 40, 38);
    EXPECT_EQ(game.TutorialStep, 1);
    for (int y = 0; y <= 30; y += 5) {
        for (int x = 0; x <= 30; x += 5) {
            // For x = 5 and y = 10, pixel (268, 119) must hold (55 + 20) % 200 = 75, the colour
            // plotted at (55, 20). The samples include offsets 0 and 30, so the outermost lines of
            // the copy are covered.
            EXPECT_EQ(Pixel(263 + x, 109 + y), (50 + x + 10 + y) % 200);
        }
    }
}

}  // namespace
