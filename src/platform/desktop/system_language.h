// The language the player's system is set to, as a lower-case ISO 639 code ("en", "zh", "ar"),
// with the region when the system gives one ("zh-TW"). Empty when the system says nothing.
#pragma once

#include <string>

namespace platform {

std::string SystemLanguage();

}  // namespace platform
