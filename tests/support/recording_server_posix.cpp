// The TLS form of the test server. The HTTP library has TLS (through OpenSSL) only in the
// Linux and macOS test builds.
#include "support/recording_server.h"

#include <stdexcept>

namespace omb_desktop::testing {

RecordingServer::RecordingServer(const std::filesystem::path& certificate,
                                 const std::filesystem::path& key) {
  server_ = std::make_unique<httplib::SSLServer>(certificate.c_str(), key.c_str());
  if (!server_->is_valid()) throw std::runtime_error("cannot set up the TLS server");
  start(true);
}

}  // namespace omb_desktop::testing
