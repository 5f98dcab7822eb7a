/*
 * Turns raw bytes into a verdict on the object stream code: an empty string when the properties
 * held, otherwise a text naming the first one that broke. Bytes that do not parse are acceptable
 * as long as the error carries a text. A parsed document is dumped, written, read again and dumped
 * again. The same round trip is then made on typed graphs, with GameSave and then Project as the
 * root, and a fault at one stage ends the check.
 */
#include "fuzz/object_stream_entry.h"

#include <span>

#include "platform/object_stream/sample_classes.h"

namespace fuzz {
namespace {

// Whatever we write must read back, and read back to the same dump.
template <class Root>
std::string CheckDeclared(const platform::StreamDocument& document) {
  auto root = platform::ReadObject<Root>(document);
  if (!root) return root.Error().empty() ? "a failed read without an error text" : "";
  auto dump = platform::DumpObject(*root.Value());
  auto written = platform::WriteObject(*root.Value());
  if (!written) return "a graph that was read cannot be written: " + written.Error();
  auto again = platform::ReadObject<Root>(written.Value());
  if (!again) return "our own stream does not read back: " + again.Error();
  auto againDump = platform::DumpObject(*again.Value());
  // A dump may fail, but then it has to fail for both graphs; the texts are compared only when
  // both exist.
  if (dump.Ok() != againDump.Ok()) return "dumping differs after writing back";
  if (dump.Ok() && dump.Value() != againDump.Value()) return "the graph changed when written back";
  return "";
}

}  // namespace

std::string CheckObjectStream(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  auto document = platform::ReadStream(bytes);
  if (!document) return document.Error().empty() ? "a failed read without an error text" : "";

  auto dump = platform::DumpStream(document.Value());
  auto written = platform::WriteStream(document.Value());
  if (!written) return "a document that was read cannot be written: " + written.Error();
  auto again = platform::ReadStream(written.Value());
  if (!again) return "our own stream does not read back: " + again.Error();
  auto againDump = platform::DumpStream(again.Value());
  if (dump.Ok() != againDump.Ok()) return "dumping differs after writing back";
  if (dump.Ok() && dump.Value() != againDump.Value()) return "the document changed when written back";

  if (std::string fault = CheckDeclared<sample::GameSave>(document.Value()); !fault.empty()) return fault;
  return CheckDeclared<sample::Project>(document.Value());
}

}  // namespace fuzz
