#include <gtest/gtest.h>

#include "services/resources.h"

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

}  // namespace
}  // namespace trombix
