#pragma once
// Why a JSON text did not decode: each kind of failure with one fixed message, followed by
// the line and column where it was found ("expected value at line 3 column 12").
#include <cstddef>
#include <string>
#include <vector>

namespace omb_desktop::json {

// A place in the text, both counted from 1; the column counts bytes.
struct TextPosition {
  std::size_t line = 1;
  std::size_t column = 1;
};

struct DecodeError {
  enum class Kind {
    EndInValue,          // "EOF while parsing a value"
    EndInString,         // "EOF while parsing a string"
    EndInListOrObject,   // "EOF while parsing a list or object"
    TooDeep,             // "recursion limit exceeded"
    InvalidString,       // "invalid string": a bad escape
    ControlCharacter,    // "control character in string"
    InvalidUtf8,         // "invalid UTF-8"
    InvalidNumber,       // "invalid number"
    NumberOutOfRange,    // "number out of range"
    TooLarge,            // "document too large"
    OutOfMemory,         // "out of memory"
    TrailingCharacters,  // "trailing characters"
    ExpectedValue,       // "expected value": anything else that is not JSON
    DuplicateField,      // "duplicate field `name`"
    InvalidType,         // "invalid type: null, expected a string"
    InvalidValue,        // "invalid value: -1, expected an unsigned 32-bit integer"
  };

  Kind kind = Kind::ExpectedValue;
  TextPosition at{};
  std::string found{};     // DuplicateField: the key; InvalidType: the JSON type met;
                           // InvalidValue: the value as written
  std::string expected{};  // InvalidType, InvalidValue: what the field takes

  [[nodiscard]] static DecodeError end_in_value(TextPosition at);
  [[nodiscard]] static DecodeError end_in_string(TextPosition at);
  [[nodiscard]] static DecodeError end_in_list_or_object(TextPosition at);
  [[nodiscard]] static DecodeError too_deep(TextPosition at);
  [[nodiscard]] static DecodeError invalid_string(TextPosition at);
  [[nodiscard]] static DecodeError control_character(TextPosition at);
  [[nodiscard]] static DecodeError invalid_utf8(TextPosition at);
  [[nodiscard]] static DecodeError invalid_number(TextPosition at);
  [[nodiscard]] static DecodeError number_out_of_range(TextPosition at);
  [[nodiscard]] static DecodeError too_large(TextPosition at);
  [[nodiscard]] static DecodeError out_of_memory(TextPosition at);
  [[nodiscard]] static DecodeError trailing_characters(TextPosition at);
  [[nodiscard]] static DecodeError expected_value(TextPosition at);
  [[nodiscard]] static DecodeError duplicate_field(std::string key, TextPosition at);
  [[nodiscard]] static DecodeError invalid_type(std::string found_type, std::string expected,
                                                TextPosition at);
  [[nodiscard]] static DecodeError invalid_value(std::string token, std::string expected,
                                                 TextPosition at);

  [[nodiscard]] std::string message() const;
  [[nodiscard]] std::vector<std::string> causes() const { return {}; }
};

}  // namespace omb_desktop::json
