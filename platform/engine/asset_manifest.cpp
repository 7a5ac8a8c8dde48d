/*
 * Turns the JSON list of bundles into a lookup structure and answers dependency queries from it.
 * Make runs Parse and builds the asset only when the whole text is acceptable; Write produces the
 * same shape from a list in memory. The constructor maps names to positions in bundles_, and the
 * queries go through that map, so bundles_ must keep its order once built.
 */
#include "platform/engine/asset_manifest.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <set>

namespace platform::engine {

AssetBundleManifest::AssetBundleManifest(std::string path, std::string bytes, std::vector<Bundle> bundles)
    : Asset("AssetBundleManifest", std::move(path), std::move(bytes)), bundles_(std::move(bundles)) {
  // emplace keeps the first position if a name repeats; lists from Parse have no repeats.
  for (size_t i = 0; i < bundles_.size(); ++i) index_.emplace(bundles_[i].name, i);
}

std::optional<std::vector<AssetBundleManifest::Bundle>> AssetBundleManifest::Parse(const std::string& json) {
  rapidjson::Document doc;
  doc.Parse<rapidjson::kParseIterativeFlag>(json.data(), json.size());
  if (doc.HasParseError() || !doc.IsArray()) return std::nullopt;
  std::vector<Bundle> out;
  std::set<std::string> names;
  for (auto& item : doc.GetArray()) {
    if (!item.IsObject()) return std::nullopt;
    auto name = item.FindMember("name");
    if (name == item.MemberEnd() || !name->value.IsString() || name->value.GetStringLength() == 0)
      return std::nullopt;
    Bundle b;
    b.name.assign(name->value.GetString(), name->value.GetStringLength());
    // A repeated bundle name rejects the whole manifest, whereas a repeated or self-referring
    // dependency is merely dropped below.
    if (!names.insert(b.name).second) return std::nullopt;
    auto deps = item.FindMember("dependencies");
    if (deps != item.MemberEnd()) {
      if (!deps->value.IsArray()) return std::nullopt;
      std::set<std::string> seen;
      for (auto& d : deps->value.GetArray()) {
        if (!d.IsString() || d.GetStringLength() == 0) return std::nullopt;
        std::string dep(d.GetString(), d.GetStringLength());
        if (dep != b.name && seen.insert(dep).second) b.dependencies.push_back(std::move(dep));
      }
    }
    out.push_back(std::move(b));
  }
  return out;
}

std::string AssetBundleManifest::Write(const std::vector<Bundle>& bundles) {
  rapidjson::StringBuffer buf;
  rapidjson::Writer<rapidjson::StringBuffer> w(buf);
  w.StartArray();
  for (auto& b : bundles) {
    w.StartObject();
    w.Key("name");
    w.String(b.name.data(), rapidjson::SizeType(b.name.size()));
    w.Key("dependencies");
    w.StartArray();
    for (auto& d : b.dependencies) w.String(d.data(), rapidjson::SizeType(d.size()));
    w.EndArray();
    w.EndObject();
  }
  w.EndArray();
  return std::string(buf.GetString(), buf.GetSize());
}

std::shared_ptr<Object> AssetBundleManifest::Make(AssetSource source) {
  auto bundles = Parse(source.bytes);
  if (!bundles) return nullptr;
  return MakeObject<AssetBundleManifest>(std::move(source.path), std::move(source.bytes), std::move(*bundles));
}

std::vector<std::string> AssetBundleManifest::GetAllAssetBundles() const {
  std::vector<std::string> out;
  out.reserve(bundles_.size());
  for (auto& b : bundles_) out.push_back(b.name);
  return out;
}

std::vector<std::string> AssetBundleManifest::GetDirectDependencies(const std::string& name) const {
  auto it = index_.find(name);
  if (it == index_.end()) return {};
  return bundles_[it->second].dependencies;
}

std::vector<std::string> AssetBundleManifest::GetAllDependencies(const std::string& name) const {
  std::vector<std::string> out;
  // Marked on entry, so a cycle stops at the first bundle met twice; the
  // root is marked too and therefore never listed.
  std::set<std::string> visited{name};
  // Explicit stack: deep chains cannot overflow the call stack.
  struct Frame {
    const std::vector<std::string>* deps;
    size_t next;
    // Points at a string inside bundles_, not into the stack, so it stays valid when the stack
    // reallocates. Null marks the root, which is not output.
    const std::string* self;
  };
  // A dependency without an entry of its own is treated as a leaf: it is still listed, with
  // nothing before it.
  static const std::vector<std::string> kNone;
  auto deps_of = [&](const std::string& n) -> const std::vector<std::string>* {
    auto it = index_.find(n);
    return it == index_.end() ? &kNone : &bundles_[it->second].dependencies;
  };
  // With A -> [B, C] and B -> [C], the stack grows A, B, C. C is finished first, then B, and A's
  // own C is already visited, giving [C, B] after three counted visits.
  std::vector<Frame> stack{{deps_of(name), 0, nullptr}};
  while (!stack.empty()) {
    auto& top = stack.back();
    if (top.next < top.deps->size()) {
      const std::string& dep = (*top.deps)[top.next++];
      ++visits_;
      // push_back may move the frames and leave `top` dangling, so the loop restarts instead of
      // touching it again.
      if (visited.insert(dep).second) stack.push_back({deps_of(dep), 0, &dep});
      continue;
    }
    if (top.self) out.push_back(*top.self);
    stack.pop_back();
  }
  return out;
}

}  // namespace platform::engine
