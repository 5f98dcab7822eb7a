// Compares canonical JSON dumps the way saves and charts are compared: integers, text and flags
// exactly, numbers with a fraction as the float32 they round to, objects in any member order.
#pragma once

#include <string>

namespace sample {

// Empty when equal; otherwise where and how the two first differ.
std::string JsonDifference(const std::string& actual, const std::string& expected);

}  // namespace sample
