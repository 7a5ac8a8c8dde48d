#pragma once
// Shaders, materials and renderers, enough for scripts to swap textures,
// colours and material lists and to build marker cubes. Nothing is drawn.
//
// A renderer holds shared materials (assets or materials made by code). Its
// `material()` / `materials()` hand out the renderer's own instances: the
// first request copies each shared material once ("name (Instance)") and
// puts the copy in its slot, so later changes touch this renderer only.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/asset.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace platform::engine {

class GameObject;

class Shader : public Asset {
 public:
  // `shaderName` is the name scripts look it up by ("Legacy Shaders/Diffuse").
  Shader(std::string path, std::string bytes, std::string shaderName);

  // A built-in shader, or a live shader asset, of that exact name; none
  // otherwise. Built-ins come first.
  static std::shared_ptr<Shader> Find(std::string_view name);
  // The names Find knows without any asset.
  static const std::vector<std::string>& BuiltinNames();
  // Remakes built-ins that were destroyed (Find skips a destroyed one).
  static void RestoreBuiltins();

  // The ".shader" format: {"name": "Custom/Glow"}. None with `error` set
  // when the text is no shader.
  static std::optional<std::string> Parse(std::string_view json, std::string& error);
  static std::shared_ptr<Object> Make(AssetSource source);
};

class Material : public Asset {
 public:
  struct Data {
    std::string shader;  // shader name; empty: none
    std::map<std::string, Color> colors;
    std::map<std::string, float> floats;
  };

  Material(std::string path, std::string bytes, Data data);
  // A material made by code; the object's name is empty, as the engine's.
  static std::shared_ptr<Material> Create(std::shared_ptr<Shader> shader);
  // A copy with the same shader and properties, named `name`.
  static std::shared_ptr<Material> Copy(const Material& source, std::string name);

  // Resolved by name on first use when the material came from an asset.
  std::shared_ptr<Shader> shader() const;
  void set_shader(std::shared_ptr<Shader> shader);

  // Property "_Color"; white when unset.
  Color color() const { return GetColor("_Color"); }
  void set_color(Color c) { SetColor("_Color", c); }
  // Property "_MainTex".
  std::shared_ptr<Texture2D> mainTexture() const { return GetTexture("_MainTex"); }
  void set_mainTexture(std::shared_ptr<Texture2D> t) { SetTexture("_MainTex", std::move(t)); }

  Color GetColor(const std::string& name) const;
  void SetColor(const std::string& name, Color c);
  // A null texture is stored as set-to-none.
  std::shared_ptr<Texture2D> GetTexture(const std::string& name) const;
  void SetTexture(const std::string& name, std::shared_ptr<Texture2D> texture);
  float GetFloat(const std::string& name) const;
  void SetFloat(const std::string& name, float value);
  // Set on this material (colours, textures, floats).
  bool HasProperty(const std::string& name) const;

  // The ".mat" format (see docs/bundle-format.md).
  static std::optional<Data> Parse(std::string_view json, std::string& error);
  static std::shared_ptr<Object> Make(AssetSource source);

 private:
  std::string shader_name_;
  mutable std::shared_ptr<Shader> shader_;
  mutable bool shader_resolved_ = false;
  std::map<std::string, Color> colors_;
  std::map<std::string, float> floats_;
  std::map<std::string, std::shared_ptr<Texture2D>> textures_;
};

class Renderer : public Component {
 public:
  bool enabled() const { return enabled_; }
  void set_enabled(bool on) { enabled_ = on; }

  // First shared material, or none.
  std::shared_ptr<Material> sharedMaterial() const;
  void set_sharedMaterial(std::shared_ptr<Material> m);
  const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
  void set_sharedMaterials(std::vector<std::shared_ptr<Material>> list);

  // This renderer's own instance of the first material (made on first use;
  // none when the renderer has no material).
  std::shared_ptr<Material> material();
  void set_material(std::shared_ptr<Material> m) { set_sharedMaterial(std::move(m)); }
  // Own instances of every slot.
  std::vector<std::shared_ptr<Material>> materials();
  void set_materials(std::vector<std::shared_ptr<Material>> list) { set_sharedMaterials(std::move(list)); }

  std::shared_ptr<Component> Clone() const override;

 protected:
  // Copies the flag and the shared list (instances stay shared by the copy,
  // as the engine's copies do).
  void CopyTo(Renderer& copy) const;

 private:
  std::shared_ptr<Material> OwnInstance(size_t slot);

  bool enabled_ = true;
  std::vector<std::shared_ptr<Material>> materials_;
  std::vector<std::weak_ptr<Material>> owned_;  // instances this renderer made
};

class MeshRenderer : public Renderer {
 public:
  std::shared_ptr<Component> Clone() const override;
};

class SkinnedMeshRenderer : public Renderer {
 public:
  std::shared_ptr<Component> Clone() const override;
};

enum class PrimitiveType { Sphere = 0, Capsule = 1, Cylinder = 2, Cube = 3, Plane = 4, Quad = 5 };

// A new root object named after the shape ("Cube") with a MeshRenderer whose
// shared material uses the "Standard" shader. All shapes share that one
// default material, as the engine's primitives do.
std::shared_ptr<GameObject> CreatePrimitive(PrimitiveType type);

}  // namespace platform::engine
