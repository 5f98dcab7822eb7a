// The canonical JSON of a stream document, the form in which saves and charts are compared and
// inspected: shared objects repeated at each use, lists as their used elements.
#include <fmt/format.h>

#include <charconv>
#include <nlohmann/json.hpp>
#include <unordered_set>

#include "platform/object_stream/stream_document.h"

namespace platform {
namespace {

using nlohmann::json;

// Not a std::exception, so DumpStream catches it in a handler of its own and turns the text into a
// failed result.
struct DumpFailure {
  std::string text;
};

// Contents dereferences both members unchecked, so a class with the list prefix but lacking either
// one must not pass; it dumps as a plain object.
bool IsList(const StreamNode& node) {
  return node.ClassName().starts_with(kListClassPrefix) && node.Member("_items") && node.Member("_size");
}

bool IsEnum(const StreamNode& node) {
  return node.layout && node.layout->memberNames.size() == 1 && node.layout->memberNames[0] == "value__";
}

// Value, Node and Contents call each other down the tree and share one budget and one set of open
// nodes, so a Dumper serves a single dump.
class Dumper {
 public:
  explicit Dumper(uint64_t budget) : budget_(budget) {}

  json Value(const StreamValue& value, int depth) {
    // Repeated uses of a shared object count again. A budget of 3 lets three values through; the
    // fourth finds 0 and throws.
    if (budget_-- == 0) throw DumpFailure{"the stream's objects expand to a dump too large to make"};
    switch (value.kind) {
      case StreamValue::Kind::Null: return nullptr;
      case StreamValue::Kind::Primitive: return Primitive(value);
      case StreamValue::Kind::Node: return Node(*value.node, depth);
    }
    return nullptr;
  }

 private:
  static json Primitive(const StreamValue& value) {
    switch (value.type) {
      case PrimitiveType::Boolean: return value.bits != 0;
      case PrimitiveType::Byte:
      case PrimitiveType::UInt16:
      case PrimitiveType::UInt32:
      case PrimitiveType::UInt64: return value.AsUnsigned();
      case PrimitiveType::Single: {
        // The shortest text that reads back as the same float, so that 0.1f dumps as 0.1.
        const std::string text = fmt::format("{}", static_cast<float>(value.AsReal()));
        double shortest = 0;
        std::from_chars(text.data(), text.data() + text.size(), shortest);
        return shortest;
      }
      case PrimitiveType::Double: return value.AsReal();
      case PrimitiveType::DateTime: {
        const StreamDateTime time = value.AsTime();
        // As a string the ticks keep every digit: present-day values, around 6.4e17, exceed 2^53,
        // past which readers that hold numbers as doubles lose precision.
        return json{{"ticks", std::to_string(time.ticks)}, {"kind", time.kind}};
      }
      case PrimitiveType::Char:
      case PrimitiveType::Decimal: return std::string(value.Text());
      default: return value.AsSigned();
    }
  }

  json Node(const StreamNode& node, int depth) {
    if (depth > kMaxDepth) throw DumpFailure{"objects nested too deeply to dump"};
    // The set holds just the nodes on the path being dumped. Two members may both point at B,
    // since B is erased after the first; B leading back to its own holder throws.
    if (!open_.insert(&node).second) {
      throw DumpFailure{fmt::format("object {} contains itself and has no finite dump", node.id)};
    }
    json out = Contents(node, depth + 1);
    open_.erase(&node);
    return out;
  }

  json Contents(const StreamNode& node, int depth) {
    switch (node.kind) {
      case NodeKind::String: return std::string(node.text);
      case NodeKind::Array: return Elements(node, 0, 0, depth);
      case NodeKind::Class: break;
    }
    if (IsList(node)) {
      const StreamValue& items = *node.Member("_items");
      const StreamValue& size = *node.Member("_size");
      json list = json::array();
      if (items.kind != StreamValue::Kind::Node || items.node->kind != NodeKind::Array) return list;
      const int64_t used = size.IsIntegral() ? size.AsSigned() : 0;
      const StreamValues& values = items.node->values;
      // The backing array may be longer than the list: 4 slots and a _size of 2 give two elements,
      // a _size of 10 gives four and a negative one none.
      for (int64_t i = 0; i < used && static_cast<size_t>(i) < values.size(); ++i) {
        list.push_back(Value(values[static_cast<size_t>(i)], depth));
      }
      return list;
    }
    if (IsEnum(node)) return Value(node.values[0], depth);
    // nlohmann::json sorts object keys, so members come out by name, not in layout order.
    json object = json::object();
    if (node.polymorphic) object["$type"] = std::string(node.BareClassName());
    for (size_t i = 0; i < node.values.size(); ++i)
      object[node.layout->memberNames[i]] = Value(node.values[i], depth);
    return object;
  }

  // A rectangular array dumps as arrays nested by dimension.
  json Elements(const StreamNode& node, size_t dimension, size_t start, int depth) {
    json out = json::array();
    if (!node.array || node.array->lengths.empty() || node.values.empty()) return out;
    const std::vector<int32_t>& lengths = node.array->lengths;
    size_t stride = 1;
    // For lengths {2, 3} the outer stride is 3 and the inner 1, so row 1, column 2 is element 3 +
    // 2 = 5.
    for (size_t d = dimension + 1; d < lengths.size(); ++d) stride *= static_cast<size_t>(lengths[d]);
    for (int32_t i = 0; i < lengths[dimension]; ++i) {
      // Positions past the end of values add nothing: lengths {2, 3} with 4 values give rows of 3
      // and 1.
      const size_t at = start + static_cast<size_t>(i) * stride;
      if (dimension + 1 < lengths.size()) {
        out.push_back(Elements(node, dimension + 1, at, depth));
      } else if (at < node.values.size()) {
        out.push_back(Value(node.values[at], depth));
      }
    }
    return out;
  }

  static constexpr int kMaxDepth = 400;
  uint64_t budget_;
  std::unordered_set<const StreamNode*> open_;
};

}  // namespace

StreamResult<std::string> DumpStream(const StreamDocument& document, bool pretty,
                                     const StreamLimits& limits) {
  try {
    const json out = Dumper(limits.maxDumpValues).Value(document.root, 0);
    // Invalid UTF-8 becomes the replacement character; the default strict handler would throw and
    // lose the whole dump.
    return out.dump(pretty ? 2 : -1, ' ', false, json::error_handler_t::replace);
  } catch (const DumpFailure& failure) {
    return StreamResult<std::string>::Failure(failure.text);
  } catch (const std::exception& e) {
    return StreamResult<std::string>::Failure(std::string("dumping the stream failed: ") + e.what());
  }
}

}  // namespace platform
