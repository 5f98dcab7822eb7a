// Opening a web page or a mail in the player's browser or mail program. Only http, https and
// mailto addresses are opened; anything else is refused.
#pragma once

#include <string>

namespace platform {

// True when the address was handed to the system's opener.
bool OpenAddress(const std::string& address);

// Whether OpenAddress would open this address at all.
bool IsOpenableAddress(const std::string& address);

}  // namespace platform
