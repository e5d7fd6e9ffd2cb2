/*
 * Reads and writes RGB PNG shots through libpng's simplified png_image interface and finds where
 * two pictures differ. DifferenceRect scans pixel by pixel for the bounding rectangle of changed
 * pixels, and DifferenceSize turns its inclusive edges into a width and height.
 */
#include "tests/support/Shots.h"

#include <png.h>

#include <algorithm>
#include <cstddef>

namespace TestSupport {

Picture ReadShot(const std::string& path)
{
    Picture p;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return p;
    // Asking for PNG_FORMAT_RGB makes libpng convert whatever the file stores into three bytes a
    // pixel, the layout WriteShot and DifferenceRect index by.
    image.format = PNG_FORMAT_RGB;
    p.rgb.resize(PNG_IMAGE_SIZE(image));
    // On a failed finish the image is freed and an empty Picture returned, so no half-filled
    // buffer reaches the caller.
    if (!png_image_finish_read(&image, nullptr, p.rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        return Picture();
    }
    p.width = int(image.width);
    p.height = int(image.height);
    return p;
}

bool WriteShot(const std::string& path, const Picture& picture)
{
    const size_t bytes = size_t(picture.width) * size_t(picture.height) * 3;
    // The buffer must hold exactly width × height × 3 bytes; a 4 × 2 picture needs 24.
    if (picture.width <= 0 || picture.height <= 0 || picture.rgb.size() != bytes)
        return false;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(picture.width);
    image.height = png_uint_32(picture.height);
    image.format = PNG_FORMAT_RGB;
    return png_image_write_to_file(&image, path.c_str(), 0, picture.rgb.data(), 0, nullptr) != 0;
}

bool DifferenceRect(const Picture& a, const Picture& b, ShotRect* rect)
{
    if (a.width != b.width || a.height != b.height || a.rgb.size() != b.rgb.size())
        return false;
    *rect = {a.width, a.height, -1, -1};
    // The rectangle starts inverted (left at the width, right at -1), so with no differing pixel
    // it stays Empty.
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const size_t i = (size_t(y) * size_t(a.width) + size_t(x)) * 3;
            if (std::equal(&a.rgb[i], &a.rgb[i] + 3, &b.rgb[i]))
                continue;
            rect->left = std::min(rect->left, x);
            rect->right = std::max(rect->right, x);
            rect->top = std::min(rect->top, y);
            rect->bottom = std::max(rect->bottom, y);
        }
    return true;
}

ShotArea DifferenceSize(const Picture& a, const Picture& b)
{
    ShotRect r;
    if (!DifferenceRect(a, b, &r))
        return {-1, -1};
    // Edges are inclusive: a single differing pixel at x 5 gives left and right both 5, a width of
    // 1.
    return r.Empty() ? ShotArea{0, 0} : ShotArea{r.right - r.left + 1, r.bottom - r.top + 1};
}

} // namespace TestSupport
