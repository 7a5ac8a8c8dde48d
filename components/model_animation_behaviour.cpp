/*
 * Links animation clips to script callbacks and offers scripts helpers for textures, sounds,
 * effects and attachments. Events added to a clip carry its name; when one fires, the engine
 * message reaches a handler here, which dispatches the chain called after the clip plus ".Start"
 * or ".Complete". Awake prepares the clips of the Animator's controller, while SetAniStart and
 * SetAniComplete prepare single clips of the Animation component. Some helpers raise an error when
 * an object they need is missing and others return quietly, so check which before relying on
 * either.
 */
#include "components/model_animation_behaviour.h"

#include <vector>

#include "components/utils.h"
#include "platform/engine/audio.h"
#include "platform/engine/destroy.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/render.h"
#include "shell/resource_manager.h"

namespace App {

namespace engine = platform::engine;
using engine::IsNull;

namespace {

// Gives at least one part, and empty ones are kept: "a||b" yields "a", "" and "b", and an empty
// string yields one empty part.
std::vector<std::string> SplitBar(const std::string& s) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t bar = s.find('|', start);
    parts.push_back(s.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) return parts;
    start = bar + 1;
  }
}

}  // namespace

ModelAnimationBehaviour::ModelAnimationBehaviour() {
  // Clip events arrive as engine messages; the handler lives with the
  // component, so `this` is alive whenever it runs.
  RegisterMessage(kStartHandler, [this](const std::string& n) { AnimationStartHandler(n); });
  RegisterMessage(kCompleteHandler, [this](const std::string& n) { AnimationCompleteHandler(n); });
}

void ModelAnimationBehaviour::Awake() { RegisterAnimationEvents(); }

void ModelAnimationBehaviour::RegisterAnimationEvents() {
  auto animator = GetComponent<engine::Animator>();
  if (!animator) return;
  auto controller = animator->runtimeAnimatorController();
  // Having no Animator is accepted above, but an Animator without a controller is an error.
  if (IsNull(controller)) throw NullReferenceError("the animator of '" + gameObject()->name() + "' has no controller");
  for (auto& clip : controller->animationClips())
    if (clip) clipRegisterEvents(*clip);
}

// Clips may be prepared more than once, for instance by two SetAniStart calls; a doubled event
// would run the whole chain twice. Comparing times exactly works because the times used here are 0
// or the clip's own length.
void ModelAnimationBehaviour::AddEventOnce(engine::AnimationClip& clip, engine::AnimationEvent e) {
  for (auto& have : clip.events())
    if (have.time == e.time && have.functionName == e.functionName && have.stringParameter == e.stringParameter) return;
  clip.AddEvent(std::move(e));
}

// A clip "Run" lasting 1.2 seconds gets one event at 0 and one at 1.2, both carrying "Run"; they
// lead to the chains "Run.Start" and "Run.Complete".
void ModelAnimationBehaviour::clipRegisterEvents(engine::AnimationClip& clip) {
  AddEventOnce(clip, {0.0f, kStartHandler, clip.name()});
  AddEventOnce(clip, {clip.length(), kCompleteHandler, clip.name()});
}

void ModelAnimationBehaviour::AnimationStartHandler(const std::string& name) { DispatchLuaCallback(name + ".Start"); }

void ModelAnimationBehaviour::AnimationCompleteHandler(const std::string& name) {
  DispatchLuaCallback(name + ".Complete");
}

void ModelAnimationBehaviour::SetAniStart(const std::string& clipName, LuaCallback callback) {
  auto anim = GetComponent<engine::Animation>();
  auto clip = anim ? anim->GetClip(clipName) : nullptr;
  if (!clip) return;
  engine::AnimationEvent e{0.0f, kStartHandler, clip->name()};
  // Appends, so a second call for the same clip adds a callback beside the first. The key uses
  // clipName while the event carries the clip's own name, so the two must be equal for the
  // dispatch to find it.
  AddLuaCallback(clipName + ".Start", std::move(callback));
  AddEventOnce(*clip, std::move(e));
}

void ModelAnimationBehaviour::SetAniComplete(const std::string& clipName, LuaCallback callback) {
  auto anim = GetComponent<engine::Animation>();
  auto clip = anim ? anim->GetClip(clipName) : nullptr;
  // Without an Animation or a matching clip the callback is dropped and the caller is not told.
  if (!clip) return;
  engine::AnimationEvent e{clip->length(), kCompleteHandler, clip->name()};
  AddLuaCallback(clipName + ".Complete", std::move(callback));
  AddEventOnce(*clip, std::move(e));
}

void ModelAnimationBehaviour::PlayAni(bool loop, const std::string& name, const LuaCallback& /*onComplete*/) {
  auto anim = GetComponent<engine::Animation>();
  if (!anim) throw NullReferenceError("'" + gameObject()->name() + "' has no Animation");
  anim->set_wrapMode(loop ? engine::WrapMode::Loop : engine::WrapMode::Once);
  anim->Play(name);
}

void ModelAnimationBehaviour::PlayAniChildren(bool loop, const std::string& aniname, const LuaCallback& onComplete) {
  auto self = gameObject();
  // The search can return this component as well, hence the test against self. A child without an
  // Animation makes PlayAni raise, and the children after it are not reached.
  for (auto& m : self->GetComponentsInChildren<ModelAnimationBehaviour>(true))
    if (m->gameObject() != self) m->PlayAni(loop, aniname, onComplete);
}

void ModelAnimationBehaviour::ActiveChild(const std::string& name, bool active) {
  // There is no early exit: each object of that name in the hierarchy is switched, not just the
  // first.
  for (auto& go : Utils::Hierarchy(gameObject(), true))
    if (go->name() == name) go->SetActive(active);
}

// Each lookup is checked before the material is touched, so an error leaves the present texture in
// place.
void ModelAnimationBehaviour::SetTexture(const std::string& childName, const std::string& texturePath) {
  auto texture = ResourceManager::GetTexture(texturePath);
  auto part = transform()->Find(childName);
  if (!part) throw NullReferenceError("no part '" + childName + "'");
  auto renderer = part->GetComponent<engine::Renderer>();
  if (!renderer) throw NullReferenceError("part '" + childName + "' has no Renderer");
  auto material = renderer->material();
  if (!material) throw NullReferenceError("the renderer of '" + childName + "' has no material");
  material->set_mainTexture(std::move(texture));
}

void ModelAnimationBehaviour::PlaySound(const std::string& name) {
  auto parent = transform()->parent();
  if (!parent) throw NullReferenceError("'" + gameObject()->name() + "' has no parent");
  // The "sound" object is looked for under the parent, beside this object; without one, Utils
  // plays the sound instead. A missing clip is logged, and a missing AudioSource is passed over
  // silently.
  auto sound = parent->Find("sound");
  if (!sound) {
    Utils::PlaySound(name);
    return;
  }
  auto clip = ResourceManager::GetAudio(name);
  if (IsNull(clip)) {
    engine::Log::Info("Model Playsound no sound:" + name);
    return;
  }
  if (auto source = sound->GetComponent<engine::AudioSource>()) source->PlayOneShot(clip);
}

void ModelAnimationBehaviour::PlaySoundRandom(const std::string& param) {
  auto parts = SplitBar(param);
  // For "a|b|c" the range is 0 to 3 and the index must be 0, 1 or 2, so this relies on Range
  // leaving out its upper bound. SplitBar never returns an empty list, so there is a part to pick.
  PlaySound(parts[size_t(engine::Random::Range(0, int(parts.size())))]);
}

void ModelAnimationBehaviour::PlayEffect(const std::string& param) {
  auto parts = SplitBar(param);
  // Takes exactly one bar: "hand|spark" plays "spark" at the object named "hand". Other forms are
  // ignored.
  if (parts.size() != 2) return;
  std::shared_ptr<engine::Transform> target;
  // The last object of that name wins, unlike in SetAttachment, which takes the first. With no
  // match, target stays null and is passed on like that.
  for (auto& go : Utils::Hierarchy(gameObject(), true))
    if (go->name() == parts[0]) target = go->transform();
  Utils::PlayEffect(parts[1], target);
}

void ModelAnimationBehaviour::SetAnimatorController(const std::string& path) {
  auto animator = GetComponent<engine::Animator>();
  if (!animator) return;
  // No clip events are added here; RegisterAnimationEvents does that, for the controller in place
  // when it runs.
  animator->set_runtimeAnimatorController(ResourceManager::Get<engine::AnimatorController>(path));
}

void ModelAnimationBehaviour::AttachTo(const std::string& attachPointName,
                                       const std::shared_ptr<engine::GameObject>& dst) {
  Utils::AttachObject(attachPointName, gameObject(), dst);
}

void ModelAnimationBehaviour::SetAttachment(const std::string& attachPointName,
                                            const std::shared_ptr<engine::GameObject>& target) {
  if (attachPointName.empty()) return;
  std::shared_ptr<engine::GameObject> point;
  for (auto& go : Utils::Hierarchy(gameObject(), false))
    if (go->name() == attachPointName) {
      point = go;
      break;
    }
  if (!point) return;
  bool hasTarget = !IsNull(target);
  auto pt = point->transform();
  // A target that is the attach point or one of its ancestors would end up beneath itself. The
  // test stands before the loop below so that nothing is destroyed in that case.
  if (hasTarget && (pt == target->transform() || pt->IsChildOf(target->transform()))) return;
  // Works on a copy of the list, so changes to the hierarchy do not disturb the loop. A target
  // already at the point is spared, and a null target just empties the point.
  auto children = pt->children();
  for (auto& c : children)
    if (auto go = c->gameObject(); go && go != target) engine::Destroy(go);
  if (!hasTarget) return;
  auto t = target->transform();
  t->SetParent(pt, true);
  // Set after the new parent, since local values are measured from it; the local scale is not set
  // here.
  t->SetLocalPosition(engine::Vector3::zero());
  t->SetLocalRotation(engine::Quaternion::identity());
}

}  // namespace App
