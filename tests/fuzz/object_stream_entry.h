// The one entry through which the fuzzer and the corpus replay in the tests drive object streams.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// Feeds arbitrary bytes to the stream reader and, when they parse, to the declared save and chart
// classes, the writer and the dumper. Gives the broken property, or empty text when all held.
std::string CheckObjectStream(const uint8_t* data, size_t size);

}  // namespace fuzz
