// The trade square as it looks: a wide paper panel over the dimmed island with a scrolling row of
// item tiles (the picture on its slot, the price in dandelions, what is owned), the selected
// item's description at the bottom left and the teal trade button at the bottom right.
#pragma once

#include "scenes/kit/builder.h"

class TradeSquare;

namespace scenes {

TradeSquare& BuildTradeSquare(const Node& canvas);

}  // namespace scenes
