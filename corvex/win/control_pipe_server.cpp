/*
 * Serves one pipe instance at a time on its own thread: create it, wait for a client, read one
 * line, write the handler's reply, disconnect, repeat. Stop sets stopping_ and then connects as a
 * client until Serve sets finished_, since a blocked ConnectNamedPipe returns only when a client
 * arrives. If the pipe cannot be created, the thread ends at once.
 */
#include "corvex/win/control_pipe_server.h"

#include <windows.h>

namespace tavrel::sim {
namespace {

constexpr DWORD kBufferBytes = 64 * 1024;
constexpr size_t kMaxLine = 1024;

std::string ReadLine(HANDLE pipe) {
  std::string line;
  char chunk[256];
  DWORD got = 0;
  // Reads until a newline arrives, at least kMaxLine bytes have gathered, or the client stops. The
  // line is then cut at the first CR or LF, so "status\r\n" yields "status".
  while (line.find('\n') == std::string::npos && line.size() < kMaxLine &&
         ReadFile(pipe, chunk, sizeof chunk, &got, nullptr) && got > 0)
    line.append(chunk, got);
  const size_t end = line.find_first_of("\r\n");
  return end == std::string::npos ? line : line.substr(0, end);
}

void WriteAll(HANDLE pipe, const std::string& text) {
  size_t sent = 0;
  DWORD wrote = 0;
  while (sent < text.size() &&
         WriteFile(pipe, text.data() + sent, static_cast<DWORD>(text.size() - sent), &wrote, nullptr))
    sent += wrote;
  // Flushing waits until the client has read everything, so the disconnect that follows drops no
  // reply bytes.
  FlushFileBuffers(pipe);
}

}  // namespace

void ControlPipeServer::Start(const std::string& pipeName, Handler handler) {
  if (thread_.joinable()) return;
  name_ = pipeName;
  handler_ = std::move(handler);
  // Both flags are reset so a server stopped before can be started again.
  stopping_ = false;
  finished_ = false;
  thread_ = std::thread([this] { Serve(); });
}

void ControlPipeServer::Stop() {
  if (!thread_.joinable()) return;
  stopping_ = true;
  // The thread may be between two pipes when we knock: knock until it has ended.
  while (!finished_) {
    HANDLE wake = CreateFileA(name_.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (wake != INVALID_HANDLE_VALUE)
      CloseHandle(wake);
    else
      Sleep(1);
  }
  thread_.join();
}

void ControlPipeServer::Serve() {
  ServeClients();
  finished_ = true;
}

void ControlPipeServer::ServeClients() {
  while (!stopping_) {
    // One instance: a second process using the same name gets no pipe and
    // therefore no control channel, instead of answering for the first.
    HANDLE pipe =
        CreateNamedPipeA(name_.c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_FIRST_PIPE_INSTANCE,
                         PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT, 1, kBufferBytes, kBufferBytes, 0, nullptr);
    // Creation fails when another process already owns the name. The thread then ends, finished_
    // is set, and Stop's knocking loop exits.
    if (pipe == INVALID_HANDLE_VALUE) return;
    // ERROR_PIPE_CONNECTED counts as connected: the client arrived between creating the pipe and
    // this call.
    const bool connected = ConnectNamedPipe(pipe, nullptr) || GetLastError() == ERROR_PIPE_CONNECTED;
    // Stop's knock arrives with stopping_ set, so it gets no read and no reply.
    if (connected && !stopping_) WriteAll(pipe, handler_(ReadLine(pipe)));
    DisconnectNamedPipe(pipe);
    CloseHandle(pipe);
  }
}

}  // namespace tavrel::sim
