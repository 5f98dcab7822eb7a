// Parses MS-NRBF records into a StreamDocument. Every length is checked against the bytes that are
// left, nesting is capped, and references are resolved at the end, so that a cut or hostile stream
// gives an error text with its byte offset instead of a crash or an unbounded allocation.
#include <fmt/format.h>

#include <bit>
#include <cstring>
#include <unordered_map>

#include "platform/object_stream/nrbf_records.h"
#include "platform/object_stream/stream_document.h"

namespace platform {
namespace {

// Internal only: unwinds the parser to ReadStream, which turns it into an error text.
struct ParseFailure {
  std::string text;
};

class Reader {
 public:
  Reader(std::span<const uint8_t> bytes, const StreamLimits& limits, StreamDocument& document)
      : bytes_(bytes), limits_(limits), document_(document) {
    elementBudget_ = limits.minElementBudget + limits.elementsPerInputByte * bytes.size();
  }

  void Run() {
    const size_t at = pos_;
    if (U8() != static_cast<uint8_t>(RecordType::SerializedStreamHeader)) {
      Fail(at, "the stream does not start with a serialization header");
    }
    const int32_t rootId = I32();
    I32();  // header id: unused by object streams
    const int32_t major = I32();
    const int32_t minor = I32();
    if (major != 1 || minor != 0) Fail(at, fmt::format("unsupported format version {}.{}", major, minor));

    for (;;) {
      const size_t recordAt = pos_;
      const auto type = static_cast<RecordType>(U8());
      if (type == RecordType::MessageEnd) break;
      if (type == RecordType::BinaryLibrary) {
        ReadLibrary();
        continue;
      }
      if (!IsObjectRecord(type)) {
        Fail(recordAt, fmt::format("record type {} cannot stand at the top level", static_cast<int>(type)));
      }
      ReadObject(type, recordAt);
    }

    for (const Fixup& fixup : fixups_) {
      StreamNode* found = Find(fixup.id);
      if (!found) {
        Fail(fixup.offset, fmt::format("reference to object {} that the stream never defines", fixup.id));
      }
      fixup.owner->values[fixup.index] = StreamValue::Of(found);
    }
    StreamNode* root = Find(rootId);
    if (!root) Fail(0, fmt::format("the root object {} is not in the stream", rootId));
    document_.root = StreamValue::Of(root);
  }

 private:
  struct Fixup {
    StreamNode* owner;
    size_t index;
    int32_t id;
    size_t offset;
  };

  class DepthGuard {
   public:
    DepthGuard(Reader& reader, size_t at) : reader_(reader) {
      if (++reader_.depth_ > reader_.limits_.maxDepth) {
        reader_.Fail(at, fmt::format("records nested deeper than {}", reader_.limits_.maxDepth));
      }
    }
    ~DepthGuard() { --reader_.depth_; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

   private:
    Reader& reader_;
  };

  [[noreturn]] void Fail(size_t at, std::string text) {
    throw ParseFailure{fmt::format("at byte {}: {}", at, text)};
  }

  size_t Remaining() const { return bytes_.size() - pos_; }

  void Need(size_t count) {
    if (count > Remaining()) {
      Fail(pos_, fmt::format("the stream ends {} bytes early", count - Remaining()));
    }
  }

  template <class T>
  T Raw() {
    Need(sizeof(T));
    T value;
    std::memcpy(&value, bytes_.data() + pos_, sizeof(T));
    pos_ += sizeof(T);
    return value;  // the format and every supported machine are little-endian
  }
  uint8_t U8() { return Raw<uint8_t>(); }
  int32_t I32() { return Raw<int32_t>(); }

  int32_t Count(const char* what) {
    const size_t at = pos_;
    const int32_t count = I32();
    if (count < 0) Fail(at, fmt::format("negative {} {}", what, count));
    return count;
  }

  std::string LengthPrefixedString() {
    const size_t at = pos_;
    uint32_t length = 0;
    for (int shift = 0;; shift += 7) {
      if (shift > 28) Fail(at, "string length takes more than five bytes");
      const uint8_t b = U8();
      length |= static_cast<uint32_t>(b & 0x7F) << shift;
      if (!(b & 0x80)) break;
    }
    if (length > 0x7FFF'FFFFu) Fail(at, "string length over 2^31");
    Need(length);
    std::string text(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
    pos_ += length;
    return text;
  }

  PrimitiveType ReadPrimitiveType(bool forValues) {
    const size_t at = pos_;
    const uint8_t code = U8();
    const auto type = static_cast<PrimitiveType>(code);
    const bool valid = code >= 1 && code <= 18 && code != 4;
    const bool holdsValue = type != PrimitiveType::Null && type != PrimitiveType::String;
    if (!valid || (forValues && !holdsValue)) Fail(at, fmt::format("invalid primitive type {}", code));
    return type;
  }

  static size_t MinimumSize(PrimitiveType type) {
    switch (type) {
      case PrimitiveType::Int16:
      case PrimitiveType::UInt16: return 2;
      case PrimitiveType::Int32:
      case PrimitiveType::UInt32:
      case PrimitiveType::Single: return 4;
      case PrimitiveType::Int64:
      case PrimitiveType::UInt64:
      case PrimitiveType::Double:
      case PrimitiveType::TimeSpan:
      case PrimitiveType::DateTime: return 8;
      default: return 1;
    }
  }

  // Reads a primitive of `type` into `out`, a fresh (null) value in its place among its owner's
  // values: written where it stays, since a stream is mostly such values.
  void ReadPrimitive(PrimitiveType type, StreamValue& out) {
    const size_t at = pos_;
    out.kind = StreamValue::Kind::Primitive;
    out.type = type;
    switch (type) {
      case PrimitiveType::Boolean: out.bits = U8() != 0 ? 1 : 0; return;
      case PrimitiveType::Byte: out.bits = U8(); return;
      case PrimitiveType::SByte: out.bits = static_cast<uint64_t>(int64_t{Raw<int8_t>()}); return;
      case PrimitiveType::Int16: out.bits = static_cast<uint64_t>(int64_t{Raw<int16_t>()}); return;
      case PrimitiveType::UInt16: out.bits = Raw<uint16_t>(); return;
      case PrimitiveType::Int32: out.bits = static_cast<uint64_t>(int64_t{Raw<int32_t>()}); return;
      case PrimitiveType::UInt32: out.bits = Raw<uint32_t>(); return;
      case PrimitiveType::Int64:
      case PrimitiveType::TimeSpan: out.bits = static_cast<uint64_t>(Raw<int64_t>()); return;
      case PrimitiveType::UInt64:
      case PrimitiveType::DateTime: out.bits = Raw<uint64_t>(); return;
      case PrimitiveType::Single:
        out.bits = std::bit_cast<uint64_t>(static_cast<double>(Raw<float>()));
        return;
      case PrimitiveType::Double: out.bits = std::bit_cast<uint64_t>(Raw<double>()); return;
      case PrimitiveType::Char: {
        const uint8_t lead = U8();
        const size_t length = lead < 0x80           ? 1
                              : (lead >> 5) == 0x6  ? 2
                              : (lead >> 4) == 0xE  ? 3
                              : (lead >> 3) == 0x1E ? 4
                                                    : 0;
        if (length == 0) Fail(at, "a Char that is not UTF-8");
        Need(length - 1);
        out.text = document_.KeepText(std::string(reinterpret_cast<const char*>(bytes_.data() + at), length));
        pos_ += length - 1;
        return;
      }
      case PrimitiveType::Decimal: out.text = document_.KeepText(LengthPrefixedString()); return;
      default: Fail(at, fmt::format("primitive type {} holds no value", static_cast<int>(type)));
    }
  }

  void ReadLibrary() {
    const size_t at = pos_;
    const int32_t id = I32();
    std::string name = LengthPrefixedString();
    if (!libraries_.emplace(id, std::move(name)).second)
      Fail(at, fmt::format("library id {} appears twice", id));
  }

  MemberType ReadAdditionalInfo(BinaryType binary) {
    MemberType type;
    type.binary = binary;
    switch (binary) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray: type.primitive = ReadPrimitiveType(true); break;
      case BinaryType::SystemClass: type.className = LengthPrefixedString(); break;
      case BinaryType::Class: {
        type.className = LengthPrefixedString();
        const auto library = libraries_.find(I32());
        // A library named only later is legal for member types; the name is a hint at most.
        if (library != libraries_.end()) type.library = library->second;
        break;
      }
      default: break;
    }
    return type;
  }

  BinaryType ReadBinaryType() {
    const size_t at = pos_;
    const uint8_t code = U8();
    if (code > 7) Fail(at, fmt::format("invalid member type {}", code));
    return static_cast<BinaryType>(code);
  }

  StreamNode& NewObject(NodeKind kind, int32_t id, size_t at) {
    StreamNode& node = document_.Add(kind);
    node.id = id;
    node.offset = at;
    if (Find(id)) Fail(at, fmt::format("object id {} appears twice", id));
    // Writers number objects from 1 up, so most ids index a table; others go to a map.
    if (InTable(id)) {
      const auto slot = static_cast<size_t>(id);
      if (slot >= byId_.size())
        byId_.resize(std::min(std::max(slot + 1, 2 * byId_.size()), bytes_.size() + 1));
      byId_[slot] = &node;
    } else {
      objects_.emplace(id, &node);
    }
    return node;
  }

  // An object needs at least a byte of its own, so no more objects than bytes can be numbered.
  bool InTable(int32_t id) const { return id > 0 && static_cast<size_t>(id) <= bytes_.size(); }

  StreamNode* Find(int32_t id) const {
    if (InTable(id)) return static_cast<size_t>(id) < byId_.size() ? byId_[static_cast<size_t>(id)] : nullptr;
    const auto found = objects_.find(id);
    return found == objects_.end() ? nullptr : found->second;
  }

  static bool IsObjectRecord(RecordType type) {
    switch (type) {
      case RecordType::ClassWithId:
      case RecordType::SystemClassWithMembers:
      case RecordType::ClassWithMembers:
      case RecordType::SystemClassWithMembersAndTypes:
      case RecordType::ClassWithMembersAndTypes:
      case RecordType::BinaryObjectString:
      case RecordType::BinaryArray:
      case RecordType::ArraySinglePrimitive:
      case RecordType::ArraySingleObject:
      case RecordType::ArraySingleString: return true;
      default: return false;
    }
  }

  StreamNode& ReadObject(RecordType type, size_t at) {
    DepthGuard guard(*this, at);
    switch (type) {
      case RecordType::BinaryObjectString: {
        const int32_t id = I32();
        StreamNode& node = NewObject(NodeKind::String, id, at);
        node.text = *document_.KeepText(LengthPrefixedString());
        return node;
      }
      case RecordType::BinaryArray:
      case RecordType::ArraySinglePrimitive:
      case RecordType::ArraySingleObject:
      case RecordType::ArraySingleString: return ReadArray(type, at);
      default: return ReadClass(type, at);
    }
  }

  StreamNode& ReadClass(RecordType type, size_t at) {
    const int32_t id = I32();
    const ClassLayout* layout = nullptr;
    if (type == RecordType::ClassWithId) {
      const int32_t metadataId = I32();
      const auto found = layouts_.find(metadataId);
      if (found == layouts_.end())
        Fail(at, fmt::format("class layout {} is not defined before its use", metadataId));
      layout = found->second;
    } else {
      ClassLayout fresh;
      fresh.className = LengthPrefixedString();
      const int32_t count = Count("member count");
      // Each member name takes at least its length byte.
      if (static_cast<size_t>(count) > Remaining()) {
        Fail(at, fmt::format("{} members declared but only {} bytes left", count, Remaining()));
      }
      fresh.memberNames.reserve(static_cast<size_t>(count));
      for (int32_t i = 0; i < count; ++i) fresh.memberNames.push_back(LengthPrefixedString());
      const bool typed =
          type == RecordType::ClassWithMembersAndTypes || type == RecordType::SystemClassWithMembersAndTypes;
      if (typed) {
        Need(static_cast<size_t>(count));
        std::vector<BinaryType> binaries;
        binaries.reserve(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i) binaries.push_back(ReadBinaryType());
        fresh.memberTypes.reserve(static_cast<size_t>(count));
        for (BinaryType binary : binaries) fresh.memberTypes.push_back(ReadAdditionalInfo(binary));
      }
      const bool system =
          type == RecordType::SystemClassWithMembers || type == RecordType::SystemClassWithMembersAndTypes;
      if (!system) {
        const size_t libraryAt = pos_;
        const int32_t libraryId = I32();
        const auto library = libraries_.find(libraryId);
        if (library == libraries_.end()) Fail(libraryAt, fmt::format("unknown library id {}", libraryId));
        fresh.library = library->second;
      }
      layout = &document_.AddLayout(std::move(fresh));
      layouts_[id] = layout;
    }

    StreamNode& node = NewObject(NodeKind::Class, id, at);
    node.layout = layout;
    const ClassLayout& members = *layout;
    const size_t count = members.memberNames.size();
    node.values = document_.NewValues();
    node.values.reserve(count);
    for (size_t i = 0; i < count; ++i) {
      if (!members.memberTypes.empty() && members.memberTypes[i].binary == BinaryType::Primitive) {
        ReadPrimitive(members.memberTypes[i].primitive, node.values.emplace_back());
      } else if (ReadValueRecord(node, 1) != 1) {
        Fail(pos_, "a null run stands for a class member");
      }
    }
    return node;
  }

  void Charge(uint64_t elements, size_t at) {
    if (elements > elementBudget_) {
      Fail(at, fmt::format("an array of {} elements is more than this stream can hold", elements));
    }
    elementBudget_ -= elements;
  }

  StreamNode& ReadArray(RecordType type, size_t at) {
    const int32_t id = I32();
    MemberType element;
    ArrayShape shape = ArrayShape::Single;
    std::vector<int32_t> lengths;
    std::vector<int32_t> lowerBounds;
    if (type == RecordType::BinaryArray) {
      const size_t kindAt = pos_;
      const uint8_t kind = U8();
      if (kind > 5) Fail(kindAt, fmt::format("invalid array kind {}", kind));
      shape = static_cast<ArrayShape>(kind % 3);
      const bool offsets = kind >= 3;
      const size_t rankAt = pos_;
      const int32_t rank = I32();
      if (rank < 1 || rank > 32 || (shape != ArrayShape::Rectangular && rank != 1)) {
        Fail(rankAt, fmt::format("invalid array rank {}", rank));
      }
      for (int32_t i = 0; i < rank; ++i) {
        lengths.push_back(Count("array length"));
        // Checked one by one too: a zero length elsewhere must not let the others run free.
        if (static_cast<uint64_t>(lengths.back()) > elementBudget_)
          Charge(static_cast<uint64_t>(lengths.back()), rankAt);
      }
      if (offsets) {
        for (int32_t i = 0; i < rank; ++i) lowerBounds.push_back(I32());
      }
      element = ReadAdditionalInfo(ReadBinaryType());
    } else {
      lengths.push_back(Count("array length"));
      if (type == RecordType::ArraySinglePrimitive) {
        element.binary = BinaryType::Primitive;
        element.primitive = ReadPrimitiveType(true);
      } else {
        element.binary = type == RecordType::ArraySingleString ? BinaryType::String : BinaryType::Object;
      }
    }

    uint64_t total = 1;
    for (int32_t length : lengths) {
      total *= static_cast<uint64_t>(length);
      if (total > elementBudget_) break;  // stops the product from overflowing
    }
    const bool primitive = element.binary == BinaryType::Primitive;
    if (primitive && total > Remaining() / MinimumSize(element.primitive)) {
      Fail(at, fmt::format("an array of {} {} values is longer than the {} bytes left", total,
                           PrimitiveTypeName(element.primitive), Remaining()));
    }
    Charge(total, at);

    StreamNode& node = NewObject(NodeKind::Array, id, at);
    *node.array = {shape, std::move(element), std::move(lengths), std::move(lowerBounds)};
    node.values = document_.NewValues();
    node.values.reserve(total);
    const PrimitiveType elementPrimitive = node.array->elementType.primitive;
    for (size_t i = 0; i < total;) {
      if (primitive) {
        ReadPrimitive(elementPrimitive, node.values.emplace_back());
        ++i;
        continue;
      }
      const size_t runAt = pos_;
      const uint64_t filled = ReadValueRecord(node, total - i);
      if (filled > total - i) Fail(runAt, fmt::format("a run of {} nulls overflows the array", filled));
      i += filled;
    }
    return node;
  }

  // Reads the record of one value and appends it to owner.values, where at most `room` more
  // fit; gives how many elements it stands for (a null run stands for many, and only inside
  // arrays, whose caller refuses a run longer than the room; none is appended then).
  uint64_t ReadValueRecord(StreamNode& owner, uint64_t room) {
    for (;;) {
      const size_t at = pos_;
      const auto type = static_cast<RecordType>(U8());
      switch (type) {
        case RecordType::BinaryLibrary: ReadLibrary(); continue;
        case RecordType::MemberPrimitiveTyped: {
          const PrimitiveType primitive = ReadPrimitiveType(true);
          ReadPrimitive(primitive, owner.values.emplace_back());
        }
          return 1;
        case RecordType::MemberReference: {
          // Resolved once every object is read; null until then.
          const int32_t id = I32();
          fixups_.push_back({&owner, owner.values.size(), id, at});
          owner.values.emplace_back();
          return 1;
        }
        case RecordType::ObjectNull: owner.values.emplace_back(); return 1;
        case RecordType::ObjectNullMultiple256:
        case RecordType::ObjectNullMultiple: {
          if (owner.kind != NodeKind::Array) Fail(at, "a null run outside an array");
          const uint64_t run =
              type == RecordType::ObjectNullMultiple256 ? U8() : static_cast<uint64_t>(Count("null run"));
          if (run <= room) owner.values.resize(owner.values.size() + run);
          return run;
        }
        default: {
          if (!IsObjectRecord(type)) {
            Fail(at, fmt::format("record type {} cannot stand for a value", static_cast<int>(type)));
          }
          StreamNode& value = ReadObject(type, at);
          owner.values.push_back(StreamValue::Of(&value));
          return 1;
        }
      }
    }
  }

  std::span<const uint8_t> bytes_;
  size_t pos_ = 0;
  const StreamLimits& limits_;
  StreamDocument& document_;
  uint64_t elementBudget_ = 0;
  int depth_ = 0;
  std::unordered_map<int32_t, std::string> libraries_;
  std::unordered_map<int32_t, const ClassLayout*> layouts_;
  std::vector<StreamNode*> byId_;
  std::unordered_map<int32_t, StreamNode*> objects_;
  std::vector<Fixup> fixups_;
};

}  // namespace

StreamResult<StreamDocument> ReadStream(std::span<const uint8_t> bytes, const StreamLimits& limits) {
  try {
    StreamDocument document;
    Reader(bytes, limits, document).Run();
    return document;
  } catch (const ParseFailure& failure) {
    return StreamResult<StreamDocument>::Failure(failure.text);
  } catch (const std::exception& e) {
    return StreamResult<StreamDocument>::Failure(std::string("reading the stream failed: ") + e.what());
  }
}

}  // namespace platform
