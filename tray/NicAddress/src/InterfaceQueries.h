#pragma once
// The adapter queries of the running kernel: the current address through
// SIOCGIFHWADDR and the permanent one through the ethtool request
// ETHTOOL_GPERMADDR, each on a datagram socket of its own.
#include "AdapterQueries.h"

namespace NicAddress {

class InterfaceQueries : public AdapterQueries {
public:
    std::optional<std::vector<uint8_t>> currentAddress(const std::string& adapter) override;
    std::optional<std::vector<uint8_t>> permanentAddress(const std::string& adapter) override;
};

}  // namespace NicAddress
