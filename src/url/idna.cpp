#include "url/idna.h"

#include "url/idn2_library.h"

#include <idn2.h>

#include <cstddef>
#include <cstdint>

namespace omb_desktop::url::detail {
namespace {

int lookup(std::string_view domain, int flags, std::string& ascii) {
  const Idn2Library* idn2 = idn2_library();
  // Without libidn2 no domain can be checked, so none is valid: a failure that the
  // fallbacks below never retry.
  if (idn2 == nullptr) return IDN2_MALLOC;
  const std::string text(domain);  // libidn2 wants a NUL-terminated string
  char* result = nullptr;
  const int rc = idn2->lookup_u8(reinterpret_cast<const std::uint8_t*>(text.c_str()),
                                 reinterpret_cast<std::uint8_t**>(&result), flags);
  if (rc == IDN2_OK) {
    ascii = result;
    idn2->free(result);
  }
  return rc;
}

// libidn2 applies the IDNA2008 lookup rules on top of UTS #46, which reject symbols and
// other characters that UTS #46 (and so every browser) accepts, e.g. U+2603 SNOWMAN.
bool is_idna2008_only_error(int rc) noexcept {
  return rc == IDN2_DISALLOWED || rc == IDN2_CONTEXTO || rc == IDN2_CONTEXTO_NO_RULE ||
         rc == IDN2_UNASSIGNED || rc == IDN2_TOO_BIG_DOMAIN;
}

// ß, ς, ZWNJ and ZWJ: the characters that transitional processing maps differently.
bool has_deviation_character(std::string_view label) noexcept {
  return label.find("\xC3\x9F") != std::string_view::npos || label.find("\xCF\x82") != std::string_view::npos ||
         label.find("\xE2\x80\x8C") != std::string_view::npos || label.find("\xE2\x80\x8D") != std::string_view::npos;
}

// One label (or a run of labels joined by non-ASCII full stops).
std::optional<std::string> label_to_ascii(std::string_view label) {
  std::string ascii;
  const int rc = lookup(label, IDN2_NONTRANSITIONAL, ascii);
  if (rc == IDN2_OK) return ascii;
  if (!is_idna2008_only_error(rc) || has_deviation_character(label)) return std::nullopt;
  // Without deviation characters transitional processing maps exactly as non-transitional
  // processing does, still applies the UTS #46 validity criteria, and leaves out the
  // IDNA2008 tests (the joiner test only concerns deviation characters).
  if (lookup(label, IDN2_TRANSITIONAL, ascii) != IDN2_OK) return std::nullopt;
  return ascii;
}

// Whether `text` (well-formed UTF-8) has a character of a right-to-left block: Hebrew to
// Arabic Extended, the Hebrew and Arabic presentation forms, and the right-to-left ranges of
// the supplementary planes. This covers every character of bidi class R, AL or AN.
bool has_right_to_left_character(std::string_view text) noexcept {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    char32_t cp = lead;
    std::size_t len = 1;
    if (lead >= 0xF0) {
      len = 4;
      cp = lead & 0x07U;
    } else if (lead >= 0xE0) {
      len = 3;
      cp = lead & 0x0FU;
    } else if (lead >= 0xC0) {
      len = 2;
      cp = lead & 0x1FU;
    }
    for (std::size_t k = 1; k < len && i + k < text.size(); ++k) {
      cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3FU);
    }
    i += len;
    if ((cp >= 0x0590 && cp <= 0x08FF) || (cp >= 0xFB1D && cp <= 0xFDFF) || (cp >= 0xFE70 && cp <= 0xFEFF) ||
        (cp >= 0x10800 && cp <= 0x10FFF) || (cp >= 0x1E800 && cp <= 0x1EFFF)) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::optional<std::string> domain_to_ascii(std::string_view domain) {
  std::string ascii;
  const int rc = lookup(domain, IDN2_NONTRANSITIONAL, ascii);
  if (rc == IDN2_OK) return ascii;
  // The fallback below skips libidn2's bidi test, so a domain with right-to-left text only
  // gets libidn2's own answer (a bidi domain name also restricts its left-to-right labels).
  if (!is_idna2008_only_error(rc) || has_right_to_left_character(domain)) return std::nullopt;
  // Label by label, so that the fallback for one label cannot hide another label's error
  // and no overall DNS length limit applies.
  ascii.clear();
  std::size_t start = 0;
  for (;;) {
    const std::size_t dot = domain.find('.', start);
    const std::string_view label =
        domain.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    const std::optional<std::string> converted = label_to_ascii(label);
    if (!converted) return std::nullopt;
    ascii += *converted;
    if (dot == std::string_view::npos) break;
    ascii += '.';
    start = dot + 1;
  }
  return ascii;
}

}  // namespace omb_desktop::url::detail
