/*
 * Grows one text up to a maximum number of bytes; ChangeCapacity swaps in fresh storage and drops
 * the text held so far.
 */
#include "framework/helpers/easy_string_builder.h"

#include "engine/core/log.h"

#include <algorithm>

namespace Tavrin {

void EasyStringBuilder::ChangeCapacity(int capacity, int maxCapacity) {
  if (maxCapacity < capacity) {
    engine::Log::Error("Illegal Argument Exception: The max capacity should not be less than capacity.");
    return;
  }
  std::string fresh;
  fresh.reserve(Capacity(capacity));
  stringBuilder_ = std::move(fresh);
  maxCapacity_ = Capacity(maxCapacity);
}

// A text that would pass the maximum is refused whole, never cut inside a character.
void EasyStringBuilder::Append(std::string_view str) {
  // The inner min stops the unsigned subtraction from wrapping. With a maximum of 10 and 8 bytes
  // held, 2 remain, so 3 more are refused.
  if (str.size() > maxCapacity_ - std::min(maxCapacity_, stringBuilder_.size())) {
    engine::Log::Error("EasyStringBuilder: the text would pass the builder's max capacity.");
    return;
  }
  stringBuilder_.append(str);
}

void EasyStringBuilder::AppendLine(std::string_view str) {
  Append(str);
  Append("\n");
}

}  // namespace Tavrin
