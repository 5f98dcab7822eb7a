/*
 * Turns one SVG into sprite images: a light scan of the text finds the tags, their lines and the
 * data attributes, and librsvg draws the elements through cairo. RasteriseSvg checks the
 * references, adds ids to a copy of the text where sprites lack them, and has librsvg parse that
 * copy instead of the file. Measure then fixes the mapping from user units to px, Draw renders and
 * crops each sprite, and the crop's position is what turns a pivot in user units into a fraction
 * of the image. Tag offsets refer to the text as read, so the ids have to go in before anything
 * else moves it.
 */
#include "bake_svg.h"

#include "bake_hash.h"
#include "bake_problem.h"

#include <cairo.h>
#include <fmt/format.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <sstream>

namespace bake {

namespace fs = std::filesystem;

namespace {

// ---- a light reading of the markup ---------------------------------------------------------
// librsvg parses the file for drawing; the baker only needs the start tags, their attributes and
// lines, to find the sprites and the references, and to give each sprite an id to draw it by.

struct Tag {
  std::string name;
  int line = 0;
  size_t nameEnd = 0;  // offset just after the tag name, where an id can be inserted
  std::map<std::string, std::string> attributes;
  bool inDefs = false;
};

// Walks the text once, keeping the names of the open elements on a stack. defsDepth equals the
// number of defs entries on that stack, so it is above zero exactly while the scan is inside one.
// Attribute values are kept raw, with entities undecoded.
std::vector<Tag> ReadTags(const std::string& text, const std::string& file) {
  std::vector<Tag> tags;
  std::vector<std::string> open;
  int defsDepth = 0;
  int line = 1;
  size_t i = 0;
  // Nothing else moves i, so line counts each newline passed, including those inside comments and
  // attribute values.
  auto advance = [&](size_t to) {
    for (; i < to && i < text.size(); ++i) line += text[i] == '\n';
  };
  auto skipPast = [&](std::string_view end) {
    size_t at = text.find(end, i);
    // Thrown before advancing, so the line reported is the one where the comment or declaration
    // opens.
    if (at == std::string::npos)
      throw BakeError(file, line, "the markup ends inside a comment or declaration");
    advance(at + end.size());
  };
  while (i < text.size()) {
    size_t lt = text.find('<', i);
    if (lt == std::string::npos) break;
    advance(lt);
    // Comments and CDATA must be tested before the general declaration case, which shares their
    // first two characters and would end at the first closing bracket inside them.
    if (text.compare(i, 4, "<!--") == 0) {
      skipPast("-->");
    } else if (text.compare(i, 9, "<![CDATA[") == 0) {
      skipPast("]]>");
    } else if (text.compare(i, 2, "<?") == 0 || text.compare(i, 2, "<!") == 0) {
      skipPast(">");
    } else if (text.compare(i, 2, "</") == 0) {
      // The closing name is not compared with the open one. A stray closing tag on an empty stack
      // changes nothing, which keeps defsDepth from going negative.
      if (!open.empty()) {
        if (open.back() == "defs") --defsDepth;
        open.pop_back();
      }
      skipPast(">");
    } else {
      Tag tag;
      tag.line = line;
      advance(i + 1);
      size_t nameStart = i;
      while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])) && text[i] != '>' &&
             text[i] != '/')
        advance(i + 1);
      tag.name = text.substr(nameStart, i - nameStart);
      // For a g element whose opening bracket is at offset 10, the name starts at 11 and nameEnd
      // is 12.
      tag.nameEnd = i;
      // Taken before the tag itself is pushed, so a defs element does not count as inside itself,
      // but its descendants do.
      tag.inDefs = defsDepth > 0;
      bool selfClosing = false;
      // Each round consumes at least one character, even on malformed input, so the loop ends.
      while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) advance(i + 1);
        if (i >= text.size()) break;
        if (text[i] == '>') {
          advance(i + 1);
          break;
        }
        if (text[i] == '/') {
          selfClosing = true;
          advance(i + 1);
          continue;
        }
        size_t keyStart = i;
        while (i < text.size() && text[i] != '=' && text[i] != '>' &&
               !std::isspace(static_cast<unsigned char>(text[i])))
          advance(i + 1);
        std::string key = text.substr(keyStart, i - keyStart);
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) advance(i + 1);
        if (i >= text.size() || text[i] != '=') continue;  // librsvg will name the fault
        advance(i + 1);
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) advance(i + 1);
        // An unquoted value is not stored; the next round reads it as if it were another key.
        if (i >= text.size() || (text[i] != '"' && text[i] != '\'')) continue;
        char quote = text[i];
        // Only the same kind of quote closes the value, so a double-quoted one may contain
        // apostrophes.
        size_t end = text.find(quote, i + 1);
        if (end == std::string::npos) throw BakeError(file, line, "an attribute value is not closed");
        tag.attributes[key] = text.substr(i + 1, end - i - 1);
        advance(end + 1);
      }
      // A self-closing tag has no closing tag to pop it, so pushing it would leave the stack one
      // too deep.
      if (!selfClosing) {
        open.push_back(tag.name);
        if (tag.name == "defs") ++defsDepth;
      }
      tags.push_back(std::move(tag));
    }
  }
  return tags;
}

// Splits on commas and white space: "0,0 64 64" gives four numbers. One bad word empties the whole
// result: for "10px" strtod stops after 10, short of the word's end. Infinities and NaN, which
// strtod accepts, are refused as well.
std::vector<double> Numbers(const std::string& text) {
  std::vector<double> numbers;
  std::string spaced = text;
  std::replace(spaced.begin(), spaced.end(), ',', ' ');
  std::istringstream in(spaced);
  std::string word;
  while (in >> word) {
    char* end = nullptr;
    double value = std::strtod(word.c_str(), &end);
    if (end != word.c_str() + word.size() || !std::isfinite(value)) return {};
    numbers.push_back(value);
  }
  return numbers;
}

// Callers ask for one number or more, so an empty result means just that the attribute is absent;
// a malformed value comes back from Numbers with size zero and throws here.
std::vector<double> NumbersOf(const Tag& tag, const std::string& attribute, size_t count,
                              const std::string& file) {
  auto it = tag.attributes.find(attribute);
  if (it == tag.attributes.end()) return {};
  auto numbers = Numbers(it->second);
  if (numbers.size() != count)
    throw BakeError(file, tag.line, fmt::format("{}=\"{}\" needs {} numbers", attribute, it->second, count));
  return numbers;
}

// Ids the file defines and the ones it refers to (url(#x), href="#x").
void CheckReferences(const std::string& text, const std::vector<Tag>& tags, const std::string& file) {
  // All ids are gathered before any reference is checked, because an element may refer to one
  // defined further down.
  std::set<std::string> ids;
  for (const Tag& tag : tags) {
    if (auto it = tag.attributes.find("id"); it != tag.attributes.end()) ids.insert(it->second);
  }
  // Searched in the raw text because url() also occurs within style values and style blocks, which
  // ReadTags does not take apart. For url('#glow') the capture is glow.
  static const std::regex kUrl(R"(url\(\s*['"]?#([^'"\)\s]+))");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), kUrl); it != std::sregex_iterator(); ++it) {
    std::string id = (*it)[1];
    if (!ids.count(id))
      throw BakeError(file, LineOf(text, static_cast<size_t>(it->position())),
                      fmt::format("refers to #{}, which the file does not define", id));
  }
  for (const Tag& tag : tags) {
    // Values without a leading # name files and are left to SvgFileReferences.
    for (const char* key : {"href", "xlink:href"}) {
      auto it = tag.attributes.find(key);
      if (it != tag.attributes.end() && !it->second.empty() && it->second[0] == '#' &&
          !ids.count(it->second.substr(1)))
        throw BakeError(file, tag.line,
                        fmt::format("refers to {}, which the file does not define", it->second));
    }
  }
}

// ---- drawing -------------------------------------------------------------------------------

struct GErrorFree {
  void operator()(GError* e) const { g_error_free(e); }
};

// Takes ownership of the error, which is freed as the exception leaves. A null error gets a
// general message, and the line stays 0 when the message holds no "line N".
[[noreturn]] void ThrowRsvg(const std::string& file, GError* raw) {
  std::unique_ptr<GError, GErrorFree> error(raw);
  std::string message = error ? error->message : "librsvg failed";
  int line = 0;
  static const std::regex kLine(R"(line (\d+))");
  std::smatch match;
  if (std::regex_search(message, match, kLine)) line = std::stoi(match[1]);
  throw BakeError(file, line, "does not read as SVG: " + message);
}

// Releases the librsvg handle on every way out of RasteriseSvg, including the exceptions thrown
// while measuring and drawing.
struct Handle {
  RsvgHandle* handle = nullptr;
  ~Handle() {
    if (handle) g_object_unref(handle);
  }
};

struct Surface {
  cairo_surface_t* surface;
  explicit Surface(int w, int h) : surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)) {}
  ~Surface() { cairo_surface_destroy(surface); }
};

// Straight RGBA from cairo's premultiplied native-endian ARGB.
Image ToImage(cairo_surface_t* surface, int x0, int y0, int w, int h) {
  // Cairo may hold pending drawing; the flush must come before the pixels are read directly.
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  int stride = cairo_image_surface_get_stride(surface);
  Image image(w, h);
  for (int y = 0; y < h; ++y) {
    // The stride is in bytes, so the row is found on the byte pointer before the cast to whole
    // pixels.
    const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y + y0) * stride);
    for (int x = 0; x < w; ++x) {
      uint32_t p = row[x + x0];
      uint32_t a = p >> 24;
      uint8_t* out = image.At(x, y);
      out[3] = static_cast<uint8_t>(a);
      // Skips the division by a zero alpha and leaves the colour as Image created it.
      if (a == 0) continue;
      for (int c = 0; c < 3; ++c) {
        // The shifts are 16, 8 and 0 for red, green and blue.
        uint32_t v = (p >> (16 - 8 * c)) & 0xff;
        // Adding a / 2 rounds to nearest: a stored 64 at alpha 128 gives (16320 + 64) / 128 = 128.
        // The clamp covers a colour value above its alpha.
        out[c] = static_cast<uint8_t>(std::min<uint32_t>(255, (v * 255 + a / 2) / a));
      }
    }
  }
  return image;
}

struct Bounds {
  int x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // inclusive; empty when x1 < x0
  bool Empty() const { return x1 < x0; }
};

// Any alpha above zero counts as paint, however faint. The bounds start inverted, so the first
// painted pixel sets all four sides.
Bounds PaintedBounds(cairo_surface_t* surface) {
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  int stride = cairo_image_surface_get_stride(surface);
  int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
  Bounds b{w, h, -1, -1};
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
    for (int x = 0; x < w; ++x) {
      if (row[x] >> 24) {
        b.x0 = std::min(b.x0, x);
        b.x1 = std::max(b.x1, x);
        b.y0 = std::min(b.y0, y);
        b.y1 = std::max(b.y1, y);
      }
    }
  }
  // Without paint x0 and y0 still hold the surface's size; the default value gives one form of
  // empty.
  if (b.x1 < 0) return Bounds{};
  return b;
}

struct Document {
  double width = 0, height = 0;  // px
  // User units to px: px = offset + scale * user.
  double unitScale = 1, offsetX = 0, offsetY = 0;
};

// Without a viewBox, user units equal px and the defaults of Document stand. With one, it supplies
// the mapping and also the size when librsvg cannot give it in pixels, as with percentages.
Document Measure(RsvgHandle* handle, const Tag& root, const std::string& file) {
  Document doc;
  gboolean hasSize = rsvg_handle_get_intrinsic_size_in_pixels(handle, &doc.width, &doc.height);
  auto viewBox = NumbersOf(root, "viewBox", 4, file);
  if (!hasSize) {
    if (viewBox.empty()) throw BakeError(file, root.line, "the root needs width and height or a viewBox");
    doc.width = viewBox[2];
    doc.height = viewBox[3];
  }
  if (doc.width <= 0 || doc.height <= 0) throw BakeError(file, root.line, "the picture has no size");
  if (!viewBox.empty() && viewBox[2] > 0 && viewBox[3] > 0) {
    // preserveAspectRatio's default: uniform, centred.
    doc.unitScale = std::min(doc.width / viewBox[2], doc.height / viewBox[3]);
    // At 200x100 px with viewBox "10 0 50 50", unitScale is min(4, 2) = 2 and offsetX is (200 -
    // 100) / 2 - 20 = 30. User x 10 then lands at 30 + 20 = 50, the left edge of the centred
    // picture.
    doc.offsetX = (doc.width - viewBox[2] * doc.unitScale) / 2 - viewBox[0] * doc.unitScale;
    doc.offsetY = (doc.height - viewBox[3] * doc.unitScale) / 2 - viewBox[1] * doc.unitScale;
  }
  return doc;
}

// The position can be negative when a sprite paints to the left of or above the picture; the pivot
// calculation relies on it.
struct Drawn {
  Image image;
  double left = 0, top = 0;  // where the image's top-left lies, in raster px of the whole picture
};

// Draws one element (or the whole picture when `id` is empty) and crops it to its painted bounds.
Drawn Draw(RsvgHandle* handle, const Document& doc, double scale, const std::string& id, const Tag& tag,
           const std::string& file) {
  RsvgRectangle viewport{0, 0, doc.width * scale, doc.height * scale};
  GError* error = nullptr;
  // The whole picture is cut at its page edges, while a single element below gets a surface around
  // its own ink, wherever that lies.
  if (id.empty()) {
    int w = static_cast<int>(std::ceil(viewport.width)), h = static_cast<int>(std::ceil(viewport.height));
    Surface surface(w, h);
    cairo_t* cr = cairo_create(surface.surface);
    bool ok = rsvg_handle_render_document(handle, cr, &viewport, &error);
    // Destroyed before the result is tested, since ThrowRsvg leaves by exception and nothing else
    // owns the context.
    cairo_destroy(cr);
    if (!ok) ThrowRsvg(file, error);
    Bounds b = PaintedBounds(surface.surface);
    if (b.Empty()) throw BakeError(file, tag.line, "the picture paints nothing");
    // Bounds are inclusive, hence w - 1 here and the + 1 in the size. Paint from x 0 to 9 on a
    // wide surface gives x0 = 0, x1 = 11 and a width of 12.
    int x0 = std::max(0, b.x0 - kCropMargin), y0 = std::max(0, b.y0 - kCropMargin);
    int x1 = std::min(w - 1, b.x1 + kCropMargin), y1 = std::min(h - 1, b.y1 + kCropMargin);
    return {ToImage(surface.surface, x0, y0, x1 - x0 + 1, y1 - y0 + 1), double(x0), double(y0)};
  }
  std::string ref = "#" + id;
  RsvgRectangle ink{}, logical{};
  // librsvg 2.54 measures in the picture's own px whatever viewport it is given, so measure at
  // scale 1 and scale the result.
  RsvgRectangle unscaled{0, 0, doc.width, doc.height};
  if (!rsvg_handle_get_geometry_for_layer(handle, ref.c_str(), &unscaled, &ink, &logical, &error))
    ThrowRsvg(file, error);
  ink = {ink.x * scale, ink.y * scale, ink.width * scale, ink.height * scale};
  if (ink.width <= 0 || ink.height <= 0)
    throw BakeError(file, tag.line,
                    fmt::format("sprite '{}' paints nothing", tag.attributes.at("data-sprite")));
  // Filters paint beyond the shapes' own bounds: draw with a margin, and widen it while the
  // paint still reaches the edge.
  double margin = 16 * scale + 0.1 * std::max(ink.width, ink.height);
  for (int attempt = 0;; ++attempt) {
    // Rounding down to whole raster px keeps the sprite on the same pixel grid as the whole
    // picture. With ink.x 10.4, width 100 and margin 26, left is -16 and w is ceil(152.4) = 153.
    double left = std::floor(ink.x - margin), top = std::floor(ink.y - margin);
    int w = static_cast<int>(std::ceil(ink.x + ink.width + margin - left));
    int h = static_cast<int>(std::ceil(ink.y + ink.height + margin - top));
    // Multiplied as double because the product could overflow an int, and tested before the
    // surface is allocated.
    if (static_cast<double>(w) * h > 16384.0 * 16384.0)
      throw BakeError(file, tag.line, "the sprite is too large to draw");
    Surface surface(w, h);
    cairo_t* cr = cairo_create(surface.surface);
    // Keeps the full picture's size, so the layer is drawn at the same scale, and moves raster
    // position (left, top) to the surface's corner.
    RsvgRectangle shifted{-left, -top, viewport.width, viewport.height};
    bool ok = rsvg_handle_render_layer(handle, cr, ref.c_str(), &shifted, &error);
    cairo_destroy(cr);
    if (!ok) ThrowRsvg(file, error);
    Bounds b = PaintedBounds(surface.surface);
    if (b.Empty())
      throw BakeError(file, tag.line,
                      fmt::format("sprite '{}' paints nothing", tag.attributes.at("data-sprite")));
    // Paint this near an edge may be cut off, or leaves too little room for the crop margin. With
    // w = 153, a painted x of 150 or more counts.
    bool touches = b.x0 <= kCropMargin || b.y0 <= kCropMargin || b.x1 >= w - 1 - kCropMargin ||
                   b.y1 >= h - 1 - kCropMargin;
    if (touches && attempt < 4) {
      margin *= 3;
      continue;
    }
    int x0 = std::max(0, b.x0 - kCropMargin), y0 = std::max(0, b.y0 - kCropMargin);
    int x1 = std::min(w - 1, b.x1 + kCropMargin), y1 = std::min(h - 1, b.y1 + kCropMargin);
    return {ToImage(surface.surface, x0, y0, x1 - x0 + 1, y1 - y0 + 1), left + x0, top + y0};
  }
}

}  // namespace

// Returns the files in tag order, and a file drawn twice appears twice. References within the SVG
// and embedded data are passed over.
std::vector<fs::path> SvgFileReferences(const fs::path& file) {
  std::string text = ReadFile(file);
  std::vector<fs::path> files;
  for (const Tag& tag : ReadTags(text, file.string())) {
    for (const char* key : {"href", "xlink:href"}) {
      auto it = tag.attributes.find(key);
      if (it == tag.attributes.end() || it->second.empty() || it->second[0] == '#' ||
          it->second.rfind("data:", 0) == 0)
        continue;
      fs::path target = file.parent_path() / it->second;
      // With the error code, a path that cannot be examined counts as missing and gets a BakeError
      // with its line instead of a filesystem exception.
      std::error_code ec;
      if (!fs::is_regular_file(target, ec))
        throw BakeError(file.string(), tag.line, fmt::format("draws {}, which does not exist", it->second));
      files.push_back(target.lexically_normal());
    }
  }
  return files;
}

std::vector<SvgSprite> RasteriseSvg(const fs::path& file, const SvgOptions& options) {
  const std::string name = file.string();
  std::string text = ReadFile(file);
  std::vector<Tag> tags = ReadTags(text, name);
  auto root = std::find_if(tags.begin(), tags.end(), [](const Tag& t) { return t.name == "svg"; });
  if (root == tags.end()) throw BakeError(name, 1, "has no <svg> root");
  CheckReferences(text, tags, name);
  // Called for its check alone: a missing linked file throws here, before any drawing.
  SvgFileReferences(file);

  double scale = options.scale;
  if (auto s = NumbersOf(*root, "data-scale", 1, name); !s.empty()) scale = s[0];
  // The negated form also refuses NaN, which could still arrive through options.scale; the range
  // binds that value as much as the attribute.
  if (!(scale > 0 && scale <= 16)) throw BakeError(name, root->line, "data-scale must lie between 0 and 16");

  // Every sprite element gets an id to be drawn by; the ids are added back to front so that the
  // offsets of earlier tags stay right.
  struct Wanted {
    // Points into tags, which therefore must not grow or be reordered until the last sprite is
    // finished.
    const Tag* tag;
    std::string id;
  };
  std::vector<Wanted> wanted;
  std::set<std::string> names;
  for (const Tag& tag : tags) {
    auto it = tag.attributes.find("data-sprite");
    if (it == tag.attributes.end()) continue;
    if (tag.inDefs) throw BakeError(name, tag.line, "a data-sprite element inside <defs> is never drawn");
    if (it->second.empty() || it->second.find('/') != std::string::npos)
      throw BakeError(name, tag.line, fmt::format("data-sprite=\"{}\" is not a sprite name", it->second));
    if (!names.insert(it->second).second)
      throw BakeError(name, tag.line, fmt::format("sprite '{}' is named twice", it->second));
    auto id = tag.attributes.find("id");
    // An empty id marks an element that is given one below.
    wanted.push_back({&tag, id != tag.attributes.end() ? id->second : ""});
  }
  std::string marked = text;
  for (size_t k = wanted.size(); k-- > 0;) {
    if (!wanted[k].id.empty()) continue;
    wanted[k].id = fmt::format("bake-sprite-{}", k);
    // With sprites at offsets 40 and 90, adding 19 characters at 90 first leaves 40 valid. The
    // added text has no newline, so line numbers in librsvg's messages still match the file.
    marked.insert(wanted[k].tag->nameEnd, fmt::format(" id=\"{}\"", wanted[k].id));
  }

  Handle handle;
  GError* error = nullptr;
  // The SVG is loaded from memory, so librsvg needs this path to resolve relative links beside the
  // original file.
  GFile* base = g_file_new_for_path(fs::absolute(file).c_str());
  // The stream reads from marked without copying it, so the string must stay alive and unchanged
  // until the load returns.
  GInputStream* stream =
      g_memory_input_stream_new_from_data(marked.data(), static_cast<gssize>(marked.size()), nullptr);
  handle.handle = rsvg_handle_new_from_stream_sync(stream, base, RSVG_HANDLE_FLAGS_NONE, nullptr, &error);
  g_object_unref(stream);
  g_object_unref(base);
  if (!handle.handle) ThrowRsvg(name, error);
  Document doc = Measure(handle.handle, *root, name);

  // Completes a drawn crop with the attributes of its tag, converting them to the image's own
  // pixels.
  auto finish = [&](const std::string& spriteName, const Tag& tag, const Drawn& drawn) {
    SvgSprite sprite;
    sprite.name = spriteName;
    sprite.image = drawn.image;
    // Grows with the scale so that the sprite keeps its size in the world: 106.66 at scale 2.
    sprite.pixelsPerUnit = kPixelsPerUnit * scale;
    if (auto p = NumbersOf(tag, "data-pivot", 2, name); !p.empty()) {
      // From user units to px, to raster px, to the crop. With unitScale 1, no offset, scale 2,
      // pivot "50 30" and a 40x40 crop at left 80, top 50, px is 20 and py is 10, giving (0.5,
      // 0.75) once y is turned to count from the bottom.
      double px = (doc.offsetX + doc.unitScale * p[0]) * scale - drawn.left;
      double py = (doc.offsetY + doc.unitScale * p[1]) * scale - drawn.top;
      sprite.pivot = {static_cast<float>(px / drawn.image.width),
                      static_cast<float>((drawn.image.height - py) / drawn.image.height)};
    }
    if (auto b = NumbersOf(tag, "data-border", 4, name); !b.empty()) {
      for (double v : b) {
        if (v < 0) throw BakeError(name, tag.line, "data-border values cannot be negative");
      }
      // Borders are given in px, not user units, so only the raster scale applies: 8 at scale 2 is
      // 16.
      sprite.border = glm::vec4(b[0], b[1], b[2], b[3]) * static_cast<float>(scale);
    }
    Bleed(sprite.image);
    return sprite;
  };

  std::vector<SvgSprite> sprites;
  // The root then stands in for the sprite element: its pivot and border attributes apply, and the
  // empty id makes Draw render the whole picture.
  if (wanted.empty()) {
    sprites.push_back(finish(file.stem().string(), *root, Draw(handle.handle, doc, scale, "", *root, name)));
  }
  for (const Wanted& w : wanted) {
    sprites.push_back(finish(w.tag->attributes.at("data-sprite"), *w.tag,
                             Draw(handle.handle, doc, scale, w.id, *w.tag, name)));
  }
  return sprites;
}

}  // namespace bake
