#pragma once
// The engine's face for scripts, under OstrelEngine. Faces of engine types
// live here, one file per area (wrap_engine_<area>.cpp), and WrapEngine
// installs them all.
#include "platform/lua/registry.h"

namespace platform::face {

using lua::Registry;

void WrapEngine(Registry& r);

// Parts of WrapEngine, one per file.
void WrapEngineObjects(Registry& r);  // Object, GameObject, Component, Behaviour, Transform
void WrapEngineMath(Registry& r);     // Vector2, Vector3, Quaternion, Color
void WrapEngineRuntime(Registry& r);  // Time, Application, Debug
// TextAsset, Texture2D, Sprite, SpriteAtlas, Font, AssetBundleManifest.
void WrapEngineAssets(Registry& r);
void WrapEngineMedia(Registry& r);      // AudioClip, AudioSource, ParticleSystem, Shader, Material, renderers, primitives
void WrapEngineAnimation(Registry& r);  // clips and their events, Animation, Animator, controllers, PrefabAsset
void WrapEngineSkeleton(Registry& r);   // the skeletal runtime: data assets, graphic, track entries, events
void WrapEngineInput(Registry& r);      // Input, Touch, Random, RaycastHit

}  // namespace platform::face
