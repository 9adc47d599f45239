// SPDX-License-Identifier: GPL-3.0-or-later
// The image files picture files are made from, PNG and JPEG: reading and writing.
#include "picture_io.hpp"

#include <jpeglib.h>
#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

#include "orientation.hpp"
#include "player_picture.hpp"

namespace pictures {

namespace {

// Decodes a photograph into RGBA bytes turned the right way up, and encodes indexed or true-colour
// pictures as PNG. ReadImage picks a decoder by the first bytes, lets it fill the pixels and the
// orientation, and only then turns the image. Both C libraries report failure by a long jump back
// into the function that called them, where the library's structures are freed and false is
// returned. The two public writers share one routine that takes the bytes per pixel and an
// optional palette. MakePuzzlePictureFile feeds a decoded photograph to the maker of puzzle files.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Whether an image of width x height may be read at all: at most kMaxImagePixels.
bool SizeAllowed(long width, long height, std::string& error) {
    // Both readers ask this once the header is read and before they allocate width x height x 4
    // bytes, so the limit bounds that buffer too.
    if (width <= 0 || height <= 0 || width * height > kMaxImagePixels) {
        error = "it is " + std::to_string(width) + " x " + std::to_string(height) +
                " pixels, more than a picture file can be made from";
        return false;
    }
    return true;
}

// libpng's complaints: the first one kept as the reason, none printed.
void PngFails(png_structp png, png_const_charp message) {
    // The error pointer is the string ReadPng gave to png_create_read_struct. libpng requires that
    // an error handler does not return, hence the jump at the end.
    auto* reason = static_cast<std::string*>(png_get_error_ptr(png));
    if (reason->empty()) {
        *reason = message;
    }
    png_longjmp(png, 1);
}
// A warning leaves a PNG readable, unlike one for a JPEG. The empty handler keeps libpng from
// printing it to stderr.
void PngWarns(png_structp, png_const_charp) {}

bool ReadPng(std::FILE* f, RgbaImage& image, int& orientation, std::string& error) {
    // Made before the jump point, so that a failure part-way still frees them.
    std::string reason;
    std::vector<png_bytep> rows;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reason, PngFails, PngWarns);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        error = "libpng could not start";
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    // setjmp returns 0 when it is first called; a later libpng error comes back here with a
    // non-zero value.
    if (setjmp(png_jmpbuf(png))) {
        error = reason.empty() ? "not a readable PNG" : "not a readable PNG (" + reason + ")";
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, f);
    png_read_info(png, info);
    if (!SizeAllowed(png_get_image_width(png, info), png_get_image_height(png, info), error)) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    // These bring the various kinds of PNG to four 8-bit samples a pixel: palettes, low depths and
    // transparency chunks are expanded, 16-bit samples cut to 8, grey made RGB, and an opaque
    // alpha added where there is none. A 2-bit grey of 1 becomes 85, 85, 85, 255.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    image.width = static_cast<int>(png_get_image_width(png, info));
    image.height = static_cast<int>(png_get_image_height(png, info));
    image.pixels.assign(static_cast<std::size_t>(image.width) * image.height * 4, 0);
    // An interlaced PNG is filled in several passes over the same rows, so libpng gets pointers to
    // all rows at once. They point into image.pixels, which must not be resized until the reading
    // is done.
    rows.resize(image.height);
    for (int y = 0; y < image.height; ++y) {
        rows[y] = image.pixels.data() + static_cast<std::size_t>(y) * image.width * 4;
    }
    png_read_image(png, rows.data());
    png_read_end(png, info);  // an eXIf chunk may come after the pixels
    png_uint_32 exifLength = 0;
    png_bytep exif = nullptr;
    // The EXIF bytes belong to info, so they are decoded before it is destroyed.
    if (png_get_eXIf_1(png, info, &exifLength, &exif) != 0) {
        orientation = ExifOrientation({exif, exifLength});
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// The manager has to stay the first member: libjpeg hands back only a pointer to it, which
// JpegFails casts to the whole struct to reach the jump buffer.
struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void JpegFails(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

// A warning of libjpeg means damaged data (a file cut short, a corrupt segment) that it would
// fill in with grey: a failure here too, with libjpeg's words as the reason.
void JpegWarns(j_common_ptr info, int level) {
    // Levels of 0 and up are trace messages, which are dropped.
    if (level < 0) {
        JpegFails(info);
    }
}

// The EXIF orientation of a JPEG's markers: its first APP1 segment that holds EXIF data.
int JpegOrientation(const jpeg_decompress_struct& info) {
    // The six bytes that precede the TIFF data in the segment. ExifOrientation needs its bytes to
    // start at the byte order mark, so they are cut off below.
    static constexpr char kExif[] = {'E', 'x', 'i', 'f', 0, 0};
    for (jpeg_saved_marker_ptr m = info.marker_list; m; m = m->next) {
        if (m->marker == JPEG_APP0 + 1 && m->data_length >= sizeof kExif &&
            std::memcmp(m->data, kExif, sizeof kExif) == 0) {
            return ExifOrientation({m->data + sizeof kExif, m->data_length - sizeof kExif});
        }
    }
    return 1;
}

// What is left of the light in one colour channel after its ink and the black.
uint8_t Light(int ink, int black) {
    // Adding 127 rounds to the nearest: ink 55 under black 55 gives (200 * 200 + 127) / 255 = 157.
    // Full ink or full black gives 0, and none of either gives 255.
    return static_cast<uint8_t>(((255 - ink) * (255 - black) + 127) / 255);
}

bool ReadJpeg(std::FILE* f, RgbaImage& image, int& orientation, std::string& error) {
    jpeg_decompress_struct info{};
    JpegError jerr{};
    // jpeg_std_error fills in the whole manager, so the two handlers are replaced after it.
    info.err = jpeg_std_error(&jerr.manager);
    jerr.manager.error_exit = JpegFails;
    jerr.manager.emit_message = JpegWarns;
    std::vector<uint8_t> row;  // made before the jump point, so that a failure frees it
    if (setjmp(jerr.jump)) {
        char reason[JMSG_LENGTH_MAX] = "";
        jerr.manager.format_message(reinterpret_cast<j_common_ptr>(&info), reason);
        error = std::string("not a readable JPEG (") + reason + ")";
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, f);
    // libjpeg discards APP1 segments unless told to keep them before the header is read. A
    // segment's length is a 16-bit number, so 0xFFFF keeps it whole.
    jpeg_save_markers(&info, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&info, TRUE);
    if (!SizeAllowed(info.image_width, info.image_height, error)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    orientation = JpegOrientation(info);
    // A JPEG of printing inks (CMYK, or YCCK, which libjpeg turns back into CMYK) is read as
    // its inks and shown as the light they leave. Adobe's programs, which mark their files
    // with an APP14 segment, store every ink inverted: 255 for none.
    const bool inks = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    // XOR with 255 is the same as 255 - v, and XOR with 0 changes nothing, so one expression in
    // the loop serves both conventions.
    const int inverted = inks && info.saw_Adobe_marker ? 255 : 0;
    info.out_color_space = inks ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&info);
    image.width = static_cast<int>(info.output_width);
    image.height = static_cast<int>(info.output_height);
    // The loop below writes only three bytes of each pixel; the alpha stays at the 255 set here.
    image.pixels.assign(static_cast<std::size_t>(image.width) * image.height * 4, 0xFF);
    const int components = info.output_components;
    row.resize(static_cast<std::size_t>(image.width) * components);
    while (info.output_scanline < info.output_height) {
        // Taken before the call, because jpeg_read_scanlines moves output_scanline on.
        const int y = static_cast<int>(info.output_scanline);
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&info, rows, 1);
        uint8_t* to = &image.pixels[static_cast<std::size_t>(y) * image.width * 4];
        for (const uint8_t* from = row.data(); from != row.data() + row.size();
             from += components, to += 4) {
            for (int k = 0; k < 3; ++k) {
                to[k] = inks ? Light(from[k] ^ inverted, from[3] ^ inverted) : from[k];
            }
        }
    }
    // Damage that libjpeg warns of this late still jumps to the failure branch, although every row
    // has been read.
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

// The pixels must hold height rows of width * bytesPerPixel bytes without padding: 300 indexed
// pixels take 300 bytes a row, 300 RGBA pixels 1200. A palette is given only with the indexed
// colour type.
bool WritePng(const std::string& path, int width, int height, int colourType,
              const std::vector<uint8_t>& pixels, int bytesPerPixel,
              const std::vector<Colour>* palette, std::string& error) {
    File f(std::fopen(path.c_str(), "wb"));
    if (!f) {
        error = "cannot write " + path;
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        error = "libpng could not start";
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        error = "cannot write " + path;
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, f.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> entries;
    if (palette) {
        for (const Colour& c : *palette) {
            entries.push_back({DacTo8(c[0]), DacTo8(c[1]), DacTo8(c[2])});
        }
        // A shorter palette, such as the 251 colours of a puzzle picture, is filled up with black
        // to the 256 entries a byte can name.
        entries.resize(256, png_color{0, 0, 0});
        png_set_PLTE(png, info, entries.data(), 256);
    }
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        png_write_row(png, pixels.data() + static_cast<std::size_t>(y) * width * bytesPerPixel);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

// The image may be partly filled when this fails, so it is of use only after true.
bool ReadImage(const std::string& path, RgbaImage& image, std::string& error) {
    File f(std::fopen(path.c_str(), "rb"));
    if (!f) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    unsigned char magic[8] = {};
    const std::size_t got = std::fread(magic, 1, sizeof magic, f.get());
    // A file shorter than eight bytes is no error here; it goes on to the signature tests with a
    // smaller count.
    if (std::ferror(f.get())) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    // The decoders expect the file from its first byte, signature included.
    std::rewind(f.get());
    bool read = false;
    int orientation = 1;
    if (got == 8 && png_sig_cmp(magic, 0, 8) == 0) {
        read = ReadPng(f.get(), image, orientation, error);
    } else if (got >= 3 && magic[0] == 0xFF && magic[1] == 0xD8 && magic[2] == 0xFF) {
        read = ReadJpeg(f.get(), image, orientation, error);
    } else {
        error = "neither a PNG nor a JPEG image";
    }
    if (!read) {
        // The readers' reasons carry no path; it is put in front here, once for all of them.
        error = path + ": " + error;
        return false;
    }
    TurnUpright(image, orientation);
    return true;
}

bool WriteIndexedPng(const std::string& path, const IndexedImage& image, std::string& error) {
    return WritePng(path, image.width, image.height, PNG_COLOR_TYPE_PALETTE, image.pixels, 1,
                    &image.palette, error);
}

bool WriteRgbaPng(const std::string& path, const RgbaImage& image, std::string& error) {
    return WritePng(path, image.width, image.height, PNG_COLOR_TYPE_RGBA, image.pixels, 4, nullptr,
                    error);
}

bool MakePuzzlePictureFile(const std::string& photoPath, std::string& fileBytes,
                           std::string& error) {
    RgbaImage photo;
    if (!ReadImage(photoPath, photo, error)) {
        return false;
    }
    if (!PuzzlePictureFileFrom(std::move(photo), fileBytes, error)) {
        // ReadImage's errors name the file already, so only this one gets the path added.
        error = photoPath + ": " + error;
        return false;
    }
    return true;
}

}  // namespace pictures
