/*
 * Turns the packages of a manifest into zip files, redoing only the work whose inputs changed.
 * Baker runs in stages that share one list of packages: it collects the sources, gives each a key
 * hashed from its content and options, then draws, renders, converts and packs whatever the cache
 * lacks under those keys, and at last writes the zips. The order matters, since cache paths are
 * made from the keys, atlases are packed from drawn pictures, and the zips read the results of all
 * earlier stages. Within a stage a thread pool shares out the items and collects faults as
 * problems; a stage starts only when no problem has been recorded before it.
 */
#include "bake_run.h"

#include "bake_atlas.h"
#include "bake_chart.h"
#include "bake_hash.h"
#include "bake_image.h"
#include "bake_manifest.h"
#include "bake_render.h"
#include "bake_sound.h"
#include "bake_svg.h"
#include "bake_text.h"
#include "bake_zip.h"

#include <fmt/format.h>
#include <toml++/toml.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <map>
#include <mutex>
#include <ostream>
#include <set>
#include <thread>

namespace bake {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

// Pixels kept free on each side of a sprite, so a page of 2048 takes a sprite of at most 2048 - 2
// * 2 = 2044 pixels a side.
constexpr int kAtlasPadding = 2;

// Convert: a text of a derived language, through OpenCC. Chart: a chart text, baked to its stream.
enum class Kind { Svg, Picture, Json, Toml, Score, Chart, Copy, Convert };

// A file on its way into a package. The include and derived pointers lead into the Baker's
// manifest, so they hold only while that manifest stays as loaded.
struct Source {
  fs::path file;
  std::string entry;   // path inside the package, with extension
  std::string folder;  // the entry's folder inside the package, "" at the root
  const Include* include = nullptr;
  Kind kind = Kind::Copy;
  // -1 for a source that is not packed into an atlas; such a source goes into the zip by its kind.
  int atlas = -1;                            // index into the package's atlases
  // Empty until Baker::Hash fills it; it also names the source's folder in the cache, so no cache
  // path may be asked for earlier.
  std::string key;                           // content key
  const DerivedLanguage* derived = nullptr;  // the rule that made this entry from another
};

struct Atlas {
  const Include* include = nullptr;
  // Indices and not pointers, because the sources vector still grows, and may move its elements,
  // while members are being added.
  std::vector<size_t> members;  // indices into the package's sources
  std::string key;
};

struct Package {
  const PackagePlan* plan = nullptr;
  std::vector<Source> sources;
  std::vector<Atlas> atlases;
  // Runs parallel to the plan's fonts: entry i is the hash of font i.
  std::vector<std::string> fontKeys;
  std::string key;
};

// The extension alone decides, in any case of letters: "A.SVG" is a Svg. The lambda takes an
// unsigned char because tolower is undefined for negative values, which a plain char of a
// non-ASCII name can have.
Kind KindOf(const fs::path& file) {
  std::string ext = file.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  if (ext == ".svg") return Kind::Svg;
  if (ext == ".png" || ext == ".jpg" || ext == ".jpeg" || ext == ".webp") return Kind::Picture;
  if (ext == ".json") return Kind::Json;
  if (ext == ".toml") return Kind::Toml;
  if (ext == ".score") return Kind::Score;
  if (ext == ".rhythm") return Kind::Chart;
  return Kind::Copy;
}

std::string Join(const std::string& folder, const std::string& name) {
  return folder.empty() ? name : folder + "/" + name;
}

// "ui/icons/ok.png" gives "ui/icons", and "ok.png" gives "".
std::string FolderOf(const std::string& entry) {
  auto slash = entry.rfind('/');
  return slash == std::string::npos ? "" : entry.substr(0, slash);
}

// Files of an include in sorted order; hidden files and notes (.md) are not content.
std::vector<Source> Enumerate(const Include& include) {
  std::vector<Source> sources;
  // Shared by both ways below. It settles the entry name first and only then derives the folder
  // from it, so that `into` and any subfolders end up in the folder too.
  auto add = [&](const fs::path& file, const std::string& relative) {
    Source source;
    source.file = file;
    source.kind = KindOf(file);
    std::string entry = Join(include.into, relative);
    // Sources that are baked into another format get the extension of the result. The numbers are
    // the lengths of ".svg", ".score" and ".rhythm": "music/theme.score" loses 6 characters and
    // becomes "music/theme.ogg".
    if (source.kind == Kind::Svg) entry = entry.substr(0, entry.size() - 4) + ".png";
    if (source.kind == Kind::Score) entry = entry.substr(0, entry.size() - 6) + ".ogg";
    if (source.kind == Kind::Chart) entry = entry.substr(0, entry.size() - 7) + ".chart";
    source.entry = entry;
    source.folder = FolderOf(entry);
    // Only the address is kept, so the include must outlive the returned sources; Gather passes
    // elements of the manifest for that reason.
    source.include = &include;
    sources.push_back(std::move(source));
  };
  // A given name keeps the file's own extension, which `add` may then swap: the name "boom" for
  // "hit.score" becomes "boom.score" and goes in as "boom.ogg".
  if (!include.folder) {
    add(include.path, include.name.empty() ? include.path.filename().string()
                                           : include.name + include.path.extension().string());
    return sources;
  }
  std::vector<std::pair<std::string, fs::path>> files;
  for (auto it = fs::recursive_directory_iterator(include.path); it != fs::recursive_directory_iterator();
       ++it) {
    std::string leaf = it->path().filename().string();
    if (leaf.starts_with(".")) {
      // Skipping the entry alone would not be enough: the walk would still go down into a hidden
      // folder and take the files there whose own names have no leading dot.
      if (it->is_directory()) it.disable_recursion_pending();
      continue;
    }
    if (!it->is_regular_file() || it->path().extension() == ".md") continue;
    // The generic form has forward slashes on every platform, which Join and FolderOf count on.
    files.emplace_back(fs::relative(it->path(), include.path).generic_string(), it->path());
  }
  // The directory walk promises no order. Package and atlas keys are built in the order of the
  // sources, so without the sort equal content could give different keys.
  std::sort(files.begin(), files.end());
  for (auto& [relative, file] : files) add(file, relative);
  return sources;
}

// Runs fn(0..count-1) on the pool; faults become problems.
template <class Fn>
void ParallelFor(size_t count, int threads, std::vector<Problem>& problems, std::mutex& mutex, Fn fn) {
  // Hands out the indices: each worker takes the next free one, so long and short items balance
  // themselves and no index is run twice.
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i = next++; i < count; i = next++) {
      try {
        fn(i);
      } catch (const BakeError& e) {
        // A fault ends only its own item; the worker goes on with the next index, so one run
        // reports the faults of many files. BakeError is caught first because it carries the file
        // and line.
        std::lock_guard lock(mutex);
        problems.push_back(e.problem());
      } catch (const std::exception& e) {
        // Anything thrown must be held here: an exception that leaves a thread's function
        // terminates the program.
        std::lock_guard lock(mutex);
        problems.push_back({"", 0, e.what()});
      }
    }
  };
  // The calling thread is one of the n workers, so 8 threads for 3 items start only 2 more. With a
  // count of 0 none are started and the call returns at once.
  size_t n = std::min<size_t>(count, static_cast<size_t>(std::max(1, threads)));
  std::vector<std::thread> pool;
  for (size_t t = 1; t < n; ++t) pool.emplace_back(work);
  work();
  // The workers hold references to this function's locals and to the caller's, so all must have
  // ended before it returns. After the join the caller may read the results without a lock.
  for (auto& thread : pool) thread.join();
}

// A cache entry is a folder, written beside its place and renamed into it when whole.
void CommitFolder(const fs::path& temporary, const fs::path& final) {
  // The stages take an entry as finished when its file is present under the final name, so a
  // folder must never be filled in place. When the rename fails the new copy is dropped and what
  // stands at the final path stays.
  std::error_code ec;
  fs::rename(temporary, final, ec);
  if (ec) fs::remove_all(temporary, ec);  // another run made the same entry meanwhile
}

// Stands beside the final path so that the rename stays within one file system; the thread's id
// keeps two workers of a run from writing into one folder.
std::string TemporaryName(const fs::path& final) {
  return final.string() + ".part-" + std::to_string(std::hash<std::thread::id>()(std::this_thread::get_id()));
}

// The rectangle is in pixels of the texture. `at` throws when the meta lacks a field, so each
// caller must supply pivot, border and pixelsPerUnit.
Json SpriteJson(const std::string& texture, int x, int y, int w, int h, const Json& meta) {
  Json sprite;
  sprite["texture"] = texture;
  sprite["rect"] = {x, y, w, h};
  sprite["pivot"] = meta.at("pivot");
  sprite["border"] = meta.at("border");
  sprite["pixelsPerUnit"] = meta.at("pixelsPerUnit");
  return sprite;
}

// Six decimals are plenty for a pivot and keep float noise out of the manifest.
double Tidy(double value) { return std::round(value * 1e6) / 1e6; }

// The record that Draw stores for each sprite in the cached meta.json. PackAtlases and
// WritePackage read these fields back by name, so a renamed field needs a change there and a new
// key to replace the old cache entries.
Json MetaOf(const SvgSprite& sprite, const std::string& file) {
  return Json{{"name", sprite.name},
              {"file", file},
              {"width", sprite.image.width},
              {"height", sprite.image.height},
              {"pivot", {Tidy(sprite.pivot.x), Tidy(sprite.pivot.y)}},
              {"border",
               {Tidy(sprite.border.x), Tidy(sprite.border.y), Tidy(sprite.border.z), Tidy(sprite.border.w)}},
              {"pixelsPerUnit", Tidy(sprite.pixelsPerUnit)}};
}

// One sprite a line: readable, and small.
std::string SpriteManifest(const Json& sprites) {
  // Written by hand because dump gives either one single line or a line for each value. The
  // address still goes through Json, which quotes and escapes it.
  std::string text = "{\n";
  bool first = true;
  for (const auto& [address, sprite] : sprites.items()) {
    if (!first) text += ",\n";
    first = false;
    text += " " + Json(address).dump() + ": " + sprite.dump();
  }
  return text + "\n}\n";
}

// The line of a JSON fault, from nlohmann's byte offset.
void CheckJson(const fs::path& file, const std::string& text) {
  try {
    (void)Json::parse(text);
  } catch (const Json::parse_error& e) {
    // The library counts bytes from 1, so byte 1 is offset 0. A byte of 0 stays 0, as taking 1
    // from an unsigned zero would wrap round to a huge offset.
    size_t at = e.byte > 0 ? e.byte - 1 : 0;
    std::string what = e.what();
    // The library's text starts with its own exception name in brackets; only what follows "] " is
    // shown to the user.
    auto colon = what.find("] ");
    throw BakeError(file.string(), LineOf(text, at),
                    colon != std::string::npos ? what.substr(colon + 2) : what);
  }
}

// The parsed table is thrown away: only the fault matters, and the file goes into the package byte
// for byte.
void CheckToml(const fs::path& file, const std::string& text) {
  try {
    (void)toml::parse(text, file.string());
  } catch (const toml::parse_error& e) {
    throw BakeError(file.string(), static_cast<int>(e.source().begin.line), std::string(e.description()));
  }
}

// One run of the bake, with the state its stages share. Worker threads touch only the item they
// were given, apart from the report, the log, the hashes and the atomic counters.
class Baker {
 public:
  // The options are held by reference and must outlive the Baker. Members are initialised in the
  // order they are declared, so cache_ has to stay above hashes_, which is built from it.
  // hardware_concurrency may return 0 when it cannot tell, hence the floor of one thread.
  explicit Baker(const BakeOptions& options)
      : options_(options),
        cache_(options.out / ".bake"),
        threads_(options.threads > 0 ? options.threads
                                     : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()))),
        hashes_(cache_ / "files.tsv") {}

  BakeReport Run();

 private:
  void Say(const std::string& line) {
    if (!options_.progress || !options_.log) return;
    // Workers report at the same time; the lock keeps their lines whole.
    std::lock_guard lock(outputMutex_);
    *options_.log << line << '\n' << std::flush;
  }
  // Reads the problems without the lock, so it may be called only between stages, when no worker
  // is running.
  bool Failed() const { return !report_.problems.empty(); }

  void Gather();
  static void AddDerived(Package& package);
  void Hash();
  void Draw();
  void RenderSounds();
  void ConvertTexts();
  void PackAtlases();
  void WritePackages();
  void WritePackage(Package& package);
  void Prune();

  fs::path SvgCache(const Source& source) const { return cache_ / "svg" / source.key; }
  fs::path AtlasCache(const Atlas& atlas) const { return cache_ / "atlas" / atlas.key; }
  fs::path SoundCache(const Source& source) const { return cache_ / "sound" / source.key; }
  fs::path TextCache(const Source& source) const { return cache_ / "text" / source.key; }

  const BakeOptions& options_;
  fs::path cache_;
  int threads_;
  FileHashes hashes_;
  // The packages point at the plans, includes and rules in here, so it must not be changed once
  // Gather has run.
  Manifest manifest_;
  std::vector<Package> packages_;
  BakeReport report_;
  // Guards report_ while workers run; ParallelFor gets the same mutex for the problems. The log
  // has a mutex of its own so that slow output does not hold up the counts.
  std::mutex mutex_;
  std::mutex outputMutex_;
  // Counts the packages that were up to date as well as those written, so that the progress
  // reaches the full number.
  std::atomic<int> packagesDone_{0};
};

void Baker::Gather() {
  for (const PackagePlan& plan : manifest_.packages) {
    Package package;
    package.plan = &plan;
    for (const Include& include : plan.includes) {
      // Each include that names an atlas starts a new one, so atlas numbers rise in the order of
      // the includes. WritePackage relies on that order.
      int atlas = -1;
      if (!include.atlas.empty()) {
        atlas = static_cast<int>(package.atlases.size());
        package.atlases.push_back({&include, {}, {}});
      }
      for (Source& source : Enumerate(include)) {
        // Other files in an atlas folder, such as a JSON, keep atlas -1 and go in as ordinary
        // entries.
        if (atlas >= 0 && (source.kind == Kind::Svg || source.kind == Kind::Picture)) {
          // PackAtlases reads these pictures with the PNG decoder alone, so other formats are
          // turned away before any work is done.
          if (source.kind == Kind::Picture && source.file.extension() != ".png")
            throw BakeError(source.file.string(), 0, "an atlas takes SVG and PNG pictures only");
          // The member's index is the present size of sources, which is right only because the
          // source is appended just after.
          source.atlas = atlas;
          package.atlases[static_cast<size_t>(atlas)].members.push_back(package.sources.size());
        }
        package.sources.push_back(std::move(source));
      }
    }
    // Comes after all includes, since a rule applies to the files of the whole package.
    AddDerived(package);
    packages_.push_back(std::move(package));
  }
}

// A derived language's entries follow the package's own: each file copied as it is whose name ends
// in the written language's suffix goes in again under the derived one.
void Baker::AddDerived(Package& package) {
  // The count is fixed before anything is appended, so rules see only the package's own files: an
  // entry made by one rule is never the source of another.
  const size_t own = package.sources.size();
  for (const DerivedLanguage& rule : package.plan->derived) {
    const std::string suffix = "_" + rule.from;
    for (size_t i = 0; i < own; ++i) {
      const Source& written = package.sources[i];
      fs::path entry(written.entry);
      std::string stem = entry.stem().string();
      if (written.kind != Kind::Copy || !stem.ends_with(suffix)) continue;
      // A copy is needed, because `written` refers into the vector that the push_back below may
      // move. The file stays the same; only entry, kind and rule change.
      Source source = written;
      // With from "SC" and language "TC", "text/TEXT_SC.csv" has the stem "TEXT_SC"; 7 - 3
      // characters leave "TEXT", and the entry becomes "text/TEXT_TC.csv".
      source.entry = Join(written.folder, stem.substr(0, stem.size() - suffix.size()) + "_" + rule.language +
                                              entry.extension().string());
      source.kind = rule.opencc.empty() ? Kind::Copy : Kind::Convert;
      source.derived = &rule;
      package.sources.push_back(std::move(source));
    }
  }
}

void Baker::Hash() {
  // Pointers into the packages' vectors; they hold because no source is added after Gather.
  std::vector<Source*> all;
  for (auto& package : packages_) {
    for (auto& source : package.sources) all.push_back(&source);
  }
  // Every score sounds through the sound font; it is large, so it is hashed once, up front.
  std::string soundFont;
  if (std::any_of(all.begin(), all.end(), [](const Source* source) { return source->kind == Kind::Score; })) {
    try {
      soundFont = hashes_.Of(kSoundFont);
    } catch (const BakeError& e) {
      report_.problems.push_back(e.problem());
      return;
    }
  }
  ParallelFor(all.size(), threads_, report_.problems, mutex_, [&](size_t i) {
    Source& source = *all[i];
    KeyBuilder key;
    // The baker's version is part of every key, so raising it makes the whole cache count as
    // missing.
    key.Add(kBakerVersion).Add(hashes_.Of(source.file));
    if (source.kind == Kind::Svg) {
      // What the picture looks like depends on its options and on the files it draws; a file
      // without sprite elements also gives its name to its sprite.
      key.Add(source.file.stem().string());
      // An atlas member is drawn as PNG whatever the include's format, so the format is left out
      // of its key and a change of it repacks the atlas without redrawing. Png counts as 0 too, so
      // the same file can share one drawing between an atlas and a PNG include of equal scale and
      // quality.
      key.Add(source.include->scale)
          .Add(source.atlas >= 0 ? 0.0 : static_cast<double>(source.include->format));
      key.Add(static_cast<double>(source.include->quality));
      // A picture must be drawn again when a file it refers to changes, even though the SVG itself
      // did not.
      for (const fs::path& reference : SvgFileReferences(source.file)) key.Add(hashes_.Of(reference));
    }
    if (source.kind == Kind::Score) key.Add(kSoundStepVersion).Add(soundFont);
    // A chart has no cache folder; its key serves only to change the key of its package.
    if (source.kind == Kind::Chart) key.Add(kChartStepVersion);
    if (source.kind == Kind::Convert) {
      // Both the name of the conversion and the files behind it count, so that a changed
      // dictionary on the system converts the texts again. The language is not part of it, as it
      // alters only the entry's name.
      key.Add(kTextStepVersion).Add(source.derived->opencc);
      for (const fs::path& file : OpenccFiles(source.derived->opencc)) key.Add(hashes_.Of(file));
    }
    source.key = key.Key();
  });
  for (auto& package : packages_) {
    try {
      for (const FontFile& font : package.plan->fonts) package.fontKeys.push_back(hashes_.Of(font.path));
    } catch (const BakeError& e) {
      report_.problems.push_back(e.problem());
    }
  }
}

void Baker::Draw() {
  std::vector<Source*> pending;
  std::set<std::string> keys;  // a file included twice is drawn once
  for (auto& package : packages_) {
    for (auto& source : package.sources) {
      // With an error code, a path that cannot be examined counts as missing and does not throw.
      std::error_code ec;
      // The insert stands last so that it runs only for pictures that are really missing. It fails
      // for a key already queued, and both sources then read the one cache folder.
      if (source.kind == Kind::Svg && !fs::exists(SvgCache(source) / "meta.json", ec) &&
          keys.insert(source.key).second)
        pending.push_back(&source);
    }
  }
  if (pending.empty()) return;
  Say(fmt::format("drawing {} pictures on {} threads", pending.size(), threads_));
  std::atomic<int> done{0};
  ParallelFor(pending.size(), threads_, report_.problems, mutex_, [&](size_t i) {
    Source& source = *pending[i];
    SvgOptions svgOptions;
    svgOptions.scale = source.include->scale;
    auto sprites = RasteriseSvg(source.file, svgOptions);
    fs::path final = SvgCache(source);
    fs::path temporary = TemporaryName(final);
    fs::create_directories(temporary);
    Json meta = Json::array();
    // Atlas members stay lossless here, because PackAtlases decodes them as PNG and encodes only
    // the finished page.
    bool jpeg = source.atlas < 0 && source.include->format == PictureFormat::Jpeg;
    for (size_t k = 0; k < sprites.size(); ++k) {
      // Numbered, since the sprites' names live in meta.json, which refers to these files.
      std::string file = fmt::format("{}.{}", k, jpeg ? "jpg" : "png");
      WriteFile(temporary / file,
                jpeg ? EncodeJpeg(sprites[k].image, source.include->quality) : EncodePng(sprites[k].image));
      meta.push_back(MetaOf(sprites[k], file));
    }
    WriteFile(temporary / "meta.json", meta.dump(1));
    CommitFolder(temporary, final);
    int n = ++done;
    Say(fmt::format("  [{}/{}] {}", n, pending.size(), fs::relative(source.file, options_.content).string()));
  });
  report_.picturesDrawn = done;
}

void Baker::RenderSounds() {
  std::vector<Source*> pending;
  std::set<std::string> keys;
  for (auto& package : packages_) {
    for (auto& source : package.sources) {
      std::error_code ec;
      if (source.kind == Kind::Score && !fs::exists(SoundCache(source) / "sound.ogg", ec) &&
          keys.insert(source.key).second)
        pending.push_back(&source);
    }
  }
  if (pending.empty()) return;
  // The long scores (the music) take longest: start them first so that they do not finish last.
  std::vector<std::pair<uintmax_t, Source*>> bySize;
  for (Source* source : pending) {
    std::error_code ec;
    // On an error file_size returns the largest possible value, so such a file is simply tried
    // first.
    bySize.emplace_back(fs::file_size(source->file, ec), source);
  }
  // Equal sizes are ordered by path, which keeps the order of work the same from run to run.
  std::sort(bySize.begin(), bySize.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first > b.first : a.second->file < b.second->file;
  });
  for (size_t i = 0; i < pending.size(); ++i) pending[i] = bySize[i].second;
  Say(fmt::format("rendering {} sounds on {} threads", pending.size(), threads_));
  std::atomic<int> done{0};
  ParallelFor(pending.size(), threads_, report_.problems, mutex_, [&](size_t i) {
    Source& source = *pending[i];
    BakedSound sound = BakeScoreFile(source.file, kSoundFont);
    fs::path final = SoundCache(source);
    fs::path temporary = TemporaryName(final);
    fs::create_directories(temporary);
    WriteFile(temporary / "sound.ogg", sound.ogg);
    // Only sound.ogg goes into the package; these figures stay in the cache.
    Json meta{{"seconds", Tidy(sound.seconds)}, {"loop", sound.loop},
              {"gain", Tidy(sound.gain)},       {"peak", Tidy(sound.levels.peak)},
              {"rms", Tidy(sound.levels.rms)},  {"loudness", Tidy(sound.levels.loudness)},
              {"dc", Tidy(sound.levels.dc)},    {"seam", Tidy(sound.seam)}};
    WriteFile(temporary / "meta.json", meta.dump(1));
    CommitFolder(temporary, final);
    int n = ++done;
    Say(fmt::format("  [{}/{}] {}: {:.2f} s, peak {:.1f} dBFS, loudness {:.1f} dB{}", n, pending.size(),
                    fs::relative(source.file, options_.content).string(), sound.seconds, sound.levels.peak,
                    sound.levels.loudness, sound.loop ? fmt::format(", seam {:.2f}", sound.seam) : ""));
  });
  report_.soundsRendered = done;
}

void Baker::ConvertTexts() {
  std::vector<Source*> pending;
  std::set<std::string> keys;
  for (auto& package : packages_) {
    for (auto& source : package.sources) {
      std::error_code ec;
      // Entries of one file through one conversion have the same key, so two languages derived
      // that way are converted once and share the text.
      if (source.kind == Kind::Convert && !fs::exists(TextCache(source) / "text", ec) &&
          keys.insert(source.key).second)
        pending.push_back(&source);
    }
  }
  if (pending.empty()) return;
  Say(fmt::format("converting {} texts on {} threads", pending.size(), threads_));
  std::atomic<int> done{0};
  ParallelFor(pending.size(), threads_, report_.problems, mutex_, [&](size_t i) {
    Source& source = *pending[i];
    std::string text = ConvertText(source.derived->opencc, ReadFile(source.file), source.file.string());
    fs::path final = TextCache(source);
    fs::path temporary = TemporaryName(final);
    fs::create_directories(temporary);
    WriteFile(temporary / "text", text);
    CommitFolder(temporary, final);
    int n = ++done;
    Say(fmt::format("  [{}/{}] {} as {}", n, pending.size(),
                    fs::relative(source.file, options_.content).string(), source.entry));
  });
  report_.textsConverted = done;
}

void Baker::PackAtlases() {
  std::vector<std::pair<Package*, Atlas*>> pending;
  for (auto& package : packages_) {
    for (auto& atlas : package.atlases) {
      // Built here and not in Hash, as it needs the members' finished keys. Page size, format and
      // quality belong to the atlas as a whole.
      KeyBuilder key;
      key.Add(kBakerVersion)
          .Add("atlas")
          .Add(atlas.include->atlas)
          .Add(static_cast<double>(atlas.include->page));
      key.Add(static_cast<double>(atlas.include->format)).Add(static_cast<double>(atlas.include->quality));
      for (size_t member : atlas.members)
        key.Add(package.sources[member].entry).Add(package.sources[member].key);
      atlas.key = key.Key();
      std::error_code ec;
      if (!fs::exists(AtlasCache(atlas) / "meta.json", ec)) pending.emplace_back(&package, &atlas);
    }
  }
  ParallelFor(pending.size(), threads_, report_.problems, mutex_, [&](size_t i) {
    Package& package = *pending[i].first;
    Atlas& atlas = *pending[i].second;
    // A sprite in memory with what its manifest line needs. One SVG can give several, so members
    // here do not match the atlas's member list one to one.
    struct Member {
      Image image;
      Json meta;
      std::string address;
      std::string file;
    };
    std::vector<Member> members;
    for (size_t index : atlas.members) {
      const Source& source = package.sources[index];
      if (source.kind == Kind::Svg) {
        Json metas = Json::parse(ReadFile(SvgCache(source) / "meta.json"));
        for (const Json& meta : metas) {
          fs::path png = SvgCache(source) / meta.at("file").get<std::string>();
          members.push_back({DecodePng(ReadFile(png), png.string()), meta,
                             Join(source.folder, meta.at("name").get<std::string>()), source.file.string()});
        }
      } else {
        Image image = DecodePng(ReadFile(source.file), source.file.string());
        // A plain picture says nothing of its own about these, so it gets a centred pivot, no
        // border and the default scale.
        Json meta{{"pivot", {0.5, 0.5}}, {"border", {0, 0, 0, 0}}, {"pixelsPerUnit", Tidy(kPixelsPerUnit)}};
        members.push_back(
            {std::move(image), meta, Join(source.folder, source.file.stem().string()), source.file.string()});
      }
    }
    std::vector<PackSize> sizes;
    // Sizes go in the order of the members, and placement k below is read as that of member k;
    // neither list may be reordered alone.
    for (const Member& m : members) sizes.push_back({m.image.width, m.image.height});
    Packing packing;
    // Packing tells only that it failed, so the sprites are searched for one that can never fit:
    // on a page of 2048 a width of 2045 needs 2049. If none is too large, the fault is laid on the
    // include's line in the manifest.
    if (!Pack(sizes, atlas.include->page, kAtlasPadding, packing)) {
      for (const Member& m : members) {
        if (m.image.width + 2 * kAtlasPadding > atlas.include->page ||
            m.image.height + 2 * kAtlasPadding > atlas.include->page)
          throw BakeError(m.file, 0,
                          fmt::format("sprite '{}' ({}x{}) is larger than the atlas page of {}", m.address,
                                      m.image.width, m.image.height, atlas.include->page));
      }
      throw BakeError(atlas.include->path.string(), atlas.include->line, "the atlas could not be packed");
    }
    std::vector<Image> pages;
    for (const PackSize& size : packing.pages) pages.emplace_back(size.width, size.height);
    Json sprites = Json::array();
    for (size_t k = 0; k < members.size(); ++k) {
      const Placement& at = packing.placements[k];
      Blit(pages[static_cast<size_t>(at.page)], members[k].image, at.x, at.y, kAtlasPadding);
      // Starts from the sprite's own meta, so pivot, border and pixelsPerUnit pass through to
      // SpriteJson when the package is written.
      Json entry = members[k].meta;
      entry["address"] = members[k].address;
      entry["page"] = at.page;
      entry["rect"] = {at.x, at.y, members[k].image.width, members[k].image.height};
      sprites.push_back(entry);
    }
    fs::path final = AtlasCache(atlas);
    fs::path temporary = TemporaryName(final);
    fs::create_directories(temporary);
    bool jpeg = atlas.include->format == PictureFormat::Jpeg;
    Json pageFiles = Json::array();
    for (size_t p = 0; p < pages.size(); ++p) {
      Bleed(pages[p]);  // the gaps between sprites, too
      // The page number keeps the files apart: an atlas "icons" of two pages makes icons_0 and
      // icons_1.
      std::string file = fmt::format("{}_{}.{}", atlas.include->atlas, p, jpeg ? "jpg" : "png");
      WriteFile(temporary / file, jpeg ? EncodeJpeg(pages[p], atlas.include->quality) : EncodePng(pages[p]));
      pageFiles.push_back(file);
    }
    WriteFile(temporary / "meta.json", Json{{"pages", pageFiles}, {"sprites", sprites}}.dump(1));
    CommitFolder(temporary, final);
    std::lock_guard lock(mutex_);
    ++report_.atlasesPacked;
  });
}

void Baker::WritePackages() {
  for (auto& package : packages_) {
    // All keys are ready before the workers start. A key must take in whatever can alter the
    // finished zip, or WritePackage would keep an outdated file.
    KeyBuilder key;
    key.Add(kBakerVersion).Add(package.plan->name).Add(package.plan->download);
    // Only where it is set, so that the packages baked before it existed stay up to date.
    if (!package.plan->downloadAs.empty()) key.Add(package.plan->downloadAs);
    for (const Source& source : package.sources) {
      // The entry is added as well as the content key, so that a renamed or moved file rewrites
      // the package though its bytes are the same.
      key.Add(source.entry).Add(source.key).Add(static_cast<double>(source.include->format));
    }
    for (const Atlas& atlas : package.atlases) key.Add(atlas.key);
    for (size_t f = 0; f < package.fontKeys.size(); ++f) {
      key.Add(package.plan->fonts[f].path.filename().string()).Add(package.fontKeys[f]);
    }
    package.key = key.Key();
  }
  ParallelFor(packages_.size(), threads_, report_.problems, mutex_,
              [&](size_t i) { WritePackage(packages_[i]); });
}

void Baker::WritePackage(Package& package) {
  const std::string& name = package.plan->name;
  // A download is built beside the cache and then wrapped, as the server hands it out.
  bool download = !package.plan->download.empty();
  // A shipped package is written straight to its place. A download is first built as a plain zip
  // in the cache, and the file in the downloads folder is made from that.
  fs::path final =
      download ? options_.out / "downloads" / package.plan->download : options_.out / (name + ".zip");
  fs::path zip = download ? cache_ / "downloads" / name : final;
  fs::path stamp = cache_ / "stamps" / name;
  std::error_code ec;
  // The stamp holds the key of the last zip written. Both files must exist, so deleting the zip is
  // enough to have it made again.
  if (fs::exists(final, ec) && fs::exists(stamp, ec) && ReadFile(stamp) == package.key) {
    Say(fmt::format("[{}/{}] {}: up to date", ++packagesDone_, packages_.size(), name));
    return;
  }
  std::vector<ZipEntry> entries;
  Json sprites = Json::object();
  std::map<std::string, std::string> entryFrom, spriteFrom;  // what made each entry and sprite
  // Refuses a second entry of the same path and names both sources. emplace leaves the first one
  // in the map, so `it` still tells who made it.
  auto addEntry = [&](const std::string& path, std::string bytes, bool compress, const std::string& from) {
    auto [it, fresh] = entryFrom.emplace(path, from);
    if (!fresh)
      throw BakeError(from, 0,
                      fmt::format("makes entry '{}' of package '{}', as {} does", path, name, it->second));
    entries.push_back({path, std::move(bytes), compress});
  };
  auto addSprite = [&](const std::string& address, Json sprite, const std::string& from) {
    auto [it, fresh] = spriteFrom.emplace(address, from);
    if (!fresh)
      throw BakeError(
          from, 0, fmt::format("makes sprite '{}' of package '{}', as {} does", address, name, it->second));
    sprites[address] = std::move(sprite);
  };
  // Sources come with rising atlas numbers, for example 0, 0, 0, 1, 1, so one number is enough to
  // tell that an atlas is already in.
  int atlasDone = -1;
  for (const Source& source : package.sources) {
    std::string from = source.file.string();
    if (source.atlas >= 0) {
      if (source.atlas <= atlasDone) continue;
      // The whole atlas goes in where its first member stands.
      atlasDone = source.atlas;
      const Atlas& atlas = package.atlases[static_cast<size_t>(source.atlas)];
      Json meta = Json::parse(ReadFile(AtlasCache(atlas) / "meta.json"));
      std::vector<std::string> pageEntries;
      for (const Json& page : meta.at("pages")) {
        std::string file = page.get<std::string>();
        // Pages lie directly under the include's prefix, while a sprite's address keeps its
        // subfolder: with `into` as "ui", "ui/icons/ok" may sit on "ui/icons_0.png".
        pageEntries.push_back(Join(atlas.include->into, file));
        addEntry(pageEntries.back(), ReadFile(AtlasCache(atlas) / file), false, atlas.include->path.string());
      }
      for (const Json& sprite : meta.at("sprites")) {
        const Json& rect = sprite.at("rect");
        addSprite(sprite.at("address").get<std::string>(),
                  SpriteJson(pageEntries.at(sprite.at("page").get<size_t>()), rect[0], rect[1], rect[2],
                             rect[3], sprite),
                  atlas.include->path.string());
      }
      continue;
    }
    switch (source.kind) {
      case Kind::Svg: {
        Json metas = Json::parse(ReadFile(SvgCache(source) / "meta.json"));
        // Entries are named after the sprites and not the file: "ui/buttons.svg" with the sprites
        // "ok" and "cancel" makes ui/ok.png and ui/cancel.png.
        for (const Json& meta : metas) {
          std::string file = meta.at("file").get<std::string>();
          std::string spriteName = meta.at("name").get<std::string>();
          // A picture that is one sprite named after its file takes the name it is given.
          if (!source.include->name.empty() && metas.size() == 1 && spriteName == source.file.stem().string())
            spriteName = source.include->name;
          std::string entry = Join(source.folder, spriteName + fs::path(file).extension().string());
          addEntry(entry, ReadFile(SvgCache(source) / file), false, from);
          addSprite(Join(source.folder, spriteName),
                    SpriteJson(entry, 0, 0, meta.at("width"), meta.at("height"), meta), from);
        }
        break;
      }
      case Kind::Picture: {
        std::string bytes = ReadFile(source.file);
        int w = 0, h = 0;
        // A picture whose size cannot be read still goes in, only without a sprite. The size must
        // be taken before the bytes are moved into the entry below.
        if (PictureSize(bytes, w, h)) {
          Json meta{{"pivot", {0.5, 0.5}}, {"border", {0, 0, 0, 0}}, {"pixelsPerUnit", Tidy(kPixelsPerUnit)}};
          addSprite(Join(source.folder, source.file.stem().string()),
                    SpriteJson(source.entry, 0, 0, w, h, meta), from);
        }
        addEntry(source.entry, std::move(bytes), false, from);
        break;
      }
      case Kind::Score:
        addEntry(source.entry, ReadFile(SoundCache(source) / "sound.ogg"), false, from);
        break;
      case Kind::Convert: addEntry(source.entry, ReadFile(TextCache(source) / "text"), true, from); break;
      case Kind::Chart:
        // Baked anew each time its package is written; a faulty chart throws here, before the zip
        // and the stamp are touched.
        addEntry(source.entry, BakeChart(source.file, ReadFile(source.file)), true, from);
        break;
      case Kind::Json:
      case Kind::Toml:
      case Kind::Copy: {
        std::string bytes = ReadFile(source.file);
        // The checks run before the zip is written, so a faulty file leaves the stamp as it was
        // and is checked again in the next run.
        if (source.kind == Kind::Json) CheckJson(source.file, bytes);
        if (source.kind == Kind::Toml) CheckToml(source.file, bytes);
        std::string ext = source.file.extension().string();
        // These are compressed already, so they are stored as they are.
        bool compressed = ext == ".ogg" || ext == ".zip";
        addEntry(source.entry, std::move(bytes), !compressed, from);
        break;
      }
    }
  }
  for (const FontFile& font : package.plan->fonts) {
    addEntry(font.path.filename().string(), ReadFile(font.path), true, font.path.string());
  }
  int spriteCount = static_cast<int>(sprites.size());
  // Goes in last, when every sprite is known, and through addEntry, so that a content file of the
  // same name is reported as a clash.
  if (!sprites.empty()) addEntry("sprites.json", SpriteManifest(sprites), true, manifest_.file.string());
  WriteZip(zip, entries);
  if (download) {
    const std::string& file = package.plan->downloadAs.empty() ? name : package.plan->downloadAs;
    // The inner zip is stored without compressing it a second time. It carries the package's name
    // unless the plan gives another.
    WriteZip(final, {{file, ReadFile(zip), false}});
    fs::remove(zip, ec);
  }
  // Must come after the zip is written: if writing throws, the stamp does not get the new key and
  // the next run writes the package again.
  WriteFile(stamp, package.key);
  {
    std::lock_guard lock(mutex_);
    ++report_.packagesWritten;
    report_.sprites += spriteCount;
  }
  Say(fmt::format("[{}/{}] {}: {} entries, {} sprites", ++packagesDone_, packages_.size(), name,
                  entries.size(), spriteCount));
}

// Drops cache entries that no source of this run uses.
void Baker::Prune() {
  // Holds full paths built by the same helpers that wrote the folders, so they compare equal to
  // those the directory walk gives. Temporary folders left by a broken run are not in it and go as
  // well.
  std::set<fs::path> used;
  for (const auto& package : packages_) {
    for (const auto& source : package.sources) {
      if (source.kind == Kind::Svg) used.insert(SvgCache(source));
      if (source.kind == Kind::Score) used.insert(SoundCache(source));
      if (source.kind == Kind::Convert) used.insert(TextCache(source));
    }
    for (const auto& atlas : package.atlases) used.insert(AtlasCache(atlas));
  }
  for (const char* kind : {"svg", "atlas", "sound", "text"}) {
    std::error_code ec;
    // A bake without sounds, say, has no such folder, and walking a missing one would throw.
    if (!fs::is_directory(cache_ / kind, ec)) continue;
    for (const auto& entry : fs::directory_iterator(cache_ / kind)) {
      if (!used.count(entry.path())) fs::remove_all(entry.path(), ec);
    }
  }
}

BakeReport Baker::Run() {
  auto start = std::chrono::steady_clock::now();
  try {
    manifest_ = LoadManifest(options_.content, ComposedFolder(options_.out));
    Gather();
  } catch (const BakeError& e) {
    report_.problems.push_back(e.problem());
  } catch (const fs::filesystem_error& e) {
    // Walking an include's folder can fail in the file system itself; the report then names the
    // path concerned.
    report_.problems.push_back({e.path1().string(), 0, e.code().message()});
  }
  report_.packages = static_cast<int>(packages_.size());
  // Each stage needs the one before to be whole: with a picture missing from the cache, for
  // instance, packing would fail again on a file the user cannot place.
  if (!Failed()) Hash();
  if (!Failed()) Draw();
  if (!Failed()) RenderSounds();
  if (!Failed()) ConvertTexts();
  if (!Failed()) PackAtlases();
  if (!Failed()) WritePackages();
  try {
    hashes_.Save();
    // Only after a clean run, since a failed one may have sources without keys, and their cache
    // entries would look unused.
    if (!Failed()) Prune();
  } catch (const BakeError& e) {
    report_.problems.push_back(e.problem());
  }
  report_.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return report_;
}

}  // namespace

// The caller should look at the report's problems, as a BakeError from a stage is recorded there
// and not thrown on.
BakeReport Bake(const BakeOptions& options) {
  Baker baker(options);
  return baker.Run();
}

}  // namespace bake
