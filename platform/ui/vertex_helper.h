#pragma once
// Builds a graphic's mesh: vertices and triangle indices.
#include <array>
#include <vector>

#include "platform/engine/math.h"

namespace platform::ui {

struct UIVertex {
  engine::Vector3 position{};
  engine::Color color = engine::Color::white();
  engine::Vector2 uv0{};
  engine::Vector3 normal{0, 0, -1};
};

// What a graphic hands to its canvas.
struct UIMesh {
  std::vector<UIVertex> vertices;
  std::vector<int> indices;
};

class VertexHelper {
 public:
  void Clear() {
    vertices_.clear();
    indices_.clear();
  }
  int currentVertCount() const { return static_cast<int>(vertices_.size()); }
  int currentIndexCount() const { return static_cast<int>(indices_.size()); }

  // Index out of range throws std::out_of_range.
  void PopulateUIVertex(UIVertex& vertex, int i) const;
  void SetUIVertex(const UIVertex& vertex, int i);

  void AddVert(engine::Vector3 position, engine::Color color, engine::Vector2 uv0);
  void AddVert(const UIVertex& v) { vertices_.push_back(v); }
  void AddTriangle(int idx0, int idx1, int idx2);
  // Four corners in order; two triangles (0,1,2) and (2,3,0).
  void AddUIVertexQuad(const std::array<UIVertex, 4>& verts);

  // Copies into `mesh`; throws std::out_of_range when a triangle names a
  // vertex that does not exist.
  void FillMesh(UIMesh& mesh) const;

  const std::vector<UIVertex>& vertices() const { return vertices_; }
  const std::vector<int>& indices() const { return indices_; }

 private:
  std::vector<UIVertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace platform::ui
