/*
 * Builds DecodeError values and renders them as text. Every factory goes through at_position to
 * set the kind and place; the three that carry text also move their arguments into found and
 * expected, which message() later folds into its wording. message() picks one fixed phrase per
 * kind and lets the placed lambda append the line and column, so every message ends the same way.
 */
#include "json/decode_error.h"

#include <fmt/format.h>

#include <string_view>
#include <utility>

namespace omb_desktop::json {

namespace {

// The designated initialiser leaves found and expected empty, so kinds without text carry empty
// strings.
DecodeError at_position(DecodeError::Kind kind, TextPosition at) {
  return DecodeError{.kind = kind, .at = at};
}

}  // namespace

DecodeError DecodeError::end_in_value(TextPosition at) {
  return at_position(Kind::EndInValue, at);
}
DecodeError DecodeError::end_in_string(TextPosition at) {
  return at_position(Kind::EndInString, at);
}
DecodeError DecodeError::end_in_list_or_object(TextPosition at) {
  return at_position(Kind::EndInListOrObject, at);
}
DecodeError DecodeError::too_deep(TextPosition at) {
  return at_position(Kind::TooDeep, at);
}
DecodeError DecodeError::invalid_string(TextPosition at) {
  return at_position(Kind::InvalidString, at);
}
DecodeError DecodeError::control_character(TextPosition at) {
  return at_position(Kind::ControlCharacter, at);
}
DecodeError DecodeError::invalid_utf8(TextPosition at) {
  return at_position(Kind::InvalidUtf8, at);
}
DecodeError DecodeError::invalid_number(TextPosition at) {
  return at_position(Kind::InvalidNumber, at);
}
DecodeError DecodeError::number_out_of_range(TextPosition at) {
  return at_position(Kind::NumberOutOfRange, at);
}
DecodeError DecodeError::too_large(TextPosition at) {
  return at_position(Kind::TooLarge, at);
}
DecodeError DecodeError::out_of_memory(TextPosition at) {
  return at_position(Kind::OutOfMemory, at);
}
DecodeError DecodeError::trailing_characters(TextPosition at) {
  return at_position(Kind::TrailingCharacters, at);
}
DecodeError DecodeError::expected_value(TextPosition at) {
  return at_position(Kind::ExpectedValue, at);
}

DecodeError DecodeError::duplicate_field(std::string key, TextPosition at) {
  DecodeError e = at_position(Kind::DuplicateField, at);
  e.found = std::move(key);
  return e;
}

DecodeError DecodeError::invalid_type(std::string found_type, std::string expected,
                                      TextPosition at) {
  DecodeError e = at_position(Kind::InvalidType, at);
  e.found = std::move(found_type);
  e.expected = std::move(expected);
  return e;
}

// found keeps the value as written, so it appears verbatim after "invalid value:".
DecodeError DecodeError::invalid_value(std::string token, std::string expected, TextPosition at) {
  DecodeError e = at_position(Kind::InvalidValue, at);
  e.found = std::move(token);
  e.expected = std::move(expected);
  return e;
}

std::string DecodeError::message() const {
  // Captures this to read at, so the position appended is always the error's own.
  const auto placed = [this](std::string_view what) {
    return fmt::format("{} at line {} column {}", what, at.line, at.column);
  };
  switch (kind) {
    case Kind::EndInValue:
      return placed("EOF while parsing a value");
    case Kind::EndInString:
      return placed("EOF while parsing a string");
    case Kind::EndInListOrObject:
      return placed("EOF while parsing a list or object");
    case Kind::TooDeep:
      return placed("recursion limit exceeded");
    case Kind::InvalidString:
      return placed("invalid string");
    case Kind::ControlCharacter:
      return placed("control character in string");
    case Kind::InvalidUtf8:
      return placed("invalid UTF-8");
    case Kind::InvalidNumber:
      return placed("invalid number");
    case Kind::NumberOutOfRange:
      return placed("number out of range");
    case Kind::TooLarge:
      return placed("document too large");
    case Kind::OutOfMemory:
      return placed("out of memory");
    case Kind::TrailingCharacters:
      return placed("trailing characters");
    case Kind::ExpectedValue:
      return placed("expected value");
    case Kind::DuplicateField:
      return placed(fmt::format("duplicate field `{}`", found));
    case Kind::InvalidType:
      return placed(fmt::format("invalid type: {}, expected {}", found, expected));
    case Kind::InvalidValue:
      return placed(fmt::format("invalid value: {}, expected {}", found, expected));
  }
  // Reached only when kind holds a value outside the enumerators, which no case matches; the
  // result is then an empty string.
  return {};
}

}  // namespace omb_desktop::json
