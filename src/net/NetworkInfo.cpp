/*
 * Picks the first hardware address with a non-zero byte and formats it as hex. On Linux the
 * candidates come from the system's interface list; elsewhere there are none and the result is an
 * empty string.
 */
#include "net/NetworkInfo.h"

#include <algorithm>

#if defined(__linux__)
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <sys/socket.h>
#endif

namespace Kalvora {

std::string NetworkInfo::FirstHardwareAddress(const std::vector<std::vector<uint8_t>>& addresses) {
    static const char digits[] = "0123456789ABCDEF";
    for (const auto& address : addresses) {
        // all_of is true for an empty range, so a zero-length address is skipped too.
        if (std::all_of(address.begin(), address.end(), [](uint8_t b) { return b == 0; })) continue;
        std::string text;
        text.reserve(address.size() * 2);
        for (uint8_t b : address) {
            // High nibble first: 0x0A becomes "0A".
            text.push_back(digits[b >> 4]);
            text.push_back(digits[b & 15]);
        }
        return text;
    }
    return std::string();
}

std::string NetworkInfo::GetMacAddress() {
    std::vector<std::vector<uint8_t>> addresses;
#if defined(__linux__)
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) == 0) {
        for (ifaddrs* it = list; it; it = it->ifa_next) {
            // ifa_addr may be null, so that is tested before the family is read.
            if (!it->ifa_addr || it->ifa_addr->sa_family != AF_PACKET) continue;
            const auto* ll = reinterpret_cast<const sockaddr_ll*>(it->ifa_addr);
            // Capped at the array, in case sll_halen announces more bytes than sll_addr holds.
            const std::size_t n = std::min<std::size_t>(ll->sll_halen, sizeof(ll->sll_addr));
            addresses.emplace_back(ll->sll_addr, ll->sll_addr + n);
        }
        ::freeifaddrs(list);
    }
#endif
    return FirstHardwareAddress(addresses);
}

} // namespace Kalvora
