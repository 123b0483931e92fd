/*
 * Parses text into a Url, alone or against a base Url, and reads and edits the parsed result.
 * parse cleans the input in parse_with and hands it to detail::Parser, whose run loop walks the
 * Standard's states and appends each component's serialization straight into the Url's href_ while
 * recording offsets such as scheme_end_, host_start_, path_start_, query_start_ and
 * fragment_start_. Relative input copies a prefix of the base's href_ and offsets through
 * adopt_base and keeps writing after it. The accessors slice href_ by those offsets, and the
 * setters splice href_ and shift each later offset, so the offsets must stay in step with href_
 * after any edit.
 */
#include "url/url.h"

#include <charconv>
#include <utility>

#include "core/utf8.h"
#include "url/host.h"
#include "url/percent_encoding.h"

namespace omb_desktop::url {
namespace {

// kNotSpecial is the only value that special() and is_special() treat as non-special; kFile is
// special but has no default port.
enum SchemeType : std::uint8_t { kNotSpecial, kHttp, kHttps, kWs, kWss, kFtp, kFile };

// Switching on the length first means each name is compared only with schemes of the same size;
// the argument is expected already lower-cased, as Parser passes the lower-cased prefix of href_.
SchemeType scheme_type(std::string_view scheme) noexcept {
  switch (scheme.size()) {
    case 2:
      if (scheme == "ws") return kWs;
      break;
    case 3:
      if (scheme == "wss") return kWss;
      if (scheme == "ftp") return kFtp;
      break;
    case 4:
      if (scheme == "http") return kHttp;
      if (scheme == "file") return kFile;
      break;
    case 5:
      if (scheme == "https") return kHttps;
      break;
    default:
      break;
  }
  return kNotSpecial;
}

// Takes a SchemeType value; -1 means no default port, the case for file and every non-special
// scheme, and matches the "no port" value of port_.
std::int32_t default_port(std::uint8_t type) noexcept {
  switch (type) {
    case kHttp: case kWs: return 80;
    case kHttps: case kWss: return 443;
    case kFtp: return 21;
    default: return -1;
  }
}

// Returned by Parser::at past the end of the input; bytes are read as unsigned char, so no real
// byte can equal it.
constexpr int kEof = -1;

bool is_ascii_alpha(int c) noexcept { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_ascii_digit(int c) noexcept { return c >= '0' && c <= '9'; }
bool is_scheme_code_point(char c) noexcept {
  return is_ascii_alpha(c) || is_ascii_digit(c) || c == '+' || c == '-' || c == '.';
}
char ascii_lower(char c) noexcept { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// Only `a` is folded, so `lower` must already be lower case: ("%2E", "%2e") matches, ("%2e",
// "%2E") does not.
bool equals_ignoring_case(std::string_view a, std::string_view lower) noexcept {
  if (a.size() != lower.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (ascii_lower(a[i]) != lower[i]) return false;
  }
  return true;
}

// "." or "%2e" in any case.
bool is_single_dot_segment(std::string_view s) noexcept {
  // The percent forms matter because '%' is outside the Path set, so a written segment keeps "%2e"
  // as it was typed.
  return s == "." || equals_ignoring_case(s, "%2e");
}

// "..", ".%2e", "%2e." or "%2e%2e" in any case.
bool is_double_dot_segment(std::string_view s) noexcept {
  return s == ".." || equals_ignoring_case(s, ".%2e") || equals_ignoring_case(s, "%2e.") ||
         equals_ignoring_case(s, "%2e%2e");
}

// An ASCII letter followed by ":" or "|".
bool is_windows_drive_letter(std::string_view s) noexcept {
  // Both '|' and ':' count here, so "C|" is accepted and later rewritten to "C:" by end_segment.
  return s.size() == 2 && is_ascii_alpha(s[0]) && (s[1] == ':' || s[1] == '|');
}

// Only the ':' form, as it looks once written to href_.
bool is_normalized_windows_drive_letter(std::string_view s) noexcept {
  return s.size() == 2 && is_ascii_alpha(s[0]) && s[1] == ':';
}

// A drive letter that is the whole text or is followed by / \ ? or #.
bool starts_with_windows_drive_letter(std::string_view s) noexcept {
  // Example: "C:/x" and "C|" qualify, "C:x" and "CD:" do not.
  if (s.size() < 2 || !is_windows_drive_letter(s.substr(0, 2))) return false;
  return s.size() == 2 || s[2] == '/' || s[2] == '\\' || s[2] == '?' || s[2] == '#';
}

// Every byte up to 0x20 counts; bytes of 0x80 and above never do, so trimming never cuts into a
// UTF-8 sequence.
bool is_c0_control_or_space(char c) noexcept { return static_cast<unsigned char>(c) <= 0x20; }

}  // namespace

namespace detail {

// The basic URL parser. It follows the Standard's state machine, but writes the URL's
// serialization as it goes instead of building a record first; states that read a run of
// characters read it in one go. `input` has been trimmed, stripped of tabs and newlines and
// made well-formed UTF-8 (a UTF-8 byte of a non-ASCII character is percent-encoded in
// every set, so working on bytes is the same as working on code points).
class Parser {
 public:
  // Reserves room for the input plus a copied base serialization, so most appends and adopt_base
  // calls do not reallocate.
  Parser(std::string_view input, const Url* base) : in_(input), base_(base) {
    url_.href_.reserve(input.size() + (base != nullptr ? base->href_.size() : 0) + 8);
  }

  std::expected<Url, ParseError> run();

 private:
  // Named after the Standard's parser states; Done ends the run loop, and several states consume a
  // whole component in one visit.
  enum class State {
    SchemeStart,
    Scheme,
    NoScheme,
    SpecialRelativeOrAuthority,
    PathOrAuthority,
    Relative,
    RelativeSlash,
    SpecialAuthoritySlashes,
    SpecialAuthorityIgnoreSlashes,
    Authority,
    Host,
    Port,
    File,
    FileSlash,
    FileHost,
    PathStart,
    Path,
    OpaquePath,
    Query,
    Fragment,
    Done,
  };

  // Reading through at() instead of in_[i] lets any state look past the end without its own bounds
  // check.
  [[nodiscard]] int at(std::size_t i) const noexcept {
    return i < in_.size() ? static_cast<unsigned char>(in_[i]) : kEof;
  }
  [[nodiscard]] bool special() const noexcept { return url_.scheme_type_ != kNotSpecial; }
  // "/" ends a path segment everywhere, "\" in special URLs too.
  [[nodiscard]] bool is_slash(int c) const noexcept { return c == '/' || (c == '\\' && special()); }
  // Where the authority (and a host) ends: EOF, / ? # and, in special URLs, \.
  [[nodiscard]] bool ends_authority(int c) const noexcept {
    return c == kEof || c == '/' || c == '?' || c == '#' || (c == '\\' && special());
  }

  static std::unexpected<ParseError> fail(ParseError error) { return std::unexpected(error); }

  // url := base's serialization up to `length`, with the base's offsets, and no query or
  // fragment beyond that length.
  void adopt_base(std::size_t length);
  // url := base's scheme only, for an authority of its own.
  void adopt_base_scheme();
  // The URL has no host: the path follows the scheme directly.
  void set_no_host();
  // Starts the authority ("//"); credentials and host follow.
  void begin_authority();
  // Host and port are written; the path follows.
  void end_authority();
  void begin_segment();
  // The current segment is complete; `slash` tells whether another one follows.
  void end_segment(bool slash);
  // Removes the last path segment (not a lone normalized drive letter of a file: URL).
  void shorten_path();
  void begin_query();
  void begin_fragment();

  std::string_view in_;
  // Null when parsing without a base; each state that dereferences it is reached only after a
  // non-null check.
  const Url* base_;
  // The result under construction: href_ holds the serialization written so far and the offsets
  // point into it.
  Url url_;
  // Index of the next unread byte of in_.
  std::size_t p_ = 0;
  std::size_t segment_start_ = 0;  // the "/" of the path segment being read
  State state_ = State::SchemeStart;
};

void Parser::adopt_base(std::size_t length) {
  const Url& base = *base_;
  url_.href_.assign(base.href_, 0, length);
  url_.scheme_end_ = base.scheme_end_;
  url_.username_end_ = base.username_end_;
  url_.host_start_ = base.host_start_;
  url_.host_end_ = base.host_end_;
  url_.authority_end_ = base.authority_end_;
  url_.path_start_ = base.path_start_ <= length ? base.path_start_ : length;
  url_.query_start_ = base.query_start_ < length ? base.query_start_ : Url::npos;
  url_.fragment_start_ = base.fragment_start_ < length ? base.fragment_start_ : Url::npos;
  url_.port_ = base.port_;
  url_.scheme_type_ = base.scheme_type_;
  url_.has_host_ = base.has_host_;
  url_.opaque_path_ = base.opaque_path_;
}

// Keeps the base's scheme and scheme type, so special() still answers for it, and puts every
// authority offset just after the ':'.
void Parser::adopt_base_scheme() {
  adopt_base(base_->scheme_end_ + 1);
  set_no_host();
}

// Collapses all offsets from username to path start onto the current end, so username, host and
// path read as empty until later writes move them.
void Parser::set_no_host() {
  const std::size_t end = url_.href_.size();
  url_.username_end_ = url_.host_start_ = url_.host_end_ = url_.authority_end_ = url_.path_start_ = end;
  url_.has_host_ = false;
  url_.port_ = -1;
}

// host_start_ points just past "//": with no credentials the host starts there, and Authority
// moves it past any '@'.
void Parser::begin_authority() {
  url_.href_ += "//";
  url_.has_host_ = true;
  url_.username_end_ = url_.host_start_ = url_.host_end_ = url_.href_.size();
}

// Leaves path_start_ equal to authority_end_; fix_path_prefix relies on that equality to tell
// whether "/." was inserted between them.
void Parser::end_authority() {
  url_.authority_end_ = url_.path_start_ = url_.href_.size();
}

// segment_start_ records the '/' just written, so end_segment can read the segment and cut it off
// again.
void Parser::begin_segment() {
  segment_start_ = url_.href_.size();
  url_.href_ += '/';
}

// Inspects the segment as written to href_, without its leading '/'. Example: "/a/b/.." at EOF:
// the resize drops "/..", shorten_path drops "/b", and the '/' added back leaves "/a/".
void Parser::end_segment(bool slash) {
  std::string& href = url_.href_;
  const std::string_view segment(href.data() + segment_start_ + 1, href.size() - segment_start_ - 1);
  if (is_double_dot_segment(segment)) {
    href.resize(segment_start_);
    shorten_path();
    // "/usr/.." is "/", not an empty path.
    if (!slash) href += '/';
  } else if (is_single_dot_segment(segment)) {
    // A "." segment is cut out; when another segment follows, its own '/' takes the place, so
    // "/a/./b" becomes "/a/b".
    href.resize(segment_start_);
    if (!slash) href += '/';
  } else if (url_.scheme_type_ == kFile && segment_start_ == url_.path_start_ &&
             is_windows_drive_letter(segment)) {
    href[segment_start_ + 2] = ':';  // file:///C|/ is file:///C:/
  }
}

// Drops everything from the path's last '/' on, so "/a/b" becomes "/a" and "/a" becomes empty; an
// empty path has no '/' and stays. A file: path of only "/C:" is kept, so ".." never climbs above
// a drive letter.
void Parser::shorten_path() {
  std::string& href = url_.href_;
  const std::string_view path(href.data() + url_.path_start_, href.size() - url_.path_start_);
  if (url_.scheme_type_ == kFile && path.size() == 3 && is_normalized_windows_drive_letter(path.substr(1))) {
    return;
  }
  const std::size_t slash = path.rfind('/');
  if (slash != std::string_view::npos) href.resize(url_.path_start_ + slash);
}

// The '?' position is the offset; query() reads from the byte after it.
void Parser::begin_query() {
  url_.query_start_ = url_.href_.size();
  url_.href_ += '?';
}

void Parser::begin_fragment() {
  url_.fragment_start_ = url_.href_.size();
  url_.href_ += '#';
}

// Each iteration dispatches on state_; a state either consumes input and moves p_, or only
// switches state_ and lets the next iteration see the same c. States that loop read further bytes
// through at(). An error returns at once, discarding the partial url_.
std::expected<Url, ParseError> Parser::run() {
  std::string& href = url_.href_;
  while (state_ != State::Done) {
    const int c = at(p_);
    switch (state_) {
      case State::SchemeStart:
        // Without a leading letter there can be no scheme; p_ stays 0 either way.
        state_ = is_ascii_alpha(c) ? State::Scheme : State::NoScheme;
        break;

      case State::Scheme: {
        std::size_t i = 0;
        while (i < in_.size() && is_scheme_code_point(in_[i])) ++i;
        if (at(i) != ':') {
          // Not a scheme after all: start over without one.
          state_ = State::NoScheme;
          p_ = 0;
          break;
        }
        for (std::size_t k = 0; k < i; ++k) href += ascii_lower(in_[k]);
        url_.scheme_end_ = i;
        href += ':';
        // The type comes from the lower-cased copy in href_, not the raw input.
        url_.scheme_type_ = scheme_type(std::string_view(href.data(), i));
        // Offsets start past the ':' with no host; an authority is added only if the input has
        // one.
        set_no_host();
        p_ = i + 1;
        if (url_.scheme_type_ == kFile) {
          state_ = State::File;
        } else if (special() && base_ != nullptr && base_->scheme() == url_.scheme()) {
          // Same special scheme as the base, so "http:foo" against an http base resolves as a
          // relative reference.
          state_ = State::SpecialRelativeOrAuthority;
        } else if (special()) {
          state_ = State::SpecialAuthoritySlashes;
        } else if (at(p_) == '/') {
          // A non-special scheme followed by '/' may still start an authority; this first '/' is
          // consumed here.
          state_ = State::PathOrAuthority;
          ++p_;
        } else {
          // Anything else after a non-special scheme, such as "mailto:x", is an opaque path
          // without a leading '/'.
          url_.opaque_path_ = true;
          state_ = State::OpaquePath;
        }
        break;
      }

      case State::NoScheme:
        // A base with an opaque path only takes a fragment: "#x" against "mailto:a" works, "x"
        // fails.
        if (base_ == nullptr || (base_->opaque_path_ && c != '#')) {
          return fail(ParseError::relative_without_base());
        }
        if (base_->opaque_path_) {
          // The base up to its query end keeps its query and loses its fragment.
          adopt_base(base_->query_end());
          begin_fragment();
          ++p_;
          state_ = State::Fragment;
        } else if (base_->scheme_type_ != kFile) {
          state_ = State::Relative;
        } else {
          state_ = State::File;
        }
        break;

      case State::SpecialRelativeOrAuthority:
        // Two slashes start an authority of its own; anything else, a single slash included, goes
        // to Relative unread.
        if (c == '/' && at(p_ + 1) == '/') {
          state_ = State::SpecialAuthorityIgnoreSlashes;
          p_ += 2;
        } else {
          state_ = State::Relative;
        }
        break;

      case State::PathOrAuthority:
        if (c == '/') {
          state_ = State::Authority;
          ++p_;
        } else {
          begin_segment();
          state_ = State::Path;
        }
        break;

      case State::Relative:
        // The scheme is the base's; a base with an opaque path never gets here.
        if (c == '/' || (c == '\\' && base_->scheme_type_ != kNotSpecial)) {
          // A leading slash drops the base's host and path; RelativeSlash decides whether a new
          // authority or only a new path follows.
          adopt_base_scheme();
          state_ = State::RelativeSlash;
          ++p_;
          break;
        }
        // Each remaining case starts from the base without its fragment.
        adopt_base(base_->query_end());
        if (c == '?') {
          // '?' keeps the base path and replaces its query.
          href.resize(url_.path_end());
          url_.query_start_ = Url::npos;
          begin_query();
          ++p_;
          state_ = State::Query;
        } else if (c == '#') {
          // '#' keeps the base's path and query.
          begin_fragment();
          ++p_;
          state_ = State::Fragment;
        } else if (c != kEof) {
          href.resize(url_.path_end());
          url_.query_start_ = Url::npos;
          shorten_path();
          begin_segment();
          state_ = State::Path;
        } else {
          // Empty input yields the base without its fragment.
          state_ = State::Done;
        }
        break;

      case State::RelativeSlash:
        // Special schemes also take '\' as the second slash and then skip any further slashes.
        if (special() && (c == '/' || c == '\\')) {
          state_ = State::SpecialAuthorityIgnoreSlashes;
          ++p_;
        } else if (c == '/') {
          state_ = State::Authority;
          ++p_;
        } else {
          // The base's credentials, host and port, a path of our own.
          adopt_base(base_->authority_end_);
          url_.path_start_ = href.size();
          begin_segment();
          state_ = State::Path;
        }
        break;

      case State::SpecialAuthoritySlashes:
        if (c == '/' && at(p_ + 1) == '/') p_ += 2;
        state_ = State::SpecialAuthorityIgnoreSlashes;
        break;

      case State::SpecialAuthorityIgnoreSlashes:
        while (at(p_) == '/' || at(p_) == '\\') ++p_;
        state_ = State::Authority;
        break;

      case State::Authority: {
        // Everything before the last "@" of the authority is userinfo; each earlier "@"
        // belongs to it (as %40), the first ":" separates username and password.
        std::size_t end = p_;
        std::size_t last_at = Url::npos;
        while (!ends_authority(at(end))) {
          if (in_[end] == '@') last_at = end;
          ++end;
        }
        begin_authority();
        if (last_at != Url::npos) {
          if (last_at + 1 == end) return fail(ParseError::empty_host());
          const std::string_view userinfo = in_.substr(p_, last_at - p_);
          const std::size_t colon = userinfo.find(':');
          // substr(0, npos) takes the whole userinfo as the username when there is no ':'.
          append_percent_encoded(href, userinfo.substr(0, colon), EncodeSet::Userinfo);
          url_.username_end_ = href.size();
          // An empty password, as in "u:@h", writes no ':'.
          if (colon != std::string_view::npos && colon + 1 < userinfo.size()) {
            href += ':';
            append_percent_encoded(href, userinfo.substr(colon + 1), EncodeSet::Userinfo);
          }
          if (href.size() != url_.host_start_) href += '@';
          url_.host_start_ = href.size();
          // Input resumes after the last '@', at the host's first byte.
          p_ = last_at + 1;
        }
        state_ = State::Host;
        break;
      }

      // Brackets hide ':' so the colons of an IPv6 literal are not read as the port separator.
      case State::Host: {
        std::size_t end = p_;
        bool inside_brackets = false;
        for (;; ++end) {
          const int d = at(end);
          if ((d == ':' && !inside_brackets) || ends_authority(d)) break;
          if (d == '[') inside_brackets = true;
          if (d == ']') inside_brackets = false;
        }
        const std::string_view buffer = in_.substr(p_, end - p_);
        if (at(end) == ':') {
          if (buffer.empty()) return fail(ParseError::empty_host());
        } else if (special() && buffer.empty()) {
          return fail(ParseError::empty_host());
        }
        // Non-special schemes get an opaque host; on failure the whole parse fails.
        if (const auto error = append_host(href, buffer, !special())) return fail(*error);
        url_.host_end_ = href.size();
        if (at(end) == ':') {
          p_ = end + 1;
          state_ = State::Port;
        } else {
          end_authority();
          p_ = end;
          state_ = State::PathStart;
        }
        break;
      }

      case State::Port: {
        std::size_t end = p_;
        std::uint32_t port = 0;
        while (is_ascii_digit(at(end))) {
          // The check after each digit keeps port at most 65535, so the uint32 never overflows;
          // "65536" fails on its last digit.
          port = port * 10 + static_cast<std::uint32_t>(in_[end] - '0');
          if (port > 65535) return fail(ParseError::invalid_port());
          ++end;
        }
        if (!ends_authority(at(end))) return fail(ParseError::invalid_port());
        if (end != p_ && static_cast<std::int32_t>(port) != default_port(url_.scheme_type_)) {
          url_.port_ = static_cast<std::int32_t>(port);
          href += ':';
          char digits[8];
          const auto result = std::to_chars(digits, digits + sizeof digits, port);
          href.append(digits, result.ptr);
        }
        end_authority();
        p_ = end;
        state_ = State::PathStart;
        break;
      }

      case State::File:
        // href_ is reset whether this state was entered from a "file:" scheme (href_ already
        // "file:") or from NoScheme with a file base (href_ still empty).
        href.assign("file:");
        url_.scheme_end_ = 4;
        url_.scheme_type_ = kFile;
        url_.opaque_path_ = false;
        set_no_host();
        if (c == '/' || c == '\\') {
          state_ = State::FileSlash;
          ++p_;
        } else if (base_ != nullptr && base_->scheme_type_ == kFile) {
          adopt_base(base_->query_end());
          if (c == '?') {
            href.resize(url_.path_end());
            url_.query_start_ = Url::npos;
            begin_query();
            ++p_;
            state_ = State::Query;
          } else if (c == '#') {
            begin_fragment();
            ++p_;
            state_ = State::Fragment;
          } else if (c != kEof) {
            href.resize(url_.path_end());
            url_.query_start_ = Url::npos;
            if (!starts_with_windows_drive_letter(in_.substr(p_))) {
              shorten_path();
            } else {
              href.resize(url_.path_start_);  // a drive letter starts a path of its own
            }
            begin_segment();
            state_ = State::Path;
          } else {
            state_ = State::Done;
          }
        } else {
          begin_authority();  // the empty host
          end_authority();
          begin_segment();
          state_ = State::Path;
        }
        break;

      case State::FileSlash:
        if (c == '/' || c == '\\') {
          state_ = State::FileHost;
          ++p_;
          break;
        }
        if (base_ != nullptr && base_->scheme_type_ == kFile) {
          // A single slash against a file base keeps the base's host and discards its path.
          adopt_base(base_->authority_end_);
          url_.path_start_ = href.size();
          // The base's drive letter stays, unless the input brings its own.
          const std::string_view base_path = base_->pathname();
          // The base path's first segment; when find returns npos, npos - 1 makes substr take the
          // rest of the path.
          const std::string_view first =
              base_path.size() > 1 ? base_path.substr(1, base_path.find('/', 1) - 1) : std::string_view();
          if (!starts_with_windows_drive_letter(in_.substr(p_)) && is_normalized_windows_drive_letter(first)) {
            href += '/';
            href += first;
          }
        } else {
          begin_authority();
          end_authority();
        }
        begin_segment();
        state_ = State::Path;
        break;

      case State::FileHost: {
        std::size_t end = p_;
        while (!(at(end) == kEof || at(end) == '/' || at(end) == '\\' || at(end) == '?' || at(end) == '#')) ++end;
        // ':' does not end a file host, so "C:" and "C|" arrive here whole.
        const std::string_view buffer = in_.substr(p_, end - p_);
        begin_authority();
        if (is_windows_drive_letter(buffer)) {
          // file://C:/ is a drive letter, not a host: it starts the path.
          end_authority();
          begin_segment();
          // The raw drive letter is written; end_segment rewrites "C|" to "C:" when the segment
          // closes, as segment_start_ equals path_start_.
          href += buffer;
          p_ = end;
          state_ = State::Path;
          break;
        }
        if (!buffer.empty()) {
          if (const auto error = append_host(href, buffer, false)) return fail(*error);
          if (std::string_view(href).substr(url_.host_start_) == "localhost") href.resize(url_.host_start_);
        }
        url_.host_end_ = href.size();
        end_authority();
        p_ = end;
        state_ = State::PathStart;
        break;
      }

      case State::PathStart:
        if (special()) {
          begin_segment();
          if (c == '/' || c == '\\') ++p_;
          state_ = State::Path;
        } else if (c == '?') {
          begin_query();
          ++p_;
          state_ = State::Query;
        } else if (c == '#') {
          begin_fragment();
          ++p_;
          state_ = State::Fragment;
        } else if (c != kEof) {
          // A non-special URL with a host may keep an empty path; only input that is no query or
          // fragment starts a segment.
          begin_segment();
          if (c == '/') ++p_;
          state_ = State::Path;
        } else {
          state_ = State::Done;
        }
        break;

      // The whole path is read in this one visit; each delimiter closes the current segment
      // through end_segment before a new one starts or the state changes. ++p_ also runs at EOF,
      // where at() keeps returning EOF.
      case State::Path: {
        const bool is_special = special();
        for (;;) {
          const int d = at(p_);
          const bool slash = d == '/' || (d == '\\' && is_special);
          if (d == kEof || slash || d == '?' || d == '#') {
            end_segment(slash);
            ++p_;
            if (slash) {
              begin_segment();
              continue;
            }
            if (d == '?') {
              begin_query();
              state_ = State::Query;
            } else if (d == '#') {
              begin_fragment();
              state_ = State::Fragment;
            } else {
              state_ = State::Done;
            }
            break;
          }
          // A run of bytes that neither end the segment nor need encoding goes in at once.
          std::size_t run = p_;
          // Delimiters stop the run so the checks above handle them; bytes in the Path set stop it
          // so they are encoded one by one below.
          while (run < in_.size()) {
            const auto byte = static_cast<unsigned char>(in_[run]);
            if (byte == '/' || byte == '?' || byte == '#' || (byte == '\\' && is_special) ||
                in_encode_set(byte, EncodeSet::Path)) {
              break;
            }
            ++run;
          }
          if (run != p_) {
            href.append(in_.data() + p_, run - p_);
            p_ = run;
            continue;
          }
          // d is a byte in the Path set here, never EOF or a delimiter.
          append_percent_encoded_byte(href, static_cast<unsigned char>(d));
          ++p_;
        }
        break;
      }

      case State::OpaquePath:
        for (;;) {
          const int d = at(p_);
          // p_ moves before the checks, so at(p_) below looks at the byte after d.
          ++p_;
          if (d == kEof) {
            state_ = State::Done;
            break;
          }
          if (d == '?') {
            begin_query();
            state_ = State::Query;
            break;
          }
          if (d == '#') {
            begin_fragment();
            state_ = State::Fragment;
            break;
          }
          if (d == ' ') {
            // A space right before the query or fragment is encoded, so that it is not
            // lost as trailing space when the serialization is parsed again.
            href += at(p_) == '?' || at(p_) == '#' ? "%20" : " ";
          } else if (in_encode_set(static_cast<unsigned char>(d), EncodeSet::C0Control)) {
            // The C0 control set also holds every byte from 0x7F up, so non-ASCII bytes are
            // encoded here too.
            append_percent_encoded_byte(href, static_cast<unsigned char>(d));
          } else {
            href += static_cast<char>(d);
          }
        }
        break;

      case State::Query: {
        // The query runs to the first '#' after it; any later '#' is fragment text.
        const std::size_t hash = in_.find('#', p_);
        const std::size_t end = hash == std::string_view::npos ? in_.size() : hash;
        // Special schemes use SpecialQuery, which also encodes the apostrophe.
        append_percent_encoded(href, in_.substr(p_, end - p_), special() ? EncodeSet::SpecialQuery : EncodeSet::Query);
        if (hash != std::string_view::npos) {
          begin_fragment();
          p_ = hash + 1;
          state_ = State::Fragment;
        } else {
          state_ = State::Done;
        }
        break;
      }

      case State::Fragment:
        // p_ is clamped to the input size before substr.
        append_percent_encoded(href, in_.substr(p_ < in_.size() ? p_ : in_.size()), EncodeSet::Fragment);
        state_ = State::Done;
        break;

      case State::Done:
        break;
    }
  }
  url_.fix_path_prefix();
  return std::move(url_);
}

}  // namespace detail

namespace {

// Cleans the input as the Standard's preamble does, copying it only when tabs, newlines or
// ill-formed UTF-8 force a change; otherwise the parser reads the caller's bytes in place.
std::expected<Url, ParseError> parse_with(std::string_view input, const Url* base) {
  // Leading and trailing C0 controls and spaces go.
  while (!input.empty() && is_c0_control_or_space(input.front())) input.remove_prefix(1);
  while (!input.empty() && is_c0_control_or_space(input.back())) input.remove_suffix(1);
  bool needs_copy = false;
  bool ascii = true;
  for (char c : input) {
    if (c == '\t' || c == '\n' || c == '\r') needs_copy = true;
    if (static_cast<unsigned char>(c) >= 0x80) ascii = false;
  }
  // The UTF-8 check runs only when a byte of 0x80 or above was seen.
  if (!ascii && !core::is_valid_utf8(input)) needs_copy = true;
  std::string cleaned;
  if (needs_copy) {
    // Tabs and newlines anywhere are removed; ill-formed UTF-8 is read as U+FFFD.
    std::string decoded;
    core::append_utf8_lossy(decoded, input);
    cleaned.reserve(decoded.size());
    for (char c : decoded) {
      if (c != '\t' && c != '\n' && c != '\r') cleaned += c;
    }
    // input now views cleaned, which lives until parser.run() returns.
    input = cleaned;
  }
  detail::Parser parser(input, base);
  return parser.run();
}

}  // namespace

std::expected<Url, ParseError> parse(std::string_view input) { return parse_with(input, nullptr); }

// base is needed only during the call; adopt_base copies the parts of its href_ that the result
// keeps.
std::expected<Url, ParseError> parse(std::string_view input, const Url& base) {
  return parse_with(input, &base);
}

std::string_view Url::username() const noexcept {
  if (!has_host_) return {};
  // Skips the ":" and "//" after the scheme; a URL without a host has no userinfo.
  const std::size_t start = scheme_end_ + 3;
  return {href_.data() + start, username_end_ - start};
}

std::string_view Url::password() const noexcept {
  if (!has_host_ || username_end_ >= host_start_ || href_[username_end_] != ':') return {};
  return {href_.data() + username_end_ + 1, host_start_ - 1 - (username_end_ + 1)};
}

std::optional<std::uint16_t> Url::port() const noexcept {
  if (port_ < 0) return std::nullopt;
  return static_cast<std::uint16_t>(port_);
}

std::optional<std::uint16_t> Url::effective_port() const noexcept {
  // Falls back to the scheme's default, so https without ":443" still reports 443; file and
  // non-special schemes give nothing without an explicit port.
  if (port_ >= 0) return static_cast<std::uint16_t>(port_);
  const std::int32_t fallback = default_port(scheme_type_);
  if (fallback < 0) return std::nullopt;
  return static_cast<std::uint16_t>(fallback);
}

bool Url::is_special() const noexcept { return scheme_type_ != kNotSpecial; }

std::optional<std::string_view> Url::query() const noexcept {
  if (query_start_ == npos) return std::nullopt;
  // Skips the '?' at query_start_.
  return std::string_view(href_.data() + query_start_ + 1, query_end() - query_start_ - 1);
}

std::optional<std::string_view> Url::fragment() const noexcept {
  if (fragment_start_ == npos) return std::nullopt;
  return std::string_view(href_.data() + fragment_start_ + 1, href_.size() - fragment_start_ - 1);
}

std::string Url::origin() const {
  switch (scheme_type_) {
    // Special schemes other than file give scheme, "://" and host(); file and other schemes fall
    // through to "null".
    case kHttp: case kHttps: case kWs: case kWss: case kFtp: {
      std::string out(scheme());
      out += "://";
      out += host();
      return out;
    }
    default:
      break;
  }
  // A blob URL's path is parsed alone, without a base; a failure or any other scheme gives "null".
  if (scheme() == "blob") {
    // The origin of the URL inside, if that is an http or https URL.
    const std::expected<Url, ParseError> inner = parse(pathname());
    if (inner && (inner->scheme_type_ == kHttp || inner->scheme_type_ == kHttps)) return inner->origin();
  }
  return "null";
}

// Replaces the text from the path end to the old query end, so the fragment stays; nullopt removes
// the query with its '?', while an empty view leaves a lone '?'. Offsets before the path end do
// not move.
void Url::set_query(std::optional<std::string_view> encoded) {
  const std::size_t start = path_end();
  const std::size_t old_end = query_end();
  std::string replacement;
  if (encoded) {
    replacement += '?';
    append_percent_encoded(replacement, *encoded, is_special() ? EncodeSet::SpecialQuery : EncodeSet::Query);
  }
  href_.replace(start, old_end - start, replacement);
  query_start_ = encoded ? start : npos;
  // The fragment's '#' now follows the replacement directly.
  if (fragment_start_ != npos) fragment_start_ = start + replacement.size();
}

// Writes the path as given, encoding only bytes in the Path set; dot segments are not resolved and
// no leading '/' is added. A URL with an opaque path is left unchanged.
void Url::set_pathname_verbatim(std::string_view encoded) {
  if (opaque_path_) return;
  const std::size_t start = path_start_;
  const std::size_t old_end = path_end();
  std::string replacement;
  append_percent_encoded(replacement, encoded, EncodeSet::Path);
  href_.replace(start, old_end - start, replacement);
  const std::size_t shift_end = start + replacement.size();
  // Later offsets move by the change in path length; subtracting old_end first keeps the unsigned
  // arithmetic from going below zero.
  if (query_start_ != npos) query_start_ = query_start_ - old_end + shift_end;
  if (fragment_start_ != npos) fragment_start_ = fragment_start_ - old_end + shift_end;
  fix_path_prefix();
}

// Keeps a URL without a host from serializing its path as an authority: a "/." marker sits between
// authority_end_ and path_start_ exactly when the path starts with "//". present relies on
// path_start_ equalling authority_end_ when no marker is there. Only path_start_, query_start_ and
// fragment_start_ lie after the marker, so only they shift by its two bytes.
void Url::fix_path_prefix() {
  if (opaque_path_) return;
  const bool needed = !has_host_ && href_.compare(path_start_, 2, "//") == 0;
  const bool present = path_start_ == authority_end_ + 2;
  if (needed == present) return;
  if (needed) {
    href_.insert(authority_end_, "/.");
  } else {
    href_.erase(authority_end_, 2);
  }
  const std::size_t shift = 2;
  const auto move = [&](std::size_t& offset) {
    if (offset == npos) return;
    offset = needed ? offset + shift : offset - shift;
  };
  move(path_start_);
  move(query_start_);
  move(fragment_start_);
}

}  // namespace omb_desktop::url
