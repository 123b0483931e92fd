/*
 * Tests decode_record, which turns JSON text into one of the client's typed records or returns an
 * error message. It checks that an empty object gives default values for every record in
 * AllRecords, that each key lands in its own field, and that records print field by field in table
 * order. The strict rules are checked too: null only for optional fields, exact types and integer
 * ranges, no duplicate keys, unknown keys skipped but still well-formed JSON, one value with
 * nothing after it, and a nesting limit. Further tests cover escapes, keys sharing a prefix, and
 * texts with or without kDecodeSlack spare capacity.
 */
#include "client/records.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <tuple>

namespace omb_desktop::client {
namespace {

template <class... T>
void expect_all_empty(RecordList<T...>) {
  // Runs one check per type in the list by folding a comma expression over a generic lambda; each
  // type is passed as std::type_identity, so no record has to be built just to name it.
  auto check = []<class R>(std::type_identity<R>) {
    // The spaces around the braces are part of the input, so leading and trailing white space must
    // be accepted too.
    const auto r = decode_record<R>(" {} ");
    // An ASSERT in the lambda returns only from that call, so a failing record does not stop the
    // remaining types from being checked.
    ASSERT_TRUE(r.has_value()) << typeid(R).name() << ": " << r.error();
    // Each record must equal its value-initialised form, so the value a field gets for a missing
    // key matches that field's default in R{}.
    EXPECT_EQ(*r, R{}) << typeid(R).name();
  };
  (check(std::type_identity<T>{}), ...);
}

TEST(Records, EmptyObjectDecodesIntoEveryRecordWithEmptyValues) {
  // AllRecords is a RecordList, so every type it names goes through the empty-object check.
  expect_all_empty(AllRecords{});
  // An item's absent rights block means it may not play.
  EXPECT_FALSE(decode_record<Card>("{}")->in_app.plays);
}

// Every key of every record, each with a value of its own, so that a misspelt key or two
// fields swapped in a record's table shows.
constexpr const char* kRights = R"({"plays": true, "basis": "b", "reason": "r", "text": "t"})";
// Holds kRights decoded field for field: plays true, basis "b", reason "r" and text "t".
const InApp kIn{true, "b", "r", "t"};

// A record with one field set.
template <class T, class M, class V>
T one(M T::*member, V&& value) {
  // Value-initialises the record and sets a single member through a member pointer, for nested
  // records whose JSON gives one key while the rest stay at their defaults.
  T record{};
  record.*member = std::forward<V>(value);
  return record;
}

template <class T>
void expect_decodes(const std::string& json, const T& expected) {
  // The ASSERT stops before a failed result is dereferenced; the message names the type and gives
  // the error.
  const auto r = decode_record<T>(json);
  ASSERT_TRUE(r.has_value()) << typeid(T).name() << ": " << r.error();
  EXPECT_EQ(*r, expected) << typeid(T).name() << " from " << json;
}

// Replaces the first "RIGHTS" placeholder, six characters long, with the rights object; each text
// passed here holds exactly one, since a missing one would make find return npos and replace
// throw.
std::string with_rights(std::string json) {
  const auto at = json.find("RIGHTS");
  return json.replace(at, 6, kRights);
}

// Within a record each field gets a value no other field has, so the expected record matches only
// if every key reaches the field it names.
TEST(Records, EveryKeyFillsItsOwnField) {
  expect_decodes<InApp>(kRights, kIn);
  expect_decodes<Card>(
      with_rights(R"({"kind": "k", "id": "i", "title": "t", "subtitle": "s", "image": "im",
      "page": "p", "seconds": 7, "in_app": RIGHTS})"),
      Card{"k", "i", "t", "s", "im", "p", 7u, kIn});
  // Nested cards, rails and slots give one key each and are compared with one(), which leaves
  // their other fields at their defaults.
  expect_decodes<Rail>(R"({"id": "i", "title": "t", "cards": [{"id": "c"}]})",
                       Rail{"i", "t", {one(&Card::id, "c")}});
  expect_decodes<HomeResponse>(R"({"profile": "p", "rails": [{"id": "r"}]})",
                               HomeResponse{"p", {one(&Rail::id, "r")}});
  // returned is decoded as its own field and is not taken from the list's length: it is 3 here
  // with one title.
  expect_decodes<TitlesResponse>(R"({"returned": 3, "titles": [{"id": "c"}]})",
                                 TitlesResponse{3, {one(&Card::id, "c")}});
  expect_decodes<SearchSection>(R"({"id": "i", "title": "t", "cards": [{"id": "c"}]})",
                                SearchSection{"i", "t", {one(&Card::id, "c")}});
  expect_decodes<SearchResponse>(R"({"query": "q", "sections": [{"id": "s"}], "note": "n"})",
                                 SearchResponse{"q", {one(&SearchSection::id, "s")}, "n"});
  expect_decodes<ChannelItem>(
      with_rights(R"({"kind": "k", "id": "i", "name": "n", "description": "d", "broadcaster": "b",
      "category": "c", "now_playing": "np", "page": "p", "external_url": "e", "stream_url": "s", "in_app": RIGHTS})"),
      ChannelItem{"k", "i", "n", "d", "b", "c", "np", "p", "e", "s", kIn});
  expect_decodes<ScheduleSlot>(
      with_rights(
          R"({"key": "k", "name": "n", "line": "l", "page": "p", "stream_url": "s", "in_app": RIGHTS})"),
      ScheduleSlot{"k", "n", "l", "p", "s", kIn});
  expect_decodes<ScheduleChannel>(
      R"({"kind": "k", "id": "i", "name": "n", "description": "d", "medium": "m", "page": "p",
      "now_url": "u", "now": {"key": "a"}, "next": {"key": "b"}})",
      ScheduleChannel{"k", "i", "n", "d", "m", "p", "u", one(&ScheduleSlot::key, "a"),
                      one(&ScheduleSlot::key, "b")});
  expect_decodes<ChannelsResponse>(
      R"({"channels": [{"id": "c"}], "schedules": [{"id": "s"}]})",
      ChannelsResponse{{one(&ChannelItem::id, "c")}, {one(&ScheduleChannel::id, "s")}});
  // This id is a JSON number, not a string, and decodes into an unsigned integer field.
  expect_decodes<GutenbergBook>(
      with_rights(R"({"id": 84, "title": "t", "subtitle": "s", "author": "a", "languages": ["en"],
      "url": "u", "read_url": "r", "text_url": "tx", "html_url": "h", "cover_url": "c", "in_app": RIGHTS})"),
      GutenbergBook{84, "t", "s", "a", {"en"}, "u", "r", "tx", "h", "c", kIn});
  expect_decodes<StandardEbook>(
      with_rights(R"({"slug": "sl", "title": "t", "author": "a", "summary": "s", "url": "u",
      "read_url": "r", "html_url": "h", "cover_url": "c", "in_app": RIGHTS})"),
      StandardEbook{"sl", "t", "a", "s", "u", "r", "h", "c", kIn});
  expect_decodes<BooksResponse>(
      R"({"query": "q", "returned": 2, "books": [{"id": 1}], "standard_ebooks": [{"slug": "s"}]})",
      BooksResponse{"q", 2, {one(&GutenbergBook::id, 1)}, {one(&StandardEbook::slug, "s")}});
  expect_decodes<AudiobookItem>(
      with_rights(R"({"id": 5, "title": "t", "author": "a", "language": "l", "duration_seconds": 60,
      "sections": 3, "url": "u", "cover_url": "c", "in_app": RIGHTS})"),
      AudiobookItem{5, "t", "a", "l", 60u, 3u, "u", "c", kIn});
  expect_decodes<AudiobooksResponse>(R"({"query": "q", "returned": 1, "audiobooks": [{"id": 5}]})",
                                     AudiobooksResponse{"q", 1, {one(&AudiobookItem::id, 5)}});
  expect_decodes<AudiobookChapter>(R"({"title": "t", "url": "u", "listen_url": "l", "mp3": "m"})",
                                   AudiobookChapter{"t", "u", "l", "m"});
  expect_decodes<AudiobookDetail>(
      with_rights(R"({"id": 5, "title": "t", "author": "a", "description": "d", "url": "u",
      "chapters": [{"mp3": "m"}], "in_app": RIGHTS})"),
      AudiobookDetail{5, "t", "a", "d", "u", {one(&AudiobookChapter::mp3, "m")}, kIn});
  expect_decodes<RadioDramaSeries>(
      with_rights(R"({"id": "i", "name": "n", "years": "y", "genres": ["g"], "collection": "c",
      "language": "l", "episodes": 9, "url": "u", "in_app": RIGHTS})"),
      RadioDramaSeries{"i", "n", "y", {"g"}, "c", "l", 9, "u", kIn});
  expect_decodes<RadioDramaEpisode>(
      with_rights(
          R"({"id": "i", "title": "t", "series": "s", "aired": "a", "audio": "au", "url": "u",
      "in_app": RIGHTS})"),
      RadioDramaEpisode{"i", "t", "s", "a", "au", "u", kIn});
  expect_decodes<RadioDramaResponse>(
      R"({"query": "q", "returned": 2, "series": [{"id": "s"}], "episodes": [{"title": "e"}]})",
      RadioDramaResponse{
          "q", 2, {one(&RadioDramaSeries::id, "s")}, {one(&RadioDramaEpisode::title, "e")}});
  expect_decodes<MusicRelease>(
      with_rights(R"({"id": "i", "title": "t", "artist": "a", "year": 1999, "licence_url": "l",
      "url": "u", "artwork": "w", "in_app": RIGHTS})"),
      MusicRelease{"i", "t", "a", 1999u, "l", "u", "w", kIn});
  expect_decodes<MusicResponse>(R"({"releases": [{"id": "r"}]})",
                                MusicResponse{{one(&MusicRelease::id, "r")}});
  expect_decodes<MusicTrack>(
      with_rights(
          R"({"title": "t", "url": "u", "stream_url": "s", "audio": "a", "in_app": RIGHTS})"),
      MusicTrack{"t", "u", "s", "a", kIn});
  expect_decodes<AlbumDetail>(
      with_rights(
          R"({"id": "i", "title": "t", "artist": "a", "url": "u", "tracks": [{"title": "x"}],
      "in_app": RIGHTS})"),
      AlbumDetail{"i", "t", "a", "u", {one(&MusicTrack::title, "x")}, kIn});
  expect_decodes<ArtWork>(
      with_rights(
          R"({"id": "i", "museum": "mu", "title": "t", "artist": "a", "date": "d", "medium": "me",
      "movement": "mo", "url": "u", "rights": "r", "rights_url": "ru", "image": "im", "large": "l",
      "in_app": RIGHTS})"),
      ArtWork{"i", "mu", "t", "a", "d", "me", "mo", "u", "r", "ru", "im", "l", kIn});
  // total, page and per_page get the distinct numbers 1, 2 and 3, so a swap among these fields
  // would show.
  expect_decodes<ArtResponse>(R"({"total": 1, "page": 2, "per_page": 3, "works": [{"id": "w"}]})",
                              ArtResponse{1, 2, 3, {one(&ArtWork::id, "w")}});
  expect_decodes<ObjectLicence>(R"({"code": "c", "name": "n", "url": "u"})",
                                ObjectLicence{"c", "n", "u"});
  expect_decodes<ObjectFile>(R"({"url": "u", "bytes": 10})", ObjectFile{"u", 10u});
  // Sizes are floats: the whole numbers 1 and 3 and the fraction 2.5 all decode.
  expect_decodes<ObjectSize>(R"({"width": 1, "height": 2.5, "depth": 3})", ObjectSize{1, 2.5, 3});
  expect_decodes<ObjectItem>(
      with_rights(
          R"({"id": "i", "title": "t", "holder": "h", "credit": "c", "licence": {"name": "n"},
      "source_url": "s", "url": "u", "poster": "p", "glb": {"url": "g"}, "usdz": {"url": "z"},
      "size_m": {"width": 1}, "placeable": true, "not_placeable": "np", "in_app": RIGHTS})"),
      ObjectItem{"i", "t", "h", "c", one(&ObjectLicence::name, "n"), "s", "u", "p",
                 one(&ObjectFile::url, "g"), one(&ObjectFile::url, "z"),
                 one(&ObjectSize::width, 1.0f), true, "np", kIn});
  expect_decodes<ObjectsResponse>(
      R"({"total": 1, "page": 2, "per_page": 3, "objects": [{"id": "o"}]})",
      ObjectsResponse{1, 2, 3, {one(&ObjectItem::id, "o")}});
  // hdr is a bool next to the hls address; where a play object gives only hls, the test expects
  // hdr at its default.
  expect_decodes<TitlePlay>(R"({"hls": "h", "hdr": true})", TitlePlay{"h", true});
  expect_decodes<TitleDetail>(
      with_rights(R"({"kind": "k", "id": "i", "title": "t", "content_type": "ct", "synopsis": "s",
      "year": 1950, "seconds": 60, "rating": "r", "genres": ["g"], "page": "p", "shown_here": true,
      "unavailable": "u", "play": {"hls": "h"}, "in_app": RIGHTS})"),
      TitleDetail{"k",
                  "i",
                  "t",
                  "ct",
                  "s",
                  1950,
                  60,
                  "r",
                  {"g"},
                  "p",
                  true,
                  "u",
                  one(&TitlePlay::hls, "h"),
                  kIn});
  expect_decodes<Profile>(
      R"({"id": "i", "name": "n", "avatar": "a", "tier": "t", "tier_label": "tl", "simplified": true,
      "search": true, "needs_pin": true})",
      Profile{"i", "n", "a", "t", "tl", true, true, true});
  expect_decodes<ProfilesResponse>(
      R"({"profiles": [{"id": "p"}], "without_profile": "w", "pin_note": "n"})",
      ProfilesResponse{{one(&Profile::id, "p")}, "w", "n"});
}

// A failed comparison names the fields, in table order, so the one that differs shows.
TEST(Records, PrintByTheirFieldTables) {
  // Printing follows each record's field table: absent optionals print as none, strings are quoted
  // with their inner quotes escaped, and nested records print inside braces.
  EXPECT_EQ(
      ::testing::PrintToString(
          Card{"film", "t1", "Night \"Harbour\"", std::nullopt, "i", "p", 60u, kIn}),
      R"({kind: "film", id: "t1", title: "Night \"Harbour\"", subtitle: none, image: "i", )"
      R"(page: "p", seconds: 60, in_app: {plays: true, basis: "b", reason: "r", text: "t"}})");
  // A list prints in brackets, and an element built with one() shows every other field at its
  // default, including in_app with plays false and no basis or reason.
  EXPECT_EQ(
      ::testing::PrintToString(ArtResponse{1, 2, 3, {one(&ArtWork::id, "w")}}),
      R"({total: 1, page: 2, per_page: 3, works: [{id: "w", museum: "", title: "", )"
      R"(artist: "", date: "", medium: "", movement: "", url: "", rights: "", rights_url: "", )"
      R"(image: "", large: "", in_app: {plays: false, basis: none, reason: none, text: ""}}]})");
  // Floats print in their shortest form, so 1e-3f appears as 0.001.
  EXPECT_EQ(::testing::PrintToString(ObjectSize{2, 0.5f, 1e-3f}),
            "{width: 2, height: 0.5, depth: 0.001}");
  // The comparison must fail without aborting, and its message must contain the right-hand side's
  // "line: none, page: none", which shows that field names appear in the report.
  EXPECT_NONFATAL_FAILURE(EXPECT_EQ(one(&ScheduleSlot::line, std::optional<std::string>("A")),
                                    one(&ScheduleSlot::line, std::optional<std::string>())),
                          R"(line: none, page: none)");
}

// Wraps decode_record for one type in a function with one shape for every type: no value on
// success and the error text on failure, so cases for different record types share one table.
template <class T>
std::function<std::optional<std::string>(const std::string&)> decoder() {
  return [](const std::string& text) -> std::optional<std::string> {
    auto r = decode_record<T>(text);
    if (r) return std::nullopt;
    return r.error();
  };
}

struct Case {
  const char* what;
  std::function<std::optional<std::string>(const std::string&)> decode;
  std::string json;
  // Empty: the text must decode; "*": it must fail; otherwise the error must contain this.
  std::string error;
};

TEST(Records, StrictRulesHoldForEveryKindOfField) {
  // Each case names the record type, the text and the expected outcome; most cases match only part
  // of the message, and a few pin the line and column.
  const std::vector<Case> cases = {
      // null only where a field is optional
      {"optional text null", decoder<Card>(), R"({"subtitle": null, "title": "T"})", ""},
      {"text null", decoder<Card>(), R"({"title": null})",
       "invalid type: null, expected a string at line 1 column 11"},
      {"bool null", decoder<InApp>(), R"({"plays": null})",
       "invalid type: null, expected a boolean"},
      {"list null", decoder<Rail>(), R"({"cards": null})", "expected a sequence"},
      {"record null", decoder<Card>(), R"({"in_app": null})", "expected an object"},
      {"optional record null", decoder<ScheduleChannel>(), R"({"now": null, "next": null})", ""},
      {"optional integer null", decoder<MusicRelease>(), R"({"year": null})", ""},
      // wrong types
      {"number for text", decoder<Card>(), R"({"id": 12})",
       "invalid type: number, expected a string"},
      {"string for bool", decoder<InApp>(), R"({"plays": "true"})", "expected a boolean"},
      {"string for integer", decoder<RadioDramaSeries>(), R"({"episodes": "3"})",
       "expected an unsigned 64-bit integer"},
      {"object for list", decoder<GutenbergBook>(), R"({"languages": {}})", "expected a sequence"},
      {"array at the top", decoder<HomeResponse>(), R"([])", "expected an object"},
      {"wrong element type", decoder<GutenbergBook>(), R"({"languages": ["en", 1]})",
       "expected a string"},
      {"bad card deep in a list", decoder<HomeResponse>(),
       R"({"rails": [{"cards": [{"id": "a"}, {"seconds": -5}]}]})",
       "expected an unsigned 32-bit integer"},
      // integers: negative, fractional, too large for the width
      {"negative year", decoder<MusicRelease>(), R"({"year": -1})", "invalid value: -1"},
      {"fractional year", decoder<MusicRelease>(), R"({"year": 1999.5})", "invalid value: 1999.5"},
      {"u32 too large", decoder<TitleDetail>(), R"({"seconds": 4294967296})", "invalid value"},
      {"u32 largest", decoder<TitleDetail>(), R"({"seconds": 4294967295})", ""},
      {"u64 largest", decoder<GutenbergBook>(), R"({"id": 18446744073709551615})", ""},
      {"u64 too large", decoder<GutenbergBook>(), R"({"id": 18446744073709551616})", "number"},
      {"exponent for integer", decoder<AudiobookItem>(), R"({"id": 1e3})", "invalid value"},
      // floats take any number
      {"integer for float", decoder<ObjectSize>(), R"({"width": 2, "height": -1.5, "depth": 1e2})",
       ""},
      // unknown keys are skipped, whatever they hold, but must still be JSON
      {"unknown nested", decoder<Card>(),
       R"({"extra": {"a": [1, {"b": null}, [true, "x"]]}, "more": [], "id": "x"})", ""},
      {"unknown broken", decoder<Card>(), R"({"extra": [1, }, "id": "x"})", "*"},
      // duplicates, also in nested records and for optional fields
      {"duplicate key", decoder<ChannelItem>(), R"({"id": "a", "name": "n", "id": "b"})",
       "duplicate field `id`"},
      {"duplicate nested", decoder<Card>(), R"({"in_app": {"plays": true, "plays": false}})",
       "duplicate field `plays`"},
      {"duplicate null", decoder<Card>(), R"({"subtitle": null, "subtitle": "s"})",
       "duplicate field"},
      {"keys match exactly", decoder<Card>(), R"({"Title": 1, "title ": 2})", ""},
      {"escaped key is the same key", decoder<Card>(), R"({"title": "a", "t\u0069tle": "b"})",
       "duplicate field `title`"},
      {"bad escape in an unknown key", decoder<Card>(), R"({"x\q": 1})", "*"},
      // one value, white space around it, nothing after it
      {"trailing value", decoder<TitlesResponse>(), R"({} {})", "trailing characters"},
      {"trailing garbage", decoder<TitlesResponse>(), "{}x", "trailing characters"},
      {"surrounding white space", decoder<TitlesResponse>(), " \n\t{}\r\n ", ""},
      {"empty body", decoder<TitlesResponse>(), "", "EOF"},
      {"unclosed", decoder<TitlesResponse>(), R"({"titles": [)", "*"},
  };
  for (const auto& c : cases) {
    const auto error = c.decode(c.json);
    if (c.error.empty()) {
      // On an unexpected failure the error is printed next to the case name; value_or avoids
      // reading an empty optional.
      EXPECT_FALSE(error.has_value()) << c.what << ": " << error.value_or("");
      continue;
    }
    ASSERT_TRUE(error.has_value()) << c.what;
    // A "*" case only requires a failure and does not check its message.
    if (c.error == "*") continue;
    EXPECT_NE(error->find(c.error), std::string::npos) << c.what << ": " << *error;
  }
}

// Keys that begin alike, or where one is the start of another, each reach their own field;
// a key that only begins like a field's is not that field.
TEST(Records, KeysThatBeginAlikeReachTheirOwnFields) {
  // "rights" is a prefix of "rights_url" and "id" is a prefix of "idx"; the stray keys "idx",
  // "right" and "rights_" must be skipped, not read as id or rights.
  const auto work = decode_record<ArtWork>(
      R"({"rights_url": "u", "rights": "r", "id": "1", "image": "i", "in_app": {"text": "t"},)"
      R"( "idx": "no", "right": "no", "rights_": "no"})");
  ASSERT_TRUE(work.has_value()) << work.error();
  EXPECT_EQ(work->rights_url, "u");
  EXPECT_EQ(work->rights, "r");
  EXPECT_EQ(work->id, "1");
  EXPECT_EQ(work->image, "i");
  EXPECT_EQ(work->in_app.text, "t");
  // None of these keys is a Card field, and "in_app_": 1 would be a type error if it were read as
  // in_app, so the result must be an all-default Card.
  const auto card = decode_record<Card>(R"({"titles": "no", "i": "no", "in_app_": 1})");
  ASSERT_TRUE(card.has_value()) << card.error();
  EXPECT_EQ(*card, Card{});
}

TEST(Records, KeysAndTextsMayBeEscaped) {
  const auto r =
      decode_record<Card>(R"({"t\u0069tle": "Caf\u00e9 \"Noir\"\n", "\u0069d": "\ud83d\ude00"})");
  ASSERT_TRUE(r.has_value()) << r.error();
  EXPECT_EQ(r->title, "Caf\u00e9 \"Noir\"\n");
  EXPECT_EQ(r->id, "\U0001F600");
}

TEST(Records, ReadsAFullTitleDetail) {
  // A full answer with every field present checks a null optional (reason), an optional record
  // (play) and a list together.
  const auto r = decode_record<TitleDetail>(R"({
    "kind": "film", "id": "t1", "title": "Night Harbour", "content_type": "feature",
    "synopsis": "A ferry.", "year": 1952, "seconds": 5400, "rating": "PG", "genres": ["drama"],
    "page": "https://example.org/t/t1", "shown_here": true, "unavailable": null,
    "play": {"hls": "https://cdn.example.org/t1.m3u8", "hdr": false},
    "in_app": {"plays": true, "basis": "public-domain", "reason": null, "text": ""}
  })");
  ASSERT_TRUE(r.has_value()) << r.error();
  EXPECT_EQ(r->year, 1952u);
  EXPECT_EQ(r->genres, std::vector<std::string>{"drama"});
  ASSERT_TRUE(r->play.has_value());
  EXPECT_EQ(r->play->hls, "https://cdn.example.org/t1.m3u8");
  EXPECT_TRUE(r->in_app.plays);
  EXPECT_EQ(r->in_app.basis, "public-domain");
  EXPECT_FALSE(r->in_app.reason.has_value());
}

TEST(Records, ReadsNestedObjectRecordsAndFloats) {
  // usdz is null and so absent, while glb's bytes and the integer 2 given for width show whole
  // numbers going into unsigned and float fields.
  const auto r = decode_record<ObjectsResponse>(R"({"total": 1, "objects": [{
    "id": "o1", "licence": {"code": "cc0", "name": "CC0"}, "glb": {"url": "u", "bytes": 10},
    "usdz": null, "size_m": {"width": 2, "height": 0.5, "depth": 1}, "placeable": true}]})");
  ASSERT_TRUE(r.has_value()) << r.error();
  ASSERT_EQ(r->objects.size(), 1u);
  const auto& o = r->objects[0];
  EXPECT_EQ(o.licence.name, "CC0");
  EXPECT_EQ(o.glb.bytes, 10u);
  EXPECT_FALSE(o.usdz.has_value());
  ASSERT_TRUE(o.size_m.has_value());
  EXPECT_EQ(o.size_m->width, 2.0f);
  EXPECT_EQ(o.size_m->height, 0.5f);
  EXPECT_TRUE(o.placeable);
}

TEST(Records, ScheduleChannelWithoutCurrentSlot) {
  // now is null while next is an object, so the two optional slots must be read independently of
  // each other.
  const auto r = decode_record<ScheduleChannel>(
      R"({"id": "s", "now": null, "next": {"name": "Later", "in_app": {"plays": true}}})");
  ASSERT_TRUE(r.has_value()) << r.error();
  EXPECT_FALSE(r->now.has_value());
  ASSERT_TRUE(r->next.has_value());
  EXPECT_EQ(r->next->name, "Later");
}

TEST(Records, ReadsInPlaceOrFromACopy) {
  // Both ways of handing the text over read the same.
  std::string tight = R"({"returned": 2, "titles": [{"id": "a"}, {"id": "b"}]})";
  // shrink_to_fit is only a request, so tight may or may not lack spare room; roomy is sure to
  // have kDecodeSlack bytes past its end, and both must decode alike.
  tight.shrink_to_fit();
  std::string roomy = tight;
  roomy.reserve(roomy.size() + kDecodeSlack);
  const auto a = decode_record<TitlesResponse>(tight);
  const auto b = decode_record<TitlesResponse>(roomy);
  ASSERT_TRUE(a.has_value() && b.has_value());
  EXPECT_EQ(*a, *b);
  EXPECT_EQ(a->titles.size(), 2u);
}

// An answer nested far deeper than any record, under a key nobody reads, is an ordinary
// decode error (it must not exhaust the stack); 1,024 levels in all still decode.
TEST(Records, DeepNestingUnderAnUnknownKeyIsADecodeError) {
  // Builds a Card whose unknown "extra" key holds the given number of nested {"k": ...} objects
  // around the number 1.
  auto card = [](std::size_t levels) {
    std::string text = R"({"id": "a", "extra": )";
    for (std::size_t i = 0; i < levels; ++i) text += R"({"k": )";
    text += "1";
    for (std::size_t i = 0; i < levels; ++i) text += "}";
    return text + "}";
  };
  // The outer object plus 1,023 nested ones makes 1,024 levels, which must still decode.
  EXPECT_TRUE(decode_record<Card>(card(1023)).has_value());
  // With 1,024 nested objects the last opening brace is one level too deep. It starts after the
  // 21-character prefix and 1,023 six-character {"k": openers, at column 21 + 6 × 1023 + 1 = 6160,
  // and 50,000 levels fail at that same column.
  for (const std::size_t levels : {1024, 50000}) {
    const auto r = decode_record<Card>(card(levels));
    ASSERT_FALSE(r.has_value()) << levels;
    EXPECT_EQ(r.error(), "recursion limit exceeded at line 1 column 6160") << levels;
  }
}

}  // namespace
}  // namespace omb_desktop::client
