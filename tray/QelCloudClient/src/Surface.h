#pragma once
// An RGBA picture in memory (8 bits a channel, straight alpha, rows top
// down): the decoded skin images, the off-screen surface a paint composes
// and the window's own pixels. All drawing clips to the surface.
//
//   Surface window(507, 357);
//   window.copyOpaque(background, 0, 0);   // alpha ignored, result opaque
//   window.blend(closeButton, 469, 7);     // alpha blended over what is there
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Geometry.h"

namespace QelCloudClient {

class Surface {
public:
    Surface() = default;
    // Transparent black.
    Surface(int width, int height);

    // False for a surface without a picture (an image that was not loaded).
    bool isValid() const { return width_ > 0 && height_ > 0; }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    std::vector<uint8_t>& pixels() { return pixels_; }
    // The four bytes of one pixel (r, g, b, a); the point must be inside.
    const uint8_t* at(int x, int y) const { return &pixels_[(static_cast<size_t>(y) * width_ + x) * 4]; }
    uint8_t* at(int x, int y) { return &pixels_[(static_cast<size_t>(y) * width_ + x) * 4]; }

    void fill(Rect area, Rgb colour);
    // Copies the image with its top-left corner at (x, y), leaving out its
    // alpha: every pixel written is opaque.
    void copyOpaque(const Surface& image, int x, int y);
    // Draws the image over the surface, each pixel blended by its alpha.
    void blend(const Surface& image, int x, int y);
    // Blends one pixel of the colour at the given coverage (0 to 255),
    // staying inside the clip rectangle.
    void blendPixel(int x, int y, Rgb colour, uint8_t coverage, Rect clip);
    // Drops the pixels: the surface no longer holds a picture.
    void release();

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
};

}  // namespace QelCloudClient
