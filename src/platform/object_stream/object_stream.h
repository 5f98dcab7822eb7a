// Object streams for the game's own classes: a class states its streamed members once, in a static
// Describe function, and gets reading from, writing to and dumping of MS-NRBF streams from that.
//
//   struct Friend {
//     std::string id;
//     platform::StreamDateTime visitTime;
//     float cooldownTime = 0;
//     static void Describe(platform::ClassDescription<Friend>& d) {
//       d.Name("Aerivale.Friend");
//       d.Member("id", &Friend::id);
//       d.Member("visitTime", &Friend::visitTime);
//       d.Member("cooldownTime", &Friend::cooldownTime);
//     }
//   };
//   auto save = platform::ReadObject<GameSave>(bytes);   // StreamResult<std::shared_ptr<GameSave>>
//   auto bytes = platform::WriteObject(*save.Value());  // StreamResult<std::vector<uint8_t>>
//
// Members may be bool, the fixed-width integers, float, double, std::string, StreamDateTime,
// enumerations (named by a StreamEnum function found by lookup beside the enumeration), declared
// classes by value or by std::shared_ptr (polymorphic through Subclasses), std::vector (the
// stream's generic List), StreamArray (a plain array), and std::optional of any of these (none for
// null). A member missing from a stream keeps the value it had, unless it is marked Required();
// a class that declares Missing(&T::field) also learns which members its stream lacked. A base
// class lists its subclasses with Subclasses<...>() in a Describe defined after them; a subclass
// appends the base's members with Base<B>(). Classes a reader has not declared are parsed and
// dropped, never created.
#pragma once

#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/object_stream/stream_document.h"

namespace platform {

inline constexpr std::string_view kGameLibrary = "Aerivale";

// A plain array member, where std::vector is the stream's generic List.
template <class E>
struct StreamArray : std::vector<E> {
  using std::vector<E>::vector;
};

// Names an enumeration's class in streams. Declare beside the enumeration:
//   constexpr platform::StreamEnumName StreamEnum(MemoryType) { return {"Aerivale.MemoryData+Type"}; }
struct StreamEnumName {
  std::string_view className;
  std::string_view library = kGameLibrary;
};

// Names of declared members that the stream an object came from did not hold (older versions). A
// class that keeps one writes and dumps without those members, as the stream had them.
class MissingMembers {
 public:
  bool Contains(std::string_view name) const;
  bool Empty() const { return names_.empty(); }
  const std::vector<std::string>& Names() const { return names_; }
  void Add(std::string name) { names_.push_back(std::move(name)); }
  void Clear() { names_.clear(); }
  friend bool operator==(const MissingMembers&, const MissingMembers&) = default;

 private:
  std::vector<std::string> names_;
};

class BindReader;
class BindWriter;

// The type-erased description of one class, built once from its Describe function.
struct ClassInfo {
  struct Member {
    std::string name;
    bool required = false;
    MemberType (*type)() = nullptr;  // computed late: descriptions may refer to each other
    std::function<bool(void*, const StreamValue&, BindReader&)> read;
    std::function<bool(const void*, StreamValue&, BindWriter&)> write;
  };
  struct Subclass {
    const ClassInfo& (*info)() = nullptr;
    void* (*up)(void*) = nullptr;  // from the subclass's object to this class's
    const void* (*down)(const void*) = nullptr;
  };

  std::string name;
  std::string library;  // full library name
  std::type_index type = typeid(void);
  std::vector<Member> members;
  std::vector<Subclass> subclasses;
  std::shared_ptr<void> (*create)() = nullptr;            // none for an abstract class
  std::type_index (*dynamicType)(const void*) = nullptr;  // set for polymorphic classes
  std::function<MissingMembers*(void*)> missing;          // set when the class keeps one

  MemberType Type() const { return {BinaryType::Class, PrimitiveType::None, name, library}; }
};

template <class T>
const ClassInfo& ClassInfoOf();

template <class T, class Enable = void>
struct StreamCodec {
  static_assert(sizeof(T) == 0, "this member type cannot be streamed; see object_stream.h");
};

// Filling objects from a document: depth and cycle limits, shared objects, the first error.
class BindReader {
 public:
  explicit BindReader(const StreamLimits& limits) : limits_(limits), budget_(limits.maxBoundValues) {}
  // Makes room for the shared objects of a document of `nodes` nodes at once.
  void Expect(size_t nodes) { sharedAt_.assign(nodes, 0); }
  // Counts values bound; false (with the error) once the stream expands beyond the limit.
  bool Spend(uint64_t values);
  bool Fail(std::string text);
  bool Failed() const { return !error_.empty(); }
  const std::string& Error() const { return error_; }

  // Called around filling an object from a node; refuses cycles and excessive depth.
  bool Enter(const StreamNode& node);
  void Leave(const StreamNode& node);

  struct Shared {
    std::shared_ptr<void> holder;
    const ClassInfo* info = nullptr;
  };
  const Shared* FindShared(const StreamNode& node) const;
  void AddShared(const StreamNode& node, Shared shared);

  // Fills `object` of class `info` from a class node; members by name, unknown ones ignored.
  // `slots`, when known, are where the node's layout holds the members of `info`.
  bool FillObject(const ClassInfo& info, void* object, const StreamNode& node,
                  const std::vector<int32_t>* slots = nullptr);
  // Finds the class among `info` and its subclasses that a stream class name denotes, and the
  // function that turns a pointer to it into one to `info`'s class.
  static const ClassInfo* Resolve(const ClassInfo& info, std::string_view name,
                                  std::vector<void* (*)(void*)>& ups);

  // The class that a node's class name denotes among `info` and its subclasses (none when it is
  // not declared there), with the casts from it up to `info`'s class, outermost last, and where
  // the node's layout holds that class's members (none for a node without a layout).
  struct Resolution {
    const ClassInfo* dynamic = nullptr;
    std::vector<void* (*)(void*)> ups;
    const std::vector<int32_t>* slots = nullptr;
  };
  const Resolution& ResolveNode(const ClassInfo& info, const StreamNode& node);

 private:
  // What binding learns once about one declared class and one layout of the stream, since a
  // stream holds hundreds of objects of each layout: where each declared member lies among the
  // values (-1: absent), and which class the layout's name stands for.
  struct LayoutBinding {
    const ClassInfo* info = nullptr;
    const ClassLayout* layout = nullptr;
    bool placed = false;
    std::vector<int32_t> slots;
    bool resolved = false;
    Resolution resolution;
  };
  LayoutBinding& Binding(const ClassInfo& info, const ClassLayout* layout);
  const std::vector<int32_t>& Slots(const ClassInfo& info, const ClassLayout& layout);

  const StreamLimits& limits_;
  uint64_t budget_;
  std::string error_;
  // The objects being filled, outermost first, each with the member being read (for errors).
  struct Open {
    const StreamNode* node = nullptr;
    std::string_view member;
  };
  std::vector<Open> open_;
  // The objects made so far, in the order made; the node is kept to tell an entry of another
  // document's node apart.
  struct SharedEntry {
    const StreamNode* node = nullptr;
    Shared shared;
  };
  std::vector<SharedEntry> shared_;
  // By node index: 1 + the place of the node's entry in shared_, or 0. Most nodes of a stream
  // are values held inline, so this stays small where shared_ would not.
  std::vector<uint32_t> sharedAt_;
  // The bindings made so far, which never move, found through an open-addressed table.
  struct BindingSlot {
    const ClassInfo* info = nullptr;
    const ClassLayout* layout = nullptr;
    LayoutBinding* binding = nullptr;
  };
  std::vector<std::unique_ptr<LayoutBinding>> bindings_;
  std::vector<BindingSlot> bindingTable_;
};

// Turning objects into a document: one node per shared object, deduplicated strings, one class
// layout per class.
class BindWriter {
 public:
  explicit BindWriter(StreamDocument& document);
  bool Fail(std::string text);
  const std::string& Error() const { return error_; }
  StreamDocument& Document() { return document_; }

  StreamValue String(const std::string& text);
  // The node already made for a shared object, or none.
  StreamNode* FindShared(const void* object, std::type_index type) const;
  // A class node for `object` of class `info`, its members filled; registered as shared when
  // `shareable`. Null after an error.
  StreamNode* ObjectNode(const ClassInfo& info, const void* object, bool shareable);
  // The document's layout of that class and library, made with these members the first time.
  const ClassLayout* Layout(const std::string& className, const std::string& library,
                            std::vector<std::string> names, std::vector<MemberType> types);
  // The list class of an element type, found by the address of that type's one description.
  const ClassLayout* ListLayout(const MemberType& element);

 private:
  // Open-addressed tables of the shared objects and the texts made so far: a save holds hundreds
  // of each, and these take no allocation per entry.
  struct SharedSlot {
    const void* object = nullptr;
    std::type_index type = typeid(void);
    StreamNode* node = nullptr;
  };
  struct StringSlot {
    size_t hash = 0;
    StreamNode* node = nullptr;
  };
  static size_t SharedHash(const void* object, std::type_index type) {
    return std::hash<const void*>()(object) * 0x9E3779B97F4A7C15ull ^ type.hash_code();
  }
  void GrowShared();
  void GrowStrings();

  StreamDocument& document_;
  std::string error_;
  int depth_ = 0;
  std::vector<SharedSlot> shared_;
  size_t sharedCount_ = 0;
  // Layouts of declared classes written whole, and of those whose objects lack some members.
  std::unordered_map<const ClassInfo*, const ClassLayout*> classLayouts_;
  std::unordered_map<std::string, const ClassLayout*> partialLayouts_;
  // Keys view the text of their string node, which lives as long as the document.
  std::vector<StringSlot> strings_;
  size_t stringCount_ = 0;
  std::unordered_map<std::string, const ClassLayout*> layouts_;
  std::unordered_map<const MemberType*, const ClassLayout*> listLayouts_;
};

// Names used for generic type arguments and array classes.
std::string QualifiedTypeName(const MemberType& type);
std::string ListClassName(const MemberType& element);
MemberType ArrayTypeOf(const MemberType& element);
// Reads the used elements of a List class node or an array node.
bool ListElements(const StreamValue& value, BindReader& reader, const StreamValues** elements, size_t* used);
// `element` is the one lasting description of the element type (see ElementTypeOf).
StreamValue MakeList(BindWriter& writer, const MemberType& element, StreamValues elements);
StreamValue MakeArray(BindWriter& writer, const MemberType& element, StreamValues elements);

// Declares one class's streamed members; see the example at the top.
template <class T>
class ClassDescription {
 public:
  explicit ClassDescription(ClassInfo& info) : info_(info) {}

  class MemberHandle {
   public:
    MemberHandle(ClassInfo& info, size_t index) : info_(info), index_(index) {}
    // A stream without this member is refused rather than read with the default.
    MemberHandle& Required() {
      info_.members[index_].required = true;
      return *this;
    }

   private:
    ClassInfo& info_;
    size_t index_;
  };

  // The class's full name in streams and its library's simple name.
  ClassDescription& Name(std::string_view streamName, std::string_view library = kGameLibrary) {
    info_.name = streamName;
    info_.library = FullLibraryName(library);
    return *this;
  }

  template <class M, class C>
  MemberHandle Member(std::string_view name, M C::* field) {
    static_assert(std::is_base_of_v<C, T>, "the member must belong to the class or a base");
    ClassInfo::Member member;
    member.name = name;
    member.type = [] { return StreamCodec<M>::Type(); };
    member.read = [field](void* object, const StreamValue& value, BindReader& reader) {
      return StreamCodec<M>::Read(value, static_cast<T*>(object)->*field, reader);
    };
    member.write = [field](const void* object, StreamValue& value, BindWriter& writer) {
      return StreamCodec<M>::Write(static_cast<const T*>(object)->*field, value, writer);
    };
    info_.members.push_back(std::move(member));
    return MemberHandle(info_, info_.members.size() - 1);
  }

  // Appends the members of a declared base class; streams list a class's own members first.
  template <class B>
  void Base() {
    static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>);
    const ClassInfo& base = ClassInfoOf<B>();
    for (const ClassInfo::Member& inherited : base.members) {
      ClassInfo::Member member = inherited;
      member.read = [read = inherited.read](void* object, const StreamValue& value, BindReader& reader) {
        return read(static_cast<B*>(static_cast<T*>(object)), value, reader);
      };
      member.write = [write = inherited.write](const void* object, StreamValue& value, BindWriter& writer) {
        return write(static_cast<const B*>(static_cast<const T*>(object)), value, writer);
      };
      info_.members.push_back(std::move(member));
    }
    if (base.missing && !info_.missing) {
      info_.missing = [missing = base.missing](void* object) {
        return missing(static_cast<B*>(static_cast<T*>(object)));
      };
    }
  }

  // The classes a std::shared_ptr<T> may hold besides T. Each must be complete and declared, so
  // a base class defines its Describe after its subclasses.
  template <class... S>
  void Subclasses() {
    static_assert(std::is_polymorphic_v<T>, "a class with subclasses needs a virtual destructor");
    (AddSubclass<S>(), ...);
  }

  // Where reading records the declared members a stream lacked.
  template <class C>
  void Missing(MissingMembers C::* field) {
    info_.missing = [field](void* object) { return &(static_cast<T*>(object)->*field); };
  }

 private:
  template <class S>
  void AddSubclass() {
    static_assert(std::is_base_of_v<T, S> && !std::is_same_v<T, S>);
    info_.subclasses.push_back(
        {&ClassInfoOf<S>, [](void* p) -> void* { return static_cast<T*>(static_cast<S*>(p)); },
         [](const void* p) -> const void* { return static_cast<const S*>(static_cast<const T*>(p)); }});
  }

  ClassInfo& info_;
};

template <class T>
const ClassInfo& ClassInfoOf() {
  static const ClassInfo info = [] {
    ClassInfo built;
    built.type = typeid(T);
    if constexpr (!std::is_abstract_v<T>) {
      built.create = [] { return std::static_pointer_cast<void>(std::make_shared<T>()); };
    }
    if constexpr (std::is_polymorphic_v<T>) {
      built.dynamicType = [](const void* p) { return std::type_index(typeid(*static_cast<const T*>(p))); };
    }
    ClassDescription<T> description(built);
    T::Describe(description);
    return built;
  }();
  return info;
}

template <class T>
concept DeclaredClass = requires(ClassDescription<T>& d) { T::Describe(d); };

template <class T>
concept StreamEnumeration = std::is_enum_v<T> && requires(T e) {
  { StreamEnum(e) } -> std::convertible_to<StreamEnumName>;
};

// Numbers and flags: the primitive of their width; reading converts between numeric types when
// the value fits.
template <class T>
struct StreamCodec<T, std::enable_if_t<std::is_arithmetic_v<T>>> {
  static_assert(!std::is_same_v<T, char> && !std::is_same_v<T, long double>, "use int8_t/uint8_t or double");
  static constexpr PrimitiveType kType = [] {
    if constexpr (std::is_same_v<T, bool>)
      return PrimitiveType::Boolean;
    else if constexpr (std::is_same_v<T, float>)
      return PrimitiveType::Single;
    else if constexpr (std::is_same_v<T, double>)
      return PrimitiveType::Double;
    else if constexpr (std::is_signed_v<T>) {
      return sizeof(T) == 1   ? PrimitiveType::SByte
             : sizeof(T) == 2 ? PrimitiveType::Int16
             : sizeof(T) == 4 ? PrimitiveType::Int32
                              : PrimitiveType::Int64;
    } else {
      return sizeof(T) == 1   ? PrimitiveType::Byte
             : sizeof(T) == 2 ? PrimitiveType::UInt16
             : sizeof(T) == 4 ? PrimitiveType::UInt32
                              : PrimitiveType::UInt64;
    }
  }();

  static MemberType Type() { return {BinaryType::Primitive, kType, {}, {}}; }

  static bool Read(const StreamValue& value, T& out, BindReader& reader) {
    if (value.kind != StreamValue::Kind::Primitive) return reader.Fail(Expected(value));
    if constexpr (std::is_same_v<T, bool>) {
      if (value.type != PrimitiveType::Boolean) return reader.Fail(Expected(value));
      out = value.bits != 0;
    } else if constexpr (std::is_floating_point_v<T>) {
      if (!value.IsReal() && !value.IsIntegral()) return reader.Fail(Expected(value));
      out = static_cast<T>(value.AsReal());
    } else {
      if (!value.IsIntegral()) return reader.Fail(Expected(value));
      if (value.type == PrimitiveType::UInt64 &&
          value.bits > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
        if (!std::is_unsigned_v<T> || value.bits > static_cast<uint64_t>(std::numeric_limits<T>::max())) {
          return reader.Fail("a number out of range");
        }
        out = static_cast<T>(value.bits);
        return true;
      }
      const int64_t v = value.AsSigned();
      if (!std::in_range<T>(v)) return reader.Fail("a number out of range");
      out = static_cast<T>(v);
    }
    return true;
  }

  static bool Write(const T& in, StreamValue& out, BindWriter&) {
    if constexpr (std::is_same_v<T, bool>)
      out = StreamValue::Boolean(in);
    else if constexpr (std::is_floating_point_v<T>)
      out = StreamValue::Real(kType, static_cast<double>(in));
    else if constexpr (std::is_signed_v<T>)
      out = StreamValue::Signed(kType, in);
    else
      out = StreamValue::Unsigned(kType, in);
    return true;
  }

 private:
  static std::string Expected(const StreamValue& value) {
    return std::string("expected ") + std::string(PrimitiveTypeName(kType)) + ", found " +
           (value.kind == StreamValue::Kind::Null   ? std::string("null")
            : value.kind == StreamValue::Kind::Node ? std::string("an object")
                                                    : std::string(PrimitiveTypeName(value.type)));
  }
};

// Text: a string record; null reads as empty text (std::optional<std::string> keeps null apart).
template <>
struct StreamCodec<std::string> {
  static MemberType Type() { return {BinaryType::String, PrimitiveType::None, {}, {}}; }
  static bool Read(const StreamValue& value, std::string& out, BindReader& reader);
  static bool Write(const std::string& in, StreamValue& out, BindWriter& writer) {
    out = writer.String(in);
    return true;
  }
};

template <>
struct StreamCodec<StreamDateTime> {
  static MemberType Type() { return {BinaryType::Primitive, PrimitiveType::DateTime, {}, {}}; }
  static bool Read(const StreamValue& value, StreamDateTime& out, BindReader& reader);
  static bool Write(const StreamDateTime& in, StreamValue& out, BindWriter&) {
    out = StreamValue::Time(in);
    return true;
  }
};

// None for null; otherwise as the inner type.
template <class T>
struct StreamCodec<std::optional<T>> {
  static MemberType Type() { return StreamCodec<T>::Type(); }
  static bool Read(const StreamValue& value, std::optional<T>& out, BindReader& reader) {
    if (value.IsNull()) {
      out.reset();
      return true;
    }
    if (!out) out.emplace();
    return StreamCodec<T>::Read(value, *out, reader);
  }
  static bool Write(const std::optional<T>& in, StreamValue& out, BindWriter& writer) {
    if (!in) {
      out = StreamValue::Null();
      return true;
    }
    return StreamCodec<T>::Write(*in, out, writer);
  }
};

// Reads an enumeration's value__ (or a bare integer) checked against the underlying type.
bool ReadEnumValue(const StreamValue& value, int64_t min, uint64_t max, int64_t& out, BindReader& reader);
StreamValue MakeEnum(BindWriter& writer, StreamEnumName name, PrimitiveType underlying, uint64_t bits);

template <StreamEnumeration E>
struct StreamCodec<E> {
  using U = std::underlying_type_t<E>;
  static MemberType Type() {
    const StreamEnumName name = StreamEnum(E{});
    return {BinaryType::Class, PrimitiveType::None, std::string(name.className),
            FullLibraryName(name.library)};
  }
  static bool Read(const StreamValue& value, E& out, BindReader& reader) {
    int64_t v = 0;
    if (!ReadEnumValue(value, static_cast<int64_t>(std::numeric_limits<U>::min()),
                       static_cast<uint64_t>(std::numeric_limits<U>::max()), v, reader)) {
      return false;
    }
    out = static_cast<E>(static_cast<U>(v));
    return true;
  }
  static bool Write(const E& in, StreamValue& out, BindWriter& writer) {
    out = MakeEnum(writer, StreamEnum(E{}), StreamCodec<U>::kType, static_cast<uint64_t>(static_cast<U>(in)));
    return true;
  }
};

// A declared class held by value: written inline as a value type; null or another class leaves
// it as it was.
template <DeclaredClass T>
struct StreamCodec<T> {
  static MemberType Type() { return ClassInfoOf<T>().Type(); }
  static bool Read(const StreamValue& value, T& out, BindReader& reader) {
    if (value.kind != StreamValue::Kind::Node || value.node->kind != NodeKind::Class) {
      return value.IsNull() || reader.Fail("expected an object of " + ClassInfoOf<T>().name);
    }
    const BindReader::Resolution& resolution = reader.ResolveNode(ClassInfoOf<T>(), *value.node);
    if (resolution.dynamic != &ClassInfoOf<T>()) return true;  // another class: skipped
    return reader.FillObject(ClassInfoOf<T>(), &out, *value.node, resolution.slots);
  }
  static bool Write(const T& in, StreamValue& out, BindWriter& writer) {
    StreamNode* node = writer.ObjectNode(ClassInfoOf<T>(), &in, false);
    if (!node) return false;
    node->inlineValue = true;
    out = StreamValue::Of(node);
    return true;
  }
};

// A declared class by reference: shared objects stay shared, and the stream's class picks among
// the declared subclasses. An undeclared class reads as none.
template <DeclaredClass T>
struct StreamCodec<std::shared_ptr<T>> {
  static MemberType Type() { return ClassInfoOf<T>().Type(); }
  static bool Read(const StreamValue& value, std::shared_ptr<T>& out, BindReader& reader) {
    if (value.IsNull()) {
      out.reset();
      return true;
    }
    if (value.kind != StreamValue::Kind::Node || value.node->kind != NodeKind::Class) {
      return reader.Fail("expected an object of " + ClassInfoOf<T>().name);
    }
    const StreamNode& node = *value.node;
    const BindReader::Resolution& resolution = reader.ResolveNode(ClassInfoOf<T>(), node);
    const ClassInfo* dynamic = resolution.dynamic;
    const BindReader::Shared* shared = reader.FindShared(node);
    if (!shared) {
      if (!dynamic || !dynamic->create) {
        out.reset();  // undeclared here: parsed, then dropped
        return true;
      }
      BindReader::Shared made{dynamic->create(), dynamic};
      if (!reader.FillObject(*dynamic, made.holder.get(), node, resolution.slots)) return false;
      reader.AddShared(node, std::move(made));
      shared = reader.FindShared(node);
    } else if (shared->info != dynamic) {
      return reader.Fail("one object read as two unrelated classes");
    }
    void* object = shared->holder.get();
    for (auto it = resolution.ups.rbegin(); it != resolution.ups.rend(); ++it) object = (*it)(object);
    out = std::shared_ptr<T>(shared->holder, static_cast<T*>(object));
    return true;
  }
  static bool Write(const std::shared_ptr<T>& in, StreamValue& out, BindWriter& writer) {
    if (!in) {
      out = StreamValue::Null();
      return true;
    }
    const ClassInfo* info = &ClassInfoOf<T>();
    const void* object = in.get();
    if (info->dynamicType && info->dynamicType(object) != info->type) {
      if (!Downcast(info, object, info->dynamicType(object))) {
        return writer.Fail("an object of an undeclared subclass of " + ClassInfoOf<T>().name);
      }
    }
    StreamNode* node = writer.FindShared(object, info->type);
    if (!node) node = writer.ObjectNode(*info, object, true);
    if (!node) return false;
    node->polymorphic = node->polymorphic || !ClassInfoOf<T>().subclasses.empty();
    out = StreamValue::Of(node);
    return true;
  }

 private:
  // Walks the declared subclasses to the object's own class, casting only along the path that
  // leads there: a cast to a class the object is not of would be undefined.
  static bool Downcast(const ClassInfo*& info, const void*& object, std::type_index dynamic) {
    for (const ClassInfo::Subclass& sub : info->subclasses) {
      const ClassInfo* next = &sub.info();
      if (next->type == dynamic || Reaches(*next, dynamic)) {
        info = next;
        object = sub.down(object);
        return next->type == dynamic || Downcast(info, object, dynamic);
      }
    }
    return false;
  }
  static bool Reaches(const ClassInfo& info, std::type_index dynamic) {
    for (const ClassInfo::Subclass& sub : info.subclasses) {
      if (sub.info().type == dynamic || Reaches(sub.info(), dynamic)) return true;
    }
    return false;
  }
};

// One description per element type, made once: lists find their class by its address.
template <class E>
const MemberType& ElementTypeOf() {
  static const MemberType type = StreamCodec<E>::Type();
  return type;
}

// The stream's generic List: `_items`, `_size`, `_version`.
template <class E>
struct StreamCodec<std::vector<E>> {
  static MemberType Type() {
    return {BinaryType::SystemClass, PrimitiveType::None, ListClassName(StreamCodec<E>::Type()), {}};
  }
  static bool Read(const StreamValue& value, std::vector<E>& out, BindReader& reader) {
    return ReadElements(value, out, reader);
  }
  static bool Write(const std::vector<E>& in, StreamValue& out, BindWriter& writer) {
    StreamValues elements(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
      if constexpr (std::is_same_v<E, bool>) {
        if (!StreamCodec<bool>::Write(static_cast<bool>(in[i]), elements[i], writer)) return false;
      } else if (!StreamCodec<E>::Write(in[i], elements[i], writer)) {
        return false;
      }
    }
    out = MakeList(writer, ElementTypeOf<E>(), std::move(elements));
    return true;
  }

  template <class V>
  static bool ReadElements(const StreamValue& value, V& out, BindReader& reader) {
    out.clear();
    const StreamValues* elements = nullptr;
    size_t used = 0;
    if (!ListElements(value, reader, &elements, &used)) return false;
    out.resize(used);
    for (size_t i = 0; i < used; ++i) {
      if constexpr (std::is_same_v<E, bool>) {  // std::vector<bool> hands out proxies
        bool element = false;
        if (!StreamCodec<bool>::Read((*elements)[i], element, reader)) return false;
        out[i] = element;
      } else if (!StreamCodec<E>::Read((*elements)[i], out[i], reader)) {
        return false;
      }
    }
    return true;
  }
};

template <class E>
struct StreamCodec<StreamArray<E>> {
  static MemberType Type() { return ArrayTypeOf(StreamCodec<E>::Type()); }
  static bool Read(const StreamValue& value, StreamArray<E>& out, BindReader& reader) {
    return StreamCodec<std::vector<E>>::ReadElements(value, out, reader);
  }
  static bool Write(const StreamArray<E>& in, StreamValue& out, BindWriter& writer) {
    StreamValues elements(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
      if (!StreamCodec<E>::Write(in[i], elements[i], writer)) return false;
    }
    out = MakeArray(writer, StreamCodec<E>::Type(), std::move(elements));
    return true;
  }
};

// Fills a document's root into a new object of T (or of a declared subclass).
template <DeclaredClass T>
StreamResult<std::shared_ptr<T>> ReadObject(const StreamDocument& document, const StreamLimits& limits = {}) {
  try {
    BindReader reader(limits);
    reader.Expect(document.NodeCount());
    std::shared_ptr<T> root;
    if (!StreamCodec<std::shared_ptr<T>>::Read(document.root, root, reader)) {
      return StreamResult<std::shared_ptr<T>>::Failure(reader.Error());
    }
    if (!root) {
      const std::string found = document.root.node ? document.root.node->ClassName() : std::string("null");
      return StreamResult<std::shared_ptr<T>>::Failure("the stream holds " + found + ", not " +
                                                       ClassInfoOf<T>().name);
    }
    return root;
  } catch (const std::exception& e) {
    return StreamResult<std::shared_ptr<T>>::Failure(std::string("reading objects failed: ") + e.what());
  }
}

template <DeclaredClass T>
StreamResult<std::shared_ptr<T>> ReadObject(std::span<const uint8_t> bytes, const StreamLimits& limits = {}) {
  StreamResult<StreamDocument> document = ReadStream(bytes, limits);
  if (!document) return StreamResult<std::shared_ptr<T>>::Failure(document.Error());
  return ReadObject<T>(document.Value(), limits);
}

// The document of an object graph whose root is `root`.
template <DeclaredClass T>
StreamResult<StreamDocument> ToDocument(const T& root) {
  try {
    StreamDocument document;
    BindWriter writer(document);
    StreamNode* node = writer.ObjectNode(ClassInfoOf<T>(), &root, true);
    if (!node) return StreamResult<StreamDocument>::Failure(writer.Error());
    document.root = StreamValue::Of(node);
    return document;
  } catch (const std::exception& e) {
    return StreamResult<StreamDocument>::Failure(std::string("writing objects failed: ") + e.what());
  }
}

template <DeclaredClass T>
StreamResult<std::vector<uint8_t>> WriteObject(const T& root) {
  StreamResult<StreamDocument> document = ToDocument(root);
  if (!document) return StreamResult<std::vector<uint8_t>>::Failure(document.Error());
  return WriteStream(document.Value());
}

// The canonical JSON of an object graph (see DumpStream).
template <DeclaredClass T>
StreamResult<std::string> DumpObject(const T& root, bool pretty = false, const StreamLimits& limits = {}) {
  StreamResult<StreamDocument> document = ToDocument(root);
  if (!document) return StreamResult<std::string>::Failure(document.Error());
  return DumpStream(document.Value(), pretty, limits);
}

}  // namespace platform
