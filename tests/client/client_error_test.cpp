/*
 * Checks each ClientError factory. The message puts the URL and the top cause's text into a fixed
 * sentence, and causes() lists the cause's own message followed by its nested entries. api_status
 * is built from a code and text rather than a cause, so it has no causes.
 */
#include "client/client_error.h"

#include <gtest/gtest.h>

namespace omb_desktop::client {
namespace {

TEST(ClientError, MessagesAndCauses) {
  // transport carries one nested entry, showing that causes() flattens the message and its nested
  // list into one list.
  const core::Cause parser{"invalid port number", {}};
  const core::Cause transport{"connection refused", {"deeper"}};
  struct Case {
    ClientError error;
    std::string message;
    std::vector<std::string> causes;
  };
  const std::vector<Case> cases = {
      {ClientError::invalid_url("http://x:99999", parser),
       "invalid URL 'http://x:99999': invalid port number",
       {"invalid port number"}},
      {ClientError::http("https://a/b?q=1", transport),
       "HTTP request failed for https://a/b?q=1: connection refused",
       {"connection refused", "deeper"}},
      {ClientError::api_status("https://a/b", 404, "gone"),
       "server returned HTTP 404 for https://a/b: gone",
       {}},
      {ClientError::decode("https://a/b",
                           core::Cause{"trailing characters at line 1 column 3", {}}),
       "failed to decode JSON from https://a/b: trailing characters at line 1 column 3",
       {"trailing characters at line 1 column 3"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.error.message(), c.message);
    EXPECT_EQ(c.error.causes(), c.causes) << c.message;
  }
}

}  // namespace
}  // namespace omb_desktop::client
