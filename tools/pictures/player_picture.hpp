// SPDX-License-Identifier: GPL-3.0-or-later
// The player's own puzzle pictures: a photograph in place of a shipped picture, in the
// player's folder, and the shipped picture brought back.
#pragma once

#include <string>

#include "game_picture.hpp"

namespace pictures {

/// The file of puzzle picture 1..4, "Puzzle1.v~l" .. "Puzzle4.v~l".
std::string PictureFileName(int number);
/// Where the best times of shipped picture 1..4 are kept while the player's own stands in its
/// place: "ptimes1.vl!" .. "ptimes4.vl!", the picture's 20 records of "ptimes.vl!".
std::string KeptTimesFileName(int number);

/// The bytes of a puzzle picture file made from a photograph read already, the way up it is
/// seen. False, with the reason, when it is smaller than the puzzle's 300 x 150 pixels.
bool PuzzlePictureFileFrom(RgbaImage photo, std::string& fileBytes, std::string& error);

/// In the current folder, the player's: puts the picture file in place of picture 1..4, keeps
/// the best times of the shipped picture in KeptTimesFileName (unless they are kept already:
/// a second picture of the player's own replaces the first) and starts the picture's hall of
/// fame afresh, every place open. False, with a line saying what was left, when a file could
/// not be read or written.
bool PutPlayerPicture(int number, const std::string& fileBytes, std::string& error);

/// In the current folder: takes the player's own picture 1..4 away and puts the kept best
/// times back. Sets `changed` when there was anything to undo. The shipped picture's link is
/// made again by the data folder's set-up. False, with a line, when a file could not be read
/// or written; the kept times stay until they are back.
bool RestoreShippedPicture(int number, bool& changed, std::string& error);

}  // namespace pictures
