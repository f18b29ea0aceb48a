// The profile record behind its lock. The window's thread and the keyboard
// jobs' worker both use the record, so every use goes through Read or Edit,
// which hold the lock for the length of the call. The lock is re-entrant: an
// operation that holds the record (an Apply: save, upload, refresh) may call
// others that read it again.
#pragma once
#include <mutex>
#include <utility>

#include "model/profile_record.h"

namespace tavrel {

class RecordStore {
 public:
  // Runs fn(const ProfileRecord&) under the lock and returns what it returns.
  template <typename Fn>
  decltype(auto) Read(Fn&& fn) const {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    return std::forward<Fn>(fn)(record_);
  }
  // Runs fn(ProfileRecord&) under the lock and returns what it returns.
  template <typename Fn>
  decltype(auto) Edit(Fn&& fn) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    return std::forward<Fn>(fn)(record_);
  }

 private:
  mutable std::recursive_mutex lock_;
  ProfileRecord record_;
};

}  // namespace tavrel
