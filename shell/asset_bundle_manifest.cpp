#include "shell/asset_bundle_manifest.h"

#include <string>

#include <pugixml.hpp>

namespace App {

namespace {

[[noreturn]] void Fail(const std::string& why) {
  throw IAssetBundleManifest::ParseError("IAssetBundleManifest: " + why);
}

std::string NameOf(const pugi::xml_node& node) {
  const pugi::xml_attribute name = node.attribute("name");
  if (!name) Fail(std::string("a \"") + node.name() + "\" element has no \"name\" attribute");
  return name.value();
}

}  // namespace

std::shared_ptr<IAssetBundleManifest> IAssetBundleManifest::DeSerializate(std::string_view text) {
  pugi::xml_document doc;
  // As a fragment, so text outside the root element shows and is refused below.
  const pugi::xml_parse_result parsed =
      doc.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_fragment, pugi::encoding_auto);
  if (!parsed)
    Fail(std::string("malformed XML: ") + parsed.description() + " at offset " + std::to_string(parsed.offset));
  // The reader takes several top-level elements or stray text; a document has one root.
  const pugi::xml_node root = doc.document_element();
  if (!root) Fail("malformed XML: no root element");
  for (pugi::xml_node n = doc.first_child(); n; n = n.next_sibling()) {
    const bool stray = n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata;
    if (stray || (n.type() == pugi::node_element && n != root)) Fail("malformed XML: content outside the root element");
  }
  if (!root.find_child([](const pugi::xml_node& c) { return c.type() == pugi::node_element; }))
    Fail("the root element has no child elements");

  auto manifest = std::make_shared<IAssetBundleManifest>();
  for (const pugi::xml_node& bundle : root.children("assetbundle")) {
    std::string name = NameOf(bundle);
    std::vector<std::string> deps;
    for (const pugi::xml_node& dep : bundle.children("dpbundle")) deps.push_back(NameOf(dep));
    manifest->Put(std::move(name), std::move(deps));
  }
  return manifest;
}

void IAssetBundleManifest::Put(std::string name, std::vector<std::string> deps) {
  const auto [it, added] = index_.try_emplace(name, assetDpNames_.size());
  if (added)
    assetDpNames_.emplace_back(std::move(name), std::move(deps));
  else
    assetDpNames_[it->second].second = std::move(deps);
}

std::vector<std::string> IAssetBundleManifest::GetAllAssetBundles() const {
  std::vector<std::string> out;
  out.reserve(assetDpNames_.size());
  for (const auto& [name, deps] : assetDpNames_) out.push_back(name);
  return out;
}

const std::vector<std::string>* IAssetBundleManifest::GetAllDependencies(std::string_view assetBundleName) const {
  const auto it = index_.find(std::string(assetBundleName));
  return it == index_.end() ? nullptr : &assetDpNames_[it->second].second;
}

void IAssetBundleManifest::SetAsstDpNames(const Dependencies& dictionary) {
  assetDpNames_.clear();
  index_.clear();
  for (const auto& [name, deps] : dictionary) Put(name, deps);
}

}  // namespace App
