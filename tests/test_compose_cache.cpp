// The SDL backend's start points libX11's cache of the parsed Compose table at a private
// folder of the program's caches, unless the user or libX11's own rules decide otherwise.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "environment.h"
#include "platform/sdl/sdl_platform.h"

namespace trombix {
namespace {

using test::env;
using test::set_env;

// The variables the cache's place depends on, put back after the test.
class ComposeCache : public ::testing::Test {
 protected:
  ComposeCache() {
    std::string pattern = (std::filesystem::temp_directory_path() / "trombix-compose-XXXXXX").string();
    root_ = mkdtemp(pattern.data());
  }
  ~ComposeCache() override {
    set_env("XCOMPOSECACHE", saved_cache_);
    set_env("HOME", saved_home_);
    std::filesystem::remove_all(root_);
  }
  std::string root_;

 private:
  std::optional<std::string> saved_cache_ = env("XCOMPOSECACHE");
  std::optional<std::string> saved_home_ = env("HOME");
};

TEST_F(ComposeCache, APrivateFolderOfTheProgramsCachesUnlessTheUserOrLibX11DecideOtherwise) {
  namespace fs = std::filesystem;
  struct Case {
    const char* what;
    std::optional<std::string> asked;  // XCOMPOSECACHE before
    std::string home;                  // under the test's folder
    bool own_cache_folder;             // ~/.compose-cache is there
    uid_t uid;
    std::optional<std::string> after;  // XCOMPOSECACHE after, under the test's folder
  };
  const Case cases[] = {
      {"an ordinary user", std::nullopt, "plain", false, 1000, "plain/.cache/trombix/compose/"},
      {"a cache the user named", "/elsewhere", "named", false, 1000, std::nullopt},
      {"libX11's own folder in the home", std::nullopt, "own", true, 1000, std::nullopt},
      {"root, for whom libX11 keeps none", std::nullopt, "root", false, 0, std::nullopt},
      {"an '=' in the folder's name", std::nullopt, "a=b", false, 1000, std::nullopt},
  };
  for (const Case& c : cases) {
    const std::string home = root_ + "/" + c.home;
    ASSERT_TRUE(fs::create_directories(home));
    if (c.own_cache_folder) {
      ASSERT_TRUE(fs::create_directories(home + "/.compose-cache"));
    }
    set_env("XCOMPOSECACHE", c.asked);
    set_env("HOME", home);
    RuntimePlaces places;
    places.home = home;
    places.uid = c.uid;
    // Root owns what it likes: the folders made here are the pretended user's.
    places.ours = [](const struct stat& st) { return st.st_uid == getuid(); };
    const bool set = SdlPlatform::keep_compose_table_cached(places);
    const std::optional<std::string> expected =
        c.after ? std::optional<std::string>(root_ + "/" + *c.after) : c.asked;
    EXPECT_EQ(env("XCOMPOSECACHE"), expected) << c.what;
    EXPECT_EQ(set, c.after.has_value()) << c.what;
    if (c.after) {
      // The folder libX11 writes into is there, and nobody else's to enter: libX11 itself
      // takes none that others may write.
      struct stat st {};
      ASSERT_EQ(lstat((root_ + "/" + *c.after).c_str(), &st), 0) << c.what;
      EXPECT_TRUE(S_ISDIR(st.st_mode)) << c.what;
      EXPECT_EQ(st.st_mode & 0777, 0700u) << c.what;
    } else if (c.asked || c.uid == 0) {
      // Nothing is made for a cache that is not to be.
      EXPECT_FALSE(fs::exists(home + "/.cache/trombix/compose")) << c.what;
    }
  }
}

// A link planted where the folder goes is not followed: the table is parsed, as without a cache.
TEST_F(ComposeCache, NoCacheWhereTheFolderIsALink) {
  namespace fs = std::filesystem;
  const std::string home = root_ + "/home";
  ASSERT_TRUE(fs::create_directories(home + "/.cache/trombix"));
  ASSERT_TRUE(fs::create_directories(root_ + "/elsewhere"));
  ASSERT_EQ(symlink((root_ + "/elsewhere").c_str(), (home + "/.cache/trombix/compose").c_str()), 0);
  set_env("XCOMPOSECACHE", std::nullopt);
  set_env("HOME", home);
  RuntimePlaces places;
  places.home = home;
  places.uid = 1000;
  places.ours = [](const struct stat& st) { return st.st_uid == getuid(); };
  EXPECT_FALSE(SdlPlatform::keep_compose_table_cached(places));
  EXPECT_EQ(env("XCOMPOSECACHE"), std::nullopt);
}

}  // namespace
}  // namespace trombix
