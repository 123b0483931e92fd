#pragma once
// A record written out by its field table (schema.h) for people to read, as in a failed
// test's message: `{key: value, ...}` in table order, texts quoted as JSON strings, an
// empty optional as `none`, lists as `[a, b]`, nested records the same way.
#include "json/emit.h"
#include "json/schema.h"

#include <charconv>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace omb_desktop::json {

namespace detail {

template <class Number>
void describe_number(std::string& out, Number value) {
  char digits[64];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, static_cast<std::size_t>(end - digits));
}

template <class T>
void describe_value(std::string& out, const T& value);
template <class T>
void describe_value(std::string& out, const std::optional<T>& value);
template <class T>
void describe_value(std::string& out, const std::vector<T>& values);

template <class T>
void describe_value(std::string& out, const std::optional<T>& value) {
  if (value) {
    describe_value(out, *value);
  } else {
    out += "none";
  }
}

template <class T>
void describe_value(std::string& out, const std::vector<T>& values) {
  out += '[';
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) out += ", ";
    describe_value(out, values[i]);
  }
  out += ']';
}

template <class T>
void describe_value(std::string& out, const T& value) {
  if constexpr (HasFields<T>) {
    constexpr auto& fields = Schema<T>::fields;
    out += '{';
    [&]<std::size_t... I>(std::index_sequence<I...>) {
      ((out.append(I > 0 ? ", " : "").append(std::get<I>(fields).key).append(": "),
        describe_value(out, value.*(std::get<I>(fields).member))),
       ...);
    }
    (std::make_index_sequence<std::tuple_size_v<std::remove_cvref_t<decltype(fields)>>>{});
    out += '}';
  } else if constexpr (std::is_same_v<T, bool>) {
    out += value ? "true" : "false";
  } else if constexpr (std::is_arithmetic_v<T>) {
    describe_number(out, value);
  } else {
    static_assert(std::is_convertible_v<const T&, std::string_view>,
                  "a field of a kind that describe does not know");
    append_quoted(out, value);
  }
}

}  // namespace detail

template <HasFields T>
[[nodiscard]] std::string describe(const T& record) {
  std::string out;
  detail::describe_value(out, record);
  return out;
}

}  // namespace omb_desktop::json
