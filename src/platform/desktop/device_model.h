// The device's model as a report names it: the machine's product name when the firmware gives
// one, else the system and the processor kind.
#pragma once

#include <string>

namespace platform {

std::string DeviceModel();

}  // namespace platform
