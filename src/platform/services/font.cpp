#include "platform/services/font.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <strings.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <thread>
#include <tuple>
#include <utility>

namespace trombix {

int points_to_pixels(int points) { return static_cast<int>(std::lround(points * 96.0 / 72.0)); }

namespace {

struct FontFile {
  std::string path;
  int index = 0;
  bool bold = false;  // the file itself is a bold face
};

bool is_generic(const char* family) {
  static const char* const kGeneric[] = {"sans-serif", "serif",     "monospace", "cursive",
                                         "fantasy",    "system-ui", "emoji",     "math"};
  for (const char* g : kGeneric)
    if (strcasecmp(family, g) == 0) return true;
  return false;
}

// Fontconfig always answers with some font. Its configuration expands the asked family
// into the family itself and its metric-compatible stand-ins, all bound strongly, and then
// into weakly bound fallbacks. The answer counts as found only when it is one of the
// strongly bound families.
bool matched_asked_family(FcPattern* asked, FcPattern* match, const std::string& family) {
  if (is_generic(family.c_str())) return true;
  FcValue value;
  FcValueBinding binding = FcValueBindingWeak;
  for (int i = 0; FcPatternGetWithBinding(asked, FC_FAMILY, i, &value, &binding) == FcResultMatch; ++i) {
    if (binding == FcValueBindingWeak || value.type != FcTypeString) continue;
    const char* name = reinterpret_cast<const char*>(value.u.s);
    FcChar8* have = nullptr;
    for (int j = 0; FcPatternGetString(match, FC_FAMILY, j, &have) == FcResultMatch; ++j)
      if (strcasecmp(reinterpret_cast<const char*>(have), name) == 0) return true;
  }
  return false;
}

FontFile find_font_file(const std::string& family, bool bold) {
  if (!FcInit()) throw FontNotFound(family);
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);

  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FontFile file;
  bool found = false;
  if (match != nullptr && matched_asked_family(pattern, match, family)) {
    FcChar8* path = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
      file.path = reinterpret_cast<const char*>(path);
      FcPatternGetInteger(match, FC_INDEX, 0, &file.index);
      int weight = FC_WEIGHT_REGULAR;
      FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
      file.bold = weight >= FC_WEIGHT_BOLD;
      found = true;
    }
  }
  if (match != nullptr) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  if (!found) throw FontNotFound(family);
  return file;
}

// The thread of the running preparation; joined by the first font function called after it
// began. Touched on the GUI thread alone.
std::thread* g_preparing = nullptr;

// Opened fonts stay open for the life of the process: the game uses a handful of faces
// and draws with them many times a second. GUI thread only, or a preparation's thread while
// the GUI thread waits for it.
class FontLibrary {
 public:
  static FontLibrary& instance() {
    if (g_preparing && g_preparing->joinable()) g_preparing->join();
    return unprepared();
  }
  // Without waiting for a preparation: for the preparation itself.
  static FontLibrary& unprepared() {
    static FontLibrary library;
    return library;
  }

  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  const FontFile& file(const FontFace& face) {
    auto key = std::make_tuple(face.family, face.bold);
    auto it = files_.find(key);
    if (it == files_.end()) it = files_.emplace(key, find_font_file(face.family, face.bold)).first;
    return it->second;
  }

  TTF_Font* open(const FontFace& face) {
    auto key = std::make_tuple(face.family, face.pixel_size, face.bold, face.antialias);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second.get();

    const FontFile& f = file(face);
    if (!TTF_WasInit() && TTF_Init() != 0)
      throw std::runtime_error(std::string("cannot start the font renderer: ") + TTF_GetError());
    // At 72 dpi SDL_ttf's point size is the em size in pixels.
    TTF_Font* font = TTF_OpenFontIndex(f.path.c_str(), std::max(1, face.pixel_size), f.index);
    if (font == nullptr)
      throw std::runtime_error("cannot open font \"" + face.family + "\" (" + f.path +
                               "): " + TTF_GetError());
    TTF_SetFontHinting(font, face.antialias ? TTF_HINTING_NORMAL : TTF_HINTING_MONO);
    // Lines of text are laid out glyph by glyph without pair kerning, as the desktop's
    // plain text output does.
    TTF_SetFontKerning(font, 0);
    if (face.bold && !f.bold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    fonts_.emplace(key, std::unique_ptr<TTF_Font, FontCloser>(font));
    return font;
  }

 private:
  struct FontCloser {
    void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
  };

  FontLibrary() = default;
  ~FontLibrary() {
    fonts_.clear();
    if (TTF_WasInit()) TTF_Quit();
  }

  std::map<std::tuple<std::string, bool>, FontFile> files_;
  std::map<std::tuple<std::string, int, bool, bool>, std::unique_ptr<TTF_Font, FontCloser>> fonts_;
};

// Wider than any screen by far: a text this wide is not the game's own. It is refused rather
// than rendered into a picture of some hundred megabytes (a line of a million characters).
constexpr int kWidestText = 16384;

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

// The measure and the rendering, on the library given.
Size text_size_in(FontLibrary& library, const FontFace& face, std::string_view utf8) {
  TTF_Font* font = library.open(face);
  if (utf8.empty()) return Size{0, TTF_FontHeight(font)};
  const std::string text(utf8);
  int w = 0;
  int h = 0;
  if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0)
    throw std::runtime_error(std::string("cannot measure text: ") + TTF_GetError());
  if (w > kWidestText) throw std::runtime_error("text too wide to show");
  return Size{w, TTF_FontHeight(font)};
}

TextMask render_text_in(FontLibrary& library, const FontFace& face, std::string_view utf8) {
  TTF_Font* font = library.open(face);
  const Size size = text_size_in(library, face, utf8);
  TextMask mask;
  mask.width = size.width;
  mask.height = size.height;
  mask.coverage.assign(static_cast<std::size_t>(mask.width) * mask.height, 0);
  if (mask.width == 0) return mask;

  const std::string text(utf8);
  const SDL_Color white{255, 255, 255, 255};
  std::unique_ptr<SDL_Surface, SurfaceFree> surface(face.antialias
                                                        ? TTF_RenderUTF8_Blended(font, text.c_str(), white)
                                                        : TTF_RenderUTF8_Solid(font, text.c_str(), white));
  if (!surface) throw std::runtime_error(std::string("cannot render text: ") + TTF_GetError());

  SDL_Surface* s = surface.get();
  if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
  const int w = std::min(s->w, mask.width);
  const int h = std::min(s->h, mask.height);
  const auto* pixels = static_cast<const std::uint8_t*>(s->pixels);
  if (s->format->BytesPerPixel == 1) {
    // Solid rendering: palette index 0 is the background, anything else the ink.
    for (int y = 0; y < h; ++y) {
      const std::uint8_t* src = pixels + static_cast<std::size_t>(y) * s->pitch;
      std::uint8_t* dst = mask.coverage.data() + static_cast<std::size_t>(y) * mask.width;
      for (int x = 0; x < w; ++x) dst[x] = src[x] != 0 ? 255 : 0;
    }
  } else {
    const Uint32 amask = s->format->Amask;
    const int ashift = s->format->Ashift;
    for (int y = 0; y < h; ++y) {
      const auto* src = reinterpret_cast<const Uint32*>(pixels + static_cast<std::size_t>(y) * s->pitch);
      std::uint8_t* dst = mask.coverage.data() + static_cast<std::size_t>(y) * mask.width;
      for (int x = 0; x < w; ++x) dst[x] = static_cast<std::uint8_t>((src[x] & amask) >> ashift);
    }
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  return mask;
}

void prepare(const std::vector<FontFace>& faces, const std::string& sample) {
  FcInit();
  for (const FontFace& face : faces) {
    try {
      render_text_in(FontLibrary::unprepared(), face, sample);
    } catch (const std::exception&) {
      // Left for its first real use, which says what is wrong where the program can answer it.
    }
  }
}

}  // namespace

FontPreparation::FontPreparation(std::vector<FontFace> faces, std::string sample) {
  if (g_preparing) return;
  thread_ = std::thread([faces = std::move(faces), sample = std::move(sample)] { prepare(faces, sample); });
  g_preparing = &thread_;
}

FontPreparation::~FontPreparation() {
  if (g_preparing != &thread_) return;
  if (thread_.joinable()) thread_.join();
  g_preparing = nullptr;
}

std::string font_file(const FontFace& face) { return FontLibrary::instance().file(face).path; }

FontMetrics font_metrics(const FontFace& face) {
  TTF_Font* font = FontLibrary::instance().open(face);
  FontMetrics m;
  m.height = TTF_FontHeight(font);
  m.ascent = TTF_FontAscent(font);
  m.descent = -TTF_FontDescent(font);
  m.line_skip = TTF_FontLineSkip(font);
  return m;
}

Size text_size(const FontFace& face, std::string_view utf8) {
  return text_size_in(FontLibrary::instance(), face, utf8);
}

TextMask render_text(const FontFace& face, std::string_view utf8) {
  return render_text_in(FontLibrary::instance(), face, utf8);
}

}  // namespace trombix
