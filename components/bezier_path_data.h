#pragma once
// A path component's data: a Bezier path and the vertex path made from it,
// rebuilt lazily once the Bezier path changes, with the split settings.
#include <memory>
#include <vector>

#include "platform/bezier/bezier_path.h"
#include "platform/bezier/vertex_path.h"
#include "platform/engine/math.h"
#include "platform/lua/delegate.h"

namespace App {

class BezierPathData {
 public:
  using BezierPath = platform::bezier::BezierPath;
  using VertexPath = platform::bezier::VertexPath;
  using Vector3 = platform::engine::Vector3;

  BezierPathData() = default;
  BezierPathData(const BezierPathData&) = delete;
  BezierPathData& operator=(const BezierPathData&) = delete;
  ~BezierPathData();

  // The Bezier path was replaced or edited.
  platform::lua::Event<> bezierOrVertexPathModified;
  // A new Bezier path was created or set.
  platform::lua::Event<> bezierCreated;

  bool vertexPathUpToDate = false;
  float vertexPathMaxAngleError = 6;
  float vertexPathMinVertexSpacing = 0.5f;

  // Makes the default Bezier path when there is none; then listens to it.
  void Initialize(bool defaultIs2D);
  // The library's default path around `centre`, in flat x-y space when
  // `defaultIs2D`, else in 3D.
  void CreateBezier(Vector3 centre, bool defaultIs2D = false);
  void ResetBezierPath(Vector3 centre, bool defaultIs2D = false) { CreateBezier(centre, defaultIs2D); }

  const std::shared_ptr<BezierPath>& bezierPath() const { return bezier_path_; }
  void set_bezierPath(std::shared_ptr<BezierPath> path);

  // The vertex path, rebuilt first when out of date. A failed build raises
  // its error and leaves the path marked out of date.
  const std::shared_ptr<VertexPath>& GetVertexPath();
  const std::shared_ptr<VertexPath>& vertexPath() const { return vertex_path_; }
  // Takes the parts as they are (in place when a vertex path exists).
  // Arrays of unequal lengths raise std::invalid_argument and change nothing.
  void SetVertexPath(std::vector<Vector3> localPoints, std::vector<Vector3> localTangents, std::vector<float> times,
                     float length);

  void BezierPathEdited();
  void VertexPathSettingsChanged();
  void PathModifiedByUndo();
  void PathTransformed();

 private:
  void Listen();
  void StopListening();

  std::shared_ptr<BezierPath> bezier_path_;
  std::shared_ptr<VertexPath> vertex_path_;
};

}  // namespace App
