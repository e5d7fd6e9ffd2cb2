#pragma once
// The PNG shots the headless program writes, read back for comparison.

#include <string>
#include <vector>

namespace TestSupport {

// A shot's pixels, rows of RGB; empty when the file cannot be read.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
};

Picture ReadShot(const std::string& path);

struct ShotArea {
    int width, height;
};

// The smallest rectangle holding every pixel that differs, as width and height (0 x 0 when
// the pictures are the same); -1 x -1 for pictures of different sizes.
ShotArea DifferenceSize(const Picture& a, const Picture& b);

} // namespace TestSupport
