#pragma once
// Limits of one HTTP request. The defaults suit the game's small documents;
// a request that exceeds any of them ends with an error instead of hanging.
#include <cstddef>
#include <string>

struct HttpOptions {
  long connectTimeoutMs = 5000;  // TCP and TLS handshake
  long totalTimeoutMs = 20000;   // whole transfer, redirects included
  // A transfer slower than lowSpeedBytesPerSecond for lowSpeedSeconds is aborted.
  long lowSpeedBytesPerSecond = 64;
  long lowSpeedSeconds = 5;
  std::size_t maxBodyBytes = 1u << 20;
  long maxRedirects = 3;
  // Certificates to trust instead of the system's (a pinned or a test authority).
  std::string caFile;
};
