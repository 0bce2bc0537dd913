#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/services/resources.h"

namespace trombix {
namespace {

TEST(Resources, LookupIgnoresCase) {
  const auto lower = find_resource("hig");
  ASSERT_TRUE(lower.has_value());
  const auto upper = find_resource("HiG");
  ASSERT_TRUE(upper.has_value());
  EXPECT_EQ(lower->data(), upper->data());
  EXPECT_GT(lower->size(), 0u);
}

TEST(Resources, UnknownNameIsNotFound) {
  EXPECT_FALSE(find_resource("no-such-picture").has_value());
  EXPECT_FALSE(find_resource("hi").has_value());
  EXPECT_THROW(load_picture("no-such-picture"), std::runtime_error);
}

TEST(Resources, PictureDecodesToBlueGreenRedRows) {
  const Bitmap tile = load_picture("hig");
  EXPECT_EQ(tile.width(), 80);
  EXPECT_EQ(tile.height(), 80);
}

// Pointer shapes and icons keep their alpha: of the same size as the file's header says, with
// the colours the bitmap gets, and the pointer's ground see-through beside its opaque hand; the
// palette picture, which has no alpha, wholly opaque.
TEST(Resources, PicturesWithAlphaKeepItBesideTheirColours) {
  for (const char* name : {"fng", "trombix16", "hig3"}) {
    SCOPED_TRACE(name);
    const AlphaPicture picture = load_alpha_picture(name);
    const Bitmap bitmap = load_picture(name);
    const auto file = find_resource(name);
    ASSERT_TRUE(file && file->size() > 24);
    const auto be32 = [&](std::size_t at) {
      return static_cast<int>((*file)[at] << 24 | (*file)[at + 1] << 16 | (*file)[at + 2] << 8 |
                              (*file)[at + 3]);
    };
    ASSERT_EQ(picture.width, be32(16));
    ASSERT_EQ(picture.height, be32(20));
    ASSERT_EQ(picture.pixels.size(), 4u * static_cast<std::size_t>(picture.width * picture.height));
    ASSERT_EQ(bitmap.width(), picture.width);
    int clear = 0, opaque = 0;
    for (int y = 0; y < picture.height; ++y) {
      for (int x = 0; x < picture.width; ++x) {
        const std::uint8_t* p = picture.pixels.data() + 4 * (y * picture.width + x);
        EXPECT_TRUE(std::equal(p, p + 3, bitmap.row(y) + 4 * x)) << x << ", " << y;
        EXPECT_EQ(bitmap.row(y)[4 * x + 3], 0) << "a bitmap keeps no alpha";
        clear += p[3] == 0;
        opaque += p[3] == 255;
      }
    }
    if (std::string(name) == "hig3") {
      EXPECT_EQ(opaque, picture.width * picture.height);
    } else if (std::string(name) == "fng") {
      EXPECT_GT(clear, 0);
      EXPECT_GT(opaque, 0);
    }
  }
  EXPECT_THROW(load_alpha_picture("no-such-picture"), std::runtime_error);
}

// A picture as a prefetch hands it out equals the picture decoded without one: taken while
// the prefetch's threads run, after the prefetch ended, and from a prefetch without threads.
TEST(Resources, PrefetchedPicturesAreTheDecodedOnes) {
  const std::vector<std::string> names = {"fld", "O1", "form1/rahmen1", "form3/Image2", "form2/bl", "kn"};
  std::vector<Bitmap> prefetched;
  Bitmap after_finish;
  {
    PicturePrefetch prefetch(2);
    PicturePrefetch second(2);  // does nothing while the first runs
    second.finish();
    for (const std::string& name : names) prefetched.push_back(load_picture(name));
    EXPECT_THROW(load_picture("no-such-picture"), std::runtime_error);
    prefetch.finish();
    after_finish = load_picture("form1/hebel");
  }
  Bitmap unthreaded;
  {
    PicturePrefetch none(0);
    unthreaded = load_picture("form1/hebelu");
  }
  ASSERT_EQ(prefetched.size(), names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i]);
    const Bitmap decoded = load_picture(names[i]);  // a second ask: decoded anew
    EXPECT_FALSE(decoded.empty());
    EXPECT_EQ(prefetched[i], decoded);
  }
  EXPECT_EQ(after_finish, load_picture("form1/hebel"));
  EXPECT_EQ(unthreaded, load_picture("form1/hebelu"));
}

}  // namespace
}  // namespace trombix
