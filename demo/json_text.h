#pragma once
// A small JSON writer for the demo site's answers: objects, arrays, texts, numbers,
// booleans and null, with the commas placed for the caller.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace omb_demo {

class JsonText {
 public:
  JsonText& begin_object();
  JsonText& end_object();
  JsonText& begin_array();
  JsonText& end_array();
  // The key of the next member of the current object.
  JsonText& key(std::string_view name);

  JsonText& text(std::string_view value);
  JsonText& optional_text(const std::optional<std::string>& value);
  JsonText& number(std::uint64_t value);
  JsonText& real(double value);
  JsonText& boolean(bool value);
  JsonText& null();

  // Shorthands for one member.
  JsonText& member(std::string_view name, std::string_view value) { return key(name).text(value); }
  JsonText& member(std::string_view name, const char* value) { return key(name).text(value); }
  JsonText& member(std::string_view name, const std::string& value) { return key(name).text(value); }
  JsonText& member(std::string_view name, std::uint64_t value) { return key(name).number(value); }
  JsonText& member(std::string_view name, bool value) { return key(name).boolean(value); }
  JsonText& member(std::string_view name, const std::optional<std::string>& value) {
    return key(name).optional_text(value);
  }

  [[nodiscard]] const std::string& str() const { return out_; }

 private:
  void before_value();

  std::string out_;
  std::vector<bool> first_;  // per open container: no member written yet
  bool after_key_ = false;
};

// `value` as a JSON string literal, quotes included.
[[nodiscard]] std::string json_quote(std::string_view value);

}  // namespace omb_demo
