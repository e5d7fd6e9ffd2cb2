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
// For tests that make their own shots; false when the file cannot be written.
bool WriteShot(const std::string& path, const Picture& picture);

struct ShotArea {
    int width, height;
};

// A rectangle of a shot, both edges inclusive.
struct ShotRect {
    int left, top, right, bottom;
    bool Empty() const { return right < left || bottom < top; }
    bool Inside(const ShotRect& r) const
    {
        return left >= r.left && top >= r.top && right <= r.right && bottom <= r.bottom;
    }
};

// The smallest rectangle holding every pixel that differs, as width and height (0 x 0 when
// the pictures are the same); -1 x -1 for pictures of different sizes.
ShotArea DifferenceSize(const Picture& a, const Picture& b);
// The same rectangle with its place; false for pictures of different sizes. An empty
// rectangle when they are the same.
bool DifferenceRect(const Picture& a, const Picture& b, ShotRect* rect);

} // namespace TestSupport
