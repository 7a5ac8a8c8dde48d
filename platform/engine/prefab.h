#pragma once
// Scene-object templates ("prefabs"): a tree of objects with their
// placement and components, read from a ".prefab" JSON text and turned into
// live scene objects by Instantiate. The component types a template may
// name are a registry, so later layers add their own.
#include <rapidjson/fwd.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/asset.h"
#include "platform/engine/math.h"

namespace platform::engine {

class Component;
class GameObject;
class Transform;

using JsonValue = rapidjson::Value;

// Builds a component from its template record. `check` is called once per
// record while the template is read and gives the problem or an empty text;
// `make` makes a fresh component for each instance. `cache` belongs to the
// record and lives as long as the template: what instances share (clips,
// controllers) is kept there.
struct PrefabComponentKind {
  std::function<std::string(const JsonValue& record)> check;
  std::function<std::shared_ptr<Component>(const JsonValue& record, std::shared_ptr<void>& cache)> make;
};

class PrefabComponents {
 public:
  // Adds or replaces the kind named `type` (its "type" member in a record).
  static void Register(std::string type, PrefabComponentKind kind);
  static std::optional<PrefabComponentKind> Find(std::string_view type);
};

class PrefabAsset : public Asset {
 public:
  struct Node;
  // Deepest nesting of children a template may have.
  static constexpr int kMaxDepth = 64;

  PrefabAsset(std::string path, std::string bytes, std::shared_ptr<const Node> root);
  ~PrefabAsset() override;

  // A new root object of the scene built from the template, named after the
  // template's root + "(Clone)". Components wake once the tree is complete.
  std::shared_ptr<GameObject> Instantiate() const;
  std::shared_ptr<GameObject> Instantiate(const std::shared_ptr<Transform>& parent) const;

  // The root object's name in the template.
  const std::string& rootName() const;

  // The ".prefab" format (docs/bundle-format.md): none with `error` set when
  // the text is no template.
  static std::shared_ptr<const Node> Parse(std::string_view json, std::string& error);
  static std::shared_ptr<Object> Make(AssetSource source);

 private:
  std::shared_ptr<const Node> root_;
};

}  // namespace platform::engine
