// Builds small MS-NRBF streams byte by byte, for tests that need records the samples lack or
// streams that are broken on purpose.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace sample {

class StreamBytes {
 public:
  StreamBytes& U8(uint8_t v) {
    bytes.push_back(v);
    return *this;
  }
  StreamBytes& I32(int32_t v) { return Raw(v); }
  template <class T>
  StreamBytes& Raw(T v) {
    uint8_t b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T));
    bytes.insert(bytes.end(), b, b + sizeof(T));
    return *this;
  }
  StreamBytes& Str(const std::string& text) {
    auto length = static_cast<uint32_t>(text.size());
    do {
      U8(static_cast<uint8_t>((length & 0x7F) | (length > 0x7F ? 0x80 : 0)));
      length >>= 7;
    } while (length);
    bytes.insert(bytes.end(), text.begin(), text.end());
    return *this;
  }
  StreamBytes& Header(int32_t root = 1) { return U8(0).I32(root).I32(-1).I32(1).I32(0); }
  StreamBytes& Library(int32_t id, const std::string& name) { return U8(12).I32(id).Str(name); }
  StreamBytes& End() { return U8(11); }
  // A ClassWithMembersAndTypes record whose members are all Int32.
  StreamBytes& IntClass(int32_t id, const std::string& name, const std::vector<std::string>& members,
                        int32_t library, const std::vector<int32_t>& values) {
    U8(5).I32(id).Str(name).I32(static_cast<int32_t>(members.size()));
    for (const std::string& m : members) Str(m);
    for (size_t i = 0; i < members.size(); ++i) U8(0);
    for (size_t i = 0; i < members.size(); ++i) U8(8);
    I32(library);
    for (int32_t v : values) I32(v);
    return *this;
  }

  std::vector<uint8_t> bytes;
};

}  // namespace sample
