/*
 * Turns template JSON into a tree of nodes once, then builds live objects from that tree as often
 * as asked. Reading checks each component record against the kind registered for its type and
 * stores the kind and a copy of the record in the node. Building walks the nodes depth-first and
 * passes each stored record to its kind to get a new component. Because a record is checked when
 * read, the built-in kinds ignore errors when they make components. The root stays inactive until
 * its whole tree, placement and parent are in place, so the order of steps in building matters.
 */
#include "platform/engine/prefab.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <map>
#include <mutex>

#include "platform/engine/animation.h"
#include "platform/engine/asset_json.h"
#include "platform/engine/audio.h"
#include "platform/engine/game_object.h"
#include "platform/engine/particle_system.h"
#include "platform/engine/render.h"
#include "platform/engine/transform.h"

namespace platform::engine {

namespace aj = asset_json;

// One object of the template. The tree does not change after Parse except for the component
// caches, and all instances are built from the same nodes.
struct PrefabAsset::Node {
  struct ComponentRecord {
    PrefabComponentKind kind;
    // The copy is needed because the document Parse reads from is a local that is gone when it
    // returns.
    std::shared_ptr<rapidjson::Document> record;  // a copy of the template's record
    // Starts null and is filled by the kind's make. It is mutable because Build sees the node as
    // const.
    mutable std::shared_ptr<void> cache;
  };
  std::string name = "GameObject";
  bool active = true;
  int layer = 0;
  std::string tag = "Untagged";
  // Rotation is held as Euler angles as written in the template; Build turns them into a
  // quaternion.
  Vector3 position, rotation, scale = Vector3::one();
  std::vector<ComponentRecord> components;
  std::vector<std::shared_ptr<Node>> children;
};

namespace {

// --- Built-in component kinds ----------------------------------------------

std::string CheckKeys(const JsonValue& r, std::initializer_list<const char*> extra) {
  // "type" is accepted for each kind because ReadNode uses it to pick the kind, so callers list
  // just their own keys.
  std::vector<const char*> keys{"type"};
  keys.insert(keys.end(), extra.begin(), extra.end());
  // The null pointer marks the end of the list for OnlyKeys, which is given no length.
  keys.push_back(nullptr);
  std::string error;
  aj::OnlyKeys(r, keys.data(), "a component", error);
  return error;
}

// One reader serves both halves of the kind: with a null system it only validates, with a live one
// it also applies the values. This keeps check and make agreeing on what a record may hold.
PrefabComponentKind ParticleKind() {
  auto read = [](const JsonValue& r, ParticleSystem* ps, std::string& error) {
    // These values stand when the record leaves a key out, so a record with just a type gives a
    // looping system of duration 5 that plays on awake.
    float duration = 5;
    bool loop = true, awake = true;
    std::string action = "None";
    if (!aj::GetNumber(r, "duration", duration, error) || !aj::GetBool(r, "loop", loop, error) ||
        !aj::GetBool(r, "playOnAwake", awake, error) || !aj::GetString(r, "stopAction", action, error))
      return;
    static const std::pair<const char*, ParticleSystemStopAction> actions[] = {
        {"None", ParticleSystemStopAction::None},
        {"Disable", ParticleSystemStopAction::Disable},
        {"Destroy", ParticleSystemStopAction::Destroy},
        {"Callback", ParticleSystemStopAction::Callback}};
    // Stays empty when no table name equals the text, which is how an unknown action is told from
    // "None". The comparison is case-sensitive, so "destroy" is refused.
    std::optional<ParticleSystemStopAction> a;
    for (auto& [n, v] : actions)
      if (action == n) a = v;
    if (!a) {
      error = "unknown stop action \"" + action + "\"";
      return;
    }
    // Everything has been validated by here, so a bad record leaves the system untouched.
    if (!ps) return;
    ps->set_duration(duration);
    ps->set_loop(loop);
    ps->set_playOnAwake(awake);
    ps->set_stopAction(*a);
  };
  return {[read](const JsonValue& r) {
            std::string e = CheckKeys(r, {"duration", "loop", "playOnAwake", "stopAction"});
            if (e.empty()) read(r, nullptr, e);
            return e;
          },
          [read](const JsonValue& r, std::shared_ptr<void>&) -> std::shared_ptr<Component> {
            auto ps = MakeObject<ParticleSystem>();
            std::string e;
            read(r, ps.get(), e);
            return ps;
          }};
}

// The check reads both values just to collect an error and drops them; make reads them again over
// the defaults, no loop and volume 1.
PrefabComponentKind AudioKind() {
  return {[](const JsonValue& r) {
            std::string e = CheckKeys(r, {"loop", "volume"});
            bool loop;
            float volume;
            if (e.empty()) aj::GetBool(r, "loop", loop, e) && aj::GetNumber(r, "volume", volume, e);
            return e;
          },
          [](const JsonValue& r, std::shared_ptr<void>&) -> std::shared_ptr<Component> {
            auto a = MakeObject<AudioSource>();
            std::string e;
            bool loop = false;
            float volume = 1;
            aj::GetBool(r, "loop", loop, e);
            aj::GetNumber(r, "volume", volume, e);
            a->set_loop(loop);
            a->set_volume(volume);
            return a;
          }};
}

// Renderers carry materials inline: {"shader": ..., "colors": ..., "floats": ...}.
template <class R>
PrefabComponentKind RendererKind() {
  // Appends one Data per listed material and stops at the first bad one. A record without
  // "materials" is valid and gives an empty list.
  auto read = [](const JsonValue& r, std::vector<Material::Data>& out, std::string& error) {
    auto it = r.FindMember("materials");
    if (it == r.MemberEnd()) return true;
    if (!it->value.IsArray()) {
      error = "\"materials\" must be a list";
      return false;
    }
    rapidjson::StringBuffer buf;
    for (auto& m : it->value.GetArray()) {
      if (!m.IsObject()) {
        error = "a material must be an object";
        return false;
      }
      // Material::Parse takes text, so the object is written back to JSON first. Inline materials
      // thereby obey the same rules as a material asset, including the refusal of unknown keys.
      rapidjson::Document copy;
      copy.CopyFrom(m, copy.GetAllocator());
      rapidjson::StringBuffer text;
      rapidjson::Writer<rapidjson::StringBuffer> w(text);
      copy.Accept(w);
      auto d = Material::Parse(std::string_view(text.GetString(), text.GetSize()), error);
      if (!d) return false;
      out.push_back(std::move(*d));
    }
    return true;
  };
  return {[read](const JsonValue& r) {
            std::string e = CheckKeys(r, {"materials"});
            std::vector<Material::Data> list;
            if (e.empty()) read(r, list, e);
            return e;
          },
          [read](const JsonValue& r, std::shared_ptr<void>&) -> std::shared_ptr<Component> {
            auto c = MakeObject<R>();
            std::vector<Material::Data> list;
            std::string e;
            read(r, list, e);
            std::vector<std::shared_ptr<Material>> mats;
            // Materials are made anew for each instance and the cache is not used, so a change to
            // one instance's material does not show on another instance of the template.
            for (auto& d : list) mats.push_back(MakeObject<Material>("", "", std::move(d)));
            c->set_sharedMaterials(std::move(mats));
            return c;
          }};
}

// Clips and controllers are read once per template record (kept in its
// cache), so every instance shares them as it would share clip assets.
struct AnimationProto {
  std::vector<std::pair<std::string, std::shared_ptr<AnimationClip>>> clips;
  std::string clip;
  WrapMode wrapMode = WrapMode::Default;
  bool playAutomatically = true;
};

// Reads the whole record before it touches `out`, so a failure leaves `out` as it was. With a null
// `out` it validates only, which is how the kind's check uses it.
bool ReadAnimation(const JsonValue& r, AnimationProto* out, std::string& error) {
  std::string def, wrap;
  bool automatic = true;
  if (!aj::GetString(r, "clip", def, error) || !aj::GetString(r, "wrapMode", wrap, error) ||
      !aj::GetBool(r, "playAutomatically", automatic, error))
    return false;
  std::optional<WrapMode> mode = WrapMode::Default;
  // An empty or absent mode skips the parse and keeps Default. Otherwise the assignment inside the
  // condition stores the parsed mode, and an empty result means the name is unknown.
  if (!wrap.empty() && !(mode = ParseWrapMode(wrap))) {
    error = "unknown wrap mode \"" + wrap + "\"";
    return false;
  }
  std::vector<AnimationClipData> clips;
  if (auto it = r.FindMember("clips"); it != r.MemberEnd()) {
    if (!it->value.IsArray()) {
      error = "\"clips\" must be a list";
      return false;
    }
    for (auto& v : it->value.GetArray()) {
      AnimationClipData d;
      if (!aj::ReadClip(v, d, error)) return false;
      // The name is required because clips are added to the component, and the default clip is
      // chosen, by name.
      if (d.name.empty()) {
        error = "a clip of an Animation needs a \"name\"";
        return false;
      }
      clips.push_back(std::move(d));
    }
  }
  if (!out) return true;
  out->wrapMode = *mode;
  out->playAutomatically = automatic;
  out->clip = def;
  for (auto& d : clips) {
    // Copied out first: `d` is moved from in the next statement, and the order in which its
    // arguments are evaluated is not fixed.
    std::string name = d.name;
    out->clips.emplace_back(name, AnimationClip::FromData(std::move(d)));
  }
  return true;
}

PrefabComponentKind AnimationKind() {
  return {[](const JsonValue& r) {
            std::string e = CheckKeys(r, {"clips", "clip", "wrapMode", "playAutomatically"});
            if (e.empty()) ReadAnimation(r, nullptr, e);
            return e;
          },
          [](const JsonValue& r, std::shared_ptr<void>& cache) -> std::shared_ptr<Component> {
            auto proto = std::static_pointer_cast<AnimationProto>(cache);
            // The first instance parses the clips and stores them in the record's cache; later
            // instances find them there and skip the parsing.
            if (!proto) {
              proto = std::make_shared<AnimationProto>();
              std::string e;
              ReadAnimation(r, proto.get(), e);
              cache = proto;
            }
            auto a = MakeObject<Animation>();
            a->set_wrapMode(proto->wrapMode);
            a->set_playAutomatically(proto->playAutomatically);
            for (auto& [name, clip] : proto->clips) {
              a->AddClip(clip, name);
              // With clips "Idle" and "Run" and "clip" set to "Run", the second pass sets the
              // default. If "clip" is absent or matches no name, no default is set here and no
              // error is raised.
              if (name == proto->clip) a->set_clip(clip);
            }
            return a;
          }};
}

PrefabComponentKind AnimatorKind() {
  // A null result has two meanings: with `error` empty the record simply has no controller, with
  // `error` set the controller is bad.
  auto read = [](const JsonValue& r, std::string& error) -> std::shared_ptr<AnimatorController> {
    auto it = r.FindMember("controller");
    if (it == r.MemberEnd()) return nullptr;
    if (!it->value.IsObject()) {
      error = "\"controller\" must be an object";
      return nullptr;
    }
    rapidjson::StringBuffer text;
    rapidjson::Writer<rapidjson::StringBuffer> w(text);
    it->value.Accept(w);
    auto d = AnimatorController::Parse(std::string_view(text.GetString(), text.GetSize()), error);
    if (!d) return nullptr;
    return AnimatorController::Create("controller", std::move(*d));
  };
  return {[read](const JsonValue& r) {
            std::string e = CheckKeys(r, {"controller", "speed"});
            float speed;
            // The controller is built here for its errors only and then dropped; make builds the
            // one that instances share.
            if (e.empty() && aj::GetNumber(r, "speed", speed, e)) read(r, e);
            return e;
          },
          [read](const JsonValue& r, std::shared_ptr<void>& cache) -> std::shared_ptr<Component> {
            auto c = std::static_pointer_cast<AnimatorController>(cache);
            std::string e;
            // Instances of one record share the controller held in the cache. A record without a
            // controller leaves the cache null, so the cheap lookup is repeated for each instance.
            if (!c) cache = c = read(r, e);
            auto a = MakeObject<Animator>();
            float speed = 1;
            aj::GetNumber(r, "speed", speed, e);
            a->set_speed(speed);
            a->set_runtimeAnimatorController(c);
            return a;
          }};
}

// The map from type name to kind, filled with the built-in kinds on construction. The lock guards
// the map only, as Find hands out copies.
struct KindRegistry {
  std::mutex lock;
  // std::less<> lets Find look up a string_view without building a string.
  std::map<std::string, PrefabComponentKind, std::less<>> kinds;
  KindRegistry() {
    kinds["ParticleSystem"] = ParticleKind();
    kinds["AudioSource"] = AudioKind();
    kinds["MeshRenderer"] = RendererKind<MeshRenderer>();
    kinds["SkinnedMeshRenderer"] = RendererKind<SkinnedMeshRenderer>();
    kinds["Animation"] = AnimationKind();
    kinds["Animator"] = AnimatorKind();
  }
};

KindRegistry& Kinds() {
  // Allocated once and not freed, so the registry stays usable while other static objects are
  // destroyed at exit.
  static KindRegistry* r = new KindRegistry();
  return *r;
}

// --- Reading ---------------------------------------------------------------

bool ReadNode(const JsonValue& v, int depth, PrefabAsset::Node& node, std::string& error) {
  if (!v.IsObject()) {
    error = "an object of the template must be a JSON object";
    return false;
  }
  // The root has depth 0, so an object at depth 64 is accepted and one at depth 65 is refused. The
  // limit also bounds the recursion here and in Build.
  if (depth > PrefabAsset::kMaxDepth) {
    error = "children nest deeper than " + std::to_string(PrefabAsset::kMaxDepth) + " levels";
    return false;
  }
  static const char* const keys[] = {"name",     "active", "layer",      "tag",      "position",
                                     "rotation", "scale",  "components", "children", nullptr};
  // An unknown key fails the template, so a misspelt "postion" is reported rather than ignored.
  if (!aj::OnlyKeys(v, keys, "an object", error)) return false;
  if (!aj::GetString(v, "name", node.name, error) || !aj::GetBool(v, "active", node.active, error) ||
      !aj::GetInt(v, "layer", node.layer, error) || !aj::GetString(v, "tag", node.tag, error) ||
      !aj::GetVector3(v, "position", node.position, error) || !aj::GetVector3(v, "rotation", node.rotation, error) ||
      !aj::GetVector3(v, "scale", node.scale, error))
    return false;
  if (auto it = v.FindMember("components"); it != v.MemberEnd()) {
    if (!it->value.IsArray()) {
      error = "\"components\" must be a list";
      return false;
    }
    for (auto& c : it->value.GetArray()) {
      std::string type;
      if (!c.IsObject() || !aj::GetString(c, "type", type, error) || type.empty()) {
        // GetString may already have explained the problem, for example a type that is no string;
        // the general message is used only when it has not.
        if (error.empty()) error = "a component needs a \"type\"";
        return false;
      }
      auto kind = PrefabComponents::Find(type);
      if (!kind) {
        error = "unknown component type \"" + type + "\"";
        return false;
      }
      // A kind may come without a check, and its records are then taken as they are. Build calls
      // make without such a test, so a registered kind needs a make.
      if (kind->check) {
        std::string problem = kind->check(c);
        if (!problem.empty()) {
          error = type + ": " + problem;
          return false;
        }
      }
      auto copy = std::make_shared<rapidjson::Document>();
      copy->CopyFrom(c, copy->GetAllocator());
      // The node keeps its own copy of the kind, so a later Register under the same name affects
      // templates read afterwards, not this one.
      node.components.push_back({std::move(*kind), std::move(copy), nullptr});
    }
  }
  if (auto it = v.FindMember("children"); it != v.MemberEnd()) {
    if (!it->value.IsArray()) {
      error = "\"children\" must be a list";
      return false;
    }
    for (auto& c : it->value.GetArray()) {
      auto child = std::make_shared<PrefabAsset::Node>();
      // The child is attached only after it has been read in full, and an error at any depth fails
      // the whole template.
      if (!ReadNode(c, depth + 1, *child, error)) return false;
      node.children.push_back(std::move(child));
    }
  }
  return true;
}

// Creates the object for one node, then its components, then its children, and returns the object.
// A null `parent` marks the root, whose name the caller chooses; children use the names in their
// nodes.
std::shared_ptr<GameObject> Build(const PrefabAsset::Node& n, const std::shared_ptr<Transform>& parent,
                                  std::string name) {
  auto go = GameObject::Create(std::move(name));
  if (parent) {
    go->SetActive(n.active);
    // Attached under the inactive root before any component is added, so a child's components do
    // not wake early even if the child itself is active.
    go->transform()->SetParent(parent, false);
  } else {
    go->SetActive(false);  // the root wakes once the tree is complete
  }
  go->set_layer(n.layer);
  go->set_tag(n.tag);
  auto t = go->transform();
  t->SetLocalPosition(n.position);
  t->SetLocalRotation(Quaternion::Euler(n.rotation));
  t->SetLocalScale(n.scale);
  // The record's cache is passed by reference, so what the first instance stores is there for the
  // next. A make that returns null adds no component.
  for (auto& c : n.components)
    if (auto comp = c.kind.make(*c.record, c.cache)) go->AddComponent(std::move(comp));
  for (auto& child : n.children) Build(*child, t, child->name);
  return go;
}

}  // namespace

void PrefabComponents::Register(std::string type, PrefabComponentKind kind) {
  auto& r = Kinds();
  std::lock_guard<std::mutex> g(r.lock);
  r.kinds[std::move(type)] = std::move(kind);
}

std::optional<PrefabComponentKind> PrefabComponents::Find(std::string_view type) {
  auto& r = Kinds();
  std::lock_guard<std::mutex> g(r.lock);
  auto it = r.kinds.find(type);
  if (it == r.kinds.end()) return std::nullopt;
  // Returns a copy, so the caller can run the kind's functions after the lock is released, even if
  // the kind is replaced meanwhile.
  return it->second;
}

PrefabAsset::PrefabAsset(std::string path, std::string bytes, std::shared_ptr<const Node> root)
    : Asset("PrefabAsset", std::move(path), std::move(bytes)), root_(std::move(root)) {}

PrefabAsset::~PrefabAsset() = default;

const std::string& PrefabAsset::rootName() const { return root_->name; }

std::shared_ptr<GameObject> PrefabAsset::Instantiate() const { return Instantiate(nullptr); }

// The clone gets the root's name plus a suffix, so a root "Crate" gives "Crate(Clone)". A null
// `parent` leaves it at the top of the scene.
std::shared_ptr<GameObject> PrefabAsset::Instantiate(const std::shared_ptr<Transform>& parent) const {
  auto go = Build(*root_, nullptr, root_->name + "(Clone)");
  // Parenting comes before activation so that components waking up already see their final parent.
  if (parent) go->transform()->SetParent(parent, false);
  // This is the step that wakes the tree. If the template's root is inactive, the instance stays
  // asleep until someone activates it.
  go->SetActive(root_->active);
  return go;
}

std::shared_ptr<const PrefabAsset::Node> PrefabAsset::Parse(std::string_view json, std::string& error) {
  rapidjson::Document doc;
  if (!aj::ParseObject(json, doc, error)) return nullptr;
  auto root = std::make_shared<Node>();
  // On failure the partly filled tree is dropped, so a caller gets a complete tree or none.
  if (!ReadNode(doc, 0, *root, error)) return nullptr;
  return root;
}

// Gives null when the text is no template, and the error text is dropped here; call Parse to see
// the reason.
std::shared_ptr<Object> PrefabAsset::Make(AssetSource source) {
  std::string error;
  auto root = Parse(source.bytes, error);
  if (!root) return nullptr;
  // The bytes are moved into the asset only now, since Parse read them through a view. The nodes
  // hold copies and do not refer to them.
  return MakeObject<PrefabAsset>(std::move(source.path), std::move(source.bytes), std::move(root));
}

}  // namespace platform::engine
