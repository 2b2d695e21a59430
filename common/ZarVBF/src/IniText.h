#pragma once
// The text of a settings file: read by its byte-order mark (UTF-16 LE or
// BE, UTF-8), else as UTF-8 when it is valid UTF-8, else as GBK (the
// system's ANSI code page); written as UTF-16 LE with a mark. Lines are
// split at LF, CR LF or CR. Decoding never fails: a broken sequence becomes
// U+FFFD.
#include <string>
#include <string_view>
#include <vector>

namespace ZarVBF::initext {

std::string decode(std::string_view bytes);
std::string encodeUtf16le(std::string_view utf8);
std::vector<std::string> lines(std::string_view text);

}  // namespace ZarVBF::initext
