/*
 * Converts between PNG data and Surface pixels with libpng's simplified interface, always as
 * four-byte RGBA. Reading reports failure as an empty surface, while writing returns an empty
 * string on success and otherwise a message chosen from errno.
 */
#include "PngCodec.h"

#include <png.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "TrayText.h"

namespace QelCloudClient {

Surface decodePng(std::span<const uint8_t> bytes) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (bytes.empty() || !png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return {};
    // Set after the header is read, since that step fills in the file's own format; libpng then
    // converts to RGBA.
    image.format = PNG_FORMAT_RGBA;
    Surface picture(static_cast<int>(image.width), static_cast<int>(image.height));
    // A row stride of 0 means rows packed without gaps, so the surface must hold width * height *
    // 4 bytes: 16 * 16 needs 1024.
    if (!png_image_finish_read(&image, nullptr, picture.pixels().data(), 0, nullptr)) {
        png_image_free(&image);
        return {};
    }
    return picture;
}

Surface readPngFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An empty file gives an empty span, which decodePng turns away.
    return decodePng(bytes);
}

namespace {

// Why a file could not be written, by the system's number of it.
std::string writeFailure(const std::filesystem::path& file, int error) {
    const std::string name = file.string();
    switch (error) {
        case ENOENT:
        case ENOTDIR: return trayText("{} 所在的文件夹不存在", {name});
        case EACCES:
        case EPERM: return trayText("没有写 {} 的权限", {name});
        case EISDIR: return trayText("{} 是一个文件夹", {name});
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return trayText("磁盘已满，{} 写不进去", {name});
        case EROFS: return trayText("{} 所在的磁盘只能读", {name});
        case ENAMETOOLONG: return trayText("文件名 {} 太长", {name});
        default: return trayText("{} 写不进去（{}）", {name, std::strerror(error)});
    }
}

}  // namespace

std::string writePngFile(const Surface& picture, const std::filesystem::path& file) {
    if (!picture.isValid()) return trayText("窗口还没有画出来");
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width());
    image.height = static_cast<png_uint_32>(picture.height());
    image.format = PNG_FORMAT_RGBA;
    // Cleared so that an older error is not reported as the cause; a failure that sets no errno
    // arrives as 0 and takes the default text.
    errno = 0;
    if (!png_image_write_to_file(&image, file.c_str(), 0, picture.pixels().data(), 0, nullptr)) {
        // The library's words say only that its file failed; the system's number says why.
        const int why = errno;
        // Freed only after errno is saved, as the clean-up may change it.
        png_image_free(&image);
        return writeFailure(file, why);
    }
    return {};
}

}  // namespace QelCloudClient
