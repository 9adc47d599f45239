// SPDX-License-Identifier: GPL-3.0-or-later
// The hot-spot table: rectangles include their edges, and the small actions of every screen.
#include <vector>

#include "graphics/screen.hpp"
#include "halloffame/halloffame_state.hpp"
#include "input/hot_spot.hpp"
#include "input/input_state.hpp"
#include "input/mouse.hpp"
#include "puzzle/game_state.hpp"
#include "selection/selection_state.hpp"
#include "shell/shell_state.hpp"
#include "support/test_machine.hpp"

namespace {

using testing_support::Pixel;

// Calls input::CheckHotSpot directly with a rectangle and an action id, then reads back what the
// call left in the shared state structs or on the screen. The pointer is the hidden argument:
// PointAt must run before the call, and the position stays for later calls, so most tests set it
// once ahead of their loop. Flag and value actions are compared through a table of fields, drawing
// actions through sampled pixels. The picture steps run under a script because a step takes clock
// time.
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
    // Both corners hit, and each miss is one pixel off on one axis only, so each of the four
    // comparisons fails alone: (9, 20) misses by x on the left, (30, 41) by y at the bottom.
    const Case cases[] = {{10, 20, true},  {30, 40, true},  {9, 20, false},
                          {31, 40, false}, {10, 19, false}, {30, 41, false}};
    for (const Case& c : cases) {
        // Cleared for each case, since a 1 left by an earlier hit would make a miss look like a
        // hit.
        input::flags.DoneFlag = 0;
        PointAt(c.x, c.y);
        input::CheckHotSpot(10, 20, 30, 40, 21);
        EXPECT_EQ(input::flags.DoneFlag, c.acts ? 1 : 0) << c.x << "," << c.y;
    }
}

// The flags and values the hot-spot actions of every screen talk through, by name.
struct NamedField {
    const char* name;
    // Points into the live global state, so one loop can save, set and compare fields of different
    // structs.
    int16_t* field;
};
// A field that a case names must be listed here. Otherwise its expected change is silently dropped
// and its value is not restored between cases.
const NamedField kFields[] = {
    {"DoneFlag", &input::flags.DoneFlag},
    {"BackToMenu", &input::flags.BackToMenu},
    {"MenuState", &input::flags.MenuState},
    {"OverHotSpot", &input::flags.OverHotSpot},
    {"SlotChoice", &puzzle::game.SlotChoice},
    {"MenuItem", &puzzle::game.MenuItem},
    {"SeePuzzleShown", &puzzle::game.SeePuzzleShown},
    {"TextColour", &puzzle::game.TextColour},
    {"PromptColour", &puzzle::game.PromptColour},
    {"ItemColour", &puzzle::game.ItemColour},
    {"PanelColour", &puzzle::game.PanelColour},
    {"FrameColour", &puzzle::game.FrameColour},
    {"CurrentPicture", &selection::state.CurrentPicture},
    {"ChosenPicture", &selection::state.ChosenPicture},
    {"SizeIndex", &selection::state.SizeIndex},
    {"TutorialStep", &shell::state.TutorialStep},
    {"HallTab", &halloffame::hall.HallTab},
    {"HallPicture", &halloffame::hall.HallPicture},
    {"HallRedraw", &halloffame::hall.HallRedraw},
    {"HallExit", &halloffame::hall.HallExit},
};

// The actions that only set flags or values: each changes what its case says and nothing
// else of those; the ids without an action change nothing at all.
TEST_F(HotSpotTest, FlagActionsChangeTheirValuesOnly) {
    struct Setting {
        int16_t* field;
        int value;
    };
    struct Case {
        int id;
        // Values written before the call, and the only values that may differ after it; an empty
        // second list means nothing may change.
        std::vector<Setting> before, after;
    };
    input::HotSpotFlags& f = input::flags;
    puzzle::GameState& g = puzzle::game;
    selection::SelectionState& s = selection::state;
    halloffame::HallState& h = halloffame::hall;
    const Case cases[] = {
        {6, {{&s.CurrentPicture, 2}}, {{&s.ChosenPicture, 2}, {&s.CurrentPicture, -1}}},
        {21, {}, {{&f.DoneFlag, 1}}},
        {22, {}, {{&g.SlotChoice, 1}}},
        {23, {}, {{&g.SlotChoice, 2}}},
        {27, {}, {{&f.BackToMenu, 1}}},
        {39, {{&shell::state.TutorialStep, 3}}, {{&shell::state.TutorialStep, 4}}},
        {46, {}, {{&h.HallExit, 1}}},
        {47, {}, {{&f.OverHotSpot, 1}}},
        // The hall of fame's picture steps ask for a redraw only when they move.
        {44, {{&h.HallPicture, 2}}, {{&h.HallPicture, 1}, {&h.HallRedraw, 1}}},
        {45, {{&h.HallPicture, 2}}, {{&h.HallPicture, 3}, {&h.HallRedraw, 1}}},
        {44, {{&h.HallPicture, 0}}, {}},
        {45, {{&h.HallPicture, 3}}, {}},
        {24, {}, {}},
        {25, {}, {}},
        {48, {}, {}},
        {-1, {}, {}},
    };
    // Starting values, put back before each case so that the order of the cases does not matter:
    // the DoneFlag set by id 21 would otherwise still be 1 for id 22.
    std::vector<int16_t> start;
    for (const NamedField& n : kFields) {
        start.push_back(*n.field);
    }
    // Inside the 0 to 9 rectangle used below, so a case that expects no change tests the id and
    // not a missed rectangle.
    PointAt(5, 5);
    for (const Case& c : cases) {
        for (std::size_t k = 0; k < start.size(); ++k) {
            *kFields[k].field = start[k];
        }
        for (const Setting& b : c.before) {
            *b.field = static_cast<int16_t>(b.value);
        }
        // Taken after the case's own settings, then overwritten with its results. For id 44 from
        // picture 2, HallPicture starts as 2 and becomes 1, HallRedraw becomes 1, and the other
        // fields must keep their values.
        std::vector<int16_t> expected;
        for (const NamedField& n : kFields) {
            expected.push_back(*n.field);
        }
        for (const Setting& a : c.after) {
            for (std::size_t k = 0; k < start.size(); ++k) {
                if (kFields[k].field == a.field) {
                    expected[k] = static_cast<int16_t>(a.value);
                }
            }
        }
        input::CheckHotSpot(0, 0, 9, 9, c.id);
        for (std::size_t k = 0; k < start.size(); ++k) {
            EXPECT_EQ(*kFields[k].field, expected[k]) << "id " << c.id << ": " << kFields[k].name;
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
    // The long wait outlasts the four calls, so -1 shows that the function returned before the
    // script ran out.
    const int status = testing_support::RunUnderScript("wait 100", [] {
        for (const Case& c : {Case{7, 3, 3}, Case{37, 0, 0}, Case{7, 2, 3}, Case{37, 1, 0}}) {
            selection::state.CurrentPicture = static_cast<int16_t>(c.from);
            const double before = platform::headless::Now();
            input::CheckHotSpot(0, 0, 9, 9, c.id);
            EXPECT_EQ(selection::state.CurrentPicture, c.to) << "id " << c.id << " from " << c.from;
            // A step fades the picture out, which takes clock ticks; a refused one does not.
            EXPECT_EQ(platform::headless::Now() - before > 0.05, c.from != c.to) << c.id;
        }
    });
    EXPECT_EQ(status, -1);
}

TEST_F(HotSpotTest, SizeOptionsMoveTheSelectionFrame) {
    PointAt(100, 100);
    // Colour 9 is neither 55 nor 0, so a frame that was not drawn at all fails both expectations.
    graphics::FillBox(0, 0, 319, 199, 9);
    // The screen is not refilled between ids, so each pass also checks that the previous frame was
    // wiped: id 18 must turn (65, 82) to 55 and (65, 52) back to 0.
    for (int id = 17; id <= 20; ++id) {
        input::CheckHotSpot(0, 0, 319, 199, id);
        EXPECT_EQ(selection::state.SizeIndex, id - 17);
        for (int j = 0; j < 4; ++j) {
            const int expected = j == id - 17 ? 55 : 0;
            EXPECT_EQ(Pixel(65, 52 + 30 * j), expected) << id << " frame " << j;
            EXPECT_EQ(Pixel(250, 78 + 30 * j), expected) << id << " frame " << j;
        }
        EXPECT_EQ(Pixel(100, 60), 9);  // inside a frame nothing is drawn
    }
}

TEST_F(HotSpotTest, HallTabsFrameTheChosenTab) {
    PointAt(100, 50);
    // One sample column for each tab; the gaps are 55, 56 and 56, so they are listed and not
    // computed.
    const int lefts[4] = {45, 100, 156, 212};
    for (int id = 40; id <= 43; ++id) {
        // Cleared so that the 1 expected below comes from this call and not from the previous tab.
        halloffame::hall.HallRedraw = 0;
        input::CheckHotSpot(45, 35, 266, 75, id);
        EXPECT_EQ(halloffame::hall.HallTab, id - 40);
        EXPECT_EQ(halloffame::hall.HallRedraw, 1);
        for (int j = 0; j < 4; ++j) {
            EXPECT_EQ(Pixel(lefts[j], 50), j == id - 40 ? 63 : 0) << id << " tab " << j;
        }
    }
}

TEST_F(HotSpotTest, TutorialPieceIsCopiedToTheFrame) {
    PointAt(60, 20);
    // The sums run from 60 to 120, so no pixel of the piece is 0 and a shift along one axis
    // changes the colours.
    for (int y = 10; y <= 40; ++y) {
        for (int x = 50; x <= 80; ++x) {
            graphics::PlotPixel(x, y, (x + y) % 200);
        }
    }
    input::CheckHotSpot(50, 10, 80, 40, 38);
    EXPECT_EQ(shell::state.TutorialStep, 1);
    // Every fifth pixel, both edges included. At x 5, y 10 the source (55, 20) holds 75, which
    // must appear at (268, 119).
    for (int y = 0; y <= 30; y += 5) {
        for (int x = 0; x <= 30; x += 5) {
            EXPECT_EQ(Pixel(263 + x, 109 + y), (50 + x + 10 + y) % 200);
        }
    }
}

}  // namespace
