#pragma once
// The demo site: a small made-up catalogue served the way the real site serves its
// /api/v1 interface, with book texts, playable test tones and item pages of its own.
// Everything here was written for the demo.
#include <string>

namespace omb_demo {

struct Request {
  std::string path;     // decoded, without the query
  std::string query;    // the "q" parameter, "" when absent
  std::string profile;  // the "profile" parameter, else the omb_profile cookie, else ""
  std::string origin;   // "http://HOST:PORT" as the client reached us: absolute addresses use it
};

struct Answer {
  int status = 200;
  std::string content_type;
  std::string body;
};

// Answers one GET request.
[[nodiscard]] Answer respond(const Request& request);

}  // namespace omb_demo
