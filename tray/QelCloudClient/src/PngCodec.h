#pragma once
// PNG pictures in and out of Surface, through libpng.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "Surface.h"

namespace QelCloudClient {

// The picture of a PNG file held in memory, as RGBA; an empty surface when
// the bytes are not a PNG that decodes.
Surface decodePng(std::span<const uint8_t> bytes);
// Reads a PNG file; an empty surface when it cannot be read or decoded.
Surface readPngFile(const std::filesystem::path& file);
// Writes the surface as an RGBA PNG file; the reason, in the user's
// language, when it cannot.
std::string writePngFile(const Surface& picture, const std::filesystem::path& file);

}  // namespace QelCloudClient
