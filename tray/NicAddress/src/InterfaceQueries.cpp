/*
 * Puts both address questions to the kernel by ioctl. Each query names the adapter in a cleared
 * request, sends it through askKernel and copies the bytes out of what the kernel filled in; a
 * failure at any step gives no answer.
 */
#include "InterfaceQueries.h"

#include <linux/ethtool.h>
#include <linux/sockios.h>
#include <net/if.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace NicAddress {

namespace {

// An interface request naming the adapter; false when the name does not fit.
bool nameRequest(ifreq& request, const std::string& adapter) {
    // The clearing also supplies the name's terminator, which is why a name must be shorter than
    // the field.
    std::memset(&request, 0, sizeof request);
    if (adapter.empty() || adapter.size() >= sizeof request.ifr_name) return false;
    std::memcpy(request.ifr_name, adapter.data(), adapter.size());
    return true;
}

// The socket only carries the ioctl; nothing is sent on it. The kernel's answer comes back in the
// request.
bool askKernel(unsigned long code, ifreq& request) {
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    bool answered = ::ioctl(fd, code, &request) == 0;
    ::close(fd);
    return answered;
}

}  // namespace

std::optional<std::vector<uint8_t>> InterfaceQueries::currentAddress(const std::string& adapter) {
    ifreq request;
    if (!nameRequest(request, adapter) || !askKernel(SIOCGIFHWADDR, request)) return std::nullopt;
    const auto* bytes = reinterpret_cast<const uint8_t*>(request.ifr_hwaddr.sa_data);
    return std::vector<uint8_t>(bytes, bytes + 6);
}

std::optional<std::vector<uint8_t>> InterfaceQueries::permanentAddress(const std::string& adapter) {
    // Room for the longest hardware address the kernel knows (MAX_ADDR_LEN).
    constexpr uint32_t room = 32;
    // The address bytes follow the structure's header, so the buffer adds room for them.
    alignas(ethtool_perm_addr) uint8_t buffer[sizeof(ethtool_perm_addr) + room] = {};
    auto* answer = reinterpret_cast<ethtool_perm_addr*>(buffer);
    answer->cmd = ETHTOOL_GPERMADDR;
    answer->size = room;
    ifreq request;
    if (!nameRequest(request, adapter)) return std::nullopt;
    // Set after nameRequest, which would otherwise clear it.
    request.ifr_data = reinterpret_cast<char*>(answer);
    if (!askKernel(SIOCETHTOOL, request)) return std::nullopt;
    // The kernel writes the real length back; the limit keeps the copy inside the buffer.
    uint32_t size = answer->size < room ? answer->size : room;
    return std::vector<uint8_t>(answer->data, answer->data + size);
}

}  // namespace NicAddress
