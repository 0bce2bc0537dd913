// The SDL backend's start forks nothing: where no session bus runs, the session-bus address
// becomes one no transport takes, and a bus that does run is left to be found.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "environment.h"
#include "platform/sdl/sdl_platform.h"
#include "real_time_bound.h"

namespace trombix {
namespace {

using test::env;
using test::set_env;

TEST(SessionBus, OnlyAMissingBusGetsTheAddressNoTransportTakes) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / ("trombix-bus-" + std::to_string(getpid()));
  fs::create_directories(folder / "with");
  fs::create_directories(folder / "without");
  fs::create_directories(folder / "file");
  {
    // A listening socket where libdbus looks for the session's bus.
    const int s = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(s, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = (folder / "with" / "bus").string();
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    close(s);
  }
  std::FILE* plain = std::fopen((folder / "file" / "bus").c_str(), "w");
  ASSERT_NE(plain, nullptr);
  std::fclose(plain);

  struct Case {
    std::optional<std::string> address;
    std::optional<std::string> runtime;
    std::optional<std::string> after;
  };
  const Case cases[] = {
      {"unix:path=/run/user/1000/bus", (folder / "without").string(), "unix:path=/run/user/1000/bus"},
      {std::nullopt, (folder / "with").string(), std::nullopt},
      {std::nullopt, (folder / "without").string(), "disabled:"},
      {std::nullopt, (folder / "file").string(), "disabled:"},  // not a socket
      {std::nullopt, std::nullopt, "disabled:"},
  };
  const auto saved_address = env("DBUS_SESSION_BUS_ADDRESS");
  const auto saved_runtime = env("XDG_RUNTIME_DIR");
  for (const Case& c : cases) {
    set_env("DBUS_SESSION_BUS_ADDRESS", c.address);
    set_env("XDG_RUNTIME_DIR", c.runtime);
    {
      // A look that launched a bus, or waited at its socket, could keep the test waiting.
      const test::RealTimeBound bound("the look for a session bus", std::chrono::milliseconds(5000));
      SdlPlatform::leave_session_bus_unlaunched();
    }
    EXPECT_EQ(env("DBUS_SESSION_BUS_ADDRESS"), c.after) << c.runtime.value_or("no runtime folder");
  }
  set_env("DBUS_SESSION_BUS_ADDRESS", saved_address);
  set_env("XDG_RUNTIME_DIR", saved_runtime);
  fs::remove_all(folder);
}

}  // namespace
}  // namespace trombix
