// How the windows that offer an item name it: its kind and its description, in the player's
// language.
#pragma once

#include "data/records/item_data.h"

#include <string>

namespace Aerivale {

// The kind's member name ("Crystal", "BulbEquipment", ...), which is also its text key; empty for
// a kind the table does not know.
std::string ItemTypeName(ItemData::Type type);
// "Glow Bulb (Bulb)\nA little bulb to light the way.": name, kind and description, each looked up
// as a text key, so that a missing key shows the key itself.
std::string DescribeItem(const ItemData& item);

}  // namespace Aerivale
