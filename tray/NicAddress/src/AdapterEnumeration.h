#pragma once
// Finds the adapters and reads their addresses into an address table; the
// export formats the first entry. Both the adapter list and the queries are
// passed in, so that a made-up interface tree and made-up answers can stand
// in for the machine's.
//
//   NicAddress::InterfaceQueries queries;
//   std::array<NicAddress::AdapterAddressEntry, 3> table{};
//   int counted = NicAddress::EnumAdapterAddresses(table, NicAddress::KernelInterfaceList, queries);
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "AdapterAddressTable.h"
#include "AdapterQueries.h"

namespace NicAddress {

// Reads one adapter's addresses into table[index]: the current address
// first and, when it answered, the permanent one. True when both answered.
// An adapter that answers only the first leaves its current address in the
// entry, which the next adapter counted overwrites.
bool QueryAdapterAddresses(const std::string& adapter, std::span<AdapterAddressEntry> table, size_t index,
                           AdapterQueries& queries);

// Fills the table for up to table.size() adapters, in the list's order,
// counting those that answered both queries; -1 when the interface list
// cannot be read.
int EnumAdapterAddresses(std::span<AdapterAddressEntry> table, const std::filesystem::path& interfaceList,
                         AdapterQueries& queries);

// "00-1A-2B-3C-4D-5E": the current address of the first adapter counted
// (of at most three), in upper case; none when no adapter is counted or the
// list cannot be read.
std::optional<std::string> firstAdapterAddressText(const std::filesystem::path& interfaceList, AdapterQueries& queries);

}  // namespace NicAddress
