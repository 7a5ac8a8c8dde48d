/*
 * Static helpers that act on scene objects, resources, input and renderers. PlayEffect and
 * AttachObject both mount an object through PlaceAt, AttachObject finds its points with Hierarchy,
 * and IsClickUI picks the pointer position that IsPointerOverUI tests. PlayEffect,
 * DestroyChildren, findChilden and the two material-list functions raise NullReferenceError on a
 * null object, whereas AttachObject just returns. The class holds no data between calls;
 * PlayEffect recognises its earlier work by the name of a child in the scene.
 */
#include "components/utils.h"

#include "platform/engine/application.h"
#include "platform/engine/audio.h"
#include "platform/engine/destroy.h"
#include "platform/engine/input.h"
#include "platform/engine/particle_system.h"
#include "platform/engine/prefab.h"
#include "platform/ui/event_data.h"
#include "platform/ui/event_system.h"
#include "platform/ui/raycaster.h"
#include "shell/resource_manager.h"

namespace App {

namespace engine = platform::engine;
using engine::IsNull;

NullReferenceError::NullReferenceError(const std::string& what)
    : std::runtime_error("Object reference not set to an instance of an object: " + what) {}

namespace {

void PlaceAt(const std::shared_ptr<engine::Transform>& t, const std::shared_ptr<engine::Transform>& parent) {
  t->SetParent(parent, true);
  // Position and rotation are set after SetParent, so they are relative to the new parent and put
  // the object on its origin. Scale is not set here.
  t->SetLocalPosition(engine::Vector3::zero());
  t->SetLocalRotation(engine::Quaternion::identity());
}

// True when `point` is `obj`'s transform or lies below it.
bool InsideOf(const std::shared_ptr<engine::Transform>& point, const std::shared_ptr<engine::GameObject>& obj) {
  auto t = obj->transform();
  return point == t || point->IsChildOf(t);
}

}  // namespace

std::vector<Utils::GameObjectPtr> Utils::Hierarchy(const GameObjectPtr& root, bool includeInactive) {
  std::vector<GameObjectPtr> out;
  if (IsNull(root)) return out;
  for (auto& t : root->GetComponentsInChildren<engine::Transform>(includeInactive))
    if (auto go = t->gameObject()) out.push_back(std::move(go));
  return out;
}

// A missing clip, "sound" object or audio source leaves the call silent, with no error.
void Utils::PlaySound(const std::string& name) {
  auto clip = ResourceManager::GetAudio(name);
  if (IsNull(clip)) return;
  auto sound = engine::GameObject::Find("sound");
  if (!sound) return;
  if (auto source = sound->GetComponent<engine::AudioSource>()) source->PlayOneShot(clip);
}

void Utils::PlayEffect(const std::string& name, const TransformPtr& target) {
  if (IsNull(target)) throw NullReferenceError("PlayEffect target");
  // An existing child is replayed whatever `name` says; `name` counts only when the child has to
  // be made. A child without a particle system plays nothing and is not replaced.
  if (auto existing = target->Find("effect")) {
    if (auto ps = existing->GetComponent<engine::ParticleSystem>()) ps->Play();
    return;
  }
  auto prefab = ResourceManager::GetPrefab(name);
  if (IsNull(prefab)) return;
  auto effect = prefab->Instantiate();
  auto ps = effect->GetComponent<engine::ParticleSystem>();
  if (!ps) {
    engine::DestroyImmediate(effect);  // no stray copy in the scene
    throw NullReferenceError("the effect '" + name + "' has no ParticleSystem on its root object");
  }
  // This name is what lets the next call find the effect and replay it instead of making another.
  effect->set_name("effect");
  PlaceAt(effect->transform(), target);
  ps->Play();
}

void Utils::AttachObject(const std::string& attachPointName, const GameObjectPtr& src, const GameObjectPtr& dst) {
  if (attachPointName.empty() || IsNull(src) || IsNull(dst)) return;
  GameObjectPtr point;
  for (auto& go : Hierarchy(dst, false))
    if (go->name() == attachPointName) {
      point = go;
      break;
    }
  // Hanging src under a point in its own subtree would turn the hierarchy into a loop.
  if (!point || InsideOf(point->transform(), src)) return;
  auto t = src->transform();
  PlaceAt(t, point->transform());
  for (auto& go : Hierarchy(src, false)) {
    if (go->name() != attachPointName) continue;
    // PlaceAt left the position at zero, so only y changes in effect: a point of the same name at
    // local y 1.5 puts src at y -1.5. With several such points the last one sets y.
    auto p = t->localPosition();
    t->SetLocalPosition(engine::Vector3(-p.x, -go->transform()->localPosition().y, -p.z));
  }
}

void Utils::DestroyChildren(const GameObjectPtr& obj) {
  if (IsNull(obj)) throw NullReferenceError("DestroyChildren object");
  // Inactive objects are left out of this lookup, so it also serves as the test that obj is
  // active.
  auto t = obj->GetComponentInChildren<engine::Transform>(false);
  if (!t) throw NullReferenceError("DestroyChildren object '" + obj->name() + "' is inactive");
  auto children = t->children();
  for (auto& c : children)
    if (auto go = c->gameObject()) engine::Destroy(go);
}

void Utils::CreateRoadFlag(engine::Vector3 pos, const TransformPtr& parent, int size, engine::Color color) {
  auto cube = engine::CreatePrimitive(engine::PrimitiveType::Cube);
  auto t = cube->transform();
  if (!IsNull(parent)) t->SetParent(parent, true);
  // Set after the parent, so pos is in the parent's local space; a null parent is accepted and
  // skips that step.
  t->SetLocalPosition(pos);
  float s = float(size);
  t->SetLocalScale(engine::Vector3(s, s, s));
  cube->GetComponent<engine::Renderer>()->material()->set_color(color);
}

Utils::TransformPtr Utils::findChilden(const TransformPtr& p, const std::string& name) {
  if (IsNull(p)) throw NullReferenceError("findChilden transform");
  if (auto r = p->Find(name)) return r;
  // Whole subtrees are searched in child order: with matches at A/C/name and B/name, the one under
  // A is returned although it lies deeper.
  auto children = p->children();
  for (auto& c : children)
    if (auto r = findChilden(c, name)) return r;
  return nullptr;
}

bool Utils::IsClickUI() {
  auto platform = engine::Application::platform();
  engine::Vector2 position;
  if (platform == engine::RuntimePlatform::Android || platform == engine::RuntimePlatform::IPhonePlayer) {
    // No touch, or no button held in the other branch, answers false before the event system is
    // needed, so a missing one raises an error only during a press. Of several touches only the
    // first is tested.
    if (engine::Input::touchCount() == 0) return false;
    position = engine::Input::GetTouch(0).position;
  } else {
    if (!engine::Input::GetMouseButton(0)) return false;
    auto m = engine::Input::mousePosition();
    position = engine::Vector2(m.x, m.y);
  }
  return IsPointerOverUI(position);
}

bool Utils::IsPointerOverUI(engine::Vector2 position) {
  auto system = platform::ui::EventSystem::current();
  if (!system) throw NullReferenceError("EventSystem.current");
  platform::ui::PointerEventData data(system);
  data.position = position;
  std::vector<platform::ui::RaycastResult> results;
  system->RaycastAll(data, results);
  return !results.empty();
}

std::vector<engine::RaycastHit> Utils::RaycastHitArray2List(const std::vector<engine::RaycastHit>& arr) {
  return arr;
}

std::string Utils::GetNetState() {
  // Tested first, so "no" wins whatever the reachability reports; below, any carrier network is
  // told as "4g".
  if (!engine::Application::networkInterfaceAvailable()) return "no";
  switch (engine::Application::internetReachability()) {
    case engine::NetworkReachability::ReachableViaLocalAreaNetwork: return "wifi";
    case engine::NetworkReachability::ReachableViaCarrierDataNetwork: return "4g";
    default: return "no";
  }
}

std::shared_ptr<engine::Material> Utils::CreateBrightMaterial(const std::string& pth) {
  // `pth` carries neither folder nor extension: "road" loads models/Texture/road.png.
  auto main = ResourceManager::GetTexture("models/Texture/" + pth + ".png");
  auto light = ResourceManager::GetTexture("material/white.png");
  auto shader = engine::Shader::Find(kBrightShader);
  if (!shader) throw std::runtime_error(std::string("CreateBrightMaterial: shader '") + kBrightShader + "' not found");
  auto m = engine::Material::Create(std::move(shader));
  m->SetColor("_Color", engine::Color(1, 1, 1, 1));
  m->SetTexture("_MainTex", std::move(main));
  m->SetTexture("_LightMap", std::move(light));
  return m;
}

void Utils::AddMeshRenderMaterial(const std::shared_ptr<engine::SkinnedMeshRenderer>& meshRenderer,
                                  const std::shared_ptr<engine::Material>& mat) {
  if (IsNull(meshRenderer)) throw NullReferenceError("AddMeshRenderMaterial renderer");
  auto list = meshRenderer->materials();
  list.push_back(mat);
  meshRenderer->set_materials(std::move(list));
}

void Utils::DecMeshRenderMaterial(const std::shared_ptr<engine::SkinnedMeshRenderer>& meshRenderer) {
  if (IsNull(meshRenderer)) throw NullReferenceError("DecMeshRenderMaterial renderer");
  auto list = meshRenderer->materials();
  // Only the first material is kept, so three become one; a list of none or one is left as it is.
  if (list.size() < 2) return;
  list.resize(1);
  meshRenderer->set_materials(std::move(list));
}

void Utils::ApplicationQuit() { engine::Application::Quit(); }

}  // namespace App
