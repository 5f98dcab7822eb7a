/*
 * Keeps the nodes, texts, layouts and array shapes of one stream at fixed addresses and looks
 * members up by name. Add builds a node inside a block, and AddString points it at the string
 * KeepText stored. Callers get pointers and views into that storage, so these last no longer than
 * the document. Value lists take their bytes from ValueArena, which gives nothing back until it is
 * destroyed.
 */
#include "platform/object_stream/stream_document.h"

#include <bit>
#include <memory>
#include <type_traits>
#include <utility>

namespace platform {

// Move-assigning a document replaces arena_ before nodes_, so the old value lists are destroyed
// after their memory is gone. That works only while destroying a StreamValue does nothing.
static_assert(std::is_trivially_copyable_v<StreamValue> && std::is_trivially_destructible_v<StreamValue>);

StreamValue StreamValue::Time(StreamDateTime t) {
  // The kind takes the top two bits and the ticks the lower 62: kind 1 with 5 ticks packs to
  // 0x4000000000000005. The mask keeps a negative tick count from spilling into the kind.
  const uint64_t ticks = static_cast<uint64_t>(t.ticks) & 0x3FFF'FFFF'FFFF'FFFFull;
  return Unsigned(PrimitiveType::DateTime, ticks | (static_cast<uint64_t>(t.kind & 3) << 62));
}

StreamDateTime StreamValue::AsTime() const {
  return {static_cast<int64_t>(bits & 0x3FFF'FFFF'FFFF'FFFFull), static_cast<int>(bits >> 62)};
}

int ClassLayout::Find(std::string_view name) const {
  for (size_t i = 0; i < memberNames.size(); ++i) {
    if (memberNames[i] == name) return static_cast<int>(i);
  }
  return -1;
}

const StreamValue* StreamNode::Member(std::string_view name) const {
  if (!layout) return nullptr;
  const int i = layout->Find(name);
  return i >= 0 && static_cast<size_t>(i) < values.size() ? &values[static_cast<size_t>(i)] : nullptr;
}

const StreamValue* StreamNode::Member(std::string_view name, size_t hint) const {
  // The hint is a guess confirmed by name; a wrong one costs a full search, not a wrong member.
  if (layout && hint < layout->memberNames.size() && hint < values.size() &&
      layout->memberNames[hint] == name) {
    return &values[hint];
  }
  return Member(name);
}

const std::string& StreamNode::ClassName() const {
  static const std::string none;
  return layout ? layout->className : none;
}

std::string_view StreamNode::BareClassName() const {
  std::string_view name = ClassName();
  // Generic arguments may contain dots; only the part before them names the class.
  const size_t generic = name.find('`');
  // In "System.Collections.Generic.List`1[[System.Int32]]" the search ends at the backtick, finds
  // the dot before List and yields "List`1[[System.Int32]]", arguments included. The plus sign
  // cuts off an outer class: "A.B+C" gives "C".
  const size_t last = name.find_last_of(".+", generic == std::string_view::npos ? name.npos : generic);
  return last == std::string_view::npos ? name : name.substr(last + 1);
}

StreamNode& StreamDocument::Add(NodeKind kind) {
  size_t& count = nodes_.count;
  if (count % kBlock == 0) {
    // Reserving first means push_back cannot throw and leak the block just allocated.
    nodes_.blocks.reserve(nodes_.blocks.size() + 1);
    nodes_.blocks.push_back(std::allocator<StreamNode>().allocate(kBlock));
  }
  StreamNode& node = *std::construct_at(nodes_.blocks.back() + count % kBlock);
  node.kind = kind;
  node.index = static_cast<uint32_t>(count++);
  if (kind == NodeKind::Array) node.array = &arrays_.emplace_back();
  return node;
}

StreamDocument::NodeBlocks::NodeBlocks(NodeBlocks&& other) noexcept
    : blocks(std::move(other.blocks)), count(std::exchange(other.count, 0)) {
  other.blocks.clear();
}

StreamDocument::NodeBlocks& StreamDocument::NodeBlocks::operator=(NodeBlocks&& other) noexcept {
  if (this != &other) {
    // Takes the old nodes and frees them when this scope ends; without the self check,
    // self-assignment would lose them all.
    NodeBlocks gone(std::move(*this));
    blocks = std::move(other.blocks);
    other.blocks.clear();
    count = std::exchange(other.count, 0);
  }
  return *this;
}

StreamDocument::NodeBlocks::~NodeBlocks() {
  for (size_t i = 0; i < count; ++i) std::destroy_at(&blocks[i / kBlock][i % kBlock]);
  for (StreamNode* block : blocks) std::allocator<StreamNode>().deallocate(block, kBlock);
}

StreamNode& StreamDocument::AddString(std::string text) {
  StreamNode& node = Add(NodeKind::String);
  node.text = *KeepText(std::move(text));
  return node;
}

const ClassLayout& StreamDocument::AddLayout(ClassLayout layout) {
  return layouts_.emplace_back(std::move(layout));
}

void* ValueArena::AllocateBlock(size_t bytes) {
  // A list larger than a block gets a block of its own; the current one stays in use.
  if (bytes > kBlockBytes / 4)
    return blocks_.emplace_back(std::make_unique_for_overwrite<std::byte[]>(bytes)).get();
  // The old block's tail is given up, always under 16 KiB. With 1000 bytes left, a request for
  // 2048 starts a block with 63488 left, while one for 20000 returned above and kept the 1000.
  next_ = blocks_.emplace_back(std::make_unique_for_overwrite<std::byte[]>(kBlockBytes)).get();
  left_ = kBlockBytes - bytes;
  void* at = next_;
  next_ += bytes;
  return at;
}

const std::string* StreamDocument::KeepText(std::string text) {
  return &texts_.emplace_back(std::move(text));
}

std::string FullLibraryName(std::string_view simpleName) {
  return std::string(simpleName) + ", Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
}

std::string_view PrimitiveTypeName(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Boolean: return "Boolean";
    case PrimitiveType::Byte: return "Byte";
    case PrimitiveType::Char: return "Char";
    case PrimitiveType::Decimal: return "Decimal";
    case PrimitiveType::Double: return "Double";
    case PrimitiveType::Int16: return "Int16";
    case PrimitiveType::Int32: return "Int32";
    case PrimitiveType::Int64: return "Int64";
    case PrimitiveType::SByte: return "SByte";
    case PrimitiveType::Single: return "Single";
    case PrimitiveType::TimeSpan: return "TimeSpan";
    case PrimitiveType::DateTime: return "DateTime";
    case PrimitiveType::UInt16: return "UInt16";
    case PrimitiveType::UInt32: return "UInt32";
    case PrimitiveType::UInt64: return "UInt64";
    case PrimitiveType::Null: return "Null";
    case PrimitiveType::String: return "String";
    case PrimitiveType::None: break;
  }
  return "unknown";
}

}  // namespace platform
