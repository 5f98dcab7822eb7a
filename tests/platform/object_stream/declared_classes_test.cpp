// Classes that declare their members: every member type, shared and polymorphic objects, members
// that older streams lack, and streams that do not fit the declaration.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/object_stream/object_stream.h"
#include "platform/object_stream/stream_bytes.h"

namespace test {

using platform::ClassDescription;
using platform::StreamDateTime;

enum class Mood : int8_t { Low = -2, Calm = 0, Bright = 3 };
constexpr platform::StreamEnumName StreamEnum(Mood) { return {"Test.Mood"}; }

struct Leaf {
  std::string label;
  int32_t weight = 7;
  static void Describe(ClassDescription<Leaf>& d) {
    d.Name("Test.Leaf");
    d.Member("label", &Leaf::label);
    d.Member("weight", &Leaf::weight);
  }
  friend bool operator==(const Leaf&, const Leaf&) = default;
};

struct Everything {
  bool flag = false;
  int8_t i8 = 0;
  uint8_t u8 = 0;
  int16_t i16 = 0;
  uint16_t u16 = 0;
  int32_t i32 = 0;
  uint32_t u32 = 0;
  int64_t i64 = 0;
  uint64_t u64 = 0;
  float f = 0;
  double d = 0;
  std::string text;
  std::optional<std::string> maybe;
  StreamDateTime when;
  Mood mood = Mood::Calm;
  Leaf leaf;
  std::shared_ptr<Leaf> shared;
  std::shared_ptr<Leaf> none;
  std::vector<int32_t> numbers;
  std::vector<Leaf> leaves;
  std::vector<std::shared_ptr<Leaf>> sharedLeaves;
  platform::StreamArray<std::string> names;
  std::optional<std::vector<Mood>> moods;
  std::optional<std::vector<Mood>> noMoods;
  std::vector<std::optional<std::string>> gaps;
  std::vector<std::vector<std::string>> nested;
  platform::StreamArray<double> reals;
  std::vector<StreamDateTime> times;
  std::vector<bool> bits;

  static void Describe(ClassDescription<Everything>& d) {
    using E = Everything;
    d.Name("Test.Everything");
    d.Member("flag", &E::flag);
    d.Member("i8", &E::i8);
    d.Member("u8", &E::u8);
    d.Member("i16", &E::i16);
    d.Member("u16", &E::u16);
    d.Member("i32", &E::i32);
    d.Member("u32", &E::u32);
    d.Member("i64", &E::i64);
    d.Member("u64", &E::u64);
    d.Member("f", &E::f);
    d.Member("d", &E::d);
    d.Member("text", &E::text);
    d.Member("maybe", &E::maybe);
    d.Member("when", &E::when);
    d.Member("mood", &E::mood);
    d.Member("leaf", &E::leaf);
    d.Member("shared", &E::shared);
    d.Member("none", &E::none);
    d.Member("numbers", &E::numbers);
    d.Member("leaves", &E::leaves);
    d.Member("sharedLeaves", &E::sharedLeaves);
    d.Member("names", &E::names);
    d.Member("moods", &E::moods);
    d.Member("noMoods", &E::noMoods);
    d.Member("gaps", &E::gaps);
    d.Member("nested", &E::nested);
    d.Member("reals", &E::reals);
    d.Member("times", &E::times);
    d.Member("bits", &E::bits);
  }
};

struct Shape {
  virtual ~Shape() = default;
  std::string label;
  static void Describe(ClassDescription<Shape>& d);
};
struct Circle : Shape {
  float radius = 0;
  static void Describe(ClassDescription<Circle>& d) {
    d.Name("Test.Circle");
    d.Member("radius", &Circle::radius);
    d.Base<Shape>();
  }
};
// Declared, but named by no class as a subclass: a stream's Ring is not created.
struct Ring : Circle {
  float inner = 0;
  static void Describe(ClassDescription<Ring>& d) {
    d.Name("Test.Shapes+Ring");
    d.Member("inner", &Ring::inner);
    d.Base<Circle>();
  }
};
struct Square : Shape {
  int32_t side = 0;
  static void Describe(ClassDescription<Square>& d) {
    d.Name("Test.Square");
    d.Member("side", &Square::side);
    d.Base<Shape>();
  }
};
struct Triangle : Shape {};  // not declared to the stream
inline void Shape::Describe(ClassDescription<Shape>& d) {
  d.Name("Test.Shape");
  d.Member("label", &Shape::label);
  d.Subclasses<Circle, Square>();
}

struct Drawing {
  std::vector<std::shared_ptr<Shape>> shapes;
  static void Describe(ClassDescription<Drawing>& d) {
    d.Name("Test.Drawing");
    d.Member("shapes", &Drawing::shapes);
  }
};

struct Versioned {
  int32_t a = 1;
  int32_t b = 2;
  platform::MissingMembers missing;
  static void Describe(ClassDescription<Versioned>& d) {
    d.Name("Test.Leaf");
    d.Missing(&Versioned::missing);
    d.Member("label", &Versioned::a);
    d.Member("added", &Versioned::b);
  }
};

struct Strict {
  int32_t weight = 0;
  static void Describe(ClassDescription<Strict>& d) {
    d.Name("Test.Leaf");
    d.Member("weight", &Strict::weight).Required();
  }
};

struct Chain {
  std::shared_ptr<Chain> next;
  int32_t value = 0;
  static void Describe(ClassDescription<Chain>& d) {
    d.Name("Test.Chain");
    d.Member("next", &Chain::next);
    d.Member("value", &Chain::value);
  }
};

struct Grid {
  std::vector<std::vector<int32_t>> rows;
  static void Describe(ClassDescription<Grid>& d) {
    d.Name("Test.Grid");
    d.Member("rows", &Grid::rows);
  }
};

}  // namespace test

namespace {

using namespace test;
using nlohmann::json;
using sample::StreamBytes;

template <class T>
std::shared_ptr<T> RoundTrip(const T& object) {
  auto bytes = platform::WriteObject(object);
  EXPECT_TRUE(bytes.Ok()) << bytes.Error();
  if (!bytes) return nullptr;
  auto read = platform::ReadObject<T>(bytes.Value());
  EXPECT_TRUE(read.Ok()) << read.Error();
  return read ? read.Value() : nullptr;
}

TEST(DeclaredClasses, EveryMemberTypeSurvivesWritingAndReading) {
  Everything e;
  e.flag = true;
  e.i8 = std::numeric_limits<int8_t>::min();
  e.u8 = 255;
  e.i16 = -32768;
  e.u16 = 65535;
  e.i32 = std::numeric_limits<int32_t>::min();
  e.u32 = std::numeric_limits<uint32_t>::max();
  e.i64 = std::numeric_limits<int64_t>::min();
  e.u64 = std::numeric_limits<uint64_t>::max();
  e.f = 0.1f;
  e.d = -1e300;
  e.text = "Zoë 風の歌 " + std::string(300, 'x');  // a length that takes two bytes
  e.when = {(int64_t{1} << 62) - 1, 2};
  e.mood = Mood::Low;
  e.leaf = {"by value", -5};
  e.shared = std::make_shared<Leaf>(Leaf{"shared", 3});
  e.numbers = {1, -2, 3};
  e.leaves = {{"a", 1}, {"b", 2}};
  e.sharedLeaves = {e.shared, e.shared, std::make_shared<Leaf>()};
  e.names = {"x", "", "z"};
  e.moods = std::vector<Mood>{Mood::Bright, Mood::Low};
  e.gaps = {std::nullopt, "a", std::nullopt, std::nullopt, "b"};
  e.gaps.insert(e.gaps.end(), 300, std::nullopt);
  e.gaps.push_back("c");
  e.nested = {{"p", "q"}, {}};
  e.reals = {0.5, -0.25};
  e.times = {{0, 0}, {638652808925399262, 1}};
  e.bits = {true, false, true};

  const std::shared_ptr<Everything> r = RoundTrip(e);
  ASSERT_TRUE(r);
  EXPECT_EQ(std::tie(r->flag, r->i8, r->u8, r->i16, r->u16, r->i32, r->u32, r->i64, r->u64),
            std::tie(e.flag, e.i8, e.u8, e.i16, e.u16, e.i32, e.u32, e.i64, e.u64));
  EXPECT_EQ(r->f, e.f);
  EXPECT_EQ(r->d, e.d);
  EXPECT_EQ(r->text, e.text);
  EXPECT_EQ(r->maybe, std::nullopt);
  EXPECT_EQ(r->when, e.when);
  EXPECT_EQ(r->mood, Mood::Low);
  EXPECT_EQ(r->leaf, e.leaf);
  ASSERT_TRUE(r->shared);
  EXPECT_EQ(*r->shared, *e.shared);
  EXPECT_EQ(r->none, nullptr);
  EXPECT_EQ(r->numbers, e.numbers);
  EXPECT_EQ(r->leaves, e.leaves);
  ASSERT_EQ(r->sharedLeaves.size(), 3u);
  // One object referenced three times is still one object.
  EXPECT_EQ(r->sharedLeaves[0], r->shared);
  EXPECT_EQ(r->sharedLeaves[1], r->shared);
  EXPECT_NE(r->sharedLeaves[2], r->shared);
  EXPECT_EQ(r->names, e.names);
  EXPECT_EQ(r->moods, e.moods);
  EXPECT_EQ(r->noMoods, std::nullopt);
  EXPECT_EQ(r->gaps, e.gaps);
  EXPECT_EQ(r->nested, e.nested);
  EXPECT_EQ(r->reals, e.reals);
  EXPECT_EQ(r->times, e.times);
  EXPECT_EQ(r->bits, e.bits);
}

bool Contains(const std::vector<uint8_t>& bytes, std::vector<uint8_t> part) {
  return std::search(bytes.begin(), bytes.end(), part.begin(), part.end()) != bytes.end();
}

TEST(DeclaredClasses, WritesListsNullRunsAndEnumerationsInTheStreamsForms) {
  Everything e;
  e.gaps = {std::nullopt, std::nullopt, "a"};
  e.gaps.insert(e.gaps.end(), 300, std::nullopt);
  e.mood = Mood::Bright;
  auto bytes = platform::WriteObject(e);
  ASSERT_TRUE(bytes.Ok());
  EXPECT_TRUE(Contains(bytes.Value(), {13, 2}));              // ObjectNullMultiple256 of two
  EXPECT_TRUE(Contains(bytes.Value(), {14, 0x2C, 1, 0, 0}));  // ObjectNullMultiple of 300

  auto document = platform::ReadStream(bytes.Value());
  ASSERT_TRUE(document.Ok());
  const platform::StreamNode& root = *document->root.node;
  EXPECT_EQ(root.layout->library, "Aerivale, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
  const platform::StreamNode& leaves = *root.Member("leaves")->node;
  EXPECT_EQ(leaves.ClassName(),
            "System.Collections.Generic.List`1[[Test.Leaf, Aerivale, Version=0.0.0.0, Culture=neutral, "
            "PublicKeyToken=null]]");
  EXPECT_EQ(leaves.layout->memberNames, (std::vector<std::string>{"_items", "_size", "_version"}));
  EXPECT_EQ(root.Member("nested")->node->ClassName(),
            "System.Collections.Generic.List`1[[System.Collections.Generic.List`1[[System.String, mscorlib, "
            "Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089]], mscorlib, Version=4.0.0.0, "
            "Culture=neutral, PublicKeyToken=b77a5c561934e089]]");
  const platform::StreamNode& mood = *root.Member("mood")->node;
  EXPECT_EQ(mood.ClassName(), "Test.Mood");
  EXPECT_EQ(mood.layout->memberNames, std::vector<std::string>{"value__"});
  EXPECT_EQ(mood.values[0].type, platform::PrimitiveType::SByte);
  EXPECT_EQ(mood.values[0].AsSigned(), 3);
}

TEST(DeclaredClasses, PolymorphicPointersKeepTheirClassAndDumpIt) {
  Drawing drawing;
  auto circle = std::make_shared<Circle>();
  circle->label = "sun";
  circle->radius = 2;
  auto square = std::make_shared<Square>();
  square->side = 4;
  drawing.shapes = {circle, square, circle};

  const std::shared_ptr<Drawing> read = RoundTrip(drawing);
  ASSERT_TRUE(read && read->shapes.size() == 3);
  auto* c = dynamic_cast<Circle*>(read->shapes[0].get());
  auto* s = dynamic_cast<Square*>(read->shapes[1].get());
  ASSERT_TRUE(c && s);
  EXPECT_EQ(c->label, "sun");
  EXPECT_EQ(c->radius, 2);
  EXPECT_EQ(s->side, 4);
  EXPECT_EQ(read->shapes[2], read->shapes[0]);

  auto dump = platform::DumpObject(*read);
  ASSERT_TRUE(dump.Ok());
  EXPECT_EQ(json::parse(dump.Value()),
            json::parse(R"({"shapes":[{"$type":"Circle","radius":2.0,"label":"sun"},
              {"$type":"Square","side":4,"label":""},{"$type":"Circle","radius":2.0,"label":"sun"}]})"));

  drawing.shapes.push_back(std::make_shared<Triangle>());
  auto refused = platform::WriteObject(drawing);
  ASSERT_FALSE(refused.Ok());
  EXPECT_NE(refused.Error().find("undeclared subclass of Test.Shape"), std::string::npos) << refused.Error();
}

// Thousands of objects of a few layouts, in a list longer than any one store of the reader: every
// object comes back with its own values and class, and shared ones stay shared.
TEST(DeclaredClasses, AStreamOfThousandsOfObjectsReadsWhole) {
  Drawing drawing;
  for (int i = 0; i < 3000; ++i) {
    if (i % 3 == 2) {
      drawing.shapes.push_back(drawing.shapes[static_cast<size_t>(i) - 2]);
    } else if (i % 2) {
      auto square = std::make_shared<Square>();
      square->side = i;
      drawing.shapes.push_back(square);
    } else {
      auto circle = std::make_shared<Circle>();
      circle->label = "c" + std::to_string(i);
      circle->radius = static_cast<float>(i) / 4;
      drawing.shapes.push_back(circle);
    }
  }
  const std::shared_ptr<Drawing> read = RoundTrip(drawing);
  ASSERT_TRUE(read && read->shapes.size() == drawing.shapes.size());
  for (size_t i = 0; i < drawing.shapes.size(); ++i) {
    SCOPED_TRACE(i);
    if (i % 3 == 2) {
      EXPECT_EQ(read->shapes[i], read->shapes[i - 2]);
    } else if (auto* square = dynamic_cast<Square*>(drawing.shapes[i].get())) {
      auto* back = dynamic_cast<Square*>(read->shapes[i].get());
      ASSERT_TRUE(back);
      EXPECT_EQ(back->side, square->side);
    } else {
      auto* circle = dynamic_cast<Circle*>(drawing.shapes[i].get());
      auto* back = dynamic_cast<Circle*>(read->shapes[i].get());
      ASSERT_TRUE(back);
      EXPECT_EQ(back->label, circle->label);
      EXPECT_EQ(back->radius, circle->radius);
    }
  }
}

// A root "Test.Leaf" with the given members, all Int32.
std::vector<uint8_t> LeafStream(const std::vector<std::string>& members, const std::vector<int32_t>& values) {
  return StreamBytes()
      .Header()
      .Library(2, "Aerivale")
      .IntClass(1, "Test.Leaf", members, 2, values)
      .End()
      .bytes;
}

TEST(DeclaredClasses, MembersAStreamLacksKeepTheirDefaultOrAreRefusedWhenRequired) {
  auto versioned = platform::ReadObject<Versioned>(LeafStream({"label", "unknown"}, {5, 6}));
  ASSERT_TRUE(versioned.Ok()) << versioned.Error();
  EXPECT_EQ(versioned.Value()->a, 5);
  EXPECT_EQ(versioned.Value()->b, 2);
  EXPECT_EQ(versioned.Value()->missing.Names(), std::vector<std::string>{"added"});
  // Written and dumped as the older stream had it: without the member.
  auto dump = platform::DumpObject(*versioned.Value());
  EXPECT_EQ(dump.Value(), R"({"label":5})");
  const std::shared_ptr<Versioned> again = RoundTrip(*versioned.Value());
  ASSERT_TRUE(again);
  EXPECT_EQ(again->missing, versioned.Value()->missing);

  auto strict = platform::ReadObject<Strict>(LeafStream({"label"}, {5}));
  ASSERT_FALSE(strict.Ok());
  EXPECT_EQ(strict.Error(), "at byte 31 (Test.Leaf object 1): the stream lacks the member weight");
}

TEST(DeclaredClasses, UndeclaredClassesAndMembersAreParsedAndDropped) {
  StreamBytes s;
  s.Header().Library(2, "Aerivale");
  s.U8(5).I32(1).Str("Test.Drawing").I32(2).Str("junk").Str("shapes").U8(2).U8(3);
  s.Str("System.Collections.Generic.List`1[[Test.Shape, Aerivale]]").I32(2);
  s.U8(9).I32(3).U8(9).I32(4);
  s.IntClass(3, "Test.Alien", {"x"}, 2, {1});
  s.U8(4).I32(4).Str("System.Collections.Generic.List`1[[Test.Shape, Aerivale]]").I32(3);
  s.Str("_items").Str("_size").Str("_version").U8(5).U8(0).U8(0).U8(8).U8(8).U8(9).I32(5).I32(3).I32(0);
  s.U8(16).I32(5).I32(4);
  s.U8(5).I32(6).Str("Test.Triangle").I32(0).I32(2);                                      // unknown subclass
  s.U8(5).I32(7).Str("Test.Shapes+Ring").I32(3).Str("inner").Str("radius").Str("label");  // a deeper one
  s.U8(0).U8(0).U8(1).U8(11).U8(11).I32(2).Raw(1.0f).Raw(3.0f).U8(6).I32(8).Str("ring");
  s.U8(5).I32(9).Str("Test.Square").I32(1).Str("side").U8(0).U8(8).I32(2).I32(9);
  s.U8(10);  // the fourth element is beyond _size
  s.End();

  auto drawing = platform::ReadObject<Drawing>(s.bytes);
  ASSERT_TRUE(drawing.Ok()) << drawing.Error();
  ASSERT_EQ(drawing.Value()->shapes.size(), 3u);
  EXPECT_EQ(drawing.Value()->shapes[0], nullptr);
  EXPECT_EQ(drawing.Value()->shapes[1], nullptr);
  ASSERT_TRUE(dynamic_cast<Square*>(drawing.Value()->shapes[2].get()));
  EXPECT_EQ(dynamic_cast<Square*>(drawing.Value()->shapes[2].get())->side, 9);
}

struct Refused {
  const char* name;
  std::vector<uint8_t> bytes;
  const char* error;
  bool asLeaf = false;  // read as a Leaf rather than a Chain
};

TEST(DeclaredClasses, StreamsThatDoNotFitTheDeclarationAreErrors) {
  std::vector<Refused> cases;
  cases.push_back({"text for a number",
                   StreamBytes()
                       .Header()
                       .Library(2, "Aerivale")
                       .U8(5)
                       .I32(1)
                       .Str("Test.Leaf")
                       .I32(1)
                       .Str("weight")
                       .U8(1)
                       .I32(2)
                       .U8(6)
                       .I32(3)
                       .Str("heavy")
                       .End()
                       .bytes,
                   "at byte 31 (Test.Leaf object 1), member weight: expected Int32, found an object", true});
  cases.push_back({"a number out of range",
                   StreamBytes()
                       .Header()
                       .Library(2, "Aerivale")
                       .U8(5)
                       .I32(1)
                       .Str("Test.Leaf")
                       .I32(1)
                       .Str("weight")
                       .U8(0)
                       .U8(9)
                       .I32(2)
                       .Raw<int64_t>(int64_t{1} << 40)
                       .End()
                       .bytes,
                   "member weight: a number out of range", true});
  cases.push_back(
      {"a root of another class", LeafStream({"a"}, {1}), "the stream holds Test.Leaf, not Test.Chain"});
  cases.push_back({"an object that contains itself",
                   StreamBytes()
                       .Header()
                       .Library(2, "Aerivale")
                       .U8(5)
                       .I32(1)
                       .Str("Test.Chain")
                       .I32(1)
                       .Str("next")
                       .U8(4)
                       .Str("Test.Chain")
                       .I32(2)
                       .I32(2)
                       .U8(9)
                       .I32(1)
                       .End()
                       .bytes,
                   "object 1 contains itself"});
  StreamBytes chain;
  chain.Header().Library(2, "Aerivale");
  chain.U8(5).I32(1).Str("Test.Chain").I32(1).Str("next").U8(4).Str("Test.Chain").I32(2).I32(2).U8(9).I32(3);
  for (int32_t id = 3; id < 600; ++id) chain.U8(1).I32(id).I32(1).U8(9).I32(id + 1);  // top-level records
  chain.U8(1).I32(600).I32(1).U8(10).End();
  cases.push_back({"a chain deeper than the limit", chain.bytes, "objects nested deeper than 200"});

  for (const Refused& c : cases) {
    const std::string error =
        c.asLeaf ? platform::ReadObject<Leaf>(c.bytes).Error() : platform::ReadObject<Chain>(c.bytes).Error();
    EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
  }
}

TEST(DeclaredClasses, ASharedListReadIntoManySlotsIsBoundedByTheLimit) {
  // One row of 100 numbers, referenced by all 100 elements of the outer list.
  StreamBytes s;
  s.Header().Library(2, "Aerivale");
  s.U8(5)
      .I32(1)
      .Str("Test.Grid")
      .I32(1)
      .Str("rows")
      .U8(3)
      .Str("System.Collections.Generic.List`1[[...]]")
      .I32(2);
  s.U8(9).I32(2);
  s.U8(4)
      .I32(2)
      .Str("System.Collections.Generic.List`1[[...]]")
      .I32(3)
      .Str("_items")
      .Str("_size")
      .Str("_version");
  s.U8(5).U8(0).U8(0).U8(8).U8(8).U8(9).I32(3).I32(100).I32(0);
  s.U8(16).I32(3).I32(100);
  for (int i = 0; i < 100; ++i) s.U8(9).I32(4);
  s.U8(15).I32(4).I32(100).U8(8);
  for (int i = 0; i < 100; ++i) s.I32(i);
  s.End();

  auto grid = platform::ReadObject<Grid>(s.bytes);
  ASSERT_TRUE(grid.Ok()) << grid.Error();
  ASSERT_EQ(grid.Value()->rows.size(), 100u);
  EXPECT_EQ(grid.Value()->rows[99].size(), 100u);
  EXPECT_EQ(grid.Value()->rows[99][42], 42);

  platform::StreamLimits tight;
  tight.maxBoundValues = 5000;
  auto refused = platform::ReadObject<Grid>(s.bytes, tight);
  ASSERT_FALSE(refused.Ok());
  EXPECT_NE(refused.Error().find("expand to more than 5000 values"), std::string::npos) << refused.Error();
}

TEST(DeclaredClasses, AGraphWithACycleWritesButNeitherReadsNorDumps) {
  Chain a;
  a.next = std::make_shared<Chain>();
  a.next->next = std::make_shared<Chain>();
  a.next->next->next = a.next;  // a cycle that C++ cannot free either; broken below
  auto bytes = platform::WriteObject(a);
  ASSERT_TRUE(bytes.Ok()) << bytes.Error();
  auto read = platform::ReadObject<Chain>(bytes.Value());
  ASSERT_FALSE(read.Ok());
  EXPECT_NE(read.Error().find("contains itself"), std::string::npos) << read.Error();
  auto dump = platform::DumpObject(a);
  ASSERT_FALSE(dump.Ok());
  EXPECT_NE(dump.Error().find("contains itself"), std::string::npos) << dump.Error();
  a.next->next->next.reset();
}

}  // namespace
