/*
 * Collects vertices and indices in two lists until FillMesh copies them out. AddTriangle accepts
 * indices unchecked, so a triangle may be added before its vertices; FillMesh is where they must
 * all exist.
 */
#include "platform/ui/vertex_helper.h"

#include <stdexcept>
#include <string>

namespace platform::ui {
namespace {

void CheckIndex(int i, size_t count) {
  if (i < 0 || static_cast<size_t>(i) >= count)
    throw std::out_of_range("vertex index " + std::to_string(i) + " out of range (" + std::to_string(count) +
                            " vertices)");
}

}  // namespace

void VertexHelper::PopulateUIVertex(UIVertex& vertex, int i) const {
  CheckIndex(i, vertices_.size());
  vertex = vertices_[static_cast<size_t>(i)];
}

void VertexHelper::SetUIVertex(const UIVertex& vertex, int i) {
  CheckIndex(i, vertices_.size());
  vertices_[static_cast<size_t>(i)] = vertex;
}

void VertexHelper::AddVert(engine::Vector3 position, engine::Color color, engine::Vector2 uv0) {
  vertices_.push_back(UIVertex{position, color, uv0, {0, 0, -1}});
}

void VertexHelper::AddTriangle(int idx0, int idx1, int idx2) {
  indices_.push_back(idx0);
  indices_.push_back(idx1);
  indices_.push_back(idx2);
}

void VertexHelper::AddUIVertexQuad(const std::array<UIVertex, 4>& verts) {
  // Read before the vertices go in, as the indices are relative to it: with 4 vertices present,
  // the triangles are 4,5,6 and 6,7,4.
  int start = currentVertCount();
  for (auto& v : verts) AddVert(v);
  AddTriangle(start, start + 1, start + 2);
  AddTriangle(start + 2, start + 3, start);
}

void VertexHelper::FillMesh(UIMesh& mesh) const {
  // Checked before either copy, so a bad index throws with mesh untouched.
  for (int i : indices_) CheckIndex(i, vertices_.size());
  mesh.vertices = vertices_;
  mesh.indices = indices_;
}

}  // namespace platform::ui
