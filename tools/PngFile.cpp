/*
 * Reads and writes PNG images held in memory through libpng, with callbacks over a std::string in
 * place of files. libpng reports errors to OnError, which stores the message in the string
 * registered as the error pointer. OnError then longjmps back to the setjmp in Decode or Encode,
 * where the structs are destroyed and the message is returned. Warnings are dropped. Decode keeps
 * the indexes, palette and tRNS alpha of indexed images and has libpng expand every other colour
 * type to 8-bit RGBA. Encode writes either layout and sizes zlib's memory and window from the
 * amount of raw pixel data.
 */
#include "tools/PngFile.h"

#include <png.h>

#include <cstring>

namespace Png {

namespace {

// Read cursor over the input: bytes is the whole file and pos is the next byte to hand to libpng.
struct Reader {
    const std::string* bytes;
    size_t pos;
};

void ReadBytes(png_structp png, png_bytep out, png_size_t count)
{
    auto* r = static_cast<Reader*>(png_get_io_ptr(png));
    // The test compares against the remaining byte count, not pos + count, so it cannot overflow.
    // Because pos never passes size, the subtraction never wraps. A short file raises a libpng
    // error that jumps back into Decode.
    if (count > r->bytes->size() - r->pos)
        png_error(png, "file ends early");
    memcpy(out, r->bytes->data() + r->pos, count);
    r->pos += count;
}

void WriteBytes(png_structp png, png_bytep data, png_size_t count)
{
    // Appends each chunk libpng emits to the string given to png_set_write_fn, so the whole file
    // builds up in memory.
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), count);
}

// No data is buffered outside that string, so there is nothing to flush.
void Flush(png_structp) {}

void OnError(png_structp png, png_const_charp message)
{
    auto* error = static_cast<std::string*>(png_get_error_ptr(png));
    *error = message;
    // A libpng error handler must not return, so this jumps back to the setjmp point of whichever
    // of Decode or Encode is running.
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

} // namespace

bool Decode(const std::string& bytes, const std::string& name, Image& out, std::string& error)
{
    // The 8-byte signature is tested before libpng starts, so non-PNG input gets a specific
    // message.
    if (bytes.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) != 0) {
        error = name + ": not a PNG file";
        return false;
    }
    std::string message;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &message, OnError, OnWarning);
    if (!png) {
        error = name + ": out of memory";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    Reader reader{&bytes, 0};
    Image image;
    // These are declared before setjmp, so a jump back from libpng does not cross their
    // construction, and they are freed normally when the error branch returns.
    std::vector<png_bytep> rows;
    // setjmp returns 0 on the first pass; a nonzero return means libpng jumped back after an
    // error. When info could not be allocated, only png is destroyed.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        // For example "hero.png: file ends early". The generic text is used when no libpng message
        // was stored.
        error = name + ": " + (message.empty() ? std::string("cannot be decoded") : message);
        return false;
    }
    png_set_read_fn(png, &reader, ReadBytes);
    png_read_info(png, info);
    png_uint_32 width = png_get_image_width(png, info);
    png_uint_32 height = png_get_image_height(png, info);
    int colourType = png_get_color_type(png, info);
    // Each side is capped at 32767 so it fits an int, and the buffer arithmetic below stays small;
    // a 40000-pixel-wide file is refused.
    if (width > 32767 || height > 32767)
        png_error(png, "larger than 32767 pixels");
    image.width = int(width);
    image.height = int(height);
    image.indexed = colourType == PNG_COLOR_TYPE_PALETTE;
    if (image.indexed) {
        png_colorp colours = nullptr;
        int count = 0;
        // Each entry the file holds becomes three bytes, so a 16-colour palette gives 48 bytes.
        png_get_PLTE(png, info, &colours, &count);
        for (int i = 0; i < count; ++i) {
            image.palette.push_back(colours[i].red);
            image.palette.push_back(colours[i].green);
            image.palette.push_back(colours[i].blue);
        }
        png_bytep trans = nullptr;
        int transCount = 0;
        if (png_get_valid(png, info, PNG_INFO_tRNS)) {
            png_get_tRNS(png, info, &trans, &transCount, nullptr);
            // tRNS may list fewer entries than the palette has; EntryAlpha reports 255 for the
            // entries it does not list.
            image.alpha.assign(trans, trans + transCount);
        }
        // 1-, 2- and 4-bit indexes are unpacked to one byte each, which matches the
        // one-index-per-pixel layout.
        png_set_packing(png);
    } else {
        // Sixteen-bit samples are cut to 8 bits and small grey or tRNS forms are expanded. Grey is
        // then copied to RGB, and an opaque 0xFF alpha is added where the file has none, so every
        // pixel ends as 4 bytes.
        png_set_strip_16(png);
        png_set_expand(png);
        if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
            png_set_gray_to_rgb(png);
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    }
    // Lets png_read_image merge the passes of an interlaced file into whole rows.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    size_t rowBytes = png_get_rowbytes(png, info);
    size_t expected = size_t(width) * (image.indexed ? 1 : 4);
    // The buffer below is sized for exactly 1 or 4 bytes a pixel; any other row width left by the
    // transformations is refused before libpng writes into it.
    if (rowBytes != expected)
        png_error(png, "unexpected pixel layout");
    image.pixels.assign(expected * height, 0);
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = image.pixels.data() + y * expected;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    // out is replaced only on success; on failure it keeps whatever it held.
    out = std::move(image);
    return true;
}

bool Encode(const Image& image, std::string& out, std::string& error)
{
    std::string message;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &message, OnError, OnWarning);
    if (!png) {
        error = "out of memory";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    std::string bytes;
    std::vector<png_color> colours;
    std::vector<png_const_bytep> rows;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        error = message.empty() ? std::string("cannot be encoded") : message;
        return false;
    }
    png_set_write_fn(png, &bytes, WriteBytes, Flush);
    // Always 8 bits a sample: one index byte a pixel for palette images, four RGBA bytes
    // otherwise.
    png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), 8,
                 image.indexed ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (image.indexed) {
        // Only whole triples become palette entries; one or two leftover bytes at the end are
        // ignored.
        for (size_t i = 0; i + 2 < image.palette.size(); i += 3)
            colours.push_back(png_color{image.palette[i], image.palette[i + 1], image.palette[i + 2]});
        png_set_PLTE(png, info, colours.data(), int(colours.size()));
        if (!image.alpha.empty())
            png_set_tRNS(png, info, image.alpha.data(), int(image.alpha.size()), nullptr);
    }
    // zlib clears its tables for every picture: small pictures get small ones.
    const size_t rawBytes = size_t(image.width) * size_t(image.height) * (image.indexed ? 1 : 4);
    // Picks the smallest level from 1 to 8 with 2^(level+9) at least the raw size. A 32×32 RGBA
    // image has 4096 raw bytes, which gives level 3, since 2^12 = 4096.
    int memLevel = 1;
    while (memLevel < 8 && (size_t(1) << (memLevel + 9)) < rawBytes)
        ++memLevel;
    png_set_compression_mem_level(png, memLevel);
    // Picks the smallest window from 9 to 15 bits covering the raw bytes plus one filter byte a
    // row. The 32×32 RGBA image needs 4128 bytes, which gives 13 bits (8192).
    int windowBits = 9;
    while (windowBits < 15 && (size_t(1) << windowBits) < rawBytes + size_t(image.height))
        ++windowBits;
    png_set_compression_window_bits(png, windowBits);
    png_write_info(png, info);
    // Uses the same row layout that Decode produces, so a decoded image can be encoded back
    // unchanged in form.
    size_t stride = size_t(image.width) * (image.indexed ? 1 : 4);
    for (int y = 0; y < image.height; ++y)
        rows.push_back(image.pixels.data() + size_t(y) * stride);
    png_write_image(png, const_cast<png_bytepp>(rows.data()));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    out = std::move(bytes);
    return true;
}

} // namespace Png
