#include "shell/log_queue.h"

#include <utility>

namespace App {

bool LogQueue::TryPush(std::string record) {
  {
    std::lock_guard<std::mutex> g(queue_lock_);
    if (closed_ || records_.size() >= capacity_) return false;
    records_.push_back(std::move(record));
  }
  queue_ready_.notify_one();
  return true;
}

bool LogQueue::TakeAll(std::vector<std::string>& out) {
  std::unique_lock<std::mutex> g(queue_lock_);
  queue_ready_.wait(g, [this] { return closed_ || !records_.empty(); });
  if (records_.empty()) return false;
  out.insert(out.end(), std::make_move_iterator(records_.begin()), std::make_move_iterator(records_.end()));
  records_.clear();
  return true;
}

void LogQueue::Close() {
  {
    std::lock_guard<std::mutex> g(queue_lock_);
    closed_ = true;
  }
  queue_ready_.notify_all();
}

void LogQueue::Reopen() {
  std::lock_guard<std::mutex> g(queue_lock_);
  closed_ = false;
}

}  // namespace App
