#pragma once
// The file log's records between the main thread and the writer: adding
// never waits, taking waits until there is a record or the queue is closed.
// Bounded, so a stalled disk cannot grow it without end.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace App {

class LogQueue {
 public:
  explicit LogQueue(std::size_t capacity) : capacity_(capacity) {}

  // False, without waiting, when the queue is full or closed.
  bool TryPush(std::string record);
  // Waits for records and moves every queued one to `out`. False once the
  // queue is closed and nothing is left.
  bool TakeAll(std::vector<std::string>& out);
  // Ends the waiting; what is queued still comes out of TakeAll.
  void Close();
  void Reopen();

 private:
  std::mutex queue_lock_;
  std::condition_variable queue_ready_;
  std::deque<std::string> records_;
  const std::size_t capacity_;
  bool closed_ = false;
};

}  // namespace App
