// The TLS server: the POSIX test builds have cpp-httplib with OpenSSL; the Windows one
// has no TLS of its own.
#include "support/recording_server.h"

#include <httplib.h>

#include <stdexcept>

namespace omb_desktop::testing {

RecordingServer::RecordingServer(const std::filesystem::path& certificate,
                                 const std::filesystem::path& key) {
  server_ = std::make_unique<httplib::SSLServer>(certificate.c_str(), key.c_str());
  if (!server_->is_valid()) throw std::runtime_error("cannot set up the TLS server");
  start(true);
}

}  // namespace omb_desktop::testing
