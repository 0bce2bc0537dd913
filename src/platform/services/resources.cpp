#include "platform/services/resources.h"

#include <png.h>

#include <condition_variable>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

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

// Decodes the PNG resource of that name through libpng into rows of four bytes a pixel, blue,
// green, red and alpha; pixels(width, height) gives the memory, packed rows of 4 * width bytes,
// and is called once.
template <typename Pixels>
void decode_png(std::string_view name, Pixels&& pixels) {
  const auto bytes = find_resource(name);
  if (!bytes) throw std::runtime_error("missing picture resource \"" + std::string(name) + "\"");
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  const auto failed = [&](const char* what) {
    const std::string message(image.message);
    png_image_free(&image);
    return std::runtime_error(std::string(what) + " picture resource \"" + std::string(name) +
                              "\": " + message);
  };
  if (!png_image_begin_read_from_memory(&image, bytes->data(), bytes->size())) throw failed("cannot decode");
  image.format = PNG_FORMAT_BGRA;
  std::uint8_t* out = pixels(static_cast<int>(image.width), static_cast<int>(image.height));
  if (!png_image_finish_read(&image, nullptr, out, 0, nullptr)) throw failed("cannot decode");
}

Bitmap decode_picture(std::string_view name) {
  // Straight into the bitmap's rows, whose fourth byte stays 0: libpng fills it with alpha,
  // which a bitmap does not keep.
  Bitmap out;
  decode_png(name, [&out](int width, int height) {
    out = Bitmap(width, height);
    return out.row(0);
  });
  for (int y = 0; y < out.height(); ++y) {
    std::uint8_t* row = out.row(y);
    for (int x = 0; x < out.width(); ++x) row[Bitmap::kBytesPerPixel * x + 3] = 0;
  }
  return out;
}

// The pictures a prefetch decodes, each taken by its first asker. All of it under the lock.
struct Prefetched {
  enum class State { waiting, decoding, done, failed, taken };
  struct Picture {
    std::string_view name;  // the resource table's own
    State state = State::waiting;
    Bitmap pixels;
  };
  std::vector<Picture> pictures;
  std::size_t next = 0;  // the first picture no thread has begun
  std::condition_variable decoded;
  std::vector<std::thread> threads;
};

std::mutex g_lock;
std::set<std::string, std::less<>> g_asked;
std::map<std::string, Bitmap, std::less<>> g_kept;
Prefetched* g_prefetched = nullptr;

// A prefetching thread: decodes the pictures no one has begun, in the table's order.
void prefetch_pictures(Prefetched* p) {
  std::unique_lock<std::mutex> guard(g_lock);
  while (p->next < p->pictures.size()) {
    Prefetched::Picture& picture = p->pictures[p->next++];
    if (picture.state != Prefetched::State::waiting) continue;
    picture.state = Prefetched::State::decoding;
    guard.unlock();
    Bitmap pixels;
    bool ok = true;
    try {
      pixels = decode_picture(picture.name);
    } catch (const std::exception&) {
      ok = false;  // its asker decodes it again and hears why it fails
    }
    guard.lock();
    picture.pixels = std::move(pixels);
    picture.state = ok ? Prefetched::State::done : Prefetched::State::failed;
    p->decoded.notify_all();
  }
}

// The prefetched picture of that name, once its decoding is over; none when the prefetch has
// none for the asker (then the asker decodes it).
std::optional<Bitmap> take_prefetched(std::unique_lock<std::mutex>& guard, std::string_view name) {
  if (!g_prefetched) return std::nullopt;
  Prefetched& p = *g_prefetched;
  for (Prefetched::Picture& picture : p.pictures) {
    if (!ascii_iequal(picture.name, name)) continue;
    if (picture.state == Prefetched::State::waiting) picture.state = Prefetched::State::taken;
    p.decoded.wait(guard, [&picture] { return picture.state != Prefetched::State::decoding; });
    if (picture.state != Prefetched::State::done) return std::nullopt;
    picture.state = Prefetched::State::taken;
    return std::move(picture.pixels);
  }
  return std::nullopt;
}

bool is_png(std::span<const std::uint8_t> bytes) {
  static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  return bytes.size() >= 8 && std::memcmp(bytes.data(), kSignature, 8) == 0;
}

}  // namespace

AlphaPicture load_alpha_picture(std::string_view name) {
  AlphaPicture out;
  decode_png(name, [&out](int width, int height) {
    out.width = width;
    out.height = height;
    out.pixels.resize(4 * static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    return out.pixels.data();
  });
  return out;
}

Bitmap load_picture(std::string_view name) {
  // A picture asked for a second time is likely to be asked for again: it is kept decoded.
  // The others, asked for once, are not.
  std::unique_lock<std::mutex> guard(g_lock);
  if (const auto it = g_kept.find(name); it != g_kept.end()) return it->second;
  std::optional<Bitmap> picture = take_prefetched(guard, name);
  if (!picture) {
    guard.unlock();
    picture = decode_picture(name);
    guard.lock();
  }
  if (!g_asked.emplace(name).second) g_kept.emplace(std::string(name), *picture);
  return std::move(*picture);
}

PicturePrefetch::PicturePrefetch(int threads) {
  auto p = std::make_unique<Prefetched>();
  for (const ResourceEntry* e = kResourceTable; e->name != nullptr; ++e) {
    if (is_png(std::span<const std::uint8_t>(e->begin, static_cast<std::size_t>(e->end - e->begin))))
      p->pictures.push_back(Prefetched::Picture{e->name, Prefetched::State::waiting, Bitmap()});
  }
  std::lock_guard<std::mutex> guard(g_lock);
  if (g_prefetched) return;
  for (int i = 0; i < threads; ++i) {
    try {
      p->threads.emplace_back(prefetch_pictures, p.get());
    } catch (const std::system_error&) {
      break;  // the askers decode what no thread does
    }
  }
  g_prefetched = p.release();
  active_ = true;
}

PicturePrefetch::~PicturePrefetch() { finish(); }

void PicturePrefetch::finish() {
  if (!std::exchange(active_, false)) return;
  Prefetched* p = nullptr;
  {
    std::lock_guard<std::mutex> guard(g_lock);
    if (!g_prefetched) return;
    p = g_prefetched;
    p->next = p->pictures.size();  // no thread begins another
  }
  for (std::thread& t : p->threads) t.join();
  std::lock_guard<std::mutex> guard(g_lock);
  g_prefetched = nullptr;
  delete p;
}

}  // namespace trombix
