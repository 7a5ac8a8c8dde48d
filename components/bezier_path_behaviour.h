#pragma once
// A scene component holding a smooth path through points: its data (a
// Bezier path and the vertex path made from it), built on the main thread
// or, through Utils::AsyncPath, on a worker and announced on the main
// thread with onCreated. While a worker builds it, nothing else may build
// or read it: those calls raise std::logic_error.
#include <atomic>
#include <memory>
#include <vector>

#include "components/bezier_path_data.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/lua/delegate.h"

namespace App {

class BezierPathBehaviour : public platform::engine::Behaviour {
 public:
  using Vector3 = platform::engine::Vector3;
  using BezierPath = platform::bezier::BezierPath;
  using VertexPath = platform::bezier::VertexPath;
  using CreatedFunc = platform::lua::Delegate<void()>;

  // A built path is ready (main thread).
  platform::lua::Event<> onCreated;
  // The path data reported a change.
  platform::lua::Event<> pathUpdated;

  // Sets the data up first when it is not yet.
  std::shared_ptr<VertexPath> path();
  std::shared_ptr<BezierPath> bezierPath();
  void set_bezierPath(std::shared_ptr<BezierPath> p);
  std::shared_ptr<BezierPathData> EditorData() const;
  bool initialized() const {
    CheckIdle();
    return initialized_;
  }

  void InitializeEditorData(bool in2DMode);
  void TriggerPathUpdate();
  // Builds the Bezier path through `points` (open, 3D) and its vertex path
  // without touching any scene object.
  void CreatePath(const std::vector<Vector3>& points);
  // Finishes a build on the main thread: attaches the transform, raises
  // onCreated. Nothing when the object or its transform is gone.
  void Notify();
  // Builds on the main thread; onCreated is raised before this returns and
  // the routine ends a frame later.
  void InitPathAsync(const std::vector<Vector3>& points);
  // Restores a vertex path from its parts (no Bezier path is made).
  void SetVertexPath(std::vector<Vector3> localPoints, std::vector<Vector3> localTangents, std::vector<float> times,
                     float length);
  std::vector<Vector3> vertexPos();
  std::vector<Vector3> vertexTang();
  std::vector<float> vertexTimes();
  void ClearOnCreated();

  // A worker build: BeginBuild on the main thread claims the component
  // (false when a build is under way); the worker runs BuildOnWorker, which
  // releases it when done, successful or not.
  bool BeginBuild();
  void BuildOnWorker(const std::vector<Vector3>& points);
  // Gives the claim back when the build could not be started.
  void AbandonBuild() { building_.store(false, std::memory_order_release); }
  bool building() const { return building_.load(std::memory_order_acquire); }

 private:
  void CheckIdle() const;
  void EnsureInitialized();
  void DoCreatePath(const std::vector<Vector3>& points);
  void Attach();

  std::shared_ptr<BezierPathData> editor_data_;
  bool initialized_ = false;
  CreatedFunc trigger_;  // TriggerPathUpdate, as subscribed to the data
  std::atomic<bool> building_{false};
};

}  // namespace App
