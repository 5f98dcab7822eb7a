#include "home/item_description.h"

#include "ui/localisation/localization_manager.h"

namespace Aerivale {

std::string ItemTypeName(ItemData::Type type) {
  for (const auto& [name, value] : Tabra::CSVEnum<ItemData::Type>::members) {
    if (value == static_cast<int>(type)) return std::string(name);
  }
  return "";
}

std::string DescribeItem(const ItemData& item) {
  // The brackets and the line break are no keys: only the three parts are looked up.
  return LocalizationManager::GetValue(item.name) + " (" +
         LocalizationManager::GetValue(ItemTypeName(item.type)) + ")\n" +
         LocalizationManager::GetValue(item.description);
}

}  // namespace Aerivale
