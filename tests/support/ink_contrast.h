// How a text stands out from what is behind it: the lumas of a region drawn with the text and
// without it, compared pixel by pixel.
#pragma once

#include <cstdlib>
#include <vector>

namespace testing_support {

struct InkContrast {
  int letters = 0;  // pixels the text changes by more than a trace
  int mean = 0;     // their mean change of luma, 0 to 255
};

inline InkContrast Contrast(const std::vector<int>& with, const std::vector<int>& without) {
  InkContrast ink;
  int total = 0;
  for (size_t i = 0; i < with.size() && i < without.size(); ++i)
    if (const int d = std::abs(with[i] - without[i]); d > 8) {
      ++ink.letters;
      total += d;
    }
  if (ink.letters > 0) ink.mean = total / ink.letters;
  return ink;
}

}  // namespace testing_support
