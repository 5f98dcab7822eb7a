#include "platform/desktop/device_model.h"

#include <sys/utsname.h>

#include <fstream>

namespace platform {

std::string DeviceModel() {
  std::string product;
  if (std::ifstream file("/sys/devices/virtual/dmi/id/product_name"); file) std::getline(file, product);
  while (!product.empty() && (product.back() == ' ' || product.back() == '\n')) product.pop_back();
  utsname machine{};
  std::string system = uname(&machine) == 0 ? std::string(machine.sysname) + " " + machine.machine : "Linux";
  return product.empty() ? system : product + " (" + system + ")";
}

}  // namespace platform
