#include <gtest/gtest.h>

#include <string>

#include "platform/engine/asset_manifest.h"

using platform::engine::AssetBundleManifest;

// A manifest can come from a hot-update folder: deep nesting must be refused,
// not overflow the stack.
TEST(AssetBundleManifestParse, DeepNestingIsRefused) {
  std::string deep(300000, '[');
  EXPECT_FALSE(AssetBundleManifest::Parse(deep).has_value());
  EXPECT_TRUE(AssetBundleManifest::Parse(R"([{"name":"assets/a.ab","dependencies":[]}])").has_value());
}
