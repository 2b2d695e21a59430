/*
 * Asks the listed hardware adapters for their addresses one after another and packs those that
 * answer into the front of the table. An adapter that fails a query does not raise the count, so
 * the next one reuses its entry. Only entries below the returned count are complete.
 */
#include "AdapterEnumeration.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "AdapterList.h"

namespace NicAddress {

namespace {

// Keeps at most the six bytes an entry holds of an answer.
void store(std::array<uint8_t, 6>& slot, const std::vector<uint8_t>& answer) {
    // After a shorter answer the slot's remaining bytes keep what they held.
    std::copy_n(answer.begin(), std::min(answer.size(), slot.size()), slot.begin());
}

}  // namespace

bool QueryAdapterAddresses(const std::string& adapter, std::span<AdapterAddressEntry> table, size_t index,
                           AdapterQueries& queries) {
    auto current = queries.currentAddress(adapter);
    if (!current) return false;
    store(table[index].current, *current);
    auto permanent = queries.permanentAddress(adapter);
    if (!permanent) return false;
    store(table[index].permanent, *permanent);
    return true;
}

int EnumAdapterAddresses(std::span<AdapterAddressEntry> table, const std::filesystem::path& interfaceList,
                         AdapterQueries& queries) {
    auto adapters = listHardwareEthernetAdapters(interfaceList);
    if (!adapters) return -1;
    size_t counted = 0;
    for (const auto& adapter : *adapters) {
        // Tested before the queries, so the index is always inside the table and adapters beyond a
        // full one are not asked.
        if (counted >= table.size()) break;
        // If eth0 fails and eth1 answers, eth1 gets entry 0 and the count is 1.
        if (QueryAdapterAddresses(adapter, table, counted, queries)) ++counted;
    }
    return static_cast<int>(counted);
}

std::optional<std::string> firstAdapterAddressText(const std::filesystem::path& interfaceList,
                                                   AdapterQueries& queries) {
    std::array<AdapterAddressEntry, 3> table{};
    if (EnumAdapterAddresses(table, interfaceList, queries) <= 0) return std::nullopt;
    const auto& a = table[0].current;
    // Six pairs and five dashes make 17 characters, plus the terminator.
    char text[18];
    std::snprintf(text, sizeof text, "%02X-%02X-%02X-%02X-%02X-%02X", a[0], a[1], a[2], a[3], a[4], a[5]);
    return std::string(text, 17);
}

}  // namespace NicAddress
