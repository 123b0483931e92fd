// The Windows transport (WinHTTP) against a TLS server whose certificate no one trusts.
// The Windows test build has no TLS server of its own, so under Wine the test starts the
// host's OpenSSL server with a freshly made self-signed certificate, through Wine's route
// from a Windows program to a Unix one.
#include "client/transport.h"

#include <gtest/gtest.h>

// clang-format off
#include <winsock2.h>
#include <windows.h>
// clang-format on

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

namespace omb_desktop::client {
namespace {

bool running_under_wine() {
  const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

class Winsock {
 public:
  Winsock() {
    WSADATA data;
    ok_ = ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }
  ~Winsock() {
    if (ok_) ::WSACleanup();
  }
  Winsock(const Winsock&) = delete;
  Winsock& operator=(const Winsock&) = delete;

 private:
  bool ok_ = false;
};

sockaddr_in loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<u_short>(port));
  return address;
}

// A loopback port that nothing listens on right now.
int free_port() {
  const SOCKET s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address = loopback(0);
  int length = sizeof address;
  int port = 0;
  if (::bind(s, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
      ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  ::closesocket(s);
  return port;
}

bool accepts_connections(int port) {
  const SOCKET s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address = loopback(port);
  const bool connected = ::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::closesocket(s);
  return connected;
}

// `openssl s_server` of the Linux host on a loopback port, with a self-signed certificate
// for 127.0.0.1 made for this test. It runs from a script in a fresh folder under the
// host's /tmp, which stops the server and removes the folder when the test writes the
// file "stop" there (or after a minute, should the test never get so far).
class HostTlsServer {
 public:
  HostTlsServer() : port_(free_port()) {
    const std::string name = "omb-tls-" + std::to_string(::GetCurrentProcessId()) + "-" +
                             std::to_string(::GetTickCount64());
    unix_dir_ = "/tmp/" + name;
    windows_dir_ = "Z:\\tmp\\" + name;
    if (port_ == 0 || !::CreateDirectoryA(windows_dir_.c_str(), nullptr)) {
      ADD_FAILURE() << "cannot prepare " << windows_dir_;
      return;
    }
    const std::string port = std::to_string(port_);
    std::ofstream(windows_dir_ + "\\run.sh", std::ios::binary)
        << "cd \"$(dirname \"$0\")\" || exit 1\n"
           "exec >log 2>&1 </dev/null\n"
           "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes \\\n"
           "  -keyout key.pem -out cert.pem -days 2 -subj /CN=127.0.0.1 \\\n"
           "  -addext subjectAltName=IP:127.0.0.1,DNS:localhost || exit 1\n"
           "openssl s_server -www -accept 127.0.0.1:" +
               port +
               " -state -cert cert.pem -key key.pem &\n"
               "server=$!\n"
               "i=0\n"
               "while [ ! -e stop ] && [ $i -lt 600 ] && kill -0 $server; do sleep 0.1; "
               "i=$((i+1)); "
               "done\n"
               "kill $server\n"
               "cd / && rm -rf '" +
               unix_dir_ + "'\n";
    std::wstring command =
        L"/bin/sh " + std::wstring(unix_dir_.begin(), unix_dir_.end()) + L"/run.sh";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(L"Z:\\bin\\sh", command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          nullptr, &startup, &process)) {
      ADD_FAILURE() << "cannot start /bin/sh through Wine: error " << ::GetLastError();
      return;
    }
    // Wine hands back no process handle for a Unix program, and nothing to wait for.
    if (process.hProcess != nullptr) {
      ::CloseHandle(process.hProcess);
      ::CloseHandle(process.hThread);
    }
    started_ = true;
  }
  ~HostTlsServer() {
    if (started_) std::ofstream(windows_dir_ + "\\stop") << "";
  }
  HostTlsServer(const HostTlsServer&) = delete;
  HostTlsServer& operator=(const HostTlsServer&) = delete;

  // Waits until the server takes connections.
  [[nodiscard]] bool wait_ready() const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (started_ && std::chrono::steady_clock::now() < end) {
      if (accepts_connections(port_)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  [[nodiscard]] std::string url() const {
    return "https://127.0.0.1:" + std::to_string(port_) + "/";
  }
  [[nodiscard]] std::string certificate() const {
    std::ifstream in(windows_dir_ + "\\cert.pem", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  [[nodiscard]] std::string log() const {
    std::ifstream in(windows_dir_ + "\\log", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  int port_ = 0;
  std::string unix_dir_;
  std::string windows_dir_;
  bool started_ = false;
};

TEST(Transport, RefusesASelfSignedCertificate) {
  if (!running_under_wine())
    GTEST_SKIP() << "the TLS server is the Linux host's, reached through Wine";
  Winsock winsock;
  HostTlsServer server;
  ASSERT_TRUE(server.wait_ready()) << "the host's openssl s_server did not start:\n"
                                   << server.log();

  TransportOptions options;
  options.user_agent = "omb-desktop/0.14.0";
  auto http = Transport::create(options);
  ASSERT_TRUE(http.has_value()) << http.error().message;
  auto r = http->get(server.url(), std::nullopt);
  ASSERT_FALSE(r.has_value()) << "a self-signed certificate was accepted: HTTP " << r->status
                              << "\n"
                              << r->body;
  // The refusal came once the server had sent its certificate.
  EXPECT_NE(server.log().find("write certificate"), std::string::npos) << r.error().message << "\n"
                                                                       << server.log();
}

}  // namespace
}  // namespace omb_desktop::client
