#pragma once
// GET requests on worker threads: http:// and https:// through libcurl,
// file:// URLs and plain paths as file reads. `done` always runs on the main
// thread in a frame after the one that made the request; a file read made in
// one frame completes in the next.
#include <functional>
#include <string>

namespace platform::engine {

struct WebResult {
  bool ok = false;
  long status = 0;    // HTTP status; 200 for a file read, 0 when none came
  std::string error;  // empty when ok
  std::string body;
};

class WebRequest {
 public:
  static void Get(std::string url, std::function<void(const WebResult&)> done);
  // Simultaneous HTTP connections per host (default 2); below 1 raises
  // std::out_of_range.
  static void SetConnectionLimit(int limit);
  static int ConnectionLimit();
  // Requests not yet completed on the main thread.
  static int pending();
};

namespace detail {
// Hands finished requests from earlier frames to their callbacks (player only).
void DeliverWebResults(int frame);
}  // namespace detail

}  // namespace platform::engine
