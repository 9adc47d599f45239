// SPDX-License-Identifier: GPL-3.0-or-later
// The game's bitmap font ("standard.vlf") and the text renderer with its ten styles.
#include "graphics/text.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "common/byte_reader.hpp"
#include "common/numeric.hpp"
#include "graphics/screen.hpp"
#include "music/music_state.hpp"
#include "platform/platform.hpp"

namespace graphics {

FontState font;

namespace {

constexpr char kFontFile[] = "standard.vlf";
constexpr int kCells = 16384;

// The message goes to the top left of the character grid and the program ends.
[[noreturn]] void FontFails(const std::string& message) {
    SetTextCursor(1, 1);
    PrintText(message, true);
    platform::EndProgram(1);
}

// A glyph cell, counted from 1; cells beyond the table read as paper.
inline bool Cell(long p) {
    return p >= 1 && p <= kCells && font.FontBits[p] != 0;
}

// Colours are 16-bit integers; PlotPixel keeps their low 8 bits.
inline int Colour16(long v) {
    return common::Wrap16(static_cast<int>(v));
}

}  // namespace

void LoadFont() {
    namespace fs = std::filesystem;
    // Opening the font for reading and writing makes an empty file when there is none.
    // Safer than the original: the file calls report into an error code and never throw, so
    // a font that cannot even be looked at (a link that loops, say) is not found, not a crash.
    std::error_code error;
    if (!fs::exists(kFontFile, error)) {
        std::ofstream create(kFontFile, std::ios::binary);
    }
    const auto size = fs::file_size(kFontFile, error);
    if (error || size < 2) {
        // Kept as the game has it: a font of 0 or 1 byte is deleted along with the empty file.
        fs::remove(kFontFile, error);
        FontFails("Font File Not Found!");
    }
    std::ifstream in(kFontFile, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    LoadFontBytes(bytes);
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
    // 1. The start.
    int penX = x, y0 = y;
    if (style == 5) {
        penX = x - 4;
        y0 = y - 8;
    } else if (style == 1 || style == 4) {
        y0 = y - 8;
        penX = common::RoundToInt(static_cast<float>(x - 8) - static_cast<float>(y0) / 3.0f);
    }
    // 2. The gradient step, made for glyphs 8 rows high.
    const int g = (h + 1) * stepY;
    // Safer than the original: a vertical step of 0 (or a font with no rows) gives no gradient
    // instead of a division by zero.
    int step = 0;
    if (g != 0) {
        const float per = 63.0f / static_cast<float>(g);
        step = common::RoundToInt(h == 8 ? per - 0.5f : per + 0.5f);
    }
    // Style 2's colour step.
    const int strokeStep = g != 0 ? 54 / g : 0;

    auto block = [&](int px, int py, auto&& plot) {
        for (int m = px; m <= px + stepX; ++m) {
            for (int n = py; n <= py + stepY; ++n) {
                plot(m, n);
            }
        }
    };

    auto ink = [&](int px, int py) {
        const int d = py - y0;
        switch (style) {
        case 1:
            if (stepY == 1) {
                PlotPixel(static_cast<float>(px) + 0.4f * static_cast<float>(py),
                          static_cast<float>(py), colour);
            } else {
                block(px, py, [&](int m, int n) {
                    PlotPixel(static_cast<float>(m) + 0.4f * static_cast<float>(n),
                              static_cast<float>(n), colour);
                });
            }
            break;
        case 2:
            DrawEllipse(px, py, static_cast<float>(stepY),
                        Colour16(colour + 9L + static_cast<long>(strokeStep) * d), 4.0f);
            break;
        case 3:
            block(px, py, [&](int m, int n) {
                PlotPixel(m, n, Colour16(static_cast<long>(n - y0) * step + colour - 1));
                if (ReadPixel(m - 1, n) == 0) {
                    PlotPixel(m - 1, n, Colour16(colour + 62L));
                }
                if (ReadPixel(m, n - 1) == 0) {
                    PlotPixel(m, n - 1, Colour16(colour + 62L));
                }
            });
            break;
        case 4:
            block(px, py, [&](int m, int n) {
                const float slant = 0.4f * static_cast<float>(n);
                PlotPixel(static_cast<float>(m) + slant, static_cast<float>(n),
                          Colour16(static_cast<long>(n - y0) * step + colour - 1));
                if (ReadPixel(static_cast<float>(m - 1) + slant, static_cast<float>(n)) == 0) {
                    PlotPixel(static_cast<float>(m - 1) + slant, static_cast<float>(n),
                              Colour16(colour + 62L));
                }
            });
            break;
        case 5:
            if (px % 2 == 0) {
                DrawEllipse(px, py, static_cast<float>(stepY), colour, 0.1f);
            }
            break;
        case 6:
            PlotPixel(px, py, Colour16(colour + 64L - static_cast<long>(step) * d));
            if (d == stepY) {
                const int n = static_cast<int>(platform::Rnd() * 6.0f) + 1;
                const int s = 55 / n;
                for (int i = 0; i < n; ++i) {
                    PlotPixel(px, py - n + i,
                              Colour16(2L * colour + 64 + static_cast<long>(i) * s));
                }
            }
            break;
        case 7:
        case 10:
            if (stepX == 1 && stepY == 1) {
                PlotPixel(px, py, colour);
            } else {
                block(px, py, [&](int m, int n) { PlotPixel(m, n, colour); });
            }
            break;
        case 8:
            PlotPixel(px, py, Colour16(colour + 45L));
            PlotPixel(px, py + 1, Colour16(colour + 30L));
            PlotPixel(px, py + 2, Colour16(colour + 15L));
            PlotPixel(px, py + 3, colour);
            break;
        case 9:
            PlotPixel(px, py, Colour16(colour + 45L));
            PlotPixel(px + 1, py + 1, Colour16(colour + 30L));
            PlotPixel(px + 2, py + 2, Colour16(colour + 15L));
            PlotPixel(px + 3, py + 3, colour);
            break;
        default:
            break;
        }
    };

    // 3. The characters.
    for (const char ch : text) {
        music::TickIfPlaying();
        const int k = static_cast<unsigned char>(ch);
        const bool hasGlyph = k >= 1 && k <= 128;
        const long first = static_cast<long>(k - 1) * w * h + 1;
        for (int u = 0; u < w; ++u) {
            int penY = y0;
            for (int v = 0; v < h; ++v) {
                penY += stepY;
                if (hasGlyph && Cell(first + static_cast<long>(u) * h + v)) {
                    ink(penX, penY);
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
