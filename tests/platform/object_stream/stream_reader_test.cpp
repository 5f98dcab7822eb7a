// The neutral reader and writer on record kinds the samples do not all use, and on broken streams.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "platform/object_stream/json_equal.h"
#include "platform/object_stream/stream_bytes.h"
#include "platform/object_stream/stream_document.h"

namespace {

using nlohmann::json;
using platform::DumpStream;
using platform::ReadStream;
using platform::WriteStream;
using sample::StreamBytes;

// Reads, dumps, writes back and reads again; the second dump must equal the first.
json DumpRoundTrip(const std::vector<uint8_t>& bytes) {
  auto document = ReadStream(bytes);
  EXPECT_TRUE(document.Ok()) << document.Error();
  // The checks above are EXPECT because gtest's ASSERT needs a void function. On failure the
  // caller gets a JSON null, which then fails its comparisons.
  if (!document) return nullptr;
  auto dump = DumpStream(document.Value());
  EXPECT_TRUE(dump.Ok()) << dump.Error();
  auto written = WriteStream(document.Value());
  EXPECT_TRUE(written.Ok()) << written.Error();
  auto again = ReadStream(written.Value());
  EXPECT_TRUE(again.Ok()) << again.Error();
  if (!again || !dump) return nullptr;
  auto againDump = DumpStream(again.Value());
  // Equal dumps do not prove equal bytes: the writer may choose other record forms as long as the
  // graph reads the same.
  EXPECT_EQ(againDump.Value(), dump.Value());
  return json::parse(dump.Value());
}

TEST(StreamReader, ReadsEveryFormOfClassRecordWithSharedStringsAndForwardReferences) {
  StreamBytes s;
  s.Header().Library(2, "Lib");
  s.U8(5).I32(1).Str("Root").I32(8);
  for (const char* m : {"name", "again", "later", "point", "point2", "none", "sys", "sys2"}) s.Str(m);
  // One type code per member, in the order of the names: 1 String, 2 Object, 3 SystemClass, 4
  // Class.
  s.U8(1).U8(1).U8(2).U8(4).U8(4).U8(2).U8(3).U8(
      3);  // String String Object Class Class Object SystemClass x2
  // Only the Class and SystemClass members carry extra type data, again in member order: a Class
  // gives its name and library id, a SystemClass its name alone. The next line is Root's own
  // library id.
  s.Str("Pt").I32(2).Str("Pt").I32(2).Str("Sys.Pair").Str("Sys.Typed");
  s.I32(2);
  s.U8(6).I32(3).Str("h\xC3\xA9llo");                        // name
  s.U8(9).I32(3);                                            // again: the same string object
  s.U8(9).I32(10);                                           // later: an object defined further on
  s.U8(3).I32(4).Str("Pt").I32(2).Str("x").Str("y").I32(2);  // ClassWithMembers: untyped, values are records
  // With no types in the layout, each value is a record of its own: 8 for a typed primitive, then
  // the type code (8 Int32, 6 Double), then the value.
  s.U8(8).U8(8).I32(5).U8(8).U8(6).Raw(1.5);
  // New object 5, layout taken from object 4. That layout is untyped, so the values need their
  // record and type bytes here too.
  s.U8(1).I32(5).I32(4).U8(8).U8(8).I32(6).U8(8).U8(6).Raw(2.5);  // ClassWithId reuses Pt's layout
  s.U8(10);
  // System classes have no library id after the members. Record 2 is untyped, so its Int16 is
  // tagged; record 4 on the next line declares Boolean (0, 1), so a bare 1 is the value.
  s.U8(2).I32(6).Str("Sys.Pair").I32(1).Str("v").U8(8).U8(7).Raw<int16_t>(-3);
  s.U8(4).I32(7).Str("Sys.Typed").I32(1).Str("w").U8(0).U8(1).U8(1);
  // Object 10 stands after the root, at top level, and settles the reference made by "later".
  s.IntClass(10, "Later", {"k"}, 2, {42});
  s.End();

  const json dump = DumpRoundTrip(s.bytes);
  EXPECT_EQ(sample::JsonDifference(dump.dump(), R"({"name":"héllo","again":"héllo","later":{"k":42},
    "point":{"x":5,"y":1.5},"point2":{"x":6,"y":2.5},"none":null,"sys":{"v":-3},"sys2":{"w":true}})"),
            "");
  auto document = ReadStream(s.bytes);
  const platform::StreamNode& root = *document->root.node;
  // The dump prints a shared string twice, so sharing of the string and of the layout has to be
  // checked on the nodes.
  EXPECT_EQ(root.Member("name")->node, root.Member("again")->node);
  EXPECT_EQ(root.Member("point")->node->layout, root.Member("point2")->node->layout);
}

TEST(StreamReader, ReadsEveryArrayKindAndNullRun) {
  StreamBytes s;
  s.Header().Library(2, "Lib");
  s.U8(5).I32(1).Str("Arrays").I32(6);
  for (const char* m : {"prims", "objs", "strs", "grid", "jag", "offs"}) s.Str(m);
  // Types are primitive array, object array, string array and three Objects. The 8 is the extra
  // data of the primitive array (Int32), and 2 is the library id.
  s.U8(7).U8(5).U8(6).U8(2).U8(2).U8(2).U8(8).I32(2);
  for (int32_t id : {20, 21, 22, 23, 24, 25}) s.U8(9).I32(id);
  s.U8(15).I32(20).I32(3).U8(8).I32(1).I32(2).I32(3);
  // The 300 elements are one Int32, a run of 2 nulls with a one-byte count (13), a run of 296 with
  // a four-byte count (14) and a single null (10): 1 + 2 + 296 + 1.
  s.U8(16).I32(21).I32(300).U8(8).U8(8).I32(7).U8(13).U8(2).U8(14).I32(296).U8(10);
  s.U8(17).I32(22).I32(2).U8(6).I32(26).Str("x").U8(9).I32(26);
  s.U8(7).I32(23).U8(2).I32(2).I32(2).I32(3).U8(0).U8(7);  // rectangular 2 x 3 of Int16
  // Elements of a primitive type are bare values with the last index running fastest, so 1 to 3
  // form the first row.
  for (int16_t v = 1; v <= 6; ++v) s.Raw(v);
  s.U8(7).I32(24).U8(1).I32(1).I32(2).U8(7).U8(8).U8(9).I32(20).U8(10);  // jagged: Int32[] elements
  s.U8(7).I32(25).U8(3).I32(1).I32(2).I32(5).U8(1).U8(6).I32(27).Str("a").U8(6).I32(28).Str("b");  // offset 5
  s.End();

  const json dump = DumpRoundTrip(s.bytes);
  EXPECT_EQ(dump["prims"], json::parse("[1,2,3]"));
  ASSERT_EQ(dump["objs"].size(), 300u);
  EXPECT_EQ(dump["objs"][0], 7);
  EXPECT_EQ(std::count(dump["objs"].begin(), dump["objs"].end(), nullptr), 299);
  EXPECT_EQ(dump["strs"], json::parse(R"(["x","x"])"));
  EXPECT_EQ(dump["grid"], json::parse("[[1,2,3],[4,5,6]]"));
  EXPECT_EQ(dump["jag"], json::parse("[[1,2,3],null]"));
  EXPECT_EQ(dump["offs"], json::parse(R"(["a","b"])"));
  auto document = ReadStream(s.bytes);
  // The dump lists just the two elements, so the lower bound is checked on the node.
  EXPECT_EQ(document->root.node->Member("offs")->node->array->lowerBounds, std::vector<int32_t>{5});
}

TEST(StreamReader, ReadsEveryPrimitiveType) {
  StreamBytes s;
  s.Header().Library(2, "Lib");
  // Codes 1 to 16 except 4, which is invalid and has its own broken stream, and 8, the Int32 used
  // throughout the other tests.
  const std::vector<std::pair<const char*, uint8_t>> members = {
      {"bool", 1},      {"byte", 2},    {"char", 3},    {"decimal", 5}, {"double", 6},
      {"int16", 7},     {"int64", 9},   {"sbyte", 10},  {"single", 11}, {"span", 12},
      {"datetime", 13}, {"uint16", 14}, {"uint32", 15}, {"uint64", 16}};
  s.U8(5).I32(1).Str("Prims").I32(static_cast<int32_t>(members.size()));
  for (const auto& m : members) s.Str(m.first);
  for (size_t i = 0; i < members.size(); ++i) s.U8(0);
  for (const auto& m : members) s.U8(m.second);
  s.I32(2);
  // A char is bare UTF-8 with no length, here two bytes, while a decimal is length-prefixed text,
  // which keeps its trailing zero.
  s.U8(1).U8(255).U8(0xC3).U8(0xA9).Str("-12.50").Raw(0.25).Raw<int16_t>(-2).Raw<int64_t>(-9000000000);
  s.Raw<int8_t>(-1).Raw(0.1f).Raw<int64_t>(36000000000);
  // The low 62 bits hold the ticks and the top two the kind, so the dump must split this into
  // 638000000000000000 and 2.
  s.Raw<uint64_t>(638000000000000000ull | (2ull << 62));
  s.Raw<uint16_t>(65535).Raw<uint32_t>(4294967295u).Raw<uint64_t>(18446744073709551615ull);
  s.End();

  const json dump = DumpRoundTrip(s.bytes);
  EXPECT_EQ(sample::JsonDifference(dump.dump(), R"({"bool":true,"byte":255,"char":"é","decimal":"-12.50",
    "double":0.25,"int16":-2,"int64":-9000000000,"sbyte":-1,"single":0.1,"span":36000000000,
    "datetime":{"ticks":"638000000000000000","kind":2},"uint16":65535,"uint32":4294967295,
    "uint64":18446744073709551615})"),
            "");
  EXPECT_EQ(dump["single"].dump(), "0.1");  // the shortest text of the float, not of the double
}

// A class "N" whose two members refer to the same object of the next level, `levels` deep.
std::vector<uint8_t> SharedLevels(int32_t levels) {
  StreamBytes s;
  s.Header().Library(2, "Lib");
  // Object 1 defines the layout that the later objects reuse by id. It already refers to object 2,
  // so levels must be at least 2.
  s.U8(5).I32(1).Str("N").I32(2).Str("a").Str("b").U8(2).U8(2).I32(2).U8(9).I32(2).U8(9).I32(2);
  for (int32_t id = 2; id < levels; ++id) s.U8(1).I32(id).I32(1).U8(9).I32(id + 1).U8(9).I32(id + 1);
  s.U8(1).I32(levels).I32(1).U8(10).U8(10);
  return s.End().bytes;
}

TEST(StreamReader, ASharedObjectIsDumpedAtEachUseWithinALimit) {
  EXPECT_EQ(DumpRoundTrip(SharedLevels(3)),
            json::parse(R"({"a":{"a":{"a":null,"b":null},"b":{"a":null,"b":null}},
                            "b":{"a":{"a":null,"b":null},"b":{"a":null,"b":null}}})"));
  // Reading is cheap, with 60 small objects joined by references, but a dump repeats each object
  // at each use: 2^levels - 1 objects, 7 for three levels and about 10^18 for 60. Hence the limit
  // belongs to the dump.
  auto document = ReadStream(SharedLevels(60));
  ASSERT_TRUE(document.Ok());
  platform::StreamLimits limits;
  limits.maxDumpValues = 10000;
  auto dump = DumpStream(document.Value(), false, limits);
  ASSERT_FALSE(dump.Ok());
  EXPECT_NE(dump.Error().find("too large"), std::string::npos) << dump.Error();
}

struct BrokenStream {
  const char* name;
  std::vector<uint8_t> bytes;
  // A part of the expected message, not the whole of it.
  const char* error;
};

StreamBytes Begin() {
  StreamBytes s;
  s.Header().Library(2, "Lib");
  return s;
}

// A class record "C" with one Object member whose value record follows.
StreamBytes WithObjectMember() {
  // Stops right after the library id, so the next record appended becomes the value of m.
  StreamBytes s = Begin();
  s.U8(5).I32(1).Str("C").I32(1).Str("m").U8(2).I32(2);
  return s;
}

std::vector<BrokenStream> BrokenStreams() {
  std::vector<BrokenStream> cases;
  cases.push_back({"empty", {}, "at byte 0: the stream ends"});
  cases.push_back({"no header", StreamBytes().U8(5).bytes, "does not start with a serialization header"});
  cases.push_back({"another version", StreamBytes().U8(0).I32(1).I32(-1).I32(2).I32(0).bytes, "version 2.0"});
  // Five length bytes with 7 bits each give 0x7FFFFFFF, the largest valid length, with no text
  // behind it.
  cases.push_back({"huge string", Begin().U8(6).I32(1).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x07).bytes,
                   "bytes early"});
  cases.push_back({"string length in six bytes",
                   Begin().U8(6).I32(1).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(1).bytes,
                   "more than five bytes"});
  // Offset 26 is the start of the class record: 17 bytes of header plus 9 of library. The error
  // points there, not at the count field.
  cases.push_back({"member count beyond the data", Begin().U8(5).I32(1).Str("C").I32(1000000).Str("a").bytes,
                   "at byte 26: 1000000 members declared"});
  cases.push_back(
      {"huge primitive array", Begin().U8(15).I32(1).I32(0x7FFFFFFF).U8(8).I32(1).bytes, "longer than"});
  // A run of nulls takes five bytes whatever its count, so the bytes left in the stream cannot
  // bound the array as they do for primitives.
  cases.push_back({"huge array of nulls",
                   Begin().U8(16).I32(1).I32(0x7FFFFFFF).U8(14).I32(0x7FFFFFFF).End().bytes,
                   "more than this stream can hold"});
  // The sides multiply to 0 elements, so a check of the product alone would let the huge side
  // through.
  cases.push_back({"huge rectangular array with an empty side",
                   Begin().U8(7).I32(1).U8(2).I32(2).I32(0).I32(0x7FFFFFFF).U8(0).U8(8).End().bytes,
                   "more than this stream can hold"});
  cases.push_back({"null run past the end", Begin().U8(16).I32(1).I32(2).U8(13).U8(5).End().bytes,
                   "overflows the array"});
  cases.push_back({"dangling reference", WithObjectMember().U8(9).I32(99).End().bytes,
                   "object 99 that the stream never defines"});
  cases.push_back({"missing root", Begin().IntClass(1, "C", {"a"}, 2, {1}).End().bytes, "root object 5"});
  // Byte 0 is the header's record type and bytes 1 to 4 the root id, low byte first.
  cases.back().bytes[1] = 5;  // root id 5
  cases.push_back({"duplicate object id",
                   Begin().IntClass(1, "C", {"a"}, 2, {1}).IntClass(1, "D", {"a"}, 2, {1}).End().bytes,
                   "object id 1 appears twice"});
  cases.push_back(
      {"layout used before it is defined", Begin().U8(1).I32(1).I32(77).End().bytes, "class layout 77"});
  cases.push_back(
      {"unknown library", Begin().IntClass(1, "C", {"a"}, 9, {1}).End().bytes, "unknown library id 9"});
  cases.push_back(
      {"invalid primitive type", Begin().U8(15).I32(1).I32(1).U8(4).bytes, "invalid primitive type 4"});
  cases.push_back({"invalid record type", Begin().U8(99).bytes, "record type 99"});
  cases.push_back({"null run outside an array", WithObjectMember().U8(13).U8(2).End().bytes,
                   "null run outside an array"});
  cases.push_back(
      {"cut before the end record", Begin().IntClass(1, "C", {"a"}, 2, {1}).bytes, "the stream ends"});
  StreamBytes deep = WithObjectMember();
  // Each record is written in place as the value of the previous one's member, giving 399 nested
  // objects with the root. SharedLevels uses references instead, so its depth does not count as
  // nesting.
  for (int32_t id = 2; id < 400; ++id) deep.U8(1).I32(id).I32(1);  // each a C whose member is the next
  cases.push_back({"deep nesting", deep.U8(10).End().bytes, "records nested deeper than 200"});
  return cases;
}

TEST(StreamReader, BrokenStreamsGiveAnErrorWithItsByteOffset) {
  for (const BrokenStream& c : BrokenStreams()) {
    auto document = ReadStream(c.bytes);
    ASSERT_FALSE(document.Ok()) << c.name;
    EXPECT_TRUE(document.Error().starts_with("at byte ")) << c.name << ": " << document.Error();
    EXPECT_NE(document.Error().find(c.error), std::string::npos) << c.name << ": " << document.Error();
  }
}

std::vector<uint8_t> Sample(const char* name) {
  std::ifstream in(std::string(AERIVALE_TEST_DATA) + "/object_stream/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(StreamReader, EveryCutOfASampleIsAnErrorAndBytesAfterTheEndAreIgnored) {
  const std::vector<uint8_t> full = Sample("fresh.sav");
  // A file that cannot be opened reads as empty, and the loop below would then check nothing.
  ASSERT_FALSE(full.empty());
  // Starts at the empty prefix and stops one byte short of the full file, so even losing just the
  // last byte must be an error.
  for (size_t length = 0; length < full.size(); ++length) {
    auto document = ReadStream(std::span(full.data(), length));
    ASSERT_FALSE(document.Ok()) << "cut at " << length;
    ASSERT_TRUE(document.Error().starts_with("at byte ")) << document.Error();
  }
  std::vector<uint8_t> trailing = full;
  trailing.insert(trailing.end(), {0xDE, 0xAD, 0xBE, 0xEF});
  EXPECT_TRUE(ReadStream(trailing).Ok());
}

}  // namespace
