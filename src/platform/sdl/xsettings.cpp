/*
 * Looks up one integer setting by name in a serialized settings block. A cursor walks the bytes
 * once from the front, so each field has to be consumed in order, wanted or not. A read that would
 * overrun makes the cursor fail for good, and later reads then give zero or empty text.
 */
#include "platform/sdl/xsettings.h"

#include <string_view>

namespace trombix {

namespace {

// Reads the data in the byte order they announce, never past their end.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> data) : data_(data) {}
  bool ok() const { return ok_; }
  void set_big_endian(bool big) { big_ = big; }
  std::uint32_t card(int bytes) {
    if (!take(static_cast<std::size_t>(bytes))) return 0;
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) {
      // take() has already moved at_ past the value, so the bytes are indexed back from it: 01 02
      // gives 0x0102 big-endian, else 0x0201.
      const std::uint32_t b = data_[at_ - static_cast<std::size_t>(bytes) + static_cast<std::size_t>(i)];
      v |= big_ ? b << (8 * (bytes - 1 - i)) : b << (8 * i);
    }
    return v;
  }
  std::string_view text(std::size_t length) {
    if (!take(length)) return {};
    return std::string_view(reinterpret_cast<const char*>(data_.data() + at_ - length), length);
  }
  void skip(std::size_t bytes) { take(bytes); }
  // To the next multiple of four from the start.
  void align() { take((4 - at_ % 4) % 4); }

 private:
  bool take(std::size_t bytes) {
    // at_ never exceeds the size, so this subtraction cannot wrap.
    if (!ok_ || data_.size() - at_ < bytes) {
      ok_ = false;
      return false;
    }
    at_ += bytes;
    return true;
  }
  std::span<const std::uint8_t> data_;
  std::size_t at_ = 0;
  bool big_ = false;
  bool ok_ = true;
};

constexpr std::uint8_t kInteger = 0, kString = 1, kColor = 2;

}  // namespace

std::optional<std::int32_t> xsettings_integer(std::span<const std::uint8_t> data, std::string_view name) {
  Reader in(data);
  const std::uint32_t order = in.card(1);
  if (order > 1) return std::nullopt;
  in.set_big_endian(order == 1);
  in.skip(3);
  in.card(4);  // the manager's serial
  const std::uint32_t count = in.card(4);
  // Checking ok() keeps a huge count from looping on after the data end.
  for (std::uint32_t i = 0; i < count && in.ok(); ++i) {
    const std::uint32_t type = in.card(1);
    in.skip(1);
    const std::string_view setting = in.text(in.card(2));
    // A five-byte name starting at offset 16 ends at 21; three bytes are skipped to reach 24.
    in.align();
    in.card(4);  // the serial of its last change
    switch (type) {
      case kInteger: {
        const std::uint32_t value = in.card(4);
        // Without ok(), a truncated value would pass for 0.
        if (in.ok() && setting == name) return static_cast<std::int32_t>(value);
        break;
      }
      case kString:
        in.text(in.card(4));
        in.align();
        break;
      case kColor: in.skip(8); break;
      // An unknown type has no known length, so the next setting cannot be located.
      default: return std::nullopt;
    }
  }
  return std::nullopt;
}

}  // namespace trombix
