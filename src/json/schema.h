#pragma once
// Field tables: which JSON key fills which member of a plain record. Only the table, with
// nothing of the reader, so that the headers declaring records stay light; decode.h and
// stream.h read JSON by these tables, describe.h writes a record out by them.
//
// A record gives its table in one of two ways:
//   - as a member of its own, beside the members it names:
//       static constexpr auto fields = std::tuple{json::field("key", &T::member), ...};
//   - or, for a type that cannot carry it, by specialising `Schema<T>` with the same
//     `fields` member.
// Every member a table names is optional in the text: an absent key keeps the member's
// default, and std::optional members also take `null`.
#include <string_view>
#include <tuple>

namespace omb_desktop::json {

template <class T, class M>
struct Field {
  std::string_view key;
  M T::*member;
};

template <class T, class M>
constexpr Field<T, M> field(std::string_view key, M T::*member) {
  return {key, member};
}

// The field table of `T`: specialised for types that do not carry one.
template <class T>
struct Schema;

// A record that carries its table needs no specialisation.
template <class T>
requires requires {
  T::fields;
}
struct Schema<T> {
  static constexpr const auto& fields = T::fields;
};

// A type read and written by its field table.
template <class T>
concept HasFields = requires {
  Schema<T>::fields;
};

}  // namespace omb_desktop::json
