#include "components/bezier_path_behaviour.h"

#include <stdexcept>

#include "platform/engine/game_object.h"
#include "platform/engine/routine.h"

namespace App {

using platform::bezier::PathSpace;

void BezierPathBehaviour::CheckIdle() const {
  if (building()) throw std::logic_error("BezierPathBehaviour: its path is being built on a worker");
}

void BezierPathBehaviour::EnsureInitialized() {
  if (!initialized_) InitializeEditorData(false);
}

std::shared_ptr<BezierPathBehaviour::VertexPath> BezierPathBehaviour::path() {
  CheckIdle();
  EnsureInitialized();
  return editor_data_->GetVertexPath();
}

std::shared_ptr<BezierPathBehaviour::BezierPath> BezierPathBehaviour::bezierPath() {
  CheckIdle();
  EnsureInitialized();
  return editor_data_->bezierPath();
}

void BezierPathBehaviour::set_bezierPath(std::shared_ptr<BezierPath> p) {
  CheckIdle();
  EnsureInitialized();
  editor_data_->set_bezierPath(std::move(p));
}

std::shared_ptr<BezierPathData> BezierPathBehaviour::EditorData() const {
  CheckIdle();
  return editor_data_;
}

void BezierPathBehaviour::InitializeEditorData(bool in2DMode) {
  if (!editor_data_) editor_data_ = std::make_shared<BezierPathData>();
  if (!trigger_) {
    // Held weakly: data shared beyond this component calls nothing once it is gone.
    std::weak_ptr<BezierPathBehaviour> self = std::static_pointer_cast<BezierPathBehaviour>(shared_from_this());
    trigger_ = CreatedFunc([self] {
      if (auto s = self.lock()) s->TriggerPathUpdate();
    });
  }
  editor_data_->bezierOrVertexPathModified.Remove(trigger_);
  editor_data_->bezierOrVertexPathModified.Add(trigger_);
  editor_data_->Initialize(in2DMode);
  initialized_ = true;
}

void BezierPathBehaviour::TriggerPathUpdate() { pathUpdated.Invoke(); }

void BezierPathBehaviour::DoCreatePath(const std::vector<Vector3>& points) {
  auto bezier = std::make_shared<BezierPath>(points, false, PathSpace::xyz);
  EnsureInitialized();
  editor_data_->set_bezierPath(std::move(bezier));
  editor_data_->GetVertexPath();
}

void BezierPathBehaviour::CreatePath(const std::vector<Vector3>& points) {
  CheckIdle();
  DoCreatePath(points);
}

bool BezierPathBehaviour::BeginBuild() {
  bool idle = false;
  return building_.compare_exchange_strong(idle, true, std::memory_order_acq_rel);
}

void BezierPathBehaviour::BuildOnWorker(const std::vector<Vector3>& points) {
  struct Release {
    std::atomic<bool>& flag;
    ~Release() { flag.store(false, std::memory_order_release); }
  } release{building_};
  DoCreatePath(points);
}

void BezierPathBehaviour::Attach() {
  if (editor_data_ && editor_data_->vertexPath()) editor_data_->vertexPath()->set_transform(transform());
}

void BezierPathBehaviour::Notify() {
  auto go = gameObject();
  if (IsNull(go) || IsNull(transform())) return;
  Attach();
  onCreated.Invoke();
}

namespace {
platform::engine::Routine FinishNextFrame() { co_await platform::engine::WaitForNextFrame{}; }
}  // namespace

void BezierPathBehaviour::InitPathAsync(const std::vector<Vector3>& points) {
  CheckIdle();
  DoCreatePath(points);
  Attach();
  onCreated.Invoke();
  StartRoutine(FinishNextFrame());
}

void BezierPathBehaviour::SetVertexPath(std::vector<Vector3> localPoints, std::vector<Vector3> localTangents,
                                        std::vector<float> times, float length) {
  CheckIdle();
  if (!editor_data_) editor_data_ = std::make_shared<BezierPathData>();
  editor_data_->SetVertexPath(std::move(localPoints), std::move(localTangents), std::move(times), length);
  initialized_ = true;
  Attach();
}

std::vector<BezierPathBehaviour::Vector3> BezierPathBehaviour::vertexPos() { return path()->localPoints; }
std::vector<BezierPathBehaviour::Vector3> BezierPathBehaviour::vertexTang() { return path()->localTangents; }
std::vector<float> BezierPathBehaviour::vertexTimes() { return path()->times; }

void BezierPathBehaviour::ClearOnCreated() { onCreated.Clear(); }

}  // namespace App
