// A text builder that keeps its storage between uses, so that text rebuilt every frame (the
// console's output) does not allocate once it has grown to its size.
#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

namespace Tavrin {

class EasyStringBuilder {
 public:
  explicit EasyStringBuilder(int cap) { stringBuilder_.reserve(Capacity(cap)); }

  // Logs an error and keeps the builder when maxCapacity < capacity; otherwise starts a new,
  // empty builder with that room.
  void ChangeCapacity(int capacity, int maxCapacity);
  void Append(std::string_view str);
  void AppendLine(std::string_view str);
  // Empties the text and keeps the storage.
  void Clear() { stringBuilder_.clear(); }
  const std::string& ToString() const { return stringBuilder_; }
  // Characters (bytes) the text may hold; the most it may grow to.
  size_t capacity() const { return stringBuilder_.capacity(); }
  size_t maxCapacity() const { return maxCapacity_; }

 private:
  static size_t Capacity(int cap) { return cap > 0 ? static_cast<size_t>(cap) : 0; }
  std::string stringBuilder_;
  size_t maxCapacity_ = std::numeric_limits<int>::max();
};

}  // namespace Tavrin
