#include "shell/asset_bundle_manifest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using App::IAssetBundleManifest;
using Names = std::vector<std::string>;

TEST(IAssetBundleManifest, ReadsBundlesAndTheirDependencies) {
  const auto m = IAssetBundleManifest::DeSerializate(R"(<?xml version="1.0" encoding="utf-8"?>
<!-- built by the packer -->
<manifest version="2">
  <assetbundle name="ui/main.ab">
    <note>other tags are passed over</note>
    <dpbundle name="ui/common.ab"/>
    <dpbundle name="fonts &amp; icons.ab" extra="x"><deeper/></dpbundle>
  </assetbundle>
  <readme name="not a bundle"/>
  <assetbundle name="ui/common.ab"/>
  <assetbundle name="scene.ab"><dpbundle name="old.ab"/></assetbundle>
  <assetbundle name="ui/main.ab"><dpbundle name="new.ab"/></assetbundle>
  <AssetBundle name="case counts"/>
</manifest>)");
  // A repeated bundle keeps its first place and takes the later dependencies.
  EXPECT_EQ(m->GetAllAssetBundles(), (Names{"ui/main.ab", "ui/common.ab", "scene.ab"}));
  ASSERT_NE(m->GetAllDependencies("ui/main.ab"), nullptr);
  EXPECT_EQ(*m->GetAllDependencies("ui/main.ab"), Names{"new.ab"});
  EXPECT_EQ(*m->GetAllDependencies("ui/common.ab"), Names{});
  EXPECT_EQ(*m->GetAllDependencies("scene.ab"), Names{"old.ab"});
  EXPECT_EQ(m->GetAllDependencies("missing.ab"), nullptr);
  EXPECT_EQ(m->GetAllDependencies("AssetBundle"), nullptr);
}

TEST(IAssetBundleManifest, OnlyDependencyNamesFillTheArray) {
  const auto m = IAssetBundleManifest::DeSerializate(
      R"(<r><assetbundle name="a"><x/><dpbundle name="b"/><y/><dpbundle name="c"/></assetbundle></r>)");
  EXPECT_EQ(*m->GetAllDependencies("a"), (Names{"b", "c"}));
}

TEST(IAssetBundleManifest, RejectsTheWholeText) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "IAssetBundleManifest: malformed XML: no root element"},
      {"just text", "IAssetBundleManifest: malformed XML: no root element"},
      {"<r><assetbundle name='a'></r>", "IAssetBundleManifest: malformed XML: Start-end tags mismatch at offset 27"},
      {"<r><assetbundle name='a'/></r><r2/>", "IAssetBundleManifest: malformed XML: content outside the root element"},
      {"<r><assetbundle name='a'/></r>text", "IAssetBundleManifest: malformed XML: content outside the root element"},
      {"<r/>", "IAssetBundleManifest: the root element has no child elements"},
      {"<r>only text<!-- and a note --></r>", "IAssetBundleManifest: the root element has no child elements"},
      {"<r><assetbundle/></r>", "IAssetBundleManifest: a \"assetbundle\" element has no \"name\" attribute"},
      {"<r><assetbundle name='a'><dpbundle Name='b'/></assetbundle></r>",
       "IAssetBundleManifest: a \"dpbundle\" element has no \"name\" attribute"},
  };
  for (const auto& [text, error] : cases) {
    try {
      IAssetBundleManifest::DeSerializate(text);
      ADD_FAILURE() << "accepted: " << text;
    } catch (const IAssetBundleManifest::ParseError& e) {
      EXPECT_EQ(std::string(e.what()), error) << text;
    }
  }
}

TEST(IAssetBundleManifest, SetAsstDpNamesReplacesTheList) {
  auto m = IAssetBundleManifest::DeSerializate("<r><assetbundle name='old'/></r>");
  m->SetAsstDpNames({{"b", {"c"}}, {"a", {}}});
  EXPECT_EQ(m->GetAllAssetBundles(), (Names{"a", "b"}));
  EXPECT_EQ(m->GetAllDependencies("old"), nullptr);
  EXPECT_EQ(*m->GetAllDependencies("b"), Names{"c"});
  EXPECT_TRUE(IAssetBundleManifest().GetAllAssetBundles().empty());
}

}  // namespace
