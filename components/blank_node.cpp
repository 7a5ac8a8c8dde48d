/*
 * Clears the vertex helper whenever a mesh is requested, leaving nothing to draw.
 */
#include "components/blank_node.h"

namespace App {

void BlankNode::OnPopulateMesh(platform::ui::VertexHelper& vh) { vh.Clear(); }

}  // namespace App
