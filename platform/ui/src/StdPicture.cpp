/*
 * Holds a picture as a block of 32-bit pixels and exposes its handle, size and type read-only.
 * create() is where the pixels, the size and a fresh handle are set together.
 */
#include "ui/StdPicture.h"

#include <atomic>
#include <cmath>

#include "automation/ClassInfo.h"

namespace ui {
namespace {

// There are 2540 units to the inch and 96 pixels are taken as one inch: 96 pixels give 2540, and
// 32 give 846.67, rounded to 847.
int32_t himetric(int pixels) { return static_cast<int32_t>(std::lround(pixels * 2540.0 / 96.0)); }

}  // namespace

std::shared_ptr<StdPicture> StdPicture::create(std::string name, int width, int height, std::vector<uint32_t> pixels) {
    static std::atomic<int32_t> nextHandle{0x5000};
    auto p = std::make_shared<StdPicture>();
    p->name_ = std::move(name);
    p->width_ = width;
    p->height_ = height;
    // Makes the buffer exactly width * height, filling with 0 or cutting off, so that pixel() can
    // index it after checking only the coordinates.
    pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    p->pixels_ = std::move(pixels);
    p->handle_ = nextHandle++;
    return p;
}

int32_t StdPicture::width() const { return himetric(width_); }

int32_t StdPicture::height() const { return himetric(height_); }

uint32_t StdPicture::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

const automation::ClassInfo& StdPicture::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<StdPicture>("StdPicture", [](auto& c) {
        c.property("Handle", &StdPicture::handle).asDefault();
        c.property("Width", &StdPicture::width);
        c.property("Height", &StdPicture::height);
        c.property("Type", &StdPicture::type);
    });
    return info;
}

}  // namespace ui
