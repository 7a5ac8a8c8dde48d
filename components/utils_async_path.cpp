#include <stdexcept>

#include "components/bezier_path_behaviour.h"
#include "components/utils.h"
#include "shell/loom.h"

namespace App {

void Utils::AsyncPath(const std::shared_ptr<BezierPathBehaviour>& creator,
                      const std::vector<platform::engine::Vector3>& list) {
  // The worker step would end at once on a missing component, and the
  // dispatcher drops a worker's errors: nothing is built, nothing is told.
  if (!creator) return;
  if (!creator->BeginBuild()) throw std::logic_error("AsyncPath: a path is already being built on this component");
  try {
    Loom::RunAsync([creator, list] {
      creator->BuildOnWorker(list);  // a failed build ends here, with no event
      Loom::QueueOnMainThread([creator] {
        if (!creator->destroyed()) creator->Notify();
      });
    });
  } catch (...) {
    creator->AbandonBuild();
    throw;
  }
}

}  // namespace App
