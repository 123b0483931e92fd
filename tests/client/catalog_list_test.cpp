/*
 * Checks CatalogList, which holds CatalogItems in a packed form. Items read back by iteration must
 * equal the items put in, after a copy, after set replaces one item, and after append joins two
 * lists. The item helper builds a film whose title and page follow from its id, so equal arguments
 * give equal items. all copies a list into a vector for comparison with plain items.
 */
#include "client/catalog_list.h"

#include "client/catalog_item.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace omb_desktop::client {
namespace {

CatalogItem item(std::string section, std::string id) {
  CatalogItem i;
  i.section = std::move(section);
  i.kind = "film";
  i.id = std::move(id);
  i.title = fmt::format("Title {}", i.id);
  i.page = fmt::format("https://example.org/{}", i.id);
  return i;
}

// Builds the vector from the list's iterators, so the comparison sees each item as it is read
// back.
std::vector<CatalogItem> all(const CatalogList& list) {
  return {list.begin(), list.end()};
}

TEST(CatalogList, KeepsEveryFieldOfEveryItem) {
  // Texts of every length class of the packed form (empty, short, 128 bytes, over 16 KiB,
  // one larger than a whole block), optional texts absent, empty and present, and labels
  // that come back after another one.
  std::vector<CatalogItem> items;
  // Sets every optional field, including an empty text_url and an empty InApp member, which must
  // come back present but empty rather than absent.
  CatalogItem full = item("A", "1");
  full.subtitle = std::string(128, 's');
  full.in_app = {true, "basis", "", "note \u00B7 text"};
  full.stream_url = "https://s/1.m3u8";
  full.text_url = "";
  full.detail = DetailKind::Audiobook;
  full.text_is_html = true;
  items.push_back(full);
  CatalogItem bare;
  items.push_back(bare);
  CatalogItem album = item("A", "2a");
  album.detail = DetailKind::Album;
  items.push_back(album);
  // The id is 20,000 bytes, over 16 KiB, and the title is 3 MiB (3u << 20).
  CatalogItem big = item("B", std::string(20'000, 'i'));
  big.title = std::string(3u << 20, 't');
  items.push_back(big);
  items.push_back(item("A", "4"));
  items.push_back(item("A", "5"));
  // "{:x>400}" right-aligns i in 400 characters padded with 'x', so 0 gives 399 'x' followed by
  // "0". This adds about 1.2 MB of ids under label C.
  for (int i = 0; i < 3000; ++i) items.push_back(item("C", fmt::format("{:x>400}", i)));
  // Short texts are copied in overlapping moves: every length up to 17, of distinct bytes.
  const std::string letters = "abcdefghijklmnopq";
  // For n from 0 to 17, the id is the first n letters and the title the last n, so n = 3 gives id
  // "abc" and title "opq".
  for (std::size_t n = 0; n <= letters.size(); ++n) {
    CatalogItem each = item("D", letters.substr(0, n));
    each.title = letters.substr(letters.size() - n);
    items.push_back(each);
  }

  CatalogList list;
  for (const auto& i : items) list.push_back(i);
  ASSERT_EQ(list.size(), items.size());
  EXPECT_EQ(all(list), items);
  // Checks the copy constructor and the list's own equality as well as reading back.
  const CatalogList copy = list;
  EXPECT_EQ(all(copy), items);
  EXPECT_EQ(copy, list);
}

// Replacing the middle item, first under the same label and then under a different one, must leave
// its neighbours and their labels unchanged.
TEST(CatalogList, SetReplacesOneItemAndKeepsTheOthersLabels) {
  CatalogList list{item("A", "1"), item("A", "2"), item("A", "3")};
  const CatalogItem same_label = item("A", "9");
  list.set(1, same_label);
  EXPECT_EQ(all(list), (std::vector<CatalogItem>{item("A", "1"), same_label, item("A", "3")}));
  const CatalogItem other_label = item("B", "8");
  list.set(1, other_label);
  EXPECT_EQ(all(list), (std::vector<CatalogItem>{item("A", "1"), other_label, item("A", "3")}));
}

// The moved-in tail keeps its order, and a later push_back with the tail's label continues after
// it.
TEST(CatalogList, AppendedListsKeepTheirOrderAndLabels) {
  CatalogList head{item("A", "1"), item("B", "2")};
  CatalogList tail{item("C", "3"), item("C", "4")};
  head.append(std::move(tail));
  head.push_back(item("C", "5"));
  EXPECT_EQ(all(head), (std::vector<CatalogItem>{item("A", "1"), item("B", "2"), item("C", "3"),
                                                 item("C", "4"), item("C", "5")}));
}

}  // namespace
}  // namespace omb_desktop::client
