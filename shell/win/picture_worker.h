// Decoding pictures off the window's thread: the one way a window starts a
// worker that reads skin pictures, and asks whether it is done.
#pragma once
#include <objbase.h>

#include <chrono>
#include <future>
#include <utility>

namespace tavrel {

// Runs `decode` on a thread of its own, with COM started there for it (the
// picture decoders are COM objects), and gives its result through the future.
template <typename Decode>
auto DecodeOnWorker(Decode decode) -> std::future<decltype(decode())> {
  return std::async(std::launch::async, [decode = std::move(decode)] {
    const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED));
    auto result = decode();
    if (com) CoUninitialize();
    return result;
  });
}

// Whether taking the future's result would not wait: none asked for, or done.
template <typename T>
bool TakenWithoutWaiting(const std::future<T>& decoded) {
  return !decoded.valid() || decoded.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

}  // namespace tavrel
