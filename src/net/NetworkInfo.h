#pragma once
// The device's hardware address.
#include <cstdint>
#include <string>
#include <vector>

namespace Kalvora {

class NetworkInfo {
  public:
    // The first non-empty hardware address among the device's interfaces, in the order the
    // platform lists them, as upper-case hex digits without separators; "" when none has one.
    static std::string GetMacAddress();
    // The same choice over given addresses. An all-zero address (the loopback's) counts as
    // empty: it names no device.
    static std::string FirstHardwareAddress(const std::vector<std::vector<uint8_t>>& addresses);
};

} // namespace Kalvora
