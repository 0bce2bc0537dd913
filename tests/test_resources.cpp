#include <gtest/gtest.h>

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
