/*
 * Holds a picture as one flat byte buffer and draws into it by fill, copy or alpha blend. Each
 * drawing method cuts its work to the surface before it calls at(), which checks no bounds. The
 * two blending methods end in the same rounded integer arithmetic.
 */
#include "Surface.h"

#include <algorithm>

namespace QelCloudClient {

namespace {

// Integer blend, rounded, so that the same inputs give the same pixels on
// every machine.
uint8_t mix(uint8_t under, uint8_t over, unsigned alpha) {
    // Adding 127, just under half of 255, makes the division round to nearest: 200 over 100 at
    // alpha 128 gives 38427 / 255, so 150.
    return static_cast<uint8_t>((over * alpha + under * (255 - alpha) + 127) / 255);
}

void blendInto(uint8_t* dst, uint8_t r, uint8_t g, uint8_t b, unsigned alpha) {
    if (alpha == 0) return;
    dst[0] = mix(dst[0], r, alpha);
    dst[1] = mix(dst[1], g, alpha);
    dst[2] = mix(dst[2], b, alpha);
    // Over an opaque pixel the result is again 255: at alpha 100 it is 100 + (255 * 155 + 127) /
    // 255 = 100 + 155.
    dst[3] = static_cast<uint8_t>(alpha + (dst[3] * (255 - alpha) + 127) / 255);
}

}  // namespace

// Negative sizes become 0, and the cast keeps the byte count out of int arithmetic.
Surface::Surface(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), pixels_(static_cast<size_t>(width_) * height_ * 4, 0) {}

void Surface::fill(Rect area, Rgb colour) {
    int left = std::max(area.left, 0), right = std::min(area.right, width_);
    int top = std::max(area.top, 0), bottom = std::min(area.bottom, height_);
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            uint8_t* p = at(x, y);
            p[0] = colour.r;
            p[1] = colour.g;
            p[2] = colour.b;
            p[3] = 255;
        }
}

void Surface::copyOpaque(const Surface& image, int x, int y) {
    // At y = -3 the loop starts at image row 3, the first that lands on the surface.
    for (int row = std::max(0, -y); row < image.height() && y + row < height_; ++row)
        for (int col = std::max(0, -x); col < image.width() && x + col < width_; ++col) {
            const uint8_t* src = image.at(col, row);
            uint8_t* dst = at(x + col, y + row);
            std::copy_n(src, 3, dst);
            dst[3] = 255;
        }
}

void Surface::blend(const Surface& image, int x, int y) {
    for (int row = std::max(0, -y); row < image.height() && y + row < height_; ++row)
        for (int col = std::max(0, -x); col < image.width() && x + col < width_; ++col) {
            const uint8_t* src = image.at(col, row);
            blendInto(at(x + col, y + row), src[0], src[1], src[2], src[3]);
        }
}

void Surface::blendPixel(int x, int y, Rgb colour, uint8_t coverage, Rect clip) {
    if (!clip.contains({x, y}) || x < 0 || y < 0 || x >= width_ || y >= height_) return;
    blendInto(at(x, y), colour.r, colour.g, colour.b, coverage);
}

void Surface::release() {
    width_ = height_ = 0;
    pixels_.clear();
    pixels_.shrink_to_fit();
}

}  // namespace QelCloudClient
