/*
 * Keeps shaders, materials and renderers as plain data. A shader is found by name, first among a
 * process-wide list of built-ins, then among live shader objects. A material read from an asset
 * holds just its shader's name and looks the shader up when first asked. A renderer holds a list
 * of material slots and replaces a slot's shared material with a private copy when its own
 * instance is requested, remembering through weak references which materials it made.
 */
#include "platform/engine/render.h"

#include <mutex>

#include "platform/engine/asset_json.h"
#include "platform/engine/game_object.h"

namespace platform::engine {

// --- Shader ----------------------------------------------------------------

Shader::Shader(std::string path, std::string bytes, std::string shaderName)
    : Asset("Shader", std::move(path), std::move(bytes)) {
  set_name(std::move(shaderName));
}

const std::vector<std::string>& Shader::BuiltinNames() {
  static const std::vector<std::string> names = {
      "Standard",
      "Legacy Shaders/Diffuse",
      "Legacy Shaders/Lightmapped/Diffuse",
      "Unlit/Texture",
      "Unlit/Color",
      "Sprites/Default",
      "UI/Default",
      "Particles/Standard Unlit",
  };
  return names;
}

namespace {

// Built-ins live for the whole run; they are made on first use.
std::vector<std::shared_ptr<Shader>>& Builtins() {
  // The list is made once and not freed. Slot i holds the shader named BuiltinNames()[i], which
  // RestoreBuiltins relies on.
  static std::once_flag once;
  static std::vector<std::shared_ptr<Shader>>* list = nullptr;
  std::call_once(once, [] {
    list = new std::vector<std::shared_ptr<Shader>>();
    for (auto& n : Shader::BuiltinNames()) list->push_back(MakeObject<Shader>("", "", n));
  });
  return *list;
}

}  // namespace

void Shader::RestoreBuiltins() {
  auto& list = Builtins();
  // A replacement is a new object in the same slot; pointers to the destroyed shader held
  // elsewhere still point to the old one.
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i]->destroyed()) list[i] = MakeObject<Shader>("", "", BuiltinNames()[i]);
}

std::shared_ptr<Shader> Shader::Find(std::string_view name) {
  for (auto& s : Builtins())
    if (!s->destroyed() && s->name() == name) return s;
  for (auto& s : FindObjectsOfType<Shader>())
    if (!s->destroyed() && s->name() == name) return s;
  return nullptr;
}

std::optional<std::string> Shader::Parse(std::string_view json, std::string& error) {
  rapidjson::Document doc;
  if (!asset_json::ParseObject(json, doc, error)) return std::nullopt;
  static const char* const keys[] = {"name", nullptr};
  if (!asset_json::OnlyKeys(doc, keys, "", error)) return std::nullopt;
  std::string name;
  if (!asset_json::GetString(doc, "name", name, error)) return std::nullopt;
  if (name.empty()) {
    error = "\"name\" is missing or empty";
    return std::nullopt;
  }
  return name;
}

std::shared_ptr<Object> Shader::Make(AssetSource source) {
  std::string error;
  auto name = Parse(source.bytes, error);
  if (!name) return nullptr;
  return MakeObject<Shader>(std::move(source.path), std::move(source.bytes), std::move(*name));
}

// --- Material --------------------------------------------------------------

Material::Material(std::string path, std::string bytes, Data data)
    : Asset("Material", std::move(path), std::move(bytes)),
      shader_name_(std::move(data.shader)),
      colors_(std::move(data.colors)),
      floats_(std::move(data.floats)) {
  // An empty name means no shader, so it counts as resolved and shader() returns null without a
  // search.
  shader_resolved_ = shader_name_.empty();
}

std::shared_ptr<Material> Material::Create(std::shared_ptr<Shader> shader) {
  auto m = MakeObject<Material>("", "", Data{});
  m->set_shader(std::move(shader));
  return m;
}

// Colours, floats and the texture table are copied, so later Set calls on one material do not
// affect the other. The textures and the shader themselves stay shared.
std::shared_ptr<Material> Material::Copy(const Material& source, std::string name) {
  auto m = MakeObject<Material>("", "", Data{});
  m->set_name(std::move(name));
  m->set_shader(source.shader());
  m->colors_ = source.colors_;
  m->floats_ = source.floats_;
  m->textures_ = source.textures_;
  return m;
}

std::shared_ptr<Shader> Material::shader() const {
  if (!shader_resolved_) {
    shader_ = Shader::Find(shader_name_);
    // A failed search is not remembered, so each call searches again until the name is found.
    // After that the pointer is kept.
    shader_resolved_ = bool(shader_);  // a shader asset may load later
  }
  return shader_;
}

// Overrides a name still waiting to be resolved; a null shader clears the name and counts as
// resolved.
void Material::set_shader(std::shared_ptr<Shader> shader) {
  shader_ = std::move(shader);
  shader_name_ = shader_ ? shader_->name() : std::string();
  shader_resolved_ = true;
}

Color Material::GetColor(const std::string& name) const {
  auto it = colors_.find(name);
  return it == colors_.end() ? Color::white() : it->second;
}

void Material::SetColor(const std::string& name, Color c) { colors_[name] = c; }

std::shared_ptr<Texture2D> Material::GetTexture(const std::string& name) const {
  auto it = textures_.find(name);
  return it == textures_.end() ? nullptr : it->second;
}

void Material::SetTexture(const std::string& name, std::shared_ptr<Texture2D> texture) {
  textures_[name] = std::move(texture);
}

float Material::GetFloat(const std::string& name) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? 0.0f : it->second;
}

void Material::SetFloat(const std::string& name, float value) { floats_[name] = value; }

bool Material::HasProperty(const std::string& name) const {
  // Tests for the key and not the value, so a texture set to null still counts as present.
  return colors_.count(name) || floats_.count(name) || textures_.count(name);
}

std::optional<Material::Data> Material::Parse(std::string_view json, std::string& error) {
  namespace aj = asset_json;
  rapidjson::Document doc;
  if (!aj::ParseObject(json, doc, error)) return std::nullopt;
  static const char* const keys[] = {"shader", "colors", "floats", nullptr};
  if (!aj::OnlyKeys(doc, keys, "", error)) return std::nullopt;
  Data d;
  if (!aj::GetString(doc, "shader", d.shader, error)) return std::nullopt;
  if (auto it = doc.FindMember("colors"); it != doc.MemberEnd()) {
    if (!it->value.IsObject()) {
      error = "\"colors\" must be an object";
      return std::nullopt;
    }
    for (auto& m : it->value.GetObject()) {
      Color c;
      // The length is passed because a JSON string may contain a null character.
      std::string key(m.name.GetString(), m.name.GetStringLength());
      if (!aj::ReadColor(m.value, c)) {
        error = "colour \"" + key + "\" must be [r, g, b] or [r, g, b, a]";
        return std::nullopt;
      }
      // A colour name given twice keeps its last value.
      d.colors[key] = c;
    }
  }
  if (auto it = doc.FindMember("floats"); it != doc.MemberEnd()) {
    if (!it->value.IsObject()) {
      error = "\"floats\" must be an object";
      return std::nullopt;
    }
    for (auto& m : it->value.GetObject()) {
      std::string key(m.name.GetString(), m.name.GetStringLength());
      float f = 0;
      if (!aj::GetNumber(it->value, key.c_str(), f, error)) return std::nullopt;
      d.floats[key] = f;
    }
  }
  return d;
}

std::shared_ptr<Object> Material::Make(AssetSource source) {
  std::string error;
  auto data = Parse(source.bytes, error);
  if (!data) return nullptr;
  return MakeObject<Material>(std::move(source.path), std::move(source.bytes), std::move(*data));
}

// --- Renderer --------------------------------------------------------------

std::shared_ptr<Material> Renderer::sharedMaterial() const { return materials_.empty() ? nullptr : materials_.front(); }

// With no slots the material becomes slot 0, even when null; otherwise slot 0 is replaced and the
// other slots stay.
void Renderer::set_sharedMaterial(std::shared_ptr<Material> m) {
  if (materials_.empty())
    materials_.push_back(std::move(m));
  else
    materials_.front() = std::move(m);
}

// `owned_` is left alone, so setting back a list got from materials() does not cause new copies.
void Renderer::set_sharedMaterials(std::vector<std::shared_ptr<Material>> list) { materials_ = std::move(list); }

// Returns the slot's material if this renderer made it, otherwise copies it into the slot first.
// `slot` must be below the number of slots. Two slots holding the same shared material end up with
// two separate copies.
std::shared_ptr<Material> Renderer::OwnInstance(size_t slot) {
  // A reference, so assigning the copy to `m` below replaces the material in the slot.
  auto& m = materials_[slot];
  if (!m) return nullptr;
  for (auto& w : owned_)
    if (w.lock() == m) return m;
  std::string name = m->name();
  // 11 is the length of " (Instance)". "Rust" becomes "Rust (Instance)", and copying that again,
  // as a cloned renderer does, keeps the name instead of adding a second suffix.
  if (name.size() < 11 || name.compare(name.size() - 11, 11, " (Instance)") != 0) name += " (Instance)";
  m = Material::Copy(*m, std::move(name));
  // Dropping dead entries keeps the list from growing as slots are replaced over time.
  std::erase_if(owned_, [](const std::weak_ptr<Material>& w) { return w.expired(); });
  owned_.push_back(m);
  return m;
}

std::shared_ptr<Material> Renderer::material() { return materials_.empty() ? nullptr : OwnInstance(0); }

std::vector<std::shared_ptr<Material>> Renderer::materials() {
  // Null slots stay null, so the returned list keeps the slot numbering.
  for (size_t i = 0; i < materials_.size(); ++i) OwnInstance(i);
  return materials_;
}

void Renderer::CopyTo(Renderer& copy) const {
  // `owned_` is not copied: the clone starts with the same materials but owns none, so its first
  // material() call makes a fresh copy and leaves the source's instance alone.
  copy.enabled_ = enabled_;
  copy.materials_ = materials_;
}

std::shared_ptr<Component> Renderer::Clone() const {
  auto c = MakeObject<Renderer>();
  CopyTo(*c);
  return c;
}

// Overridden so that the clone has the derived type; the base version would make a plain Renderer.
std::shared_ptr<Component> MeshRenderer::Clone() const {
  auto c = MakeObject<MeshRenderer>();
  CopyTo(*c);
  return c;
}

std::shared_ptr<Component> SkinnedMeshRenderer::Clone() const {
  auto c = MakeObject<SkinnedMeshRenderer>();
  CopyTo(*c);
  return c;
}

// --- Primitives ------------------------------------------------------------

std::shared_ptr<GameObject> CreatePrimitive(PrimitiveType type) {
  static const char* const names[] = {"Sphere", "Capsule", "Cylinder", "Cube", "Plane", "Quad"};
  int i = int(type);
  auto go = GameObject::Create(i >= 0 && i < 6 ? names[i] : "Cube");
  static std::shared_ptr<Material>* shared = nullptr;
  // The shared material is made on the first call, and made again if it has since been destroyed,
  // so later primitives do not receive a dead one.
  if (!shared || IsNull(*shared)) {
    if (!shared) shared = new std::shared_ptr<Material>();
    *shared = Material::Create(Shader::Find("Standard"));
    (*shared)->set_name("Default-Material");
  }
  go->AddComponent<MeshRenderer>()->set_sharedMaterial(*shared);
  return go;
}

}  // namespace platform::engine
