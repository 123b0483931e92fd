/*
 * Checks profile_id_problem, which gives std::nullopt for an id it takes and otherwise one fixed
 * sentence for the first rule the id breaks. Ids may hold '&', '=', '/', ':' and multibyte UTF-8.
 * They are refused when empty, over the byte limit, not UTF-8, or holding C0, DEL or C1 controls,
 * Unicode white space, ';' or ','.
 */
#include "config/profile_id.h"

#include <gtest/gtest.h>

#include <string>

namespace omb_desktop::config {
namespace {

TEST(ProfileId, TakesShortTextsWithoutControlsBlanksOrCookieSeparators) {
  // An id of exactly kMaxProfileIdBytes bytes is taken, so the limit is inclusive; the refused
  // table adds one byte.
  const std::string taken[] = {"kids",  "teen-2",
                               "a&b=c", "\xC3\xA9t\xC3\xA9",
                               "x/y:z", std::string(kMaxProfileIdBytes, 'p')};
  for (const auto& id : taken) {
    EXPECT_EQ(profile_id_problem(id), std::nullopt) << id;
  }
  struct Case {
    std::string id;
    std::string_view problem;
  };
  // The 614400-byte run of escapes (600 << 10) breaks the control rule too, yet reports the size,
  // so length is checked first.
  const Case refused[] = {
      {"", "a profile id cannot be empty"},
      {std::string(kMaxProfileIdBytes + 1, 'p'), "a profile id holds at most 256 bytes"},
      {std::string(600 << 10, '\x1b'), "a profile id holds at most 256 bytes"},
      {"kid\xFF", "a profile id must be UTF-8"},
      {"kid\n", "a profile id cannot hold control characters"},
      {std::string("kid\0x", 5), "a profile id cannot hold control characters"},
      {"kid\x7f", "a profile id cannot hold control characters"},
      {"kid\u0085", "a profile id cannot hold control characters"},
      {"kid\u009b", "a profile id cannot hold control characters"},
      {"kid 1", "a profile id cannot hold white space"},
      {"kid\u00a0"
       "1",
       "a profile id cannot hold white space"},
      {"kid\u3000", "a profile id cannot hold white space"},
      {"kid; admin=1", "a profile id cannot hold ';' or ','"},
      {"kid,admin", "a profile id cannot hold ';' or ','"},
  };
  for (const auto& c : refused) {
    // substr(0, 40) keeps the failure line short for the long ids.
    EXPECT_EQ(profile_id_problem(c.id), c.problem) << c.id.substr(0, 40);
  }
}

}  // namespace
}  // namespace omb_desktop::config
