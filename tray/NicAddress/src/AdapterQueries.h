#pragma once
// The two questions asked of one network adapter, by its interface name
// ("eth0"): its current hardware address and the permanent one burnt into
// it. Each answer holds the bytes the adapter returned (the caller keeps at
// most 6); no answer when the adapter cannot be asked or refuses.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace NicAddress {

class AdapterQueries {
public:
    virtual ~AdapterQueries() = default;
    virtual std::optional<std::vector<uint8_t>> currentAddress(const std::string& adapter) = 0;
    virtual std::optional<std::vector<uint8_t>> permanentAddress(const std::string& adapter) = 0;
};

}  // namespace NicAddress
