/*
 * Owns a Bezier path and the vertex path derived from it. An edit reaches BezierPathEdited through
 * a listener on the Bezier path; that clears the up-to-date flag and raises the modified event,
 * and the rebuild waits until GetVertexPath is called. The listener belongs to one path object, so
 * it must come off the old path before the pointer is replaced.
 */
#include "components/bezier_path_data.h"

#include <stdexcept>

namespace App {

using platform::bezier::PathSpace;

BezierPathData::~BezierPathData() { StopListening(); }

void BezierPathData::Listen() {
  // The path is shared and may outlive this object, while the lambda holds a bare `this`; the
  // destructor must therefore remove the listener.
  if (bezier_path_) bezier_path_->OnModified().Add(this, [this] { BezierPathEdited(); });
}

void BezierPathData::StopListening() {
  // Only a path that exists has a listener to drop.
  if (bezier_path_) bezier_path_->OnModified().Remove(this);
}

void BezierPathData::Initialize(bool defaultIs2D) {
  if (!bezier_path_) CreateBezier(Vector3{}, defaultIs2D);
  vertexPathUpToDate = false;
  // CreateBezier may have subscribed already; removing first keeps a second handler from piling
  // up.
  StopListening();
  Listen();
}

void BezierPathData::CreateBezier(Vector3 centre, bool defaultIs2D) {
  StopListening();
  bezier_path_ = BezierPath::Default(centre, defaultIs2D ? PathSpace::xy : PathSpace::xyz);
  Listen();
  vertexPathUpToDate = false;
  // Raised last, so a handler that asks for the vertex path gets one built from the new Bezier
  // path.
  bezierOrVertexPathModified.Invoke();
  bezierCreated.Invoke();
}

void BezierPathData::set_bezierPath(std::shared_ptr<BezierPath> path) {
  StopListening();
  vertexPathUpToDate = false;
  bezier_path_ = std::move(path);
  Listen();
  bezierOrVertexPathModified.Invoke();
  bezierCreated.Invoke();
}

const std::shared_ptr<BezierPathData::VertexPath>& BezierPathData::GetVertexPath() {
  if (!vertexPathUpToDate || !vertex_path_) {
    if (!bezier_path_) throw std::logic_error("the path data has no Bezier path");
    // Marked current only once the build has succeeded.
    vertex_path_ = std::make_shared<VertexPath>(*bezier_path_, vertexPathMaxAngleError, vertexPathMinVertexSpacing, 10);
    vertexPathUpToDate = true;
  }
  return vertex_path_;
}

void BezierPathData::SetVertexPath(std::vector<Vector3> localPoints, std::vector<Vector3> localTangents,
                                   std::vector<float> times, float length) {
  // An in-place update changes the object earlier callers hold, whereas a rebuild in GetVertexPath
  // leaves them with the old one.
  if (vertex_path_)
    vertex_path_->UpdatePath(std::move(localPoints), std::move(localTangents), std::move(times), length);
  else
    vertex_path_ =
        std::make_shared<VertexPath>(std::move(localPoints), std::move(localTangents), std::move(times), length);
  vertexPathUpToDate = true;
}

void BezierPathData::BezierPathEdited() {
  vertexPathUpToDate = false;
  bezierOrVertexPathModified.Invoke();
}

void BezierPathData::VertexPathSettingsChanged() { BezierPathEdited(); }
void BezierPathData::PathModifiedByUndo() { BezierPathEdited(); }
void BezierPathData::PathTransformed() { bezierOrVertexPathModified.Invoke(); }

}  // namespace App
