#include "client/packed_records.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace omb_desktop::client {
namespace {

void add(PackedRecords& records, const std::string& record) {
  char* at = records.reserve(record.size());
  std::memcpy(at, record.data(), record.size());
  records.commit(record.size());
}

// The records a list holds, in order, each read by its index.
std::vector<std::string> all(const PackedRecords& records) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < records.size(); ++i) out.emplace_back(records[i]);
  return out;
}

// Runs of equal records of every length around the longest run one entry holds (255) and
// around the entries between kept places (64), one-byte records (whose length byte is
// the only other byte), records whose length takes two bytes, a record larger than a
// whole block, and enough records to fill several blocks.
std::vector<std::string> mixed_records() {
  std::vector<std::string> records;
  for (const std::size_t run : {1, 2, 254, 255, 256, 257, 511, 1000}) {
    for (std::size_t i = 0; i < run; ++i) records.push_back(fmt::format("run {}", run));
  }
  for (int i = 0; i < 300; ++i) records.push_back(std::string(1, static_cast<char>('a' + i % 3)));
  for (int i = 0; i < 300; ++i) records.push_back(std::string(1, i % 2 ? '\0' : '\x80'));
  records.push_back(std::string(127, 'x'));
  records.push_back(std::string(128, 'x'));
  records.push_back(std::string(128, 'x'));
  records.push_back(std::string(3u << 20, 'y'));
  records.push_back(std::string(3u << 20, 'y'));
  for (int i = 0; i < 20'000; ++i) {
    records.push_back(fmt::format("{:x>{}}", i, 1 + i % 300));
    if (i % 7 == 0) records.push_back(records.back());
  }
  return records;
}

TEST(PackedRecords, KeepsEveryRecordInOrder) {
  const std::vector<std::string> records = mixed_records();
  PackedRecords list;
  for (const auto& record : records) add(list, record);
  ASSERT_EQ(list.size(), records.size());
  EXPECT_EQ(all(list), records);
}

TEST(PackedRecords, CopiedAndJoinedListsGoOnAsOne) {
  const std::vector<std::string> records = mixed_records();
  const std::size_t half = records.size() / 2;
  PackedRecords head;
  PackedRecords tail;
  for (std::size_t i = 0; i < records.size(); ++i) add(i < half ? head : tail, records[i]);

  // A copy is read alike, and records added after the copy follow on: the first one
  // equal to the copied list's last.
  PackedRecords copy = head;
  add(copy, records[half - 1]);
  add(copy, records[half - 1]);
  std::vector<std::string> expected(records.begin(), records.begin() + half);
  expected.push_back(records[half - 1]);
  expected.push_back(records[half - 1]);
  EXPECT_EQ(all(copy), expected);

  // Joined: the tail's records after the head's, and records added afterwards after both,
  // an equal one included.
  head.append(std::move(tail));
  EXPECT_TRUE(tail.empty());
  add(head, records.back());
  add(head, "last");
  expected = records;
  expected.push_back(records.back());
  expected.push_back("last");
  EXPECT_EQ(all(head), expected);
}

}  // namespace
}  // namespace omb_desktop::client
