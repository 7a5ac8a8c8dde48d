// Faces of sounds, particle systems, shaders, materials, renderers and
// primitives.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/asset.h"
#include "platform/engine/audio.h"
#include "platform/engine/game_object.h"
#include "platform/engine/particle_system.h"
#include "platform/engine/render.h"
#include "platform/face/wrap_engine.h"

namespace platform::face {

using namespace platform::lua;

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::Material;
using engine::ParticleSystem;
using engine::Renderer;
using engine::Shader;
using engine::Texture2D;
using MaterialList = std::vector<std::shared_ptr<Material>>;

}  // namespace

void WrapEngineMedia(Registry& r) {
  r.cls<AudioClip>("OstrelEngine.AudioClip")
      .summary("A sound asset.")
      .base<engine::Object>();

  r.cls<AudioSource>("OstrelEngine.AudioSource")
      .summary("Plays sounds on a scene object.")
      .base<engine::Behaviour>()
      .component()
      .prop("clip", &AudioSource::clip, &AudioSource::set_clip)
      .prop("loop", &AudioSource::loop, &AudioSource::set_loop)
      .prop("volume", &AudioSource::volume, &AudioSource::set_volume)
      .prop("isPlaying", &AudioSource::isPlaying)
      .method("Play", &AudioSource::Play)
      .method("Stop", &AudioSource::Stop)
      .method(
          "PlayOneShot", [](AudioSource& s, std::shared_ptr<AudioClip> c) { s.PlayOneShot(std::move(c)); },
          [](AudioSource& s, std::shared_ptr<AudioClip> c, float volume) { s.PlayOneShot(std::move(c), volume); });

  r.enumeration<engine::ParticleSystemStopAction>("OstrelEngine.ParticleSystemStopAction")
      .summary("What a particle system does once it stops.")
      .value("None", engine::ParticleSystemStopAction::None)
      .value("Disable", engine::ParticleSystemStopAction::Disable)
      .value("Destroy", engine::ParticleSystemStopAction::Destroy)
      .value("Callback", engine::ParticleSystemStopAction::Callback);

  r.cls<ParticleSystem>("OstrelEngine.ParticleSystem")
      .summary("A particle effect: play, stop and what happens when it stops.")
      .base<engine::Component>()
      .component()
      .prop("duration", &ParticleSystem::duration, &ParticleSystem::set_duration)
      .prop("loop", &ParticleSystem::loop, &ParticleSystem::set_loop)
      .prop("playOnAwake", &ParticleSystem::playOnAwake, &ParticleSystem::set_playOnAwake)
      .prop("stopAction", &ParticleSystem::stopAction, &ParticleSystem::set_stopAction)
      .prop("isPlaying", &ParticleSystem::isPlaying)
      .prop("isStopped", &ParticleSystem::isStopped)
      .prop("time", &ParticleSystem::time)
      .method(
          "Play", [](ParticleSystem& p) { p.Play(); },
          [](ParticleSystem& p, bool withChildren) { p.Play(withChildren); })
      .method(
          "Stop", [](ParticleSystem& p) { p.Stop(); },
          [](ParticleSystem& p, bool withChildren) { p.Stop(withChildren); });

  r.cls<Shader>("OstrelEngine.Shader")
      .summary("A shader asset.")
      .base<engine::Object>().staticMethod("Find", [](std::string name) {
    return Shader::Find(name);
  });

  r.cls<Material>("OstrelEngine.Material")
      .summary("A material asset.")
      .base<engine::Object>()
      .constructor([](std::shared_ptr<Shader> s) { return Material::Create(std::move(s)); },
                   [](const std::shared_ptr<Material>& m) {
                     if (!m) throw std::runtime_error("a material to copy is required");
                     return Material::Copy(*m, m->name());
                   })
      .prop("shader", &Material::shader, &Material::set_shader)
      .prop("color", &Material::color, &Material::set_color)
      .prop("mainTexture", &Material::mainTexture, &Material::set_mainTexture)
      .method("GetColor", &Material::GetColor)
      .method("SetColor", &Material::SetColor)
      .method("GetTexture", &Material::GetTexture)
      .method("SetTexture", &Material::SetTexture)
      .method("GetFloat", &Material::GetFloat)
      .method("SetFloat", &Material::SetFloat)
      .method("HasProperty", &Material::HasProperty);

  r.cls<Renderer>("OstrelEngine.Renderer")
      .summary("Base of the components that draw: enabled flag and materials.")
      .base<engine::Component>()
      .prop("enabled", &Renderer::enabled, &Renderer::set_enabled)
      .prop("sharedMaterial", &Renderer::sharedMaterial, &Renderer::set_sharedMaterial)
      .prop(
          "sharedMaterials", [](const Renderer& x) { return x.sharedMaterials(); }, &Renderer::set_sharedMaterials)
      .prop("material", &Renderer::material, &Renderer::set_material)
      .prop("materials", &Renderer::materials, &Renderer::set_materials);
  r.cls<engine::MeshRenderer>("OstrelEngine.MeshRenderer")
      .summary("Draws a mesh.")
      .base<Renderer>().component();
  r.cls<engine::SkinnedMeshRenderer>("OstrelEngine.SkinnedMeshRenderer")
      .summary("Draws a skinned mesh.")
      .base<Renderer>().component();

  r.enumeration<engine::PrimitiveType>("OstrelEngine.PrimitiveType")
      .summary("The built-in shapes of GameObject.CreatePrimitive.")
      .value("Sphere", engine::PrimitiveType::Sphere)
      .value("Capsule", engine::PrimitiveType::Capsule)
      .value("Cylinder", engine::PrimitiveType::Cylinder)
      .value("Cube", engine::PrimitiveType::Cube)
      .value("Plane", engine::PrimitiveType::Plane)
      .value("Quad", engine::PrimitiveType::Quad);
  r.cls<engine::GameObject>("OstrelEngine.GameObject")
      .summary("A scene object: name, active flag, transform and components.")
      .staticMethod("CreatePrimitive", &engine::CreatePrimitive);
}

}  // namespace platform::face
