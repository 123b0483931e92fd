/*
 * Builds JSON by appending to one string as calls arrive, with no tree in between. The first_
 * stack holds one flag per open container, and after_key_ links a key to the value that follows
 * it. Callers must balance each begin with an end and follow every key() with exactly one value.
 */
#include "json_text.h"

#include "json/emit.h"

#include <fmt/format.h>

namespace omb_demo {

std::string json_quote(std::string_view value) { return omb_desktop::json::quoted(value); }

// The comma before a key already separates the member, so the value after it takes none. Otherwise
// every item after the first in an open container gets one: begin_array, number(1), number(2)
// gives [1,2. A top-level value gets no comma.
void JsonText::before_value() {
  if (after_key_) {
    after_key_ = false;
    return;
  }
  if (!first_.empty()) {
    if (!first_.back()) out_ += ',';
    first_.back() = false;
  }
}

JsonText& JsonText::begin_object() {
  before_value();
  out_ += '{';
  first_.push_back(true);
  return *this;
}

// A closing bracket never takes a comma. Popping the flag hands comma tracking back to the
// enclosing container.
JsonText& JsonText::end_object() {
  out_ += '}';
  first_.pop_back();
  return *this;
}

JsonText& JsonText::begin_array() {
  before_value();
  out_ += '[';
  first_.push_back(true);
  return *this;
}

JsonText& JsonText::end_array() {
  out_ += ']';
  first_.pop_back();
  return *this;
}

JsonText& JsonText::key(std::string_view name) {
  before_value();
  out_ += json_quote(name);
  out_ += ':';
  after_key_ = true;
  return *this;
}

JsonText& JsonText::text(std::string_view value) {
  before_value();
  out_ += json_quote(value);
  return *this;
}

JsonText& JsonText::optional_text(const std::optional<std::string>& value) {
  return value ? text(*value) : null();
}

JsonText& JsonText::number(std::uint64_t value) {
  before_value();
  out_ += std::to_string(value);
  return *this;
}

JsonText& JsonText::real(double value) {
  before_value();
  // "{}" prints the shortest text that reads back as the same double: 2.5 gives 2.5 and 3.0 gives
  // 3.
  out_ += fmt::format("{}", value);
  return *this;
}

JsonText& JsonText::boolean(bool value) {
  before_value();
  out_ += value ? "true" : "false";
  return *this;
}

JsonText& JsonText::null() {
  before_value();
  out_ += "null";
  return *this;
}

}  // namespace omb_demo
