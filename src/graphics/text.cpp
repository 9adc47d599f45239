// SPDX-License-Identifier: GPL-3.0-or-later
// The game's bitmap font ("standard.vlf") and the text renderer with its ten styles.
#include "graphics/text.hpp"

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <vector>

#include "common/byte_reader.hpp"
#include "common/numeric.hpp"
#include "graphics/screen.hpp"
#include "music/music_state.hpp"
#include "platform/files.hpp"
#include "platform/platform.hpp"

namespace graphics {

namespace {

constexpr char kFontFile[] = "standard.vlf";
constexpr int kCells = 16384;

// The message goes to the top left of the character grid and the program ends; the reason,
// when there is one, goes only to the machine with the file's name.
[[noreturn]] void FontFails(const std::string& message, const std::string& reason = "") {
    SetTextCursor(1, 1);
    PrintText(message, true);
    platform::FileFails(kFontFile, reason.empty() ? message : message + " (" + reason + ")");
    platform::EndProgram(1);
}

// A glyph cell, counted from 1; cells beyond the table read as paper.
inline bool Cell(long p) { return p >= 1 && p <= kCells && font.FontBits[p] != 0; }

// Colours are 16-bit integers; PlotPixel keeps their low 8 bits.
inline int Colour16(long v) { return common::Wrap16(static_cast<int>(v)); }

// ---- The ten text styles ----

// What a style needs to ink one glyph cell at the pen.
struct Pen {
    int stepX, stepY, colour;
    int top;         // the row above the glyph's first (the pen's start)
    int gradient;    // the colour step per row of styles 3, 4 and 6
    int strokeStep;  // the colour step of style 2
};

// Where the pen starts: styles 1 and 4 move left by a third of the height for their slant,
// style 5 sits over its button; all three move up 8 rows.
void StartOf(int style, int x, int y, int& penX, int& top) {
    if (style == 5) {
        penX = x - 4;
        top = y - 8;
    } else if (style == 1 || style == 4) {
        top = y - 8;
        penX = common::RoundToInt(static_cast<float>(x - 8) - static_cast<float>(top) / 3.0f);
    }
}

// The gradient step, made for glyphs 8 rows high.
int GradientStep(int glyphHeight, int stepY) {
    const int g = (glyphHeight + 1) * stepY;
    // Safer than the original: a vertical step of 0 (or a font with no rows) gives no gradient
    // instead of a division by zero.
    if (g == 0) {
        return 0;
    }
    const float per = 63.0f / static_cast<float>(g);
    return common::RoundToInt(glyphHeight == 8 ? per - 0.5f : per + 0.5f);
}

// Every point of the block from the pen to stepX right and stepY down, both ends included.
template <typename Plot> void Block(const Pen& pen, int px, int py, Plot plot) {
    for (int m = px; m <= px + pen.stepX; ++m) {
        for (int n = py; n <= py + pen.stepY; ++n) {
            plot(m, n);
        }
    }
}

// Style 1: slanted.
void InkSlanted(const Pen& pen, int px, int py) {
    const auto slanted = [&pen](int m, int n) {
        PlotPixel(static_cast<float>(m) + 0.4f * static_cast<float>(n), static_cast<float>(n),
                  pen.colour);
    };
    if (pen.stepY == 1) {
        slanted(px, py);
    } else {
        Block(pen, px, py, slanted);
    }
}

// Style 2: a short vertical stroke whose colour steps down the glyph.
void InkStroke(const Pen& pen, int px, int py) {
    DrawEllipse(px, py, static_cast<float>(pen.stepY),
                Colour16(pen.colour + 9L + static_cast<long>(pen.strokeStep) * (py - pen.top)),
                4.0f);
}

// Style 3: a vertical gradient, outlined on the left and top wherever the background is 0.
void InkGradient(const Pen& pen, int px, int py) {
    Block(pen, px, py, [&pen](int m, int n) {
        PlotPixel(m, n, Colour16(static_cast<long>(n - pen.top) * pen.gradient + pen.colour - 1));
        if (ReadPixel(m - 1, n) == 0) {
            PlotPixel(m - 1, n, Colour16(pen.colour + 62L));
        }
        if (ReadPixel(m, n - 1) == 0) {
            PlotPixel(m, n - 1, Colour16(pen.colour + 62L));
        }
    });
}

// Style 4: the slanted gradient with a left outline.
void InkSlantedGradient(const Pen& pen, int px, int py) {
    Block(pen, px, py, [&pen](int m, int n) {
        const float slant = 0.4f * static_cast<float>(n);
        PlotPixel(static_cast<float>(m) + slant, static_cast<float>(n),
                  Colour16(static_cast<long>(n - pen.top) * pen.gradient + pen.colour - 1));
        if (ReadPixel(static_cast<float>(m - 1) + slant, static_cast<float>(n)) == 0) {
            PlotPixel(static_cast<float>(m - 1) + slant, static_cast<float>(n),
                      Colour16(pen.colour + 62L));
        }
    });
}

// Style 5, the menu buttons': a short flat ellipse at even columns only.
void InkButton(const Pen& pen, int px, int py) {
    if (px % 2 == 0) {
        DrawEllipse(px, py, static_cast<float>(pen.stepY), pen.colour, 0.1f);
    }
}

// Style 6: the gradient upwards, with random drips above the glyph's top row.
void InkDripping(const Pen& pen, int px, int py) {
    const int d = py - pen.top;
    PlotPixel(px, py, Colour16(pen.colour + 64L - static_cast<long>(pen.gradient) * d));
    if (d == pen.stepY) {
        const int n = static_cast<int>(platform::Rnd() * 6.0f) + 1;
        const int s = 55 / n;
        for (int i = 0; i < n; ++i) {
            PlotPixel(px, py - n + i, Colour16(2L * pen.colour + 64 + static_cast<long>(i) * s));
        }
    }
}

// Styles 7 and 10: plain, a dot or a block.
void InkPlain(const Pen& pen, int px, int py) {
    if (pen.stepX == 1 && pen.stepY == 1) {
        PlotPixel(px, py, pen.colour);
    } else {
        Block(pen, px, py, [&pen](int m, int n) { PlotPixel(m, n, pen.colour); });
    }
}

// Style 8: extruded downwards, four pixels from light to the colour.
void InkExtrudedDown(const Pen& pen, int px, int py) {
    PlotPixel(px, py, Colour16(pen.colour + 45L));
    PlotPixel(px, py + 1, Colour16(pen.colour + 30L));
    PlotPixel(px, py + 2, Colour16(pen.colour + 15L));
    PlotPixel(px, py + 3, pen.colour);
}

// Style 9: extruded down and to the right.
void InkExtrudedDiagonal(const Pen& pen, int px, int py) {
    PlotPixel(px, py, Colour16(pen.colour + 45L));
    PlotPixel(px + 1, py + 1, Colour16(pen.colour + 30L));
    PlotPixel(px + 2, py + 2, Colour16(pen.colour + 15L));
    PlotPixel(px + 3, py + 3, pen.colour);
}

// Any other style inks nothing.
void InkNothing(const Pen&, int, int) {}

using InkStyle = void (*)(const Pen&, int, int);
constexpr InkStyle kInkStyles[11] = {
    InkNothing,  InkSlanted, InkStroke,       InkGradient,         InkSlantedGradient, InkButton,
    InkDripping, InkPlain,   InkExtrudedDown, InkExtrudedDiagonal, InkPlain,
};

}  // namespace

void LoadFont() {
    // Safer than the original: the font was opened for writing too, which made an empty file
    // when there was none, and a font it could not read or of 0 or 1 byte was deleted and
    // called not found. The font is only read now and nothing is made or deleted: a missing
    // font, or one of 0 or 1 byte, is not found as the game has it; one that is there but
    // cannot be read (no read permission, a link that loops, a FIFO, a huge file) says so.
    std::string bytes;
    const int error = platform::ReadWholeFile(kFontFile, bytes, kFontFileBound);
    if (error != 0 && error != ENOENT) {
        FontFails("Font file unreadable!", platform::FileProblemText(error));
    }
    if (bytes.size() < 2) {
        FontFails("Font File Not Found!");
    }
    LoadFontBytes(common::AsBytes(bytes));
    // Safer than the original: a font whose glyphs hold no ink at all (a file zeroed or cut
    // short before its glyphs) played on with every text and the clock invisible.
    if (std::none_of(std::begin(font.FontBits), std::end(font.FontBits),
                     [](auto bit) { return bit != 0; })) {
        FontFails("Font file damaged!");
    }
}

void LoadFontBytes(std::span<const uint8_t> bytes) {
    // Kept as the game has it: whatever the file lacks reads as 0, so a file cut short has
    // smaller or no glyphs rather than being refused. Each word is read a byte at a time, so
    // that a file ending inside one still gives its low byte.
    common::ByteReader r(bytes);
    const auto word = [&r] {
        const int low = r.U8();
        const int high = r.U8();
        return low | (high << 8);
    };
    r.Seek(6);
    const auto width = static_cast<int16_t>(word());
    const auto height = static_cast<int16_t>(word());
    // Safer than the original: a font whose glyphs would not fit the 16384 cells (W x H above
    // 128) is refused with a message instead of writing past the table.
    if (width > 0 && height > 0 && width * height > 128) {
        FontFails("Font file damaged!");
    }
    font = FontState{};
    font.GlyphWidth = width;
    font.GlyphHeight = height;
    // W x H x 8 words of 16 bits, bit 0 first, from byte 30.
    // Safer than the original: a width or height of 0 or less reads no glyphs at all (two
    // negative sizes would otherwise make a large positive count).
    const long words = (width > 0 && height > 0) ? 8L * width * height : 0;
    r.Seek(30);
    long p = 1;
    for (long w = 0; w < words; ++w) {
        const int bits = word();
        for (int d = 0; d <= 15; ++d, ++p) {
            if (bits & (1 << d)) {
                font.FontBits[p] = 1;
            }
        }
    }
}

void DrawText(const std::string& text, int x, int y, int stepX, int stepY, int style, int colour) {
    const int w = font.GlyphWidth, h = font.GlyphHeight;
    int penX = x;
    Pen pen{stepX, stepY, colour, y, GradientStep(h, stepY), 0};
    StartOf(style, x, y, penX, pen.top);
    // Style 2's colour step.
    const int g = (h + 1) * stepY;
    pen.strokeStep = g != 0 ? 54 / g : 0;
    const InkStyle ink = style >= 1 && style <= 10 ? kInkStyles[style] : InkNothing;

    for (const char ch : text) {
        music::TickIfPlaying();
        const int k = static_cast<unsigned char>(ch);
        const bool hasGlyph = k >= 1 && k <= 128;
        const long first = static_cast<long>(k - 1) * w * h + 1;
        for (int u = 0; u < w; ++u) {
            int penY = pen.top;
            for (int v = 0; v < h; ++v) {
                penY += stepY;
                if (hasGlyph && Cell(first + static_cast<long>(u) * h + v)) {
                    ink(pen, penX, penY);
                }
            }
            penX += stepX;
        }
        if (style == 7 || style == 8 || style == 9) {
            --penX;
        }
    }
}

void DrawLines(std::span<const TextLine> lines) {
    for (const TextLine& l : lines) {
        DrawText(l.text, l.x, l.y, l.stepX, l.stepY, l.style, l.colour);
    }
}

void DrawLabel(const std::string& text, int row, int column, int x, int y, int colour,
               bool newLine) {
    SetTextCursor(row, column);
    PrintText(text, newLine);
    DrawText(text, x, y, 1, 1, 1, colour);
}

void DrawTime(int x, int y, int seconds, int style, int colour) {
    const int hours = seconds / 3600;
    const int minutes = (seconds - 3600 * hours) / 60;
    const int secs = seconds - 3600 * hours - 60 * minutes;
    auto field = [](int v) {
        std::string digits = std::to_string(v);
        return digits.size() == 1 ? "0" + digits : digits;
    };
    DrawText(field(hours) + ":" + field(minutes) + ":" + field(secs), x, y, 1, 1, style, colour);
}

}  // namespace graphics
