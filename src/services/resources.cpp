#include "services/resources.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>

#include "base/resource_table.h"
#include "base/text.h"

namespace trombix {
namespace {}  // namespace

std::optional<std::span<const std::uint8_t>> find_resource(std::string_view name) {
  for (const ResourceEntry* e = kResourceTable; e->name != nullptr; ++e) {
    if (ascii_iequal(name, e->name)) {
      return std::span<const std::uint8_t>(e->begin, static_cast<std::size_t>(e->end - e->begin));
    }
  }
  return std::nullopt;
}

namespace {

Bitmap decode_picture(std::string_view name) {
  const auto bytes = find_resource(name);
  if (!bytes) throw std::runtime_error("missing picture resource \"" + std::string(name) + "\"");
  SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
  SDL_Surface* decoded = rw ? IMG_Load_RW(rw, 1) : nullptr;
  if (!decoded) {
    throw std::runtime_error("cannot decode picture resource \"" + std::string(name) +
                             "\": " + IMG_GetError());
  }
  // SDL's BGR24 is the byte order blue, green, red in memory: our pixels without their
  // fourth byte.
  SDL_Surface* bgr = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_BGR24, 0);
  SDL_FreeSurface(decoded);
  if (!bgr) throw std::runtime_error("cannot convert picture \"" + std::string(name) + "\"");
  Bitmap out(bgr->w, bgr->h);
  SDL_LockSurface(bgr);
  for (int y = 0; y < bgr->h; ++y) {
    const std::uint8_t* in = static_cast<const std::uint8_t*>(bgr->pixels) + y * bgr->pitch;
    std::uint8_t* row = out.row(y);
    for (int x = 0; x < bgr->w; ++x, in += 3, row += Bitmap::kBytesPerPixel) std::memcpy(row, in, 3);
  }
  SDL_UnlockSurface(bgr);
  SDL_FreeSurface(bgr);
  return out;
}

}  // namespace

Bitmap load_picture(std::string_view name) {
  // The reels' symbols are asked for dozens of times whenever their strips are drawn; a
  // picture asked for a second time is kept decoded. The others, asked for once, are not.
  static std::mutex lock;
  static std::set<std::string, std::less<>> asked;
  static std::map<std::string, Bitmap, std::less<>> kept;
  {
    std::lock_guard<std::mutex> guard(lock);
    if (const auto it = kept.find(name); it != kept.end()) return it->second;
  }
  Bitmap picture = decode_picture(name);
  std::lock_guard<std::mutex> guard(lock);
  if (!asked.emplace(name).second) kept.emplace(std::string(name), picture);
  return picture;
}

}  // namespace trombix
