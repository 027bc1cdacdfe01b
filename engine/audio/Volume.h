// Internal to engine/audio: the one rule both players apply to a volume.
#pragma once

namespace engine::audio_detail {

/// Brings a volume into 0..1; NaN counts as silence.
inline float clampVolume(float volume) {
  if (!(volume > 0.f)) return 0.f;
  return volume > 1.f ? 1.f : volume;
}

}  // namespace engine::audio_detail
