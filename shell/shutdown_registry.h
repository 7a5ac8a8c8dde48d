#pragma once
// Work the shell's shutdown runs before the script environment goes: each
// entry destroys every live component of one kind that holds script
// references. Other folders register here, so the shell never names them.
// Main thread only.
#include <functional>
#include <string>
#include <vector>

namespace App {

class ShutdownRegistry {
 public:
  struct Entry {
    std::string name;
    std::function<void()> destroyAll;
  };

  // Appends an entry; registering a name again replaces that entry in place
  // (its position is kept), so registration may safely run twice.
  static void Register(std::string name, std::function<void()> destroyAll);
  // Runs every entry in registration order. An error escaping one is
  // reported to the engine log and the next one still runs.
  static void RunAll();
  static const std::vector<Entry>& Entries();
  // Forgets every entry (tests).
  static void Clear();
};

}  // namespace App
