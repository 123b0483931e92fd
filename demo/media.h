#pragma once
// Media the demo site serves so that a real player has something to play: test tones as
// WAV files, and HLS playlists whose one segment is such a tone.
#include <string>
#include <string_view>

namespace omb_demo {

// A 16-bit mono WAV file of a sine tone that fades in and out.
[[nodiscard]] std::string tone_wav(unsigned hertz, double seconds);

// An HLS playlist (version 3, ended) with `segment` as its only segment.
[[nodiscard]] std::string single_segment_playlist(std::string_view segment, double seconds);

}  // namespace omb_demo
