// Serves the control pipe of the simulated keyboard on a thread of its own: one
// client at a time writes one command line and reads the reply until the pipe
// closes.
#pragma once
#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace tavrel::sim {

class ControlPipeServer {
 public:
  using Handler = std::function<std::string(const std::string& line)>;
  ~ControlPipeServer() { Stop(); }
  void Start(const std::string& pipeName, Handler handler);
  // Wakes the waiting thread by connecting to it, then joins it.
  void Stop();

 private:
  void Serve();
  void ServeClients();
  std::string name_;
  Handler handler_;
  std::atomic<bool> stopping_{false};
  std::atomic<bool> finished_{false};
  std::thread thread_;
};

}  // namespace tavrel::sim
