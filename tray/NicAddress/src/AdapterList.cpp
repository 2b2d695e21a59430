/*
 * Walks the interface folder, keeps the entries that pass the checks and returns their names
 * sorted by index, because a directory is read in no particular order. An entry with a missing or
 * unreadable attribute is passed over. An empty list is an answer of its own, unlike none.
 */
#include "AdapterList.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <system_error>
#include <utility>

namespace NicAddress {

namespace {

// The whole number in a one-line attribute file, or none.
std::optional<long> readNumber(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    if (!in || !std::getline(in, line)) return std::nullopt;
    long value = 0;
    // Reads the leading digits only: "7x" gives 7, while a leading space or an empty line gives
    // none.
    auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), value);
    if (error != std::errc() || end == line.data()) return std::nullopt;
    return value;
}

constexpr long EthernetType = 1;  // ARPHRD_ETHER

}  // namespace

std::optional<std::vector<std::string>> listHardwareEthernetAdapters(const std::filesystem::path& interfaceList) {
    std::error_code error;
    std::filesystem::directory_iterator entries(interfaceList, error);
    if (error) return std::nullopt;
    std::vector<std::pair<long, std::string>> found;
    for (; entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        if (error) return std::nullopt;
        const auto& folder = entries->path();
        std::error_code ignored;
        if (!std::filesystem::exists(folder / "device", ignored)) continue;
        // An unreadable type is an empty optional, which equals no number.
        if (readNumber(folder / "type") != EthernetType) continue;
        auto index = readNumber(folder / "ifindex");
        if (!index) continue;
        // The index comes first in the pair, so sorting is numeric: 9 before 10.
        found.emplace_back(*index, folder.filename().string());
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> names;
    for (auto& [index, name] : found) names.push_back(std::move(name));
    return names;
}

}  // namespace NicAddress
