#pragma once
// Destruction and copying of engine objects.
#include <memory>

#include "platform/engine/game_object.h"
#include "platform/engine/object.h"

namespace platform::engine {

// At the end of the current frame (phase 9). Until then the object is live.
void Destroy(std::shared_ptr<Object> obj);
// At once. A scene object takes its children and components with it: every
// OnDisable (enabled behaviours of active objects), then every OnDestroy
// (awake behaviours), self first, depth-first.
void DestroyImmediate(std::shared_ptr<Object> obj);
// Keeps a root object (and its subtree) through SceneManager::LoadScene.
void DontDestroyOnLoad(std::shared_ptr<GameObject> go);

// Copies a hierarchy as a new root object at the original's world placement,
// named name + "(Clone)". Components copy through Component::Clone; those
// without one are left out. Awake/OnEnable run for the copy once it is
// complete, when it is active.
std::shared_ptr<GameObject> Instantiate(const std::shared_ptr<GameObject>& original);
// The same under `parent`; without worldPositionStays the copy keeps the
// original's local placement.
std::shared_ptr<GameObject> Instantiate(const std::shared_ptr<GameObject>& original,
                                        const std::shared_ptr<Transform>& parent,
                                        bool worldPositionStays = false);

}  // namespace platform::engine
