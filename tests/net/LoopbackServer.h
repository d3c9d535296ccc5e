#pragma once
// Test servers on 127.0.0.1, started and stopped by the test itself.
//
// LoopbackServer serves whatever routes a test adds plus these faults (each
// also below its path, so "/drip" can be a download base):
//   /drip          one byte every half second, chunked, until the client leaves
//   /big           10 MiB with a Content-Length;  /big-chunked  the same, chunked
//   /to-file       302 to file:///etc/passwd;     /loop  302 to itself
//   /hops/N        N redirects, then "arrived"
//   /status/N      an empty answer with status N
//   /garbage       text that is no property list;  /empty  an empty 200 answer
// SilentListener accepts connections (in the kernel's backlog) and never
// answers; ClosedPort() is a port where nothing listens.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

class LoopbackServer {
 public:
  LoopbackServer();
  ~LoopbackServer();

  // Routes must be added before Start().
  httplib::Server& server() { return server_; }
  void Start();
  int port() const { return port_; }
  std::string Url(const std::string& path) const;
  int hits(const std::string& path) const;

 private:
  void Count(const std::string& path);
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  mutable std::mutex mutex_;
  std::condition_variable stopped_;
  bool stopping_ = false;
  std::map<std::string, int> hits_;
};

class SilentListener {
 public:
  SilentListener();
  ~SilentListener();
  std::string Url(const std::string& path) const;

 private:
  int fd_ = -1;
  int port_ = 0;
};

// A port on 127.0.0.1 with nothing listening.
int ClosedPort();

// Steps the frame loop (pacing it a little in real time) until `done` holds;
// false when `limit` of real time passed first. A guard against hangs.
class Application;
bool StepUntilReal(Application& app, const std::function<bool()>& done,
                   std::chrono::milliseconds limit, int* frames = nullptr);
