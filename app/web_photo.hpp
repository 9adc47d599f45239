// SPDX-License-Identifier: GPL-3.0-or-later
// The page's photo controls (src/platform/web/photo.js) in the game: a photograph the browser
// has decoded made into a puzzle picture as tessal2-picture makes it, put in place of a shipped
// picture in the game's folder, and the shipped picture brought back. The page asks for each
// as a task (platform::web::SetPageTask) and hears the result through library_photo.js.
#pragma once

#include <cstdint>

namespace photo {

/// The tasks, as the page numbers them.
enum class PhotoTask : int {
    Make = 1,     // the photograph of width a x height b the page holds
    Keep = 2,     // the picture made last, as puzzle picture a (1..4)
    Restore = 3,  // the shipped puzzle picture a (1..4) and its best times
};

/// Does one of the page's photo tasks.
void DoPhotoTask(int kind, int a, int b);

}  // namespace photo

extern "C" {

/// The page puts the photograph it holds at pixels: width x height, 4 bytes a pixel (red, green,
/// blue, alpha), row by row.
void tessal_page_photo_pixels(uint8_t* pixels);
/// The picture file made, its bytes and how many; or, with no bytes, the line saying why not.
void tessal_page_photo_made(const char* line, const uint8_t* bytes, int size);
/// A picture kept or restored: an empty line, or the line saying what went wrong.
void tessal_page_photo_done(const char* line);
}
