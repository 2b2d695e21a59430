#pragma once
// One thing drawn on the skinned window: a text (with its colour, font and
// layout flags) or an image (which also marks the area that reacts to the
// mouse). A new record is invisible, holds nothing and centres its text on
// one line.
#include <string>

#include "Geometry.h"
#include "SkinFont.h"
#include "Surface.h"

namespace QelCloudClient {

struct SkinElement {
    std::string text;
    Rgb colour{};
    const SkinFont* font = nullptr;
    Rect rect{};
    bool visible = false;
    const Surface* image = nullptr;
    unsigned format = TextFormat::Default;
};

}  // namespace QelCloudClient
