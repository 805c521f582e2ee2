// The build without sound: there is no player, so hosts fall back to the bell.
#include "frontends/sound/tone_player.h"

namespace sound {

std::unique_ptr<TonePlayer> MakeTonePlayer(bool /*mute*/) {
  return nullptr;
}

}  // namespace sound
