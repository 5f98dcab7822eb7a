// Writes a StreamDocument as MS-NRBF records in the order a conforming writer uses: the root first,
// objects referenced from members queued and written after it, value types and first uses of
// strings inline, a class's full record on its first use and ClassWithId after.
#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <deque>
#include <unordered_map>
#include <unordered_set>

#include "platform/object_stream/nrbf_records.h"
#include "platform/object_stream/stream_document.h"

namespace platform {
namespace {

struct WriteFailure {
  std::string text;
};

MemberType InferType(const StreamValue& value) {
  MemberType type;
  if (value.kind == StreamValue::Kind::Primitive) {
    type.binary = BinaryType::Primitive;
    type.primitive = value.type;
  } else if (value.kind == StreamValue::Kind::Node) {
    const StreamNode& node = *value.node;
    if (node.kind == NodeKind::String) {
      type.binary = BinaryType::String;
    } else if (node.kind == NodeKind::Class) {
      type.binary = node.layout->library.empty() ? BinaryType::SystemClass : BinaryType::Class;
      type.className = node.layout->className;
      type.library = node.layout->library;
    } else if (!node.array) {
      type.binary = BinaryType::ObjectArray;
    } else if (node.array->shape == ArrayShape::Single &&
               node.array->elementType.binary == BinaryType::Primitive) {
      type.binary = BinaryType::PrimitiveArray;
      type.primitive = node.array->elementType.primitive;
    } else if (node.array->shape == ArrayShape::Single &&
               node.array->elementType.binary == BinaryType::String) {
      type.binary = BinaryType::StringArray;
    } else {
      type.binary = BinaryType::ObjectArray;
    }
  }
  return type;
}

class Writer {
 public:
  explicit Writer(std::vector<uint8_t>& out) : out_(out) {}

  void Run(const StreamDocument& document) {
    if (document.root.kind != StreamValue::Kind::Node) throw WriteFailure{"the root is not an object"};
    const StreamNode* root = document.root.node;
    document_ = &document;
    nodes_.assign(document.NodeCount(), {});
    out_.reserve(32 * document.NodeCount() + 64);
    U8(RecordType::SerializedStreamHeader);
    I32(IdOf(root));
    I32(-1);
    I32(1);
    I32(0);
    queue_.push_back(root);
    while (!queue_.empty()) {
      const StreamNode* node = queue_.front();
      queue_.pop_front();
      if (!Entry(node).written) WriteNode(*node, 0);
    }
    U8(RecordType::MessageEnd);
  }

 private:
  void U8(uint8_t v) { out_.push_back(v); }
  void U8(RecordType t) { out_.push_back(static_cast<uint8_t>(t)); }
  template <class T>
  void Raw(T v) {
    const size_t at = out_.size();
    out_.resize(at + sizeof(T));
    std::memcpy(out_.data() + at, &v, sizeof(T));
  }
  void I32(int32_t v) { Raw(v); }
  void I32(size_t v) {
    if (v > 0x7FFF'FFFFu) throw WriteFailure{fmt::format("a count of {} does not fit the format", v)};
    Raw(static_cast<int32_t>(v));
  }
  void String(std::string_view text) {
    if (text.size() > 0x7FFF'FFFFu) throw WriteFailure{"a string longer than 2^31 bytes"};
    auto length = static_cast<uint32_t>(text.size());
    do {
      U8(static_cast<uint8_t>((length & 0x7F) | (length > 0x7F ? 0x80 : 0)));
      length >>= 7;
    } while (length);
    out_.insert(out_.end(), text.begin(), text.end());
  }

  int32_t NewId() { return nextId_++; }
  // What the writer knows of a node: its object id once it has one (0 before), and whether its
  // record is written.
  struct NodeState {
    int32_t id = 0;
    bool written = false;
  };
  NodeState& Entry(const StreamNode* node) {
    if (node->index >= nodes_.size() || &document_->NodeAt(node->index) != node) {
      throw WriteFailure{"a node of another document"};
    }
    return nodes_[node->index];
  }
  int32_t IdOf(const StreamNode* node) { return IdOf(Entry(node)); }
  int32_t IdOf(NodeState& state) {
    if (state.id == 0) state.id = NewId();
    return state.id;
  }

  int32_t Library(const std::string& name) {
    const auto found = libraries_.find(name);
    if (found != libraries_.end()) return found->second;
    const int32_t id = NewId();
    libraries_.emplace(name, id);
    U8(RecordType::BinaryLibrary);
    I32(id);
    String(name);
    return id;
  }

  void Primitive(PrimitiveType type, const StreamValue& value) {
    if (value.kind != StreamValue::Kind::Primitive) {
      throw WriteFailure{fmt::format("a {} slot holds no primitive value", PrimitiveTypeName(type))};
    }
    const uint64_t bits = value.type == type || !value.IsReal() ? value.bits : 0;
    switch (type) {
      case PrimitiveType::Boolean: U8(bits != 0 ? 1 : 0); break;
      case PrimitiveType::Byte:
      case PrimitiveType::SByte: U8(static_cast<uint8_t>(bits)); break;
      case PrimitiveType::Int16:
      case PrimitiveType::UInt16: Raw(static_cast<uint16_t>(bits)); break;
      case PrimitiveType::Int32:
      case PrimitiveType::UInt32: Raw(static_cast<uint32_t>(bits)); break;
      case PrimitiveType::Int64:
      case PrimitiveType::UInt64:
      case PrimitiveType::TimeSpan:
      case PrimitiveType::DateTime: Raw(bits); break;
      case PrimitiveType::Single: Raw(static_cast<float>(value.AsReal())); break;
      case PrimitiveType::Double: Raw(value.AsReal()); break;
      case PrimitiveType::Char:
        if (value.Text().empty()) {
          U8(0);
        } else {
          out_.insert(out_.end(), value.Text().begin(), value.Text().end());
        }
        break;
      case PrimitiveType::Decimal: String(value.Text().empty() ? std::string_view("0") : value.Text()); break;
      default: throw WriteFailure{fmt::format("primitive type {} cannot be written", static_cast<int>(type))};
    }
  }

  void TypeInfo(const MemberType& type) {
    switch (type.binary) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray: U8(static_cast<uint8_t>(type.primitive)); break;
      case BinaryType::SystemClass: String(type.className); break;
      case BinaryType::Class:
        String(type.className);
        I32(libraries_.at(type.library));
        break;
      default: break;
    }
  }

  void WriteNode(const StreamNode& node, int depth) {
    if (depth > kMaxInlineDepth) throw WriteFailure{"value types nested too deeply"};
    Entry(&node).written = true;
    switch (node.kind) {
      case NodeKind::String:
        U8(RecordType::BinaryObjectString);
        I32(IdOf(&node));
        String(node.text);
        break;
      case NodeKind::Class: WriteClass(node, depth); break;
      case NodeKind::Array: WriteArray(node, depth); break;
    }
  }

  void WriteClass(const StreamNode& node, int depth) {
    if (!node.layout) throw WriteFailure{"a class object without a class"};
    const ClassLayout& layout = *node.layout;
    const size_t count = layout.memberNames.size();
    if (node.values.size() != count)
      throw WriteFailure{fmt::format("{}: members and values differ", layout.className)};

    // A layout that carries no types is typed from this object's values.
    std::vector<MemberType> inferred;
    if (layout.memberTypes.size() != count) {
      for (const StreamValue& value : node.values) inferred.push_back(InferType(value));
    }
    const std::vector<MemberType>& types = inferred.empty() ? layout.memberTypes : inferred;

    const auto known = layoutIds_.find(&layout);
    const bool first = known == layoutIds_.end();
    const bool system = layout.library.empty();
    int32_t libraryId = 0;
    // A layout's first record names its libraries; later records of it need them named again
    // only when their types come from their own values.
    if (first || !inferred.empty()) {
      for (const MemberType& type : types) {
        if (type.binary == BinaryType::Class) Library(type.library);
      }
      if (!system) libraryId = Library(layout.library);
    }

    const int32_t id = IdOf(&node);
    if (!first) {
      U8(RecordType::ClassWithId);
      I32(id);
      I32(known->second);
    } else {
      layoutIds_.emplace(&layout, id);
      U8(system ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes);
      I32(id);
      String(layout.className);
      I32(count);
      for (const std::string& name : layout.memberNames) String(name);
      for (const MemberType& type : types) U8(static_cast<uint8_t>(type.binary));
      for (const MemberType& type : types) TypeInfo(type);
      if (!system) I32(libraryId);
    }
    for (size_t i = 0; i < count; ++i) {
      if (types[i].binary == BinaryType::Primitive) {
        Primitive(types[i].primitive, node.values[i]);
      } else {
        Value(node.values[i], depth);
      }
    }
  }

  void WriteArray(const StreamNode& node, int depth) {
    if (!node.array) throw WriteFailure{"an array without its shape"};
    const ArrayInfo& shape = *node.array;
    const MemberType& element = shape.elementType;
    const bool offsets =
        std::any_of(shape.lowerBounds.begin(), shape.lowerBounds.end(), [](int32_t b) { return b != 0; });
    const bool single = shape.shape == ArrayShape::Single && shape.lengths.size() == 1 && !offsets;
    uint64_t total = 1;
    for (int32_t length : shape.lengths) total *= static_cast<uint64_t>(std::max(length, 0));
    if (shape.lengths.empty() || total != node.values.size())
      throw WriteFailure{"an array whose lengths and elements differ"};

    const int32_t id = IdOf(&node);
    if (single && element.binary == BinaryType::Primitive) {
      U8(RecordType::ArraySinglePrimitive);
      I32(id);
      I32(node.values.size());
      U8(static_cast<uint8_t>(element.primitive));
    } else if (single && (element.binary == BinaryType::String || element.binary == BinaryType::Object)) {
      U8(element.binary == BinaryType::String ? RecordType::ArraySingleString
                                              : RecordType::ArraySingleObject);
      I32(id);
      I32(node.values.size());
    } else {
      if (element.binary == BinaryType::Class) Library(element.library);
      U8(RecordType::BinaryArray);
      I32(id);
      U8(static_cast<uint8_t>(static_cast<int>(shape.shape) + (offsets ? 3 : 0)));
      I32(shape.lengths.size());
      for (int32_t length : shape.lengths) I32(length);
      if (offsets) {
        for (int32_t bound : shape.lowerBounds) I32(bound);
      }
      U8(static_cast<uint8_t>(element.binary));
      TypeInfo(element);
    }

    for (size_t i = 0; i < node.values.size();) {
      if (element.binary == BinaryType::Primitive) {
        Primitive(element.primitive, node.values[i++]);
        continue;
      }
      size_t nulls = 0;
      while (i + nulls < node.values.size() && node.values[i + nulls].IsNull()) ++nulls;
      if (nulls == 0) {
        Value(node.values[i++], depth);
      } else if (nulls == 1) {
        U8(RecordType::ObjectNull);
        ++i;
      } else if (nulls < 256) {
        U8(RecordType::ObjectNullMultiple256);
        U8(static_cast<uint8_t>(nulls));
        i += nulls;
      } else {
        U8(RecordType::ObjectNullMultiple);
        I32(nulls);
        i += nulls;
      }
    }
  }

  // A value in a slot typed other than primitive.
  void Value(const StreamValue& value, int depth) {
    switch (value.kind) {
      case StreamValue::Kind::Null: U8(RecordType::ObjectNull); return;
      case StreamValue::Kind::Primitive:
        U8(RecordType::MemberPrimitiveTyped);
        U8(static_cast<uint8_t>(value.type));
        Primitive(value.type, value);
        return;
      case StreamValue::Kind::Node: break;
    }
    const StreamNode* node = value.node;
    NodeState& state = Entry(node);
    const bool inlined =
        node->kind == NodeKind::String || (node->kind == NodeKind::Class && node->inlineValue);
    if (inlined && !state.written && state.id == 0) {
      WriteNode(*node, depth + 1);
      return;
    }
    const bool fresh = state.id == 0;
    U8(RecordType::MemberReference);
    I32(IdOf(state));
    if (fresh) queue_.push_back(node);
  }

  static constexpr int kMaxInlineDepth = 200;
  std::vector<uint8_t>& out_;
  int32_t nextId_ = 1;
  const StreamDocument* document_ = nullptr;
  std::vector<NodeState> nodes_;  // by node index
  std::deque<const StreamNode*> queue_;
  std::unordered_map<std::string, int32_t> libraries_;
  std::unordered_map<const ClassLayout*, int32_t> layoutIds_;
};

}  // namespace

StreamResult<std::vector<uint8_t>> WriteStream(const StreamDocument& document) {
  try {
    std::vector<uint8_t> out;
    Writer(out).Run(document);
    return out;
  } catch (const WriteFailure& failure) {
    return StreamResult<std::vector<uint8_t>>::Failure("writing the stream failed: " + failure.text);
  } catch (const std::exception& e) {
    return StreamResult<std::vector<uint8_t>>::Failure(std::string("writing the stream failed: ") + e.what());
  }
}

}  // namespace platform
