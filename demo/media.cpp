/*
 * Builds media bytes in memory. tone_wav writes a 44-byte RIFF/WAVE header and then 16-bit
 * little-endian samples through the put_ helpers. single_segment_playlist formats an HLS text
 * naming one segment.
 */
#include "media.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace omb_demo {

namespace {

// WAV fields are little-endian, so the low byte goes first.
void put_u16(std::string& out, std::uint16_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>(v >> 8);
}

void put_u32(std::string& out, std::uint32_t v) {
  put_u16(out, static_cast<std::uint16_t>(v & 0xFFFF));
  put_u16(out, static_cast<std::uint16_t>(v >> 16));
}

}  // namespace

std::string tone_wav(unsigned hertz, double seconds) {
  constexpr std::uint32_t kRate = 22050;
  // The sample count is truncated: 1.5 seconds gives 33075 samples and 66150 data bytes.
  const auto samples = static_cast<std::uint32_t>(seconds * kRate);
  const std::uint32_t data_bytes = samples * 2;
  std::string out;
  out.reserve(44 + data_bytes);
  out += "RIFF";
  // The RIFF size is the file size less its first 8 bytes, so 44 - 8 = 36 plus the data.
  put_u32(out, 36 + data_bytes);
  out += "WAVEfmt ";
  put_u32(out, 16);         // format chunk size
  put_u16(out, 1);          // PCM
  put_u16(out, 1);          // mono
  put_u32(out, kRate);
  put_u32(out, kRate * 2);  // bytes per second
  put_u16(out, 2);          // bytes per frame
  put_u16(out, 16);         // bits per sample
  out += "data";
  put_u32(out, data_bytes);
  // The fade is 1102.5 samples, and the envelope is the smallest of 1, the ramp up from the start
  // and the ramp down to the end.
  const double fade = 0.05 * kRate;
  for (std::uint32_t i = 0; i < samples; ++i) {
    const double envelope =
        std::min({1.0, static_cast<double>(i) / fade, static_cast<double>(samples - i) / fade});
    const double value = 0.3 * envelope *
                         std::sin(2 * std::numbers::pi * hertz * static_cast<double>(i) / kRate);
    // The peak is 0.3 × 32767 ≈ 9830. Casting to uint16 keeps the two's-complement bits.
    const auto sample = static_cast<std::int16_t>(std::lround(value * 32767));
    put_u16(out, static_cast<std::uint16_t>(sample));
  }
  return out;
}

std::string single_segment_playlist(std::string_view segment, double seconds) {
  // TARGETDURATION must be a whole number, so seconds are rounded up: 2.5 gives TARGETDURATION:3
  // with EXTINF:2.5.
  return fmt::format(
      "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:{}\n#EXT-X-MEDIA-SEQUENCE:0\n"
      "#EXTINF:{:.1f},\n{}\n#EXT-X-ENDLIST\n",
      static_cast<int>(std::ceil(seconds)), seconds, segment);
}

}  // namespace omb_demo
