#pragma once
#include <string>
#include <string_view>

#include "core/view.h"
#include "platform/platform.h"

namespace trombix {

// How an effect plays: kPlayAndWait or kPlayAndGoOn.
using grton = int;

// The effects and the drum roll, silent while sound is off or the game is lost.
class Sound : public Effects {
 public:
  Sound(const Machine& machine, SoundDevice& device) : m_(machine), device_(device) {}

  // Where the drum-roll file lies.
  void setmusicpath(std::string path) { musicpath_ = std::move(path); }

  void ger(std::string_view s, grton wie) override;
  void musicplay() override;
  void musicclose() override;
  // The drum roll's tempo rises to 200 once per spin.
  void tempo() override;
  void resettempo() override { tempoup = false; }
  bool tempoup = false;

 private:
  const Machine& m_;
  SoundDevice& device_;
  std::string musicpath_;
};

}  // namespace trombix
