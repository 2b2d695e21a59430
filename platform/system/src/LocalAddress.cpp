/*
 * Gives, as dotted text, the IPv4 address of the first listed interface that is up and is not the
 * loopback. The text is empty when the list cannot be had or no interface fits. The lookup sits
 * behind an ExpiringValue set to ten seconds.
 */
#include "system/LocalAddress.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include "system/ExpiringValue.h"

namespace sys {
namespace {

std::string lookUpLocalIPv4Address() {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return {};
    std::string address;
    for (ifaddrs* i = list; i && address.empty(); i = i->ifa_next) {
        // An interface can be listed without an address, so the pointer is tested before the
        // family.
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET) continue;
        if (!(i->ifa_flags & IFF_UP) || (i->ifa_flags & IFF_LOOPBACK)) continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto* in = reinterpret_cast<const sockaddr_in*>(i->ifa_addr);
        if (::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text)) address = text;
    }
    ::freeifaddrs(list);
    return address;
}

}  // namespace

std::string localIPv4Address() {
    static ExpiringValue<std::string> address(std::chrono::seconds(10), lookUpLocalIPv4Address);
    return address.get();
}

}  // namespace sys
