#include "model/record_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace tavrel {
namespace {

// The window's thread and the keyboard jobs' worker edit the one record: no
// edit of either is lost or torn.
TEST(RecordStore, EditsFromTwoThreadsAllLand) {
  RecordStore store;
  store.Edit(BuildDefaultRecord);
  constexpr int kEach = 2000;
  auto addMacros = [&store](uint16_t firstId) {
    for (int i = 0; i < kEach; ++i) {
      store.Edit([&](ProfileRecord& record) {
        record.macros.emplace_back();
        record.macros.back().id = uint16_t(firstId + i);
      });
    }
  };
  std::thread worker(addMacros, uint16_t(1));
  addMacros(uint16_t(1 + kEach));
  worker.join();
  store.Read([](const ProfileRecord& record) {
    ASSERT_EQ(record.macros.size(), size_t{2 * kEach});
    std::vector<bool> seen(2 * kEach + 1);
    for (const MacroRecord& macro : record.macros) seen.at(macro.id) = true;
    EXPECT_EQ(std::count(seen.begin() + 1, seen.end(), true), 2 * kEach);
  });
}

// An operation holding the record (an Apply) calls others that take it again.
TEST(RecordStore, AHolderMayTakeTheRecordAgain) {
  RecordStore store;
  const uint16_t count = store.Edit([&](ProfileRecord& record) {
    BuildDefaultRecord(record);
    record.macros.resize(3);
    return store.Read([](const ProfileRecord& again) { return again.MacroCount(); });
  });
  EXPECT_EQ(count, 3);
}

}  // namespace
}  // namespace tavrel
