#pragma once
// A picture object (VB's StdPicture): a bitmap of width x height pixels,
// 0xAARRGGBB by row, and a name that text front ends may show in its place.
// Late-bound: Width and Height in HiMetric units (26.46 per pixel at 96
// dpi, as VB gives them), Type (1, a bitmap), Handle (a number of its own
// per picture).
//
//   auto bank = ui::StdPicture::create("Bank", 16, 16, pixels);
//   data->setPicture(row, automation::Variant(bank));
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "automation/Object.h"

namespace ui {

class StdPicture : public automation::Object {
public:
    // `pixels` holds width * height values (missing ones are transparent).
    static std::shared_ptr<StdPicture> create(std::string name, int width, int height,
                                              std::vector<uint32_t> pixels = {});

    const std::string& name() const { return name_; }
    int widthPixels() const { return width_; }
    int heightPixels() const { return height_; }
    uint32_t pixel(int x, int y) const;
    int32_t handle() const { return handle_; }
    // Late-bound sizes, in HiMetric units.
    int32_t width() const;
    int32_t height() const;
    int16_t type() const { return 1; }

    const automation::ClassInfo& classInfo() const override;

private:
    std::string name_;
    int width_ = 0;
    int height_ = 0;
    std::vector<uint32_t> pixels_;
    int32_t handle_ = 0;
};

}  // namespace ui
