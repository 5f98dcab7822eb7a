// The neutral form of an MS-NRBF object stream: every record of a stream as a tree of class, string
// and array nodes, with references resolved. The reader produces it, the writer consumes it, and the
// declared classes of the game are filled from it and turned into it; nothing here knows the game.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {

// The format's primitive type codes; 4 is unused by the format.
enum class PrimitiveType : uint8_t {
  None = 0,
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
  Null = 17,
  String = 18,
};

// How a class record types one of its members.
enum class BinaryType : uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

// A point in time as the stream holds it: 100 ns ticks since 0001-01-01 and the kind
// (0 unspecified, 1 UTC, 2 local).
struct StreamDateTime {
  int64_t ticks = 0;
  int kind = 0;
  friend bool operator==(const StreamDateTime&, const StreamDateTime&) = default;
};

// The declared type of a member or of array elements. `className` is set for SystemClass and
// Class; `library` (the full library name) for Class only.
struct MemberType {
  BinaryType binary = BinaryType::Object;
  PrimitiveType primitive = PrimitiveType::None;
  std::string className;
  std::string library;
  friend bool operator==(const MemberType&, const MemberType&) = default;
};

struct StreamNode;
struct StreamValue;

// Where the values of a document's nodes live: one growing store per document, given back as a
// whole with it, since a stream is thousands of small objects read together and dropped together.
class ValueArena {
 public:
  void* Allocate(size_t bytes) {
    bytes = (bytes + kAlign - 1) / kAlign * kAlign;
    if (bytes > left_) return AllocateBlock(bytes);
    void* at = next_;
    next_ += bytes;
    left_ -= bytes;
    return at;
  }

 private:
  static constexpr size_t kAlign = alignof(std::max_align_t);
  void* AllocateBlock(size_t bytes);
  static constexpr size_t kBlockBytes = 64 * 1024;
  std::vector<std::unique_ptr<std::byte[]>> blocks_;
  std::byte* next_ = nullptr;
  size_t left_ = 0;
};

// Takes from an arena, or from the heap when it has none (nodes built in memory).
template <class T>
struct ArenaAllocator {
  using value_type = T;
  using propagate_on_container_copy_assignment = std::true_type;
  using propagate_on_container_move_assignment = std::true_type;
  using propagate_on_container_swap = std::true_type;

  ValueArena* arena = nullptr;

  ArenaAllocator() = default;
  explicit ArenaAllocator(ValueArena* from) : arena(from) {}
  template <class U>
  ArenaAllocator(const ArenaAllocator<U>& other) : arena(other.arena) {}  // NOLINT: rebinding

  T* allocate(size_t n) {
    static_assert(alignof(T) <= alignof(std::max_align_t));
    return arena ? static_cast<T*>(arena->Allocate(n * sizeof(T))) : std::allocator<T>().allocate(n);
  }
  void deallocate(T* p, size_t n) {
    if (!arena) std::allocator<T>().deallocate(p, n);  // an arena's memory goes with the arena
  }
  friend bool operator==(const ArenaAllocator& a, const ArenaAllocator& b) { return a.arena == b.arena; }
};

using StreamValues = std::vector<StreamValue, ArenaAllocator<StreamValue>>;

// What a class record states once and ClassWithId records reuse: the class, its library and its
// members. Shared by every object of that layout.
struct ClassLayout {
  std::string className;
  std::string library;  // full library name; empty for a system class
  std::vector<std::string> memberNames;
  std::vector<MemberType> memberTypes;  // empty when the record carried no types
  int Find(std::string_view name) const;
};

// A member or element: null, a primitive, or a node (class, string or array). It is a plain
// value, so that the thousands of them in a stream are made, copied and freed without any work of
// their own.
struct StreamValue {
  enum class Kind : uint8_t { Null, Primitive, Node };
  Kind kind = Kind::Null;
  PrimitiveType type = PrimitiveType::None;
  // The primitive's bits: integers sign- or zero-extended, floats as their IEEE bits widened to
  // double, a DateTime as the stream's raw 64 bits, a TimeSpan as its ticks.
  uint64_t bits = 0;
  // Char (UTF-8) and Decimal (as written): text kept by the value's document; none reads as empty.
  const std::string* text = nullptr;
  StreamNode* node = nullptr;

  static StreamValue Null() { return {}; }
  static StreamValue Of(StreamNode* target) {
    StreamValue v;
    if (target) {
      v.kind = Kind::Node;
      v.node = target;
    }
    return v;
  }
  static StreamValue Boolean(bool b) { return Unsigned(PrimitiveType::Boolean, b ? 1 : 0); }
  static StreamValue Signed(PrimitiveType type, int64_t v) {
    return Unsigned(type, static_cast<uint64_t>(v));
  }
  static StreamValue Unsigned(PrimitiveType type, uint64_t v) {
    StreamValue value;
    value.kind = Kind::Primitive;
    value.type = type;
    value.bits = v;
    return value;
  }
  static StreamValue Real(PrimitiveType type, double v) { return Unsigned(type, std::bit_cast<uint64_t>(v)); }
  static StreamValue Time(StreamDateTime t);

  bool IsNull() const { return kind == Kind::Null; }
  bool IsIntegral() const {
    constexpr uint32_t kIntegral =
        1u << static_cast<int>(PrimitiveType::Byte) | 1u << static_cast<int>(PrimitiveType::SByte) |
        1u << static_cast<int>(PrimitiveType::Int16) | 1u << static_cast<int>(PrimitiveType::UInt16) |
        1u << static_cast<int>(PrimitiveType::Int32) | 1u << static_cast<int>(PrimitiveType::UInt32) |
        1u << static_cast<int>(PrimitiveType::Int64) | 1u << static_cast<int>(PrimitiveType::UInt64);
    return kind == Kind::Primitive && (kIntegral >> static_cast<unsigned>(type) & 1u) != 0;
  }
  bool IsReal() const { return type == PrimitiveType::Single || type == PrimitiveType::Double; }
  int64_t AsSigned() const { return static_cast<int64_t>(bits); }
  uint64_t AsUnsigned() const { return bits; }
  double AsReal() const {
    if (IsReal()) return std::bit_cast<double>(bits);
    if (type == PrimitiveType::UInt64) return static_cast<double>(bits);
    return static_cast<double>(AsSigned());
  }
  StreamDateTime AsTime() const;
  std::string_view Text() const { return text ? std::string_view(*text) : std::string_view(); }
};

enum class NodeKind : uint8_t { Class, String, Array };
enum class ArrayShape : uint8_t { Single, Jagged, Rectangular };

// What only an array node has: its shape, element type, per-dimension lengths, and per-dimension
// lower bounds (none when every bound is 0, as in nearly every stream). Kept apart from the node,
// like a string's text, so that the thousands of class nodes of a stream stay small.
struct ArrayInfo {
  ArrayShape shape = ArrayShape::Single;
  MemberType elementType;
  std::vector<int32_t> lengths;
  std::vector<int32_t> lowerBounds;
};

struct StreamNode {
  NodeKind kind = NodeKind::Class;
  // Written inline where it is used rather than by reference (value types such as structs).
  bool inlineValue = false;
  // Dumps carry "$type": the node was reached through a slot that holds several classes.
  bool polymorphic = false;
  int32_t id = 0;       // object id in the stream; 0 for a node built in memory
  uint32_t index = 0;   // its place among its document's nodes
  uint64_t offset = 0;  // byte offset of its record, for error texts

  // Class: its layout (kept by the document, or lasting longer); members are in its order.
  const ClassLayout* layout = nullptr;
  // Class members or array elements, in order.
  StreamValues values;
  // String: its text, kept by the document.
  std::string_view text;
  // Array: its shape, kept by the document; never null in an array node.
  ArrayInfo* array = nullptr;

  const StreamValue* Member(std::string_view name) const;
  // The same, looking first at position `hint`, where streams of the declaring class keep it.
  const StreamValue* Member(std::string_view name, size_t hint) const;
  const std::string& ClassName() const;
  // A class's name without its namespace or outer class ("PlayableSwipeNode").
  std::string_view BareClassName() const;
};

// Owns every node of one stream, with their layouts, texts and array shapes; nodes point at each
// other freely, cycles included.
class StreamDocument {
 public:
  // A node of that kind; an array node comes with its (empty) shape.
  StreamNode& Add(NodeKind kind);
  StreamNode& AddString(std::string text);
  // A class layout that lives as long as the document.
  const ClassLayout& AddLayout(ClassLayout layout);
  // An empty value list that takes its memory from the document (for nodes read from bytes).
  StreamValues NewValues() const { return StreamValues(ArenaAllocator<StreamValue>(arena_.get())); }
  // Keeps a text (of a string node, or of a Char or Decimal value) for as long as the document
  // lives.
  const std::string* KeepText(std::string text);
  size_t NodeCount() const { return nodes_.count; }
  const StreamNode& NodeAt(size_t index) const { return nodes_.blocks[index / kBlock][index % kBlock]; }

  StreamValue root;

 private:
  // Nodes are made in blocks, which never move, so that nodes may point at each other and a
  // stream of thousands of objects does not take one allocation each. A block's room is made
  // into nodes only as they are added.
  static constexpr size_t kBlock = 256;
  struct NodeBlocks {
    std::vector<StreamNode*> blocks;
    size_t count = 0;
    NodeBlocks() = default;
    NodeBlocks(NodeBlocks&& other) noexcept;
    NodeBlocks& operator=(NodeBlocks&& other) noexcept;
    ~NodeBlocks();
  };
  // Held apart so that it stays where the nodes' values point when the document moves.
  std::unique_ptr<ValueArena> arena_ = std::make_unique<ValueArena>();
  NodeBlocks nodes_;
  // Deques: what they hold never moves, nodes and values point at it.
  std::deque<std::string> texts_;
  std::deque<ClassLayout> layouts_;
  std::deque<ArrayInfo> arrays_;
};

// The answer of every stream operation: a value or an error text; nothing is thrown.
template <class T>
class StreamResult {
 public:
  StreamResult(T value) : value_(std::move(value)) {}  // NOLINT: a result reads as its value
  static StreamResult Failure(std::string error) {
    StreamResult r;
    r.error_ = std::move(error);
    return r;
  }

  bool Ok() const { return value_.has_value(); }
  explicit operator bool() const { return Ok(); }
  const std::string& Error() const { return error_; }  // empty when Ok()
  // Only when Ok().
  T& Value() { return *value_; }
  const T& Value() const { return *value_; }
  T* operator->() { return &*value_; }
  T& operator*() { return *value_; }

 private:
  StreamResult() = default;
  std::optional<T> value_;
  std::string error_;
};

// What an operation without a value gives: empty text means success.
struct StreamStatus {
  std::string error;
  bool Ok() const { return error.empty(); }
  explicit operator bool() const { return Ok(); }
  static StreamStatus Success() { return {}; }
};

// Limits that keep a hostile stream from taking unbounded time, memory or stack.
struct StreamLimits {
  int maxDepth = 200;  // records nested inside records, and objects nested while binding
  // Array elements over the whole stream: a floor plus a share of the input, since null runs let
  // a few bytes stand for many elements.
  uint64_t minElementBudget = 1u << 20;
  uint64_t elementsPerInputByte = 16;
  // A shared object is read into every by-value slot and dumped at every use, so a small stream
  // of references can stand for a huge tree; these cap the values bound to classes and dumped.
  uint64_t maxBoundValues = 1u << 22;
  uint64_t maxDumpValues = 1u << 22;
};

// Parses a whole stream up to its MessageEnd record; bytes after it are not read.
StreamResult<StreamDocument> ReadStream(std::span<const uint8_t> bytes, const StreamLimits& limits = {});
// Writes a document as a stream that any conforming reader takes.
StreamResult<std::vector<uint8_t>> WriteStream(const StreamDocument& document);
// The canonical JSON of a document: objects by member name, lists as their used elements,
// enumerations as integers, DateTime as {"ticks": "...", "kind": n}.
StreamResult<std::string> DumpStream(const StreamDocument& document, bool pretty = false,
                                     const StreamLimits& limits = {});

// Full library names as the game's streams write them.
std::string FullLibraryName(std::string_view simpleName);
inline constexpr std::string_view kSystemLibrary =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
inline constexpr std::string_view kListClassPrefix = "System.Collections.Generic.List`1[[";

std::string_view PrimitiveTypeName(PrimitiveType type);  // "Int32", for errors and type names

}  // namespace platform
