// The parts of binding declared classes to stream documents that do not depend on the class:
// errors with their place in the stream, limits, shared objects, lists, enumerations and names.
#include <fmt/format.h>

#include <algorithm>

#include "platform/object_stream/object_stream.h"

namespace platform {
namespace {

constexpr int kMaxWriteDepth = 1000;

std::string TypeNameOf(const MemberType& type) {
  switch (type.binary) {
    case BinaryType::Primitive: return "System." + std::string(PrimitiveTypeName(type.primitive));
    case BinaryType::String: return "System.String";
    case BinaryType::Object: return "System.Object";
    case BinaryType::SystemClass:
    case BinaryType::Class: return type.className;
    case BinaryType::ObjectArray: return "System.Object[]";
    case BinaryType::StringArray: return "System.String[]";
    case BinaryType::PrimitiveArray: return "System." + std::string(PrimitiveTypeName(type.primitive)) + "[]";
  }
  return "System.Object";
}

}  // namespace

bool MissingMembers::Contains(std::string_view name) const {
  return std::find(names_.begin(), names_.end(), name) != names_.end();
}

std::string QualifiedTypeName(const MemberType& type) {
  const bool game = type.binary == BinaryType::Class;
  return TypeNameOf(type) + ", " + (game ? type.library : std::string(kSystemLibrary));
}

std::string ListClassName(const MemberType& element) {
  return std::string(kListClassPrefix) + QualifiedTypeName(element) + "]]";
}

MemberType ArrayTypeOf(const MemberType& element) {
  MemberType array;
  switch (element.binary) {
    case BinaryType::Primitive:
      array.binary = BinaryType::PrimitiveArray;
      array.primitive = element.primitive;
      break;
    case BinaryType::String: array.binary = BinaryType::StringArray; break;
    case BinaryType::Object: array.binary = BinaryType::ObjectArray; break;
    case BinaryType::Class:
      array = element;
      array.className += "[]";
      break;
    default:
      array.binary = BinaryType::SystemClass;
      array.className = TypeNameOf(element) + "[]";
      break;
  }
  return array;
}

bool BindReader::Fail(std::string text) {
  if (!error_.empty()) return false;
  std::string member;
  for (const Open& open : open_) {
    if (open.member.empty()) continue;
    if (!member.empty()) member += '.';
    member += open.member;
  }
  if (open_.empty()) {
    error_ = text;
  } else {
    const StreamNode& node = *open_.back().node;
    error_ = fmt::format("at byte {} ({} object {}){}{}: {}", node.offset, node.ClassName(), node.id,
                         member.empty() ? "" : ", member ", member, text);
  }
  return false;
}

bool BindReader::Spend(uint64_t values) {
  if (values > budget_) {
    return Fail(fmt::format("the stream's objects expand to more than {} values", limits_.maxBoundValues));
  }
  budget_ -= values;
  return true;
}

bool BindReader::Enter(const StreamNode& node) {
  if (static_cast<int>(open_.size()) >= limits_.maxDepth) {
    return Fail(fmt::format("objects nested deeper than {}", limits_.maxDepth));
  }
  for (const Open& open : open_) {
    if (open.node == &node) return Fail(fmt::format("object {} contains itself", node.id));
  }
  if (!Spend(node.values.size() + 1)) return false;
  open_.push_back({&node, {}});
  return true;
}

void BindReader::Leave(const StreamNode& node) {
  if (!open_.empty() && open_.back().node == &node) open_.pop_back();
}

const BindReader::Shared* BindReader::FindShared(const StreamNode& node) const {
  if (node.index >= sharedAt_.size()) return nullptr;
  const uint32_t at = sharedAt_[node.index];
  if (at == 0 || shared_[at - 1].node != &node) return nullptr;
  return &shared_[at - 1].shared;
}

void BindReader::AddShared(const StreamNode& node, Shared shared) {
  if (node.index >= sharedAt_.size())
    sharedAt_.resize(std::max<size_t>(node.index + 1, 2 * sharedAt_.size()));
  uint32_t& at = sharedAt_[node.index];
  if (at != 0 && shared_[at - 1].node == &node) {
    shared_[at - 1].shared = std::move(shared);
    return;
  }
  shared_.push_back({&node, std::move(shared)});
  at = static_cast<uint32_t>(shared_.size());
}

BindReader::LayoutBinding& BindReader::Binding(const ClassInfo& info, const ClassLayout* layout) {
  auto hash = [](const ClassInfo* i, const ClassLayout* l) {
    return (reinterpret_cast<uintptr_t>(i) ^ (reinterpret_cast<uintptr_t>(l) >> 3)) * 0x9E3779B97F4A7C15ull >>
           40;
  };
  size_t mask = bindingTable_.size() - 1;
  if (!bindingTable_.empty()) {
    for (size_t i = hash(&info, layout) & mask; bindingTable_[i].binding; i = (i + 1) & mask) {
      if (bindingTable_[i].info == &info && bindingTable_[i].layout == layout)
        return *bindingTable_[i].binding;
    }
  }
  if (2 * (bindings_.size() + 1) > bindingTable_.size()) {
    bindingTable_.assign(std::max<size_t>(64, 2 * bindingTable_.size()), {});
    mask = bindingTable_.size() - 1;
    for (const auto& binding : bindings_) {
      size_t i = hash(binding->info, binding->layout) & mask;
      while (bindingTable_[i].binding) i = (i + 1) & mask;
      bindingTable_[i] = {binding->info, binding->layout, binding.get()};
    }
  }
  LayoutBinding& made = *bindings_.emplace_back(std::make_unique<LayoutBinding>());
  made.info = &info;
  made.layout = layout;
  size_t i = hash(&info, layout) & mask;
  while (bindingTable_[i].binding) i = (i + 1) & mask;
  bindingTable_[i] = {&info, layout, &made};
  return made;
}

const std::vector<int32_t>& BindReader::Slots(const ClassInfo& info, const ClassLayout& layout) {
  LayoutBinding& binding = Binding(info, &layout);
  if (!binding.placed) {
    // Streams list the members in the declared order, less those an older version lacked, so
    // each is looked for first just after the one before.
    size_t next = 0;
    binding.slots.reserve(info.members.size());
    for (const ClassInfo::Member& member : info.members) {
      int found = next < layout.memberNames.size() && layout.memberNames[next] == member.name
                      ? static_cast<int>(next)
                      : layout.Find(member.name);
      if (found >= 0) next = static_cast<size_t>(found) + 1;
      binding.slots.push_back(found);
    }
    binding.placed = true;
  }
  return binding.slots;
}

const BindReader::Resolution& BindReader::ResolveNode(const ClassInfo& info, const StreamNode& node) {
  LayoutBinding& binding = Binding(info, node.layout);
  if (!binding.resolved) {
    binding.resolution.dynamic = Resolve(info, node.ClassName(), binding.resolution.ups);
    if (binding.resolution.dynamic && node.layout)
      binding.resolution.slots = &Slots(*binding.resolution.dynamic, *node.layout);
    binding.resolved = true;
  }
  return binding.resolution;
}

bool BindReader::FillObject(const ClassInfo& info, void* object, const StreamNode& node,
                            const std::vector<int32_t>* slots) {
  if (!Enter(node)) return false;
  MissingMembers* missing = info.missing ? info.missing(object) : nullptr;
  if (missing) missing->Clear();
  bool ok = true;
  // A node whose values match its layout, as every node read from bytes does, finds its members
  // where the layout's binding placed them; any other is searched by name.
  if (!node.layout || node.values.size() != node.layout->memberNames.size()) {
    slots = nullptr;
  } else if (!slots) {
    slots = &Slots(info, *node.layout);
  }
  size_t next = 0;
  // Members are named in errors from here; the list may move as objects inside are entered.
  const size_t depth = open_.size() - 1;
  for (size_t m = 0; m < info.members.size(); ++m) {
    const ClassInfo::Member& member = info.members[m];
    const StreamValue* value = nullptr;
    if (slots) {
      const int32_t slot = (*slots)[m];
      if (slot >= 0) value = &node.values[static_cast<size_t>(slot)];
    } else {
      value = node.Member(member.name, next);
      if (value) next = static_cast<size_t>(value - node.values.data()) + 1;
    }
    if (!value) {
      if (member.required) {
        open_[depth].member = {};
        ok = Fail(fmt::format("the stream lacks the member {}", member.name));
        break;
      }
      if (missing) missing->Add(member.name);
      continue;
    }
    open_[depth].member = member.name;
    ok = member.read(object, *value, *this);
    if (!ok) break;
  }
  Leave(node);
  return ok;
}

const ClassInfo* BindReader::Resolve(const ClassInfo& info, std::string_view name,
                                     std::vector<void* (*)(void*)>& ups) {
  if (info.name == name) return &info;
  for (const ClassInfo::Subclass& sub : info.subclasses) {
    ups.push_back(sub.up);
    if (const ClassInfo* found = Resolve(sub.info(), name, ups)) return found;
    ups.pop_back();
  }
  return nullptr;
}

bool ListElements(const StreamValue& value, BindReader& reader, const StreamValues** elements, size_t* used) {
  *elements = nullptr;
  *used = 0;
  if (value.IsNull()) return true;
  if (value.kind != StreamValue::Kind::Node) return reader.Fail("expected a list");
  const StreamNode& node = *value.node;
  if (node.kind == NodeKind::Array) {
    *elements = &node.values;
    *used = node.values.size();
    return reader.Spend(*used);
  }
  const StreamValue* items = node.kind == NodeKind::Class ? node.Member("_items") : nullptr;
  const StreamValue* size = node.kind == NodeKind::Class ? node.Member("_size") : nullptr;
  if (!items || !size) return reader.Fail("expected a list, found " + node.ClassName());
  if (items->IsNull()) return true;
  if (items->kind != StreamValue::Kind::Node || items->node->kind != NodeKind::Array) {
    return reader.Fail("a list whose _items is not an array");
  }
  const int64_t count = size->IsIntegral() ? size->AsSigned() : -1;
  if (count < 0 || static_cast<uint64_t>(count) > items->node->values.size()) {
    return reader.Fail(fmt::format("a list of size {} over {} items", count, items->node->values.size()));
  }
  *elements = &items->node->values;
  *used = static_cast<size_t>(count);
  return reader.Spend(*used);
}

bool StreamCodec<std::string>::Read(const StreamValue& value, std::string& out, BindReader& reader) {
  if (value.IsNull()) {
    out.clear();
  } else if (value.kind == StreamValue::Kind::Node && value.node->kind == NodeKind::String) {
    out = value.node->text;
  } else if (value.type == PrimitiveType::Char || value.type == PrimitiveType::Decimal) {
    out = value.Text();
  } else {
    return reader.Fail("expected text");
  }
  return true;
}

bool StreamCodec<StreamDateTime>::Read(const StreamValue& value, StreamDateTime& out, BindReader& reader) {
  if (value.kind != StreamValue::Kind::Primitive || value.type != PrimitiveType::DateTime) {
    return reader.Fail("expected a DateTime");
  }
  out = value.AsTime();
  return true;
}

bool ReadEnumValue(const StreamValue& value, int64_t min, uint64_t max, int64_t& out, BindReader& reader) {
  const StreamValue* v = &value;
  if (value.kind == StreamValue::Kind::Node && value.node->kind == NodeKind::Class) {
    v = value.node->Member("value__");
    if (!v) return reader.Fail("expected an enumeration, found " + value.node->ClassName());
  }
  if (!v->IsIntegral()) return reader.Fail("expected an enumeration value");
  const bool huge = v->type == PrimitiveType::UInt64 && v->bits > static_cast<uint64_t>(INT64_MAX);
  const int64_t s = v->AsSigned();
  if (huge ? v->bits > max : (s < min || (s > 0 && static_cast<uint64_t>(s) > max))) {
    return reader.Fail("an enumeration value out of range");
  }
  out = s;
  return true;
}

bool BindWriter::Fail(std::string text) {
  if (error_.empty()) error_ = std::move(text);
  return false;
}

BindWriter::BindWriter(StreamDocument& document) : document_(document) {
  // Room for a late-game save's objects and texts without growing on the way.
  shared_.resize(1024);
  strings_.resize(1024);
}

void BindWriter::GrowShared() {
  std::vector<SharedSlot> old(shared_.size() * 2);
  old.swap(shared_);
  const size_t mask = shared_.size() - 1;
  for (const SharedSlot& slot : old) {
    if (!slot.node) continue;
    size_t i = SharedHash(slot.object, slot.type) & mask;
    while (shared_[i].node) i = (i + 1) & mask;
    shared_[i] = slot;
  }
}

void BindWriter::GrowStrings() {
  std::vector<StringSlot> old(strings_.size() * 2);
  old.swap(strings_);
  const size_t mask = strings_.size() - 1;
  for (const StringSlot& slot : old) {
    if (!slot.node) continue;
    size_t i = slot.hash & mask;
    while (strings_[i].node) i = (i + 1) & mask;
    strings_[i] = slot;
  }
}

StreamValue BindWriter::String(const std::string& text) {
  if (2 * (stringCount_ + 1) > strings_.size()) GrowStrings();
  const size_t hash = std::hash<std::string_view>()(text);
  const size_t mask = strings_.size() - 1;
  size_t i = hash & mask;
  for (; strings_[i].node; i = (i + 1) & mask) {
    if (strings_[i].hash == hash && strings_[i].node->text == text) return StreamValue::Of(strings_[i].node);
  }
  StreamNode& node = document_.AddString(text);
  strings_[i] = {hash, &node};
  ++stringCount_;
  return StreamValue::Of(&node);
}

StreamNode* BindWriter::FindShared(const void* object, std::type_index type) const {
  const size_t mask = shared_.size() - 1;
  for (size_t i = SharedHash(object, type) & mask; shared_[i].node; i = (i + 1) & mask) {
    if (shared_[i].object == object && shared_[i].type == type) return shared_[i].node;
  }
  return nullptr;
}

const ClassLayout* BindWriter::Layout(const std::string& className, const std::string& library,
                                      std::vector<std::string> names, std::vector<MemberType> types) {
  const ClassLayout*& layout = layouts_[className + '\n' + library];
  if (!layout) layout = &document_.AddLayout({className, library, std::move(names), std::move(types)});
  return layout;
}

StreamNode* BindWriter::ObjectNode(const ClassInfo& info, const void* object, bool shareable) {
  if (depth_ >= kMaxWriteDepth) {
    Fail(fmt::format("objects nested deeper than {} in {}", kMaxWriteDepth, info.name));
    return nullptr;
  }
  StreamNode& node = document_.Add(NodeKind::Class);
  // Registered before its members are made, so that a cycle becomes a reference.
  if (shareable) {
    if (2 * (sharedCount_ + 1) > shared_.size()) GrowShared();
    const size_t mask = shared_.size() - 1;
    size_t i = SharedHash(object, info.type) & mask;
    while (shared_[i].node && !(shared_[i].object == object && shared_[i].type == info.type))
      i = (i + 1) & mask;
    if (!shared_[i].node) ++sharedCount_;
    shared_[i] = {object, info.type, &node};
  }
  const MissingMembers* missing = info.missing ? info.missing(const_cast<void*>(object)) : nullptr;
  if (missing && missing->Empty()) missing = nullptr;

  const ClassLayout** found = nullptr;
  if (missing) {
    std::string key = fmt::format("{}", static_cast<const void*>(&info));
    for (const std::string& name : missing->Names()) key += '\n' + name;
    found = &partialLayouts_[key];
  } else {
    found = &classLayouts_[&info];
  }
  const ClassLayout*& layout = *found;
  if (!layout) {
    ClassLayout made;
    made.className = info.name;
    made.library = info.library;
    for (const ClassInfo::Member& member : info.members) {
      if (missing && missing->Contains(member.name)) continue;
      made.memberNames.push_back(member.name);
      made.memberTypes.push_back(member.type());
    }
    layout = &document_.AddLayout(std::move(made));
  }
  node.layout = layout;
  node.values.reserve(layout->memberNames.size());

  ++depth_;
  bool ok = true;
  for (const ClassInfo::Member& member : info.members) {
    if (missing && missing->Contains(member.name)) continue;
    node.values.emplace_back();
    if (!member.write(object, node.values.back(), *this)) {
      ok = false;
      break;
    }
  }
  --depth_;
  return ok ? &node : nullptr;
}

StreamValue MakeArray(BindWriter& writer, const MemberType& element, StreamValues elements) {
  StreamNode& array = writer.Document().Add(NodeKind::Array);
  array.array->elementType = element;
  array.array->lengths = {static_cast<int32_t>(elements.size())};
  array.values = std::move(elements);
  return StreamValue::Of(&array);
}

const ClassLayout* BindWriter::ListLayout(const MemberType& element) {
  const ClassLayout*& layout = listLayouts_[&element];
  // Element types that stream alike share one list class, found by its name.
  if (!layout) {
    layout = Layout(ListClassName(element), "", {"_items", "_size", "_version"},
                    {ArrayTypeOf(element),
                     {BinaryType::Primitive, PrimitiveType::Int32, {}, {}},
                     {BinaryType::Primitive, PrimitiveType::Int32, {}, {}}});
  }
  return layout;
}

StreamValue MakeList(BindWriter& writer, const MemberType& element, StreamValues elements) {
  const auto size = static_cast<int64_t>(elements.size());
  StreamNode& list = writer.Document().Add(NodeKind::Class);
  list.layout = writer.ListLayout(element);
  list.values.reserve(3);
  list.values.push_back(MakeArray(writer, element, std::move(elements)));
  list.values.push_back(StreamValue::Signed(PrimitiveType::Int32, size));
  list.values.push_back(StreamValue::Signed(PrimitiveType::Int32, 0));
  return StreamValue::Of(&list);
}

StreamValue MakeEnum(BindWriter& writer, StreamEnumName name, PrimitiveType underlying, uint64_t bits) {
  StreamNode& node = writer.Document().Add(NodeKind::Class);
  node.inlineValue = true;
  node.layout = writer.Layout(std::string(name.className), FullLibraryName(name.library), {"value__"},
                              {{BinaryType::Primitive, underlying, {}, {}}});
  node.values = {StreamValue::Unsigned(underlying, bits)};
  return StreamValue::Of(&node);
}

}  // namespace platform
