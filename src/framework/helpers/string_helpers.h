// Text helpers: one shared text builder for short texts built without new allocations, and
// small edits on a text (unescaping backslashes, trimming a repeated prefix or suffix).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Tavrin {

// One builder shared by its callers, 50 characters reserved and at most 100 held.
class StringBuildUtility {
 public:
  // A new, empty builder with these capacities; a maximum below the capacity is refused with an
  // error line and the builder stays as it was.
  static void ChangeCapacity(int capacity, int maxCapacity);
  // An append that would pass the maximum capacity is refused whole with an error line: the
  // builder keeps what it held before. Returns whether the text went in.
  static bool Append(std::string_view str);
  static bool Append(int32_t num);
  // Empties the builder; its storage stays reserved.
  static void Clear();
  static std::string ToString();

  static int Capacity();
  static int MaxCapacity();

 private:
  struct Builder {
    std::string text;
    int maxCapacity = 100;
  };
  static Builder& Shared();
};

class StringExtension {
 public:
  // Every pair of backslashes becomes one backslash.
  static std::string Escape(std::string_view source);
  // Removes `sequence` from the front as long as the text starts with it; an empty sequence
  // leaves the text as it is.
  static std::string TrimStartingSequence(std::string_view source, std::string_view sequence);
  // The same at the end.
  static std::string TrimEndingSequence(std::string_view source, std::string_view sequence);
};

}  // namespace Tavrin
