// SPDX-License-Identifier: GPL-3.0-or-later
// The hall of fame screen: ranking a finished game, initials entry, the table view.
#include "halloffame/hall_of_fame.hpp"

#include <algorithm>
#include <utility>

#include "graphics/palette.hpp"
#include "graphics/screen.hpp"
#include "graphics/text.hpp"
#include "halloffame/best_times.hpp"
#include "input/input_state.hpp"
#include "input/mouse.hpp"
#include "input/waits.hpp"
#include "music/fm_driver.hpp"
#include "music/music_state.hpp"
#include "platform/platform.hpp"
#include "puzzle/clock.hpp"
#include "puzzle/game_state.hpp"
#include "selection/picture_file.hpp"
#include "selection/selection_state.hpp"

namespace halloffame {

namespace {

// The size tab of a piece count: 50, 150, 200, 450 pieces.
int16_t TabOf(int pieceCount) {
    // A count not listed falls to tab 0 together with 50, so the result is a valid tab, 0..3,
    // whatever comes in.
    switch (pieceCount) {
    case 150: return 1;
    case 200: return 2;
    case 450: return 3;
    default: return 0;
    }
}

// Initials are exactly three characters with no terminator, so they must not be handled as C
// strings.
void CopyInitials(char (&to)[3], const char (&from)[3]) { std::copy(from, from + 3, to); }

void RankingScreen() {
    graphics::ClearScreen();
    graphics::LoadTiledScreenPalette({{10, 5, 0}, {9, 4, 0}, {8, 3, 0}, {7, 2, 0}});
    selection::TileBackground();
}

void Congratulate(int place) {
    graphics::DrawText("Hall of Fame", 70, 10, 2, 2, 4, 66);
    if (place == 1) {
        graphics::DrawText("Congratulations!", 35, 30, 2, 3, 4, 189);
        graphics::DrawText("You have the best finishing time!", 32, 60, 1, 1, 6, 237);
        graphics::DrawText("You have the best finishing time!", 32, 62, 1, 1, 2, 6);
        graphics::DrawTime(120, 90, hall.FinishTime, 6, 191);
    } else {
        graphics::DrawText("Congratulations!", 35, 30, 2, 2, 3, 189);
        graphics::DrawText("You've made it to the hall of fame!", 37, 60, 1, 1, 9, 136);
        graphics::DrawTime(129, 86, hall.FinishTime, 8, 201);
    }
}

void DrawTable(int mode) {
    // Cleared before drawing, so that the view's inner loop ends again only on a new request.
    hall.HallRedraw = 0;
    graphics::FillBox(100, 24, 200, 34, 0);
    std::string title = "Puzzle  ";
    // The last of the eight characters is replaced by the digit: picture 0 shows as 1, picture 3
    // as 4.
    title[7] = static_cast<char>('1' + hall.HallPicture);
    graphics::DrawText(title, 120, 24, 1, 1, 9, 2);
    graphics::FillBox(88, 80, 235, 158, 0);
    // Places 1..5 are added to this base. Picture 2 with tab 1 gives 45, so records 46..50; the
    // last page, picture 3 with tab 3, ends at record 80.
    const int base = hall.HallTab * 5 + hall.HallPicture * 20;
    const bool finishedShown =
        mode == 2 && hall.HallPicture == hall.FinishedPicture && hall.HallTab == hall.FinishedTab;
    bool highlighted = false;
    for (int place = 1; place <= 5; ++place) {
        const int y = 81 + 16 * (place - 1);
        int colour = 201;
        // The row is found by its time, not by its place. Only the first match is lit, which is
        // the new entry, because it is placed ahead of equal times.
        if (finishedShown && !highlighted && best.Times[base + place] == hall.FinishTime) {
            colour = 138;
            highlighted = true;
        }
        const char* initials = best.BestInitials[base + place];
        std::string text;
        for (int i = 0; i < 3; ++i) {
            text += initials[i];
            text += '.';
        }
        graphics::DrawText(text, 92, y, 1, 1, 9, colour);
        graphics::DrawTime(175, y, best.Times[base + place], 9, colour);
    }
}

// Draws the fixed parts once, then alternates between drawing the table and polling for input. The
// hot spots' actions answer through HallRedraw and HallExit in the shared state, and the loop acts
// on those flags.
void View(int mode) {
    input::ShowPointer();
    input::HidePointer();
    graphics::ClearScreen();
    graphics::ResetPalette();
    graphics::LoadRampPalette();
    graphics::SetDacColor(15, 62, 62, 62);
    for (int t = 1; t <= 2; ++t) {
        const int colour = 200 + 5 * t;
        graphics::DrawBox(5 - t, 165 - t, 140 - t, 190 - t, colour);
        graphics::DrawBox(200 - t, 165 - t, 315 - t, 190 - t, colour);
        graphics::DrawBox(145 - t, 165 - t, 195 - t, 190 - t, colour);
    }
    graphics::DrawText("Hall of Fame", 70, 10, 2, 2, 4, 66);
    graphics::DrawText("  50    150    200    450 ", 50, 40, 1, 2, 3, 2);
    graphics::DrawText("pieces  pieces  pieces  pieces", 50, 60, 1, 1, 9, 2);
    graphics::DrawText("Previous Puzzle          Next Puzzle", 13, 167, 1, 2, 3, 130);
    graphics::DrawText("EXIT", 154, 167, 1, 2, 2, 192);
    for (int place = 1; place <= 5; ++place) {
        std::string number = "  ";
        number[1] = static_cast<char>('0' + place);
        graphics::DrawText(number, 68, 81 + 16 * (place - 1), 1, 1, 9, 201);
    }
    // The view opens on the first picture and tab, or after a game (mode 2) on the page just
    // played. This is why the finished page is kept in fields of its own.
    hall.HallTab = 0;
    hall.HallPicture = 0;
    hall.HallRedraw = 0;
    hall.HallExit = 0;
    if (mode == 2) {
        hall.HallPicture = hall.FinishedPicture;
        hall.HallTab = hall.FinishedTab;
    }
    input::InputState& in = input::state;
    // The pointer is always inside this rectangle: it selects the current tab.
    input::CheckHotSpot(in.PointerX - 5, in.PointerY - 5, in.PointerX + 5, in.PointerY + 5,
                        input::kHallTab + hall.HallTab);
    for (;;) {
        DrawTable(mode);
        input::ShowPointer();
        // The latch starts closed, so a button still held from the last click does nothing until
        // it is released. Without it one long press would step through several pictures.
        in.ButtonLatch = 1;
        for (;;) {
            const std::string key = input::ReadKey();
            const input::MouseReading mouse = input::MouseRead();
            // Mode 2 comes here with the FM chip reset, so only mode 1 steps the song.
            if (mode == 1) {
                music::TickIfOn();
            }
            input::UpdatePointer(mouse);
            if (mouse.left == 0) {
                in.ButtonLatch = 0;
            }
            if (mouse.left != 0 && in.ButtonLatch == 0) {
                for (const input::HotSpot& s : kViewSpots) {
                    input::CheckHotSpot(s);
                }
                if (hall.HallRedraw == 1) {
                    break;
                }
                if (hall.HallExit == 1) {
                    input::HidePointer();
                    graphics::ClearScreen();
                    graphics::ResetPalette();
                    return;
                }
            }
            // Closed on any press, also one outside the spots, so dragging a held button onto a
            // spot does not trigger it.
            if (mouse.left != 0) {
                in.ButtonLatch = 1;
            }
            if (input::IsEsc(key)) {
                // Kept as the game has it: Esc leaves without resetting the palette, EXIT does.
                input::HidePointer();
                graphics::ClearScreen();
                return;
            }
        }
    }
}

// Wipes the strip under all three positions, then underlines position p (0..2); p = 2 gives
// columns 166..176.
void RedrawInitialsCursor(int p) {
    graphics::DrawBox(134, 153, 180, 154, 0);
    graphics::DrawBox(134 + 16 * p, 153, 144 + 16 * p, 154, 43);
}

}  // namespace

// Bubble sort, ascending, of entries 1..n, where times[0] holds n. The initials in `ranking` move
// in step with the times whatever span is passed, so the span has to be the times that belong to
// them. With n of 0 or 1 nothing moves.
void SortTimes(std::span<int16_t> times) {
    const int n = times[0];
    for (int i = n - 1; i >= 1; --i) {
        for (int j = 1; j <= i; ++j) {
            if (times[j] > times[j + 1]) {  // strictly: equal times keep their order
                std::swap(times[j], times[j + 1]);
                std::swap(ranking.Initials[j], ranking.Initials[j + 1]);
            }
        }
    }
}

// Merges the new time into the page's five, in memory only, and returns its place, or 0 when it is
// slower than all of them. With 100, 200, 300, 400, 500 and a finish of 250, the page becomes 100,
// 200, 250, 300, 400 and the result is 3. PlaceInitials must follow a nonzero result, since the
// initials beside the new time are not yet right.
int RankTime(int base, int16_t finishTime) {
    ranking.Times[0] = 6;
    for (int i = 1; i <= 5; ++i) {
        ranking.Times[i] = best.Times[base + i];
        CopyInitials(ranking.Initials[i], best.BestInitials[base + i]);
    }
    // Kept as the game has it: the new entry's initials are whatever the last ranking left in
    // entry 6; the placement below writes the typed ones over them.
    ranking.Times[6] = finishTime;
    // Six entries are sorted but five are copied back, so the slowest drops out.
    SortTimes(ranking.Times);
    for (int i = 1; i <= 5; ++i) {
        best.Times[base + i] = ranking.Times[i];
        CopyInitials(best.BestInitials[base + i], ranking.Initials[i]);
    }
    // A time equal to old ones makes the table, ahead of them.
    for (int place = 1; place <= 5; ++place) {
        if (ranking.Times[place] == finishTime) {
            return place;
        }
    }
    return 0;
}

// Expects the page as RankTime left it. The sort puts the new time after its equals, so their
// initials move down one row to free the first. With 10, 20, 20, 20, 30 and place 2, row 3's
// initials go to row 4 and row 2's to row 3, then row 2 takes the new ones.
void PlaceInitials(int base, int place, int16_t finishTime, const std::string& initials) {
    // Runs from the bottom up so that each row is copied before it is overwritten.
    for (int i = 5; i >= 2; --i) {
        if (best.Times[base + i] == finishTime) {
            CopyInitials(best.BestInitials[base + i], best.BestInitials[base + i - 1]);
        }
    }
    std::string padded = initials;
    // Cuts or fills to exactly three characters, the size of the record's field.
    padded.resize(3, ' ');
    std::copy(padded.begin(), padded.end(), best.BestInitials[base + place]);
}

std::string EnterInitials() {
    graphics::DrawText("Please type in your initials:", 58, 110, 1, 1, 9, 134);
    graphics::SetTextColor(233);
    graphics::SetTextCursor(19, 18);
    graphics::PrintText(" . . .", true);
    graphics::DrawBox(134, 153, 144, 154, 43);
    // Kept as the game has it: a position never typed stays empty, so letters typed after a
    // gap close up to the left when the three are joined.
    char letters[3] = {0, 0, 0};  // 0: never typed
    int p = 0;
    for (;;) {
        const std::string key = input::ReadKey();
        // A key of one character is an ordinary one; a key of two carries a scan code in its
        // second. Any other length is ignored and the loop polls again.
        if (key.size() == 1) {
            char c = key[0];
            if (c >= 'a' && c <= 'z') {
                c = static_cast<char>(c - 'a' + 'A');
            }
            if (c == input::kEnter) {
                break;
            }
            if (c == input::kEsc) {
                platform::EndProgram(0);  // the best-times file is not written
            }
            if (c >= 'A' && c <= 'Z') {
                graphics::FillBox(134 + 16 * p, 140, 145 + 16 * p, 152, 0);
                graphics::DrawText(std::string(1, c), 135 + 16 * p, 142, 1, 1, 9, 194);
                letters[p] = c;
                // The cursor stops at the third position, so more letters replace the last one: A,
                // B, C, D gives ABD.
                if (p < 2) {
                    ++p;
                }
                RedrawInitialsCursor(p);
            } else if (c == input::kBackspace) {
                graphics::FillBox(134 + 16 * p, 140, 145 + 16 * p, 152, 0);
                // A space, unlike 0, counts as typed and keeps its position when the letters are
                // joined.
                letters[p] = ' ';
                if (p > 0) {
                    --p;
                }
                RedrawInitialsCursor(p);
            }
        } else if (key.size() == 2) {
            // The cast keeps scan codes above 127 from turning negative where char is signed.
            const int scan = static_cast<uint8_t>(key[1]);
            if (scan == input::kScanLeft && p > 0) {
                --p;
            } else if (scan == input::kScanRight && p < 2) {
                ++p;
            }
            RedrawInitialsCursor(p);
        }
    }
    std::string joined;
    // A, Right, C leaves the middle at 0 and gives "AC", padded below to "AC ". Enter with nothing
    // typed gives three spaces.
    for (const char letter : letters) {
        if (letter != 0) {
            joined.push_back(letter);
        }
    }
    joined.resize(3, ' ');
    return joined;
}

// Mode 2 ranks the game just finished, takes the initials and saves before the table is shown;
// other modes go straight to the view.
void ShowHallOfFame(int mode) {
    if (mode == 2) {
        RankingScreen();
        input::SetMouseRange(0, 0, 636, 198);
        music::KeyOffChannels();
        music::ResetFmChip();
        // Read once and kept, so time spent typing initials does not count, and ranking, placement
        // and highlight all compare the same value.
        hall.FinishTime = puzzle::ElapsedSinceStart();
        hall.HallTab = TabOf(puzzle::board.PieceCount);
        const int base = hall.HallTab * 5 + selection::state.CurrentPicture * 20;
        hall.FinishedPicture = selection::state.CurrentPicture;
        hall.FinishedTab = hall.HallTab;
        const int place = RankTime(base, hall.FinishTime);
        if (place > 0) {
            Congratulate(place);
            const std::string initials = EnterInitials();
            PlaceInitials(base, place, hall.FinishTime, initials);
        }
        // Comes after the initials are in place, so the file never gets a new time with leftover
        // ones. It runs even when the time made no place.
        if (!WriteBestTimes()) {
            // Safer than the original: a failed write was passed over in silence and the new
            // time was lost without a word.
            graphics::DrawText("The best times could not be saved!", 40, 162, 1, 1, 9, 134);
            input::WaitForFreshClickOrKey(false);  // the music stays silent here
        }
    }
    View(mode);
}

// k is 0..3, and the first four entries of kViewSpots must be the tabs in that order. All four
// frames are erased first, so the old choice need not be known.
void SelectHallTab(int k) {
    const auto tabs = std::span(kViewSpots).first(4);
    const input::HiddenPointer hidden;
    for (const input::HotSpot& t : tabs) {
        graphics::DrawBox(t.left, t.top, t.right, t.bottom, 0);
    }
    const input::HotSpot& t = tabs[static_cast<std::size_t>(k)];
    graphics::DrawBox(t.left, t.top, t.right, t.bottom, 63);
    hall.HallTab = static_cast<int16_t>(k);
    hall.HallRedraw = 1;
}

// Meant for steps of -1 or +1: the bound is tested only at the end itself, so a larger step could
// pass it. At the first or last picture nothing changes and no redraw is asked for.
void StepHallPicture(int delta) {
    if (hall.HallPicture != (delta < 0 ? 0 : 3)) {
        hall.HallPicture = static_cast<int16_t>(hall.HallPicture + delta);
        hall.HallRedraw = 1;
    }
}

}  // namespace halloffame
