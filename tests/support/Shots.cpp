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
    image.format = PNG_FORMAT_RGB;
    p.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, p.rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        return Picture();
    }
    p.width = int(image.width);
    p.height = int(image.height);
    return p;
}

ShotArea DifferenceSize(const Picture& a, const Picture& b)
{
    if (a.width != b.width || a.height != b.height || a.rgb.size() != b.rgb.size())
        return {-1, -1};
    int left = a.width, top = a.height, right = -1, bottom = -1;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const size_t i = (size_t(y) * size_t(a.width) + size_t(x)) * 3;
            if (std::equal(&a.rgb[i], &a.rgb[i] + 3, &b.rgb[i]))
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    return right < 0 ? ShotArea{0, 0} : ShotArea{right - left + 1, bottom - top + 1};
}

} // namespace TestSupport
