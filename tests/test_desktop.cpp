// What the SDL backend takes from the desktop it runs on: the video driver it runs on whatever
// the environment asks, the pixels of screens of other depths than ours, and the XSETTINGS
// manager's window scale.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/sdl/pixel_layout.h"
#include "platform/sdl/video_driver.h"
#include "platform/sdl/xsettings.h"

namespace trombix {
namespace {

TEST(Desktop, WaylandAskedForRunsOnX11AndOtherDriversStayAsAsked) {
  struct Case {
    const char* asked;
    const char* driver;
  };
  const Case cases[] = {
      {nullptr, "x11"},
      {"", "x11"},
      {"wayland", "x11"},
      {"Wayland", "x11"},
      {"wayland,x11", "x11"},
      {"x11,wayland", "x11"},
      {"x11", "x11"},
      // Asked for on purpose: the benchmarks' and the tests' drivers.
      {"dummy", "dummy"},
      {"offscreen", "offscreen"},
      {"wayland,dummy", "dummy"},
      {",,", "x11"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked ? c.asked : "(not set)");
    EXPECT_EQ(video_driver_for(c.asked), c.driver);
  }
}

// Our word of the colour RGB(r, g, b).
constexpr std::uint32_t word(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return r << 16 | g << 8 | b;
}

TEST(Desktop, SixteenBitsKeepTheTopBitsOfEachChannel) {
  const auto layout = PixelLayout::of(2, 0xF800, 0x07E0, 0x001F);
  ASSERT_TRUE(layout);
  EXPECT_FALSE(layout->ours());
  EXPECT_EQ(layout->pixel(word(255, 255, 255)), 0xFFFFu);
  EXPECT_EQ(layout->pixel(word(0, 0, 0)), 0u);
  EXPECT_EQ(layout->pixel(word(255, 0, 0)), 0xF800u);
  EXPECT_EQ(layout->pixel(word(0, 255, 0)), 0x07E0u);
  // 0x12 >> 3 = 2, 0x34 >> 2 = 13, 0x56 >> 3 = 10; the low bits of each are dropped.
  EXPECT_EQ(layout->pixel(word(0x12, 0x34, 0x56)), (2u << 11) | (13u << 5) | 10u);
  EXPECT_EQ(layout->pixel(word(0x17, 0x37, 0x57)), (2u << 11) | (13u << 5) | 10u);
  EXPECT_EQ(layout->pixel(word(0x18, 0x38, 0x58)), (3u << 11) | (14u << 5) | 11u);
}

TEST(Desktop, ThirtyBitsGiveBackEveryChannelInTheirTopBitsAndKeepWhiteWhite) {
  const auto layout = PixelLayout::of(4, 0x3FF00000, 0x000FFC00, 0x000003FF);
  ASSERT_TRUE(layout);
  EXPECT_FALSE(layout->ours());
  EXPECT_EQ(layout->pixel(word(255, 255, 255)), 0x3FFFFFFFu);
  EXPECT_EQ(layout->pixel(word(0, 0, 0)), 0u);
  // 0x12 becomes 0x048 (its bits, then its top two again), 0x34 0x0D0, 0x56 0x159.
  EXPECT_EQ(layout->pixel(word(0x12, 0x34, 0x56)), (0x048u << 20) | (0x0D0u << 10) | 0x159u);
  for (std::uint32_t v = 0; v < 256; ++v) {
    const std::uint32_t p = layout->pixel(word(v, 255 - v, v / 2));
    ASSERT_EQ(p >> 22 & 0xFF, v);
    ASSERT_EQ(p >> 12 & 0xFF, 255 - v);
    ASSERT_EQ(p >> 2 & 0xFF, v / 2);
  }
}

TEST(Desktop, OurOwnLayoutIsCopiedAndWhatCannotBeDrawnHasNoLayout) {
  const auto ours = PixelLayout::of(4, 0xFF0000, 0xFF00, 0xFF);
  ASSERT_TRUE(ours);
  EXPECT_TRUE(ours->ours());
  EXPECT_EQ(ours->pixel(word(0x12, 0x34, 0x56)), 0x123456u);
  const auto swapped = PixelLayout::of(4, 0xFF, 0xFF00, 0xFF0000);
  ASSERT_TRUE(swapped);
  EXPECT_FALSE(swapped->ours());
  EXPECT_EQ(swapped->pixel(word(0x12, 0x34, 0x56)), 0x563412u);
  EXPECT_FALSE(PixelLayout::of(1, 0xE0, 0x1C, 0x03));         // 8 bits a pixel
  EXPECT_FALSE(PixelLayout::of(4, 0, 0, 0));                  // a palette has no masks
  EXPECT_FALSE(PixelLayout::of(3, 0xFF0000, 0xFF00, 0xFF));   // 24 bits a pixel, packed
  EXPECT_FALSE(PixelLayout::of(2, 0xF801, 0x07E0, 0x001E));   // a channel with a gap
  EXPECT_FALSE(PixelLayout::of(2, 0xF800, 0x0FE0, 0x001F));   // channels that overlap
  EXPECT_FALSE(PixelLayout::of(2, 0xF8000, 0x07E0, 0x001F));  // a mask beyond the pixel
}

TEST(Desktop, ConvertedPixelsBecomeBlocksAtALargerFactor) {
  const auto layout = PixelLayout::of(2, 0xF800, 0x07E0, 0x001F);
  ASSERT_TRUE(layout);
  // Two rows of two of our pixels, with a row pitch longer than the pixels.
  std::vector<std::uint32_t> src = {word(255, 0, 0), word(0, 0, 255),     0xDEADBEEF,
                                    word(0, 255, 0), word(255, 255, 255), 0xDEADBEEF};
  const int src_pitch = 3 * 4;
  std::vector<std::uint16_t> dst(4 * 4 + 4, 0x1234);  // 4 x 4, and a guard after it
  std::vector<std::uint8_t> scratch;
  write_pixels(reinterpret_cast<const std::uint8_t*>(src.data()), src_pitch, 2, 2, *layout, 2,
               reinterpret_cast<std::uint8_t*>(dst.data()), 4 * 2, scratch);
  const std::uint16_t want[4][4] = {{0xF800, 0xF800, 0x001F, 0x001F},
                                    {0xF800, 0xF800, 0x001F, 0x001F},
                                    {0x07E0, 0x07E0, 0xFFFF, 0xFFFF},
                                    {0x07E0, 0x07E0, 0xFFFF, 0xFFFF}};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(dst[static_cast<std::size_t>(y * 4 + x)], want[y][x]) << x << "," << y;
  for (std::size_t i = 16; i < dst.size(); ++i) EXPECT_EQ(dst[i], 0x1234) << "written past the rows";
  // At 1 x, into rows longer than the pixels: nothing beside them changes.
  std::vector<std::uint16_t> narrow(2 * 3, 0x1234);
  write_pixels(reinterpret_cast<const std::uint8_t*>(src.data()), src_pitch, 2, 2, *layout, 1,
               reinterpret_cast<std::uint8_t*>(narrow.data()), 3 * 2, scratch);
  EXPECT_EQ(narrow, (std::vector<std::uint16_t>{0xF800, 0x001F, 0x1234, 0x07E0, 0xFFFF, 0x1234}));
}

// The settings of an XSETTINGS manager, written in the byte order asked for.
class SettingsBlob {
 public:
  explicit SettingsBlob(bool big) : big_(big) {
    bytes_.push_back(big ? 1 : 0);
    bytes_.insert(bytes_.end(), 3, 0);
    card(4, 7);  // serial
    card(4, 0);  // the count, written by bytes()
  }
  SettingsBlob& integer(const std::string& name, std::uint32_t value) {
    head(0, name);
    card(4, value);
    return *this;
  }
  SettingsBlob& string(const std::string& name, const std::string& value) {
    head(1, name);
    card(4, static_cast<std::uint32_t>(value.size()));
    text(value);
    return *this;
  }
  SettingsBlob& color(const std::string& name) {
    head(2, name);
    card(4, 0x11112222);
    card(4, 0x3333FFFF);
    return *this;
  }
  // With the count of the settings in its place.
  std::vector<std::uint8_t> bytes() const {
    std::vector<std::uint8_t> out = bytes_;
    for (int i = 0; i < 4; ++i) {
      const int shift = big_ ? 8 * (3 - i) : 8 * i;
      out[8 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(count_ >> shift);
    }
    return out;
  }

 private:
  void head(std::uint8_t type, const std::string& name) {
    bytes_.push_back(type);
    bytes_.push_back(0);
    card(2, static_cast<std::uint32_t>(name.size()));
    text(name);
    card(4, 3);  // last change
    ++count_;
  }
  void card(int n, std::uint32_t v) {
    for (int i = 0; i < n; ++i) {
      const int shift = big_ ? 8 * (n - 1 - i) : 8 * i;
      bytes_.push_back(static_cast<std::uint8_t>(v >> shift));
    }
  }
  void text(const std::string& s) {
    bytes_.insert(bytes_.end(), s.begin(), s.end());
    while (bytes_.size() % 4) bytes_.push_back(0);
  }
  bool big_;
  std::uint32_t count_ = 0;
  std::vector<std::uint8_t> bytes_;
};

TEST(Desktop, TheWindowScaleIsReadAmongTheManagersOtherSettingsInEitherByteOrder) {
  for (const bool big : {false, true}) {
    SCOPED_TRACE(big ? "most significant byte first" : "least significant byte first");
    const std::vector<std::uint8_t> blob = SettingsBlob(big)
                                               .string("Net/ThemeName", "Adwaita")
                                               .color("Gtk/Color")
                                               .integer("Xft/DPI", 147456)
                                               .integer("Gdk/WindowScalingFactor", 2)
                                               .bytes();
    EXPECT_EQ(xsettings_integer(blob, "Gdk/WindowScalingFactor"), 2);
    EXPECT_EQ(xsettings_integer(blob, "Xft/DPI"), 147456);
    EXPECT_EQ(xsettings_integer(blob, "Net/ThemeName"), std::nullopt);  // a string, no integer
    EXPECT_EQ(xsettings_integer(blob, "Gdk/Window"), std::nullopt);
    // Cut anywhere before the value's end: no value, and nothing read past the end.
    const std::size_t whole = blob.size();
    for (std::size_t n = 0; n < whole; ++n) {
      const std::span<const std::uint8_t> cut(blob.data(), n);
      EXPECT_EQ(xsettings_integer(cut, "Gdk/WindowScalingFactor"), std::nullopt) << n << " bytes";
    }
  }
  // A byte order of neither kind, and a setting of an unknown type before the one looked for.
  std::vector<std::uint8_t> odd = SettingsBlob(false).integer("Gdk/WindowScalingFactor", 3).bytes();
  EXPECT_EQ(xsettings_integer(odd, "Gdk/WindowScalingFactor"), 3);
  odd[0] = 2;
  EXPECT_EQ(xsettings_integer(odd, "Gdk/WindowScalingFactor"), std::nullopt);
  std::vector<std::uint8_t> unknown = SettingsBlob(false).integer("Gdk/WindowScalingFactor", 3).bytes();
  unknown[12] = 9;
  EXPECT_EQ(xsettings_integer(unknown, "Gdk/WindowScalingFactor"), std::nullopt);
}

}  // namespace
}  // namespace trombix
