#include <thread>

#include "platform/engine/bundle.h"
#include "platform/engine/bundle_archive.h"
#include "platform/engine/error.h"
#include "platform/engine/sync_context.h"

namespace platform::engine {

std::shared_ptr<AssetBundleCreateRequest> AssetBundle::LoadFromFileAsync(const std::string& path) {
  std::shared_ptr<AssetBundleCreateRequest> req(new AssetBundleCreateRequest(path));
  // The worker only reads and checks the archive; the bundle object itself is
  // made on the main thread, where objects live.
  std::thread([req] {
    // Posted work must be copyable; the archive rides in a shared holder.
    auto archive = std::make_shared<std::unique_ptr<BundleArchive>>(BundleArchive::OpenFile(req->path()));
    req->progress_.store(0.5f);
    SynchronizationContext::Post([req, archive] {
      std::shared_ptr<AssetBundle> bundle;
      if (*archive) bundle = Open(req->path(), std::move(*archive));
      req->Complete(std::move(bundle));
    });
  }).detach();
  return req;
}

void AssetBundleCreateRequest::Complete(std::shared_ptr<AssetBundle> bundle) {
  bundle_ = std::move(bundle);
  progress_.store(1.0f);
  done_ = true;
  auto callbacks = std::move(callbacks_);
  callbacks_.clear();
  for (auto& cb : callbacks) Guarded([&] { cb(*this); });
}

void AssetBundleCreateRequest::AddCompleted(Callback cb) {
  if (!cb) return;
  if (done_) {
    Guarded([&] { cb(*this); });
    return;
  }
  callbacks_.push_back(std::move(cb));
}

}  // namespace platform::engine
