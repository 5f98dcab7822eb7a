// Unpacking downloaded archives: whole files only, unsafe entries refused, cut and damaged
// archives failing cleanly, slices bounded, and nothing left behind by a failure.
#include "platform/archive/unpacker.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using platform::ArchiveUnpacker;
using platform::UnpackArchive;

// A name that ends in a slash becomes a folder entry and its data is ignored. With link set, data
// is the path the link points to; with stored set, data goes into the archive uncompressed.
struct ZipEntry {
  std::string name;
  std::string data;
  bool link = false;
  bool stored = false;
};

class UnpackerTest : public ::testing::Test {
 protected:
  // Process id and test name together keep tests that run at the same time apart, and leftovers of
  // an earlier run with the same name are cleared. Only DLCs is created, not the target in it, so
  // a test can see whether an unpacking made it.
  UnpackerTest() {
    folder = fs::temp_directory_path() / ("aerivale-unpack-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder / "DLCs");
    target = (folder / "DLCs" / "jp").string();
  }
  ~UnpackerTest() override { fs::remove_all(folder); }

  // Writes an archive with libzip, which stores names and attributes as given.
  std::string Zip(const std::vector<ZipEntry>& entries) {
    auto path = (folder / "made.zip").string();
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    EXPECT_NE(archive, nullptr);
    for (const auto& e : entries) {
      zip_int64_t index;
      if (!e.name.empty() && e.name.back() == '/') {
        index = zip_dir_add(archive, e.name.c_str(), ZIP_FL_ENC_UTF_8);
      } else {
        // The last argument 0 leaves the buffer with the caller. libzip reads it only in
        // zip_close, so entries must stay alive until then.
        auto* source = zip_source_buffer(archive, e.data.data(), e.data.size(), 0);
        index = zip_file_add(archive, e.name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (e.stored) zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
      }
      EXPECT_GE(index, 0) << e.name << ": " << zip_strerror(archive);
      // The upper 16 bits of the external attributes hold the Unix mode; the file type in it is
      // what makes the entry a symbolic link.
      if (e.link)
        zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                         static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
    }
    EXPECT_EQ(zip_close(archive), 0);
    std::ifstream in(path, std::ios::binary);
    std::string bytes(std::istreambuf_iterator<char>(in), {});
    fs::remove(path);
    return bytes;
  }

  // A missing file reads as an empty string, so an expected empty file needs its own check for
  // existence.
  std::string Read(const std::string& relative) {
    std::ifstream in(fs::path(target) / relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // The folder that holds the target, without the target: a failure leaves exactly this.
  std::vector<std::string> Beside() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder / "DLCs"))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // Repeatable pseudo-random bytes: the same size and seed give the same content, so a test can
  // build the expected data again. The unsigned arithmetic wraps, and each byte comes from the top
  // eight bits. Such data hardly compresses, which keeps offsets in an archive close to those in
  // the data.
  static std::string Pattern(size_t size, unsigned seed = 1) {
    std::string bytes(size, '\0');
    uint32_t x = seed;
    for (auto& b : bytes) {
      x = x * 1664525u + 1013904223u;
      b = static_cast<char>(x >> 24);
    }
    return bytes;
  }

  fs::path folder;
  std::string target;
};

TEST_F(UnpackerTest, AGoodArchiveUnpacksWholeAndSkipsMacMetadata) {
  auto cv = Pattern(300000);
  auto bytes = Zip({{"cv", cv},
                    {"empty.txt", ""},
                    {"songs/", ""},
                    {"songs/a/b.bin", "nested", false, true},
                    {"__MACOSX/._cv", "resource fork"},
                    {"songs/__MACOSX/._b.bin", "resource fork"}});
  // The target already exists here, so the unpacking has to merge: files of the same name are
  // replaced, others stay.
  fs::create_directories(target);
  std::ofstream(fs::path(target) / "kept.txt") << "an earlier download";
  std::ofstream(fs::path(target) / "cv") << "an older, longer voice pack than the new one, cut to nothing";

  auto result = UnpackArchive(bytes, target);
  ASSERT_TRUE(result) << result.error;
  // Counted are cv, empty.txt and songs/a/b.bin; the folder entry and the two __MACOSX entries are
  // not. The bytes are 300000 + 0 + 6 = 300006.
  EXPECT_EQ(result.files, 3);
  EXPECT_EQ(result.bytes, cv.size() + 6);
  EXPECT_EQ(Read("cv"), cv);
  EXPECT_TRUE(fs::is_regular_file(fs::path(target) / "empty.txt"));
  EXPECT_EQ(fs::file_size(fs::path(target) / "empty.txt"), 0u);
  EXPECT_EQ(Read("songs/a/b.bin"), "nested");
  EXPECT_EQ(Read("kept.txt"), "an earlier download");
  EXPECT_FALSE(fs::exists(fs::path(target) / "__MACOSX"));
  EXPECT_FALSE(fs::exists(fs::path(target) / "songs" / "__MACOSX"));
  EXPECT_EQ(Beside(), std::vector<std::string>{"jp"});
}

TEST_F(UnpackerTest, UnsafeEntriesFailTheWholeUnpacking) {
  struct Case {
    ZipEntry entry;
    const char* why;
  };
  // The last row shows that the path is checked even for an entry that would be skipped as Mac
  // metadata.
  const Case cases[] = {
      {{"../evil", "x"}, "climbs out"},
      {{"songs/../../evil", "x"}, "climbs out"},
      {{"..\\evil", "x"}, "climbs out"},
      {{"/etc/evil", "x"}, "absolute"},
      {{"\\evil", "x"}, "absolute"},
      {{"C:/evil", "x"}, "absolute"},
      {{"songs//evil", "x"}, "empty path step"},
      {{"cvlink", "/etc/passwd", true}, "is a link"},
      {{"__MACOSX/../../evil", "x"}, "climbs out"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry.name);
    // The unsafe entry comes last, after good ones that must not land either.
    auto bytes = Zip({{"cv", Pattern(1000)}, {"album1", "whole"}, c.entry});
    auto result = UnpackArchive(bytes, target);
    EXPECT_FALSE(result);
    EXPECT_NE(result.error.find(c.why), std::string::npos) << result.error;
    EXPECT_NE(result.error.find(c.entry.name), std::string::npos) << result.error;
    EXPECT_EQ(Beside(), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(folder / "evil"));
  }
}

TEST_F(UnpackerTest, ACutOrDamagedArchiveFailsAndLeavesNoFiles) {
  auto bytes = Zip({{"album1", Pattern(200000)}, {"cv", Pattern(100000, 2), false, true}});
  // The directory of a zip stands at its end, so even the loss of the last byte has to be noticed.
  for (size_t cut : {size_t{0}, size_t{4}, size_t{30}, bytes.size() / 3, bytes.size() / 2, bytes.size() - 22,
                     bytes.size() - 1}) {
    SCOPED_TRACE(cut);
    auto result = UnpackArchive(bytes.substr(0, cut), target);
    EXPECT_FALSE(result);
    EXPECT_FALSE(result.error.empty());
    EXPECT_EQ(Beside(), std::vector<std::string>{}) << result.error;
  }
  // Damaged data inside the second entry: the first is already written when it is found.
  auto damaged = bytes;
  // The first entry takes about 200000 bytes, so this offset lies within cv, which is stored.
  // Nothing has to be decompressed there, and the flipped bits show only in the checksum.
  damaged[200000 + 2000] = static_cast<char>(damaged[200000 + 2000] ^ 0x55);
  auto result = UnpackArchive(damaged, target);
  EXPECT_FALSE(result);
  EXPECT_NE(result.error.find("cv"), std::string::npos) << result.error;
  EXPECT_EQ(Beside(), std::vector<std::string>{});
}

TEST_F(UnpackerTest, SlicesStayWithinTheirBudgetAndFilesAppearOnlyAtTheEnd) {
  auto bytes = Zip({{"album1", Pattern(100000)}, {"cv", Pattern(50000, 3)}});
  auto unpacker = ArchiveUnpacker::FromBytes(bytes, target);
  int steps = 0;
  float last = 0;
  // Step returns true once the work is over. 150000 bytes in slices of 10000 need at least 15
  // calls, and the last is not counted in steps, hence the 14 below.
  while (!unpacker.Step(10000)) {
    ++steps;
    EXPECT_FALSE(fs::exists(target)) << "after step " << steps;
    EXPECT_GE(unpacker.Progress(), last);
    // One slice may move the progress by 10000 / 150000, about 0.067; the small addition allows
    // for float rounding.
    EXPECT_LE(unpacker.Progress() - last, 10000.0f / 150000 + 1e-4f);
    last = unpacker.Progress();
  }
  EXPECT_GE(steps, 14);
  ASSERT_TRUE(unpacker.Result()) << unpacker.Result().error;
  EXPECT_EQ(Read("album1"), Pattern(100000));
  EXPECT_EQ(Read("cv"), Pattern(50000, 3));
}

TEST_F(UnpackerTest, AnAbandonedUnpackingLeavesNothing) {
  auto bytes = Zip({{"album1", Pattern(100000)}});
  {
    // The inner scope destroys the unpacker after a single slice, and its destructor has to remove
    // what was written so far.
    auto unpacker = ArchiveUnpacker::FromBytes(bytes, target);
    unpacker.Step(1000);
    EXPECT_EQ(Beside().size(), 1u);  // the temporary folder beside the target
  }
  EXPECT_EQ(Beside(), std::vector<std::string>{});
}

TEST_F(UnpackerTest, LimitsBoundTheSizeAndTheEntryCount) {
  // The three entries unpack to 5000 + 5000 + 1048576 = 1058576 bytes, 10000 over the size limit,
  // though none exceeds it alone. The run of z shrinks to very little in the archive, so the limit
  // has to count unpacked bytes.
  auto bytes = Zip({{"a", Pattern(5000)}, {"b", Pattern(5000)}, {"c", std::string(1 << 20, 'z')}});
  platform::UnpackLimits size;
  size.maxTotalBytes = 1 << 20;
  auto tooLarge = UnpackArchive(bytes, target, size);
  EXPECT_FALSE(tooLarge);
  EXPECT_NE(tooLarge.error.find("more than 1048576 bytes"), std::string::npos) << tooLarge.error;
  platform::UnpackLimits count;
  count.maxEntries = 2;
  auto tooMany = UnpackArchive(bytes, target, count);
  EXPECT_FALSE(tooMany);
  EXPECT_NE(tooMany.error.find("more than 2 entries"), std::string::npos) << tooMany.error;
  EXPECT_EQ(Beside(), std::vector<std::string>{});
}

TEST_F(UnpackerTest, ACommittedArchiveUnpacksFromItsFile) {
  auto result = platform::UnpackArchiveFile(AERIVALE_TEST_DATA "/archive/pack.zip", target);
  ASSERT_TRUE(result) << result.error;
  EXPECT_EQ(Read("album1"), "album marker\n");
  EXPECT_EQ(Read("pictures/01.txt"), "first picture\n");
  EXPECT_FALSE(fs::exists(fs::path(target) / "__MACOSX"));
  // A path with no file behind it comes back as a failed result that names the file.
  auto missing = platform::UnpackArchiveFile((folder / "missing.zip").string(), target);
  EXPECT_FALSE(missing);
  EXPECT_NE(missing.error.find("missing.zip"), std::string::npos);
}

}  // namespace
