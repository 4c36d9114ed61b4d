#pragma once
// The player's role and product record that channel operations pass to the agent as one
// line of JSON. A new record has every number 0 and every text missing.
#include <cstdint>
#include <string>

#include "engine/text/NString.h"

namespace Kalvora {

class ChannelUserInfo {
  public:
    int32_t ZoneID = 0;
    engine::NString ZoneName;
    int32_t RoleID = 0;
    engine::NString RoleName;
    int32_t RoleLevel = 0;
    int32_t Currency = 0;
    int32_t Diamond = 0;
    int32_t VIP = 0;
    engine::NString GuildName;
    engine::NString UserID;
    int64_t CreateTime = 0;
    engine::NString ProductName;
    engine::NString ProductDesc;
    engine::NString Ratio;
    engine::NString paramStr;

    // The fifteen members in this order; integers bare, CreateTime as a quoted number, texts
    // quoted and escaped (a missing text as ""), no blank after the CreateTime member's comma.
    // Invalid UTF-8 is written as U+FFFD, so the record is always valid JSON.
    std::string GetJson() const;
    std::string ToString() const { return "Kalvora.ChannelUserInfo"; }
};

// Appends text as the inside of a JSON string: the quotation mark, the reverse solidus and
// U+0000 to U+001F escaped (short forms where JSON has them, else \u00XX), each maximal
// invalid UTF-8 sequence as U+FFFD; anything else byte for byte.
void AppendJsonEscaped(std::string& out, std::string_view text);

} // namespace Kalvora
