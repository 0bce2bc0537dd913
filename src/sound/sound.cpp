#include "sound/sound.h"

namespace trombix {

void Sound::ger(std::string_view s, grton wie) {
  if (!m_.soundon || m_.gameover || m_.closed) return;
  device_.play_effect(s, wie == kPlayAndWait);
}

void Sound::musicplay() {
  if (!m_.soundon || m_.gameover || m_.closed) return;
  device_.music_open(musicpath_);
  device_.music_play();
}

void Sound::musicclose() { device_.music_close(); }

void Sound::tempo() {
  // A lost or closed game's roll has stopped: it is not sped up again.
  if (tempoup || m_.gameover || m_.closed) return;
  tempoup = true;
  device_.music_tempo(200);
}

}  // namespace trombix
