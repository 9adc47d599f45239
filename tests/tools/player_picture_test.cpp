// SPDX-License-Identifier: GPL-3.0-or-later
// The player's own puzzle pictures: a photograph in place of a shipped picture with the
// shipped picture's best times kept aside, the shipped picture back with them, the images that
// are refused, and the photographs stored turned or in other colour spaces that come out as
// the upright photograph does.
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "common/byte_reader.hpp"
#include "orientation.hpp"
#include "picture_io.hpp"
#include "platform/files.hpp"
#include "player_picture.hpp"
#include "support/test_machine.hpp"
#include "test_images.hpp"

namespace {

using namespace pictures;
namespace fs = std::filesystem;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The shipped hall of fame, with three bytes beyond its 400 that the game keeps.
std::string ShippedTimes() {
    testing_support::GameFolder shipped({"ptimes.vl!"});
    return shipped.Read("ptimes.vl!") + "xyz";
}

// Picture 2's twenty records: bytes 100..199.
std::string Picture2Records(const std::string& times) { return times.substr(100, 100); }

std::string MadeFrom(const RgbaImage& image, const std::string& path) {
    std::string error, bytes;
    EXPECT_TRUE(WriteRgbaPng(path, image, error)) << error;
    EXPECT_TRUE(MakePuzzlePictureFile(path, bytes, error)) << error;
    return bytes;
}

RgbaImage Plain(int width, int height, uint8_t grey, uint8_t alpha = 255) {
    RgbaImage image;
    image.width = width;
    image.height = height;
    for (int i = 0; i < width * height; ++i) {
        image.pixels.insert(image.pixels.end(), {grey, grey, grey, alpha});
    }
    return image;
}

TEST(PlayerPicture, APhotographTakesThePlaceOfAPictureAndBackAgain) {
    testing_support::GameFolder folder;
    const std::string shipped = ShippedTimes();
    folder.Write("ptimes.vl!", shipped);
    const std::string card = MadeFrom(TestCard(), folder.Path() + "/card.png");

    std::string error;
    ASSERT_TRUE(PutPlayerPicture(2, card, error)) << error;
    EXPECT_EQ(folder.Read("Puzzle2.v~l"), card);
    IndexedImage picture;
    ASSERT_TRUE(ReadPictureFile("Puzzle2.v~l", kPuzzlePalette, picture, error)) << error;
    EXPECT_EQ(picture.width, 300);
    EXPECT_EQ(picture.height, 150);
    EXPECT_EQ(picture.palette[0], (Colour{0, 0, 0}));
    EXPECT_EQ(picture.palette[15], (Colour{63, 63, 63}));

    // The shipped picture's times aside; its table open at every place; the others and the
    // bytes beyond the table as they were.
    EXPECT_EQ(folder.Read("ptimes2.vl!"), Picture2Records(shipped));
    std::string open;
    for (int i = 0; i < 20; ++i) {
        open += std::string("\xFF\x7F   ", 5);
    }
    const std::string times = folder.Read("ptimes.vl!");
    EXPECT_EQ(Picture2Records(times), open);
    EXPECT_EQ(times.substr(0, 100), shipped.substr(0, 100));
    EXPECT_EQ(times.substr(200), shipped.substr(200));

    // A second picture of the player's own: the times kept are still the shipped picture's.
    const std::string grey = MadeFrom(Plain(400, 300, 128), folder.Path() + "/grey.png");
    ASSERT_TRUE(PutPlayerPicture(2, grey, error)) << error;
    EXPECT_EQ(folder.Read("Puzzle2.v~l"), grey);
    EXPECT_EQ(folder.Read("ptimes2.vl!"), Picture2Records(shipped));

    bool changed = false;
    ASSERT_TRUE(RestoreShippedPicture(2, changed, error)) << error;
    EXPECT_TRUE(changed);
    EXPECT_FALSE(folder.Exists("Puzzle2.v~l"));
    EXPECT_FALSE(folder.Exists("ptimes2.vl!"));
    EXPECT_EQ(folder.Read("ptimes.vl!"), shipped);

    // Nothing more to bring back.
    ASSERT_TRUE(RestoreShippedPicture(2, changed, error)) << error;
    EXPECT_FALSE(changed);
    EXPECT_EQ(folder.Read("ptimes.vl!"), shipped);
}

TEST(PlayerPicture, ATransparentPartShowsAsBlack) {
    testing_support::GameFolder folder;
    const std::string bytes = MadeFrom(Plain(300, 150, 255, 0), folder.Path() + "/clear.png");
    folder.Write("clear.v~l", bytes);
    IndexedImage picture;
    std::string error;
    ASSERT_TRUE(ReadPictureFile("clear.v~l", kPuzzlePalette, picture, error)) << error;
    for (const uint8_t pixel : picture.pixels) {
        ASSERT_EQ(picture.palette[pixel], (Colour{0, 0, 0}));
    }
}

// A failed write leaves the folder so that --restore makes it whole again.
TEST(PlayerPicture, AFailedWriteChangesNeitherThePictureNorItsTimes) {
    testing_support::GameFolder folder;
    const std::string shipped = ShippedTimes();
    folder.Write("ptimes.vl!", shipped);
    const std::string card = MadeFrom(Plain(300, 150, 90), folder.Path() + "/card.png");

    // The second rename of the set-up, the picture's, fails.
    static int renames;
    renames = 0;
    std::string error;
    {
        const testing_support::ScopedFileCalls failing;
        platform::fileCalls.rename = [](const char* from, const char* to) {
            return ++renames == 2 ? (errno = ENOSPC, -1) : ::rename(from, to);
        };
        EXPECT_FALSE(PutPlayerPicture(3, card, error));
    }
    EXPECT_NE(error.find("Puzzle3.v~l"), std::string::npos) << error;
    EXPECT_NE(error.find("as they were"), std::string::npos) << error;
    EXPECT_FALSE(folder.Exists("Puzzle3.v~l"));
    EXPECT_EQ(folder.Read("ptimes.vl!"), shipped);

    bool changed = false;
    ASSERT_TRUE(RestoreShippedPicture(3, changed, error)) << error;
    EXPECT_FALSE(folder.Exists("ptimes3.vl!"));
    EXPECT_EQ(folder.Read("ptimes.vl!"), shipped);
}

// A PNG whose header claims width x height, with its checksum right, up to where its pixels
// would start.
std::string PngClaiming(uint32_t width, uint32_t height) {
    std::string chunk = "IHDR";
    for (uint32_t v : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            chunk += static_cast<char>((v >> shift) & 0xFF);
        }
    }
    chunk += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, no interlace
    const uLong crc =
        crc32(0, reinterpret_cast<const Bytef*>(chunk.data()), static_cast<uInt>(chunk.size()));
    std::string png = "\x89PNG\r\n\x1a\n";
    png += std::string("\x00\x00\x00\x0d", 4) + chunk;
    for (int shift = 24; shift >= 0; shift -= 8) {
        png += static_cast<char>((crc >> shift) & 0xFF);
    }
    return png + std::string("\x00\x00\x10\x00IDAT", 8);
}

struct BadImage {
    const char* name;
    const char* file;
    std::function<void(const std::string& path)> make;
    const char* reason;
};

void PrintTo(const BadImage& image, std::ostream* out) { *out << image.name; }

class RefusedImage : public ::testing::TestWithParam<BadImage> {};

TEST_P(RefusedImage, IsRefusedWithItsReason) {
    testing_support::GameFolder folder;
    const std::string path = folder.Path() + "/" + GetParam().file;
    GetParam().make(path);
    std::string bytes, error;
    EXPECT_FALSE(MakePuzzlePictureFile(path, bytes, error));
    EXPECT_EQ(error.rfind(path + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

void WritePng(const std::string& path, const RgbaImage& image) {
    std::string error;
    ASSERT_TRUE(WriteRgbaPng(path, image, error)) << error;
}

void CutShort(const std::string& path, std::size_t keep) {
    const std::string whole = ReadAll(path);
    WriteAll(path, whole.substr(0, keep));
}

INSTANTIATE_TEST_SUITE_P(
    PlayerPicture, RefusedImage,
    ::testing::Values(
        BadImage{"Missing", "gone.png", [](const std::string&) {}, "No such file or directory"},
        BadImage{"AFolder", "folder.png", [](const std::string& p) { fs::create_directory(p); },
                 "Is a directory"},
        BadImage{"Text", "notes.png",
                 [](const std::string& p) { WriteAll(p, "a shopping list\n"); },
                 "neither a PNG nor a JPEG image"},
        BadImage{"PngCutShort", "cut.png",
                 [](const std::string& p) {
                     WritePng(p, TestCard());
                     CutShort(p, 2000);
                 },
                 "not a readable PNG"},
        BadImage{"JpegCutShort", "cut.jpg",
                 [](const std::string& p) {
                     WriteJpeg(p, TestCard());
                     CutShort(p, 5000);
                 },
                 "not a readable JPEG"},
        BadImage{"TooNarrow", "narrow.png",
                 [](const std::string& p) { WritePng(p, Plain(299, 400, 90)); },
                 "299 x 400 pixels is too small"},
        BadImage{"TooLow", "low.jpg",
                 [](const std::string& p) { WriteJpeg(p, Plain(800, 149, 90)); },
                 "800 x 149 pixels is too small"},
        BadImage{"Enormous", "huge.png",
                 [](const std::string& p) { WriteAll(p, PngClaiming(20000, 20000)); },
                 "20000 x 20000 pixels, more than"}),
    [](const ::testing::TestParamInfo<BadImage>& test) { return test.param.name; });

TEST(PlayerPicture, TheSmallestImageTakenIsThePuzzlesOwnSize) {
    testing_support::GameFolder folder;
    const std::string path = folder.Path() + "/exact.png";
    WritePng(path, Plain(300, 150, 90));
    std::string bytes, error;
    EXPECT_TRUE(MakePuzzlePictureFile(path, bytes, error)) << error;
    EXPECT_EQ(bytes.size(), 46208u);
}

// The photograph every way of storing it below must give: flat squares of 16 x 16 pixels, red
// growing to the right, green downwards, blue in a slanting pattern, and a few black squares at
// the top left. Its 160 colours all find a register of their own, so that a JPEG's colours a
// step or two off still come out as the same registers, nearly everywhere.
RgbaImage Squares() {
    RgbaImage image;
    image.width = 640;
    image.height = 320;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const int column = x / 16, row = y / 16;
            image.pixels.insert(image.pixels.end(),
                                {static_cast<uint8_t>(column / 5 * 255 / 7),
                                 static_cast<uint8_t>(row / 4 * 255 / 4),
                                 static_cast<uint8_t>((column + 2 * row) % 4 * 85), 255});
        }
    }
    return image;
}

RgbaImage Grey(RgbaImage image) {
    for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
        const uint8_t* p = &image.pixels[i];
        const auto grey = static_cast<uint8_t>((p[0] * 3 + p[1] * 6 + p[2]) / 10);
        image.pixels[i] = image.pixels[i + 1] = image.pixels[i + 2] = grey;
    }
    return image;
}

// The image as a camera stores it with an EXIF orientation, by the orientation's own words:
// which side of the picture as seen the stored first row is (Top, Bottom, Left, Right), and
// which side its first column.
RgbaImage StoredAs(const RgbaImage& seen, int orientation) {
    static const char* const kSides[] = {"", "TL", "TR", "BR", "BL", "LT", "RT", "RB", "LB"};
    const char row = kSides[orientation][0], column = kSides[orientation][1];
    const bool across = row == 'L' || row == 'R';  // the stored rows run down the picture
    RgbaImage stored;
    stored.width = across ? seen.height : seen.width;
    stored.height = across ? seen.width : seen.height;
    for (int y = 0; y < stored.height; ++y) {
        for (int x = 0; x < stored.width; ++x) {
            int seenX = 0, seenY = 0;
            if (across) {
                seenX = row == 'L' ? y : seen.width - 1 - y;
                seenY = column == 'T' ? x : seen.height - 1 - x;
            } else {
                seenY = row == 'T' ? y : seen.height - 1 - y;
                seenX = column == 'L' ? x : seen.width - 1 - x;
            }
            const auto at = (static_cast<std::size_t>(seenY) * seen.width + seenX) * 4;
            stored.pixels.insert(stored.pixels.end(), &seen.pixels[at], &seen.pixels[at + 4]);
        }
    }
    return stored;
}

// EXIF data (TIFF) whose first directory has a camera's name and then the orientation.
std::string Exif(int orientation, bool bigEndian) {
    std::string tiff;
    const auto put = [&](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            const int shift = bigEndian ? 8 * (bytes - 1 - i) : 8 * i;
            tiff += static_cast<char>((v >> shift) & 0xFF);
        }
    };
    tiff += bigEndian ? "MM" : "II";
    put(42, 2);
    put(8, 4);       // the first directory
    put(2, 2);       // its two entries
    put(0x010F, 2);  // the camera's make: ASCII, 4 bytes, in place
    put(2, 2);
    put(4, 4);
    tiff += std::string("Tes\0", 4);
    put(0x0112, 2);  // the orientation: one SHORT
    put(3, 2);
    put(1, 4);
    put(static_cast<uint32_t>(orientation), 2);
    put(0, 2);
    put(0, 4);  // no next directory
    return tiff;
}

// A JPEG's APP1 segment of EXIF data.
std::string JpegExif(int orientation, bool bigEndian) {
    return std::string("Exif\0\0", 6) + Exif(orientation, bigEndian);
}

enum class PngKind { kGrey, kRgba, kRgb16, kPalette };

// An image as a PNG of the given kind (grey from the red), with an eXIf chunk when `exif` is
// not empty: before the pixels, or after them.
void WritePngAs(const std::string& path, const RgbaImage& image, PngKind kind,
                const std::string& exif = "", bool exifAfterPixels = false) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    const int types[] = {PNG_COLOR_TYPE_GRAY, PNG_COLOR_TYPE_RGBA, PNG_COLOR_TYPE_RGB,
                         PNG_COLOR_TYPE_PALETTE};
    png_set_IHDR(png, info, image.width, image.height, kind == PngKind::kRgb16 ? 16 : 8,
                 types[static_cast<int>(kind)], PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    std::map<std::array<uint8_t, 3>, uint8_t> entryOf;
    std::vector<uint8_t> out;
    for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
        const uint8_t* p = &image.pixels[i];
        switch (kind) {
        case PngKind::kGrey: out.push_back(p[0]); break;
        case PngKind::kRgba: out.insert(out.end(), p, p + 4); break;
        case PngKind::kRgb16:
            for (int k = 0; k < 3; ++k) {
                out.insert(out.end(), {p[k], p[k]});  // v * 257, high byte first
            }
            break;
        case PngKind::kPalette: {
            const auto [entry, added] =
                entryOf.try_emplace({p[0], p[1], p[2]}, static_cast<uint8_t>(palette.size()));
            if (added) {
                ASSERT_LT(palette.size(), 256u);
                palette.push_back({p[0], p[1], p[2]});
            }
            out.push_back(entry->second);
            break;
        }
        }
    }
    if (kind == PngKind::kPalette) {
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    }
    const auto putExif = [&] {
        if (!exif.empty()) {
            png_set_eXIf_1(png, info, static_cast<png_uint_32>(exif.size()),
                           reinterpret_cast<png_bytep>(const_cast<char*>(exif.data())));
        }
    };
    if (!exifAfterPixels) {
        putExif();
    }
    png_write_info(png, info);
    const std::size_t rowBytes = out.size() / image.height;
    for (int y = 0; y < image.height; ++y) {
        png_write_row(png, &out[y * rowBytes]);
    }
    if (exifAfterPixels) {
        putExif();
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

// How a stored photograph must come out: the very bytes of the upright one's puzzle picture,
// or alike where the JPEG's own decoding differs from the photograph.
enum class Match { kSameBytes, kAlike };

struct StoredPhoto {
    std::string name;
    std::function<void(const std::string& path, const RgbaImage& upright)> write;
    Match match;
    bool grey = false;  // stored in grey: compared with the upright photograph in grey
};

void PrintTo(const StoredPhoto& photo, std::ostream* out) { *out << photo.name; }

// A puzzle picture file's picture, by way of the current folder.
IndexedImage Decoded(const std::string& bytes) {
    WriteAll("seen.v~l", bytes);
    IndexedImage picture;
    std::string error;
    EXPECT_TRUE(ReadPictureFile("seen.v~l", kPuzzlePalette, picture, error)) << error;
    return picture;
}

// Two puzzle pictures look the same: over every square of 10 x 10 pixels each colour channel
// averages, in 8 bits, within `tolerance` of the other's (the dithering spreads a colour over
// its neighbours).
void ExpectAlike(const std::string& made, const std::string& wanted, int tolerance) {
    const IndexedImage a = Decoded(made), b = Decoded(wanted);
    ASSERT_EQ(a.pixels.size(), b.pixels.size());
    int worst = 0;
    for (int top = 0; top < 150; top += 10) {
        for (int left = 0; left < 300; left += 10) {
            for (int k = 0; k < 3; ++k) {
                int sum = 0;
                for (int y = top; y < top + 10; ++y) {
                    for (int x = left; x < left + 10; ++x) {
                        sum += DacTo8(a.palette[a.pixels[y * 300 + x]][k]) -
                               DacTo8(b.palette[b.pixels[y * 300 + x]][k]);
                    }
                }
                worst = std::max(worst, std::abs(sum) / 100);
            }
        }
    }
    EXPECT_LE(worst, tolerance);
}

class StoredPhotoTest : public ::testing::TestWithParam<StoredPhoto> {};

TEST_P(StoredPhotoTest, GivesThePictureOfTheUprightPhotograph) {
    const StoredPhoto& photo = GetParam();
    testing_support::GameFolder folder;
    const RgbaImage upright = photo.grey ? Grey(Squares()) : Squares();
    const std::string wanted = MadeFrom(upright, folder.Path() + "/upright.png");
    const std::string path = folder.Path() + "/" + photo.name;
    photo.write(path, upright);
    std::string made, error;
    ASSERT_TRUE(MakePuzzlePictureFile(path, made, error)) << error;
    if (photo.match == Match::kSameBytes) {
        EXPECT_TRUE(made == wanted) << "the puzzle picture differs from the upright photograph's";
    } else {
        ExpectAlike(made, wanted, 4);  // a step of the DAC
    }
}

// A JPEG of full quality, colour at every pixel: the squares' colours come out within a step or
// two of the photograph's.
JpegOptions Sharp(J_COLOR_SPACE stored = JCS_YCbCr, std::vector<std::string> app1 = {}) {
    JpegOptions options;
    options.stored = stored;
    options.quality = 100;
    options.fullResolution = true;
    options.app1 = std::move(app1);
    return options;
}

std::vector<StoredPhoto> StoredPhotos() {
    std::vector<StoredPhoto> photos;
    for (int orientation = 1; orientation <= 8; ++orientation) {
        const bool bigEndian = orientation % 2 == 1;
        // The quarter turns' eXIf chunk comes after the pixels.
        photos.push_back({"Turned" + std::to_string(orientation) + ".png",
                          [=](const std::string& path, const RgbaImage& upright) {
                              WritePngAs(path, StoredAs(upright, orientation), PngKind::kRgba,
                                         Exif(orientation, bigEndian), orientation >= 5);
                          },
                          Match::kSameBytes});
        // An XMP packet comes first, in an APP1 segment of its own.
        photos.push_back(
            {"Turned" + std::to_string(orientation) + ".jpg",
             [=](const std::string& path, const RgbaImage& upright) {
                 const std::string xmp = std::string("http://ns.adobe.com/xap/1.0/\0<x/>", 33);
                 ASSERT_TRUE(WriteJpeg(path, StoredAs(upright, orientation),
                                       Sharp(JCS_YCbCr, {xmp, JpegExif(orientation, bigEndian)})));
             },
             Match::kAlike});
    }
    const auto jpeg = [](J_COLOR_SPACE stored, bool adobe, int orientation = 1) {
        return [=](const std::string& path, const RgbaImage& upright) {
            JpegOptions options = Sharp(stored, {JpegExif(orientation, false)});
            options.adobe = adobe;
            ASSERT_TRUE(WriteJpeg(path, StoredAs(upright, orientation), options));
        };
    };
    const auto png = [](PngKind kind) {
        return [=](const std::string& path, const RgbaImage& upright) {
            WritePngAs(path, upright, kind);
        };
    };
    photos.push_back({"Grey.jpg", jpeg(JCS_GRAYSCALE, false), Match::kSameBytes, true});
    photos.push_back({"Grey.png", png(PngKind::kGrey), Match::kSameBytes, true});
    photos.push_back({"Cmyk.jpg", jpeg(JCS_CMYK, false), Match::kSameBytes});
    photos.push_back({"AdobeCmyk.jpg", jpeg(JCS_CMYK, true), Match::kSameBytes});
    photos.push_back({"AdobeYcck.jpg", jpeg(JCS_YCCK, true), Match::kAlike});
    photos.push_back({"AdobeCmykTurned6.jpg", jpeg(JCS_CMYK, true, 6), Match::kSameBytes});
    photos.push_back({"Deep.png", png(PngKind::kRgb16), Match::kSameBytes});
    photos.push_back({"Palette.png", png(PngKind::kPalette), Match::kSameBytes});
    // The black squares stored as clear white: they show as black, and the colour of a
    // neighbour's share of a puzzle pixel is not darkened by them.
    photos.push_back({"Clear.png",
                      [](const std::string& path, const RgbaImage& upright) {
                          RgbaImage clear = upright;
                          for (std::size_t i = 0; i < clear.pixels.size(); i += 4) {
                              uint8_t* p = &clear.pixels[i];
                              if (p[0] == 0 && p[1] == 0 && p[2] == 0) {
                                  p[0] = p[1] = p[2] = 255;
                                  p[3] = 0;
                              }
                          }
                          WritePngAs(path, clear, PngKind::kRgba);
                      },
                      Match::kSameBytes});
    return photos;
}

INSTANTIATE_TEST_SUITE_P(PlayerPicture, StoredPhotoTest, ::testing::ValuesIn(StoredPhotos()),
                         [](const ::testing::TestParamInfo<StoredPhoto>& test) {
                             std::string name = test.param.name;
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

struct DamagedExif {
    const char* name;
    std::function<std::string()> bytes;
    int orientation;
};

void PrintTo(const DamagedExif& exif, std::ostream* out) { *out << exif.name; }

class ExifTest : public ::testing::TestWithParam<DamagedExif> {};

// EXIF data is the camera's, not the game's: anything odd in it leaves the photograph as it is
// stored, and nothing outside its bytes is read.
TEST_P(ExifTest, GivesTheOrientationOnlyWhenItIsWhole) {
    const std::string tiff = GetParam().bytes();
    EXPECT_EQ(ExifOrientation(common::AsBytes(tiff)), GetParam().orientation);
}

std::string ExifWith(int orientation, std::size_t at, const std::string& bytes) {
    return Exif(orientation, false).replace(at, bytes.size(), bytes);
}

INSTANTIATE_TEST_SUITE_P(
    PlayerPicture, ExifTest,
    ::testing::Values(
        DamagedExif{"Whole", [] { return Exif(6, false); }, 6},
        DamagedExif{"Empty", [] { return std::string(); }, 1},
        DamagedExif{"MixedByteOrder", [] { return ExifWith(6, 0, "IM"); }, 1},
        DamagedExif{"NotTiff", [] { return ExifWith(6, 2, "+"); }, 1},
        DamagedExif{"DirectoryPastTheEnd", [] { return ExifWith(6, 4, "\xF0\xFF"); }, 1},
        DamagedExif{"CutInTheOrientation", [] { return Exif(6, true).substr(0, 31); }, 1},
        // A count of far more entries than there are: the orientation is still found, and
        // without it the reading stops at the end.
        DamagedExif{"CountTooLarge", [] { return ExifWith(8, 8, "\xFF\xFF"); }, 8},
        DamagedExif{"CountTooLargeWithout",
                    [] { return ExifWith(8, 8, "\xFF\xFF").replace(22, 2, "\x13\x01"); }, 1},
        DamagedExif{"NotAShort", [] { return ExifWith(6, 24, "\x04"); }, 1},
        DamagedExif{"Zero", [] { return Exif(0, true); }, 1},
        DamagedExif{"Nine", [] { return Exif(9, false); }, 1}),
    [](const ::testing::TestParamInfo<DamagedExif>& test) { return test.param.name; });

}  // namespace
