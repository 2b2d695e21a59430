#pragma once
// The machine's hardware Ethernet adapters, read from the kernel's list of
// network interfaces (/sys/class/net, or a tree laid out like it): entries
// with a "device" link (software adapters such as loopback, bridges, veth
// and tun have none) whose "type" is 1 (802.3), in the order of their
// "ifindex". No answer when the list itself cannot be read.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace NicAddress {

constexpr const char* KernelInterfaceList = "/sys/class/net";

std::optional<std::vector<std::string>> listHardwareEthernetAdapters(const std::filesystem::path& interfaceList);

}  // namespace NicAddress
