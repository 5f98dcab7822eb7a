// The save inspector on the sample saves of another writer: each prints as its JSON, and so does
// the file it rewrites; a file it cannot read gives one line and status 1.
#include "app/save/save_inspect.h"
#include "platform/object_stream/json_equal.h"
#include "save_fixture.h"

#include <fstream>
#include <sstream>

namespace save_test {
namespace {

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class InspectTest : public SaveTest, public testing::WithParamInterface<const char*> {};

TEST_P(InspectTest, PrintsTheSampleAsItsJsonBeforeAndAfterRewriting) {
  const std::string name = GetParam();
  const std::string expected = ReadText(Sample(name + ".json"));
  const std::string rewritten = (folder / (name + ".sav")).string();

  std::ostringstream out, err;
  ASSERT_EQ(Aerivale::InspectSave(Sample(name + ".sav"), rewritten, out, err), 0) << err.str();
  EXPECT_EQ(sample::JsonDifference(out.str(), expected), "");
  EXPECT_EQ(err.str(), "");

  std::ostringstream again, againErr;
  ASSERT_EQ(Aerivale::InspectSave(rewritten, std::nullopt, again, againErr), 0) << againErr.str();
  EXPECT_EQ(sample::JsonDifference(again.str(), expected), "");

  // The game itself reads the rewritten file: the inspector writes saves as the game does.
  EXPECT_NE(Aerivale::GameSave::Load(rewritten), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Samples, InspectTest, testing::Values("fresh", "late-game", "older"),
                         [](const auto& info) {
                           return std::string(info.param == std::string("late-game") ? "lateGame"
                                                                                     : info.param);
                         });

TEST_F(SaveTest, AFileTheInspectorCannotReadGivesOneLineAndStatusOne) {
  const std::string whole = ReadText(Sample("late-game.sav"));
  const std::string cut = (folder / "cut.sav").string();
  std::ofstream(cut, std::ios::binary) << whole.substr(0, whole.size() / 2);
  const std::string text = (folder / "text.sav").string();
  std::ofstream(text, std::ios::binary) << "not a save";

  for (const std::string& file : {cut, text, (folder / "absent.sav").string()}) {
    std::ostringstream out, err;
    EXPECT_EQ(Aerivale::InspectSave(file, std::nullopt, out, err), 1) << file;
    EXPECT_EQ(out.str(), "") << file;
    const std::string line = err.str();
    ASSERT_FALSE(line.empty()) << file;
    EXPECT_EQ(line.find('\n'), line.size() - 1) << file << ": " << line;
    EXPECT_NE(line.find(file), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace save_test
