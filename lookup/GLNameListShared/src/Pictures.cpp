/*
 * Draws the pictures in code: a table gives key, colour and shape, a pixel test decides which
 * points of the grid get the colour, and a per-thread map holds the results for lookup.
 */
#include "GLNameListShared/Pictures.h"

#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "automation/Error.h"
#include "ui/StdPicture.h"

namespace glnamelist {
namespace {

constexpr int32_t kElementNotFound = 35601;

// Each picture is a filled shape in a colour of its own: enough to tell the
// rows apart where pictures are drawn.
struct Look {
    const char* key;
    uint32_t colour;
    int shape;  // 0 square, 1 disc, 2 frame, 3 triangle
};

const Look kLooks[] = {
    {"Item", 0xFF4A7EBB, 0},        {"Detail", 0xFF7F7F7F, 2},  {"Cash", 0xFFE3B51B, 1},  {"Bank", 0xFF2E8B57, 0},
    {"Parent", 0xFFB0702A, 3},      {"Open", 0xFFD2A65A, 2},    {"Asset", 0xFF6A5ACD, 0}, {"ARAP", 0xFFC0504D, 1},
    {"CostDiff", 0xFF8064A2, 3},    {"Depr", 0xFF4BACC6, 2},    {"Apple", 0xFFCC3333, 1}, {"Purchase", 0xFF1F497D, 3},
    {"PurchaseTax", 0xFF9BBB59, 0}, {"SaleTax", 0xFFF79646, 3},
};

// Tells whether pixel (x, y), both from 0 to 15, belongs to the shape. The disc is centred at 7.5:
// (1, 5) is in with 42.25 + 6.25 = 48.5, (0, 7) is out with 56.25 + 0.25 = 56.5.
bool inside(int shape, int x, int y) {
    switch (shape) {
        case 1: return (x - 7.5) * (x - 7.5) + (y - 7.5) * (y - 7.5) <= 49;
        case 2: return x <= 1 || y <= 1 || x >= 14 || y >= 14;
        // The triangle widens downwards: row 2 holds only x = 7, row 15 holds x = 0 to 14.
        case 3: return y >= 2 && 2 * std::abs(x - 7) <= y - 1;
        default: return x >= 2 && y >= 2 && x <= 13 && y <= 13;
    }
}

std::shared_ptr<ui::StdPicture> draw(const Look& look) {
    // Pixels outside the shape keep the value 0.
    std::vector<uint32_t> pixels(16 * 16, 0);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (inside(look.shape, x, y)) pixels[static_cast<size_t>(y * 16 + x)] = look.colour;
    return ui::StdPicture::create(look.key, 16, 16, std::move(pixels));
}

// The image list "Img" of the hidden picture form: key to picture.
const std::map<std::string, automation::Variant, std::less<>>& images() {
    // Built once per thread and const afterwards, so lookups need no lock.
    thread_local const std::map<std::string, automation::Variant, std::less<>> list = [] {
        std::map<std::string, automation::Variant, std::less<>> img;
        for (const auto& look : kLooks) img.emplace(look.key, automation::Variant(automation::ObjectPtr(draw(look))));
        return img;
    }();
    return list;
}

}  // namespace

automation::Variant picture(std::string_view key) {
    const auto& list = images();
    // The map's std::less<> comparator lets the string_view be searched without building a string.
    auto it = list.find(key);
    if (it == list.end()) automation::raise(kElementNotFound, "ImageList", "Element not found");
    return it->second;
}

}  // namespace glnamelist
