// libFuzzer target for object streams; a broken property stops the run with its text.
#include <cstdio>
#include <cstdlib>

#include "fuzz/object_stream_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string fault = fuzz::CheckObjectStream(data, size);
  if (!fault.empty()) {
    std::fprintf(stderr, "object stream property broken: %s\n", fault.c_str());
    std::abort();
  }
  return 0;
}
