/*
 * Writes zip archives to a temporary folder, opens them as bundles and checks lookup, caching,
 * unloading and damaged input. An asset is made from its entry when first asked for, with a type
 * chosen by file extension, and the bundle then hands out that same object until it is destroyed
 * or unloaded. Loaded bundles stand in one process-wide list, so each test has to leave it empty
 * for the next.
 */
#include "platform/engine/bundle.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/engine/asset_manifest.h"
#include "platform/engine/log.h"
#include "tests/platform_engine/bundle_fixture.h"

using namespace platform::engine;
using namespace bundle_fixture;

namespace {

const char* kJson = "Assets/ResDev/json/sdk/TapTap.json";
const char* kLua = "Assets/Lua/ui/main.lua.bytes";
const char* kPng = "Assets/ResDev/img/Icon.png";

class BundleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetStderr(false);
    path_ = dir_.File("res.ab");
    WriteZip(path_, {{kJson, R"({"appId":"x"})"},
                     {kLua, "return 1"},
                     {kPng, TinyPng()},
                     {"Assets/ResDev/sound/click.wav", "RIFF"},
                     {"Assets/ResDev/misc/data.bin", std::string("\0\1\2", 3)},
                     {"Assets/ResDev/other/TapTap.txt", "second TapTap"}});
  }
  // The list keeps bundles alive after a test drops its pointers, so leftovers would upset the
  // next test's counts.
  void TearDown() override { AssetBundle::UnloadAllAssetBundles(true); }

  TempDir dir_;
  std::string path_;
};

TEST_F(BundleTest, LoadsTypedAssetsByPathFileNameOrName) {
  auto b = AssetBundle::LoadFromFile(path_);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->name(), path_);
  EXPECT_EQ(b->GetAllAssetNames().size(), 6u);

  auto json = b->LoadAsset<TextAsset>(kJson);
  ASSERT_TRUE(json);
  EXPECT_EQ(json->text(), R"({"appId":"x"})");
  EXPECT_EQ(json->name(), "TapTap");
  EXPECT_EQ(json->path(), kJson);
  EXPECT_EQ(json->kind(), "TextAsset");

  // Other spellings of the same entry give the same object.
  for (const char* alias : {"assets/resdev/JSON/sdk/taptap.json", "TapTap.json", "taptap.JSON"})
    EXPECT_EQ(b->LoadAsset<TextAsset>(alias), json) << alias;
  // The bare name is shared by two entries: the first in archive order wins.
  EXPECT_EQ(b->LoadAsset("TapTap"), json);

  auto lua = b->LoadAsset<TextAsset>(kLua);
  ASSERT_TRUE(lua);
  // Only the last extension is removed: main.lua.bytes becomes main.lua.
  EXPECT_EQ(lua->name(), "main.lua");
  EXPECT_EQ(std::string(lua->bytes()), "return 1");

  auto tex = b->LoadAsset<Texture2D>("Assets/ResDev/img/icon.png");
  ASSERT_TRUE(tex);
  EXPECT_EQ(tex->width(), 2);
  EXPECT_EQ(tex->height(), 1);
  // Four bytes a pixel in RGBA order: 2 * 1 * 4 = 8 values, with half alpha stored as 128.
  EXPECT_EQ(tex->pixels(), (std::vector<unsigned char>{255, 0, 0, 255, 0, 0, 255, 128}));

  EXPECT_TRUE(b->LoadAsset<AudioClip>("click"));
  auto bin = b->LoadAsset<Asset>("data.bin");
  ASSERT_TRUE(bin);
  // No kind is registered for .bin, so the entry becomes a plain Asset.
  EXPECT_EQ(bin->kind(), "Asset");
  // The data begins with a zero byte; a size of 3 shows that it is not cut off there.
  EXPECT_EQ(bin->bytes().size(), 3u);
  EXPECT_FALSE(std::dynamic_pointer_cast<TextAsset>(bin));
}

TEST_F(BundleTest, AbsentOrOtherTypeGivesNone) {
  auto b = AssetBundle::LoadFromFile(path_);
  ASSERT_TRUE(b);
  // The entry exists, but a lookup by the wrong type gives null instead of an object of another
  // type.
  EXPECT_FALSE(b->LoadAsset<Texture2D>(kJson));
  EXPECT_FALSE(b->LoadAsset<TextAsset>(kPng));
  EXPECT_FALSE(b->LoadAsset<AssetBundleManifest>(kJson));
  EXPECT_FALSE(b->LoadAsset("Assets/ResDev/json/sdk/Missing.json"));
  EXPECT_FALSE(b->LoadAsset("json/sdk/TapTap.json"));  // a partial path is no name
  EXPECT_FALSE(b->LoadAsset(""));
  EXPECT_TRUE(b->Contains(kJson));
  EXPECT_TRUE(b->Contains("icon"));
  EXPECT_FALSE(b->Contains("Missing"));
  // Typed lookup skips a same-named entry of another type.
  EXPECT_EQ(b->LoadAsset<TextAsset>("TapTap")->text(), R"({"appId":"x"})");
}

TEST_F(BundleTest, LoadAllAssetsGivesTheCachedObjects) {
  auto b = AssetBundle::LoadFromFile(path_);
  ASSERT_TRUE(b);
  auto json = b->LoadAsset(kJson);
  auto all = b->LoadAllAssets();
  ASSERT_EQ(all.size(), 6u);
  // The list follows archive order and reuses the object already loaded above.
  EXPECT_EQ(all[0], json);
  // The .json, .bytes and .txt entries are the three text assets.
  EXPECT_EQ(b->LoadAllAssets<TextAsset>().size(), 3u);
  EXPECT_EQ(b->LoadAsset(kLua), all[1]);
}

TEST_F(BundleTest, UnloadKeepsOrDestroysLoadedAssets) {
  // Runs the same steps twice, first keeping the loaded assets and then destroying them.
  for (bool destroy : {false, true}) {
    auto b = AssetBundle::LoadFromFile(path_);
    ASSERT_TRUE(b);
    auto json = b->LoadAsset<TextAsset>(kJson);
    ASSERT_TRUE(json);
    EXPECT_EQ(AssetBundle::GetAllLoadedAssetBundles(), std::vector<std::shared_ptr<AssetBundle>>{b});

    b->Unload(destroy);
    EXPECT_TRUE(b->IsUnloaded());
    EXPECT_TRUE(IsNull(b));
    EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
    // The pointer b still holds the object, but an unloaded bundle answers each query as if it
    // were empty.
    EXPECT_FALSE(b->LoadAsset(kJson));
    EXPECT_FALSE(b->Contains(kJson));
    EXPECT_TRUE(b->GetAllAssetNames().empty());
    EXPECT_EQ(IsNull(json), destroy);
    // A kept asset has its own content and can be read after the bundle is gone; a destroyed one
    // reads as empty.
    EXPECT_EQ(json->text().empty(), destroy);
    b->Unload(true);  // a second unload does nothing
    EXPECT_EQ(IsNull(json), destroy);
  }
}

TEST_F(BundleTest, LoadedBundleStaysListedWithoutHolders) {
  // The returned pointer is dropped at once, so only the list keeps this bundle alive.
  ASSERT_TRUE(AssetBundle::LoadFromFile(path_));
  auto loaded = AssetBundle::GetAllLoadedAssetBundles();
  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_TRUE(loaded[0]->Contains(kJson));
  // Two loads of one file are two bundles with their own assets.
  auto other = AssetBundle::LoadFromFile(path_);
  ASSERT_TRUE(other);
  auto asset = other->LoadAsset(kJson);
  // The cache belongs to the bundle, not to the file, so the same entry gives two different
  // objects.
  EXPECT_NE(asset, loaded[0]->LoadAsset(kJson));
  // Destroying a bundle object unloads it and keeps its assets.
  other->MarkDestroyed();
  EXPECT_TRUE(other->IsUnloaded());
  EXPECT_FALSE(IsNull(asset));
  EXPECT_EQ(AssetBundle::GetAllLoadedAssetBundles(), loaded);
}

TEST_F(BundleTest, DestroyedAssetIsLoadedAnew) {
  auto b = AssetBundle::LoadFromFile(path_);
  auto first = b->LoadAsset<TextAsset>(kJson);
  // The bundle must notice that its cached object is destroyed and read the entry again instead of
  // handing it out.
  first->MarkDestroyed();
  auto second = b->LoadAsset<TextAsset>(kJson);
  ASSERT_TRUE(second);
  EXPECT_NE(first, second);
  EXPECT_FALSE(IsNull(second));
}

TEST_F(BundleTest, UnloadUnusedAssetsDestroysOnlyUnheldOnes) {
  auto b = AssetBundle::LoadFromFile(path_);
  auto held = b->LoadAsset(kJson);
  // The temporary pointer dies here, which leaves the bundle's cache as the last holder. The weak
  // pointer watches the asset without keeping it alive.
  std::weak_ptr<Object> dropped = b->LoadAsset(kLua);
  UnloadUnusedAssets();
  EXPECT_FALSE(IsNull(held));
  EXPECT_EQ(b->LoadAsset(kJson), held);
  EXPECT_TRUE(dropped.expired());
  // The entry itself is still in the bundle, so the dropped asset can be loaded once more.
  EXPECT_TRUE(b->LoadAsset(kLua));
}

TEST(BundleFiles, BrokenFilesGiveNoneAndLogNothing) {
  Log::SetStderr(false);
  TempDir dir;
  std::string good = dir.File("good.ab");
  WriteZip(good, {{"Assets/a.txt", std::string(4000, 'a')}, {"Assets/b.txt", "b"}});
  std::string bytes = ReadFile(good);

  // The fixed seed gives the same bytes on every run, so a failure can be repeated.
  std::mt19937 rng(7);
  std::string random(4096, '\0');
  for (auto& c : random) c = char(rng());
  // Random bytes that end in a forged end-of-directory record.
  std::string forged = random + std::string("PK\x05\x06\0\0\0\0\x02\0\x02\0\xff\0\0\0\x10\0\0\0\0\0", 22);

  struct Case {
    const char* name;
    std::string path;
    std::string content;  // written when not empty, or when write is set
    bool write;
  };
  // The tail case loses 5 bytes of the 22-byte end-of-directory record, so a reader finds no
  // complete one. The half case loses the whole directory.
  std::vector<Case> cases = {
      {"missing", dir.File("missing.ab"), "", false},
      {"directory", dir.File(""), "", false},
      {"empty", dir.File("empty.ab"), "", true},
      {"truncated half", dir.File("half.ab"), bytes.substr(0, bytes.size() / 2), true},
      {"truncated tail", dir.File("tail.ab"), bytes.substr(0, bytes.size() - 5), true},
      {"random", dir.File("random.ab"), random, true},
      {"forged directory", dir.File("forged.ab"), forged, true},
      {"text", dir.File("text.ab"), "not a bundle at all", true},
  };
  // Starts after the good archive is written and covers all the loads, which must fail by
  // returning null and without any message.
  LogCapture cap;
  for (auto& c : cases) {
    if (c.write) WriteFile(c.path, c.content);
    EXPECT_FALSE(AssetBundle::LoadFromFile(c.path)) << c.name;
  }
  EXPECT_TRUE(cap.Entries().empty());
  EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
}

TEST(BundleFiles, DamagedEntryDataGivesNoneForThatAsset) {
  TempDir dir;
  std::string path = dir.File("damaged.ab");
  std::string payload(2000, 'x');
  WriteZip(path, {{"Assets/a.txt", payload}, {"Assets/b.txt", "fine"}}, /*store=*/true);
  std::string bytes = ReadFile(path);
  // The entries are stored uncompressed, so the payload can be found in the file as it is.
  auto at = bytes.find(payload);
  ASSERT_NE(at, std::string::npos);
  bytes[at + 1000] = 'y';  // the stored CRC no longer matches
  WriteFile(path, bytes);

  auto b = AssetBundle::LoadFromFile(path);
  // Opening still succeeds because the directory is intact; the damage shows only when the entry
  // is read.
  ASSERT_TRUE(b);
  EXPECT_FALSE(b->LoadAsset("a"));
  EXPECT_EQ(b->LoadAsset<TextAsset>("b")->text(), "fine");
  // The damaged entry is left out, so one of the two remains.
  EXPECT_EQ(b->LoadAllAssets().size(), 1u);
  // There is no fixture here to clean up, so the test unloads its own bundle.
  b->Unload(true);
}

TEST(BundleFiles, EmptyArchiveIsAnEmptyBundle) {
  TempDir dir;
  std::string path = dir.File("empty.ab");
  // End-of-directory record only: what a packer writes for no entries.
  WriteFile(path, std::string("PK\x05\x06", 4) + std::string(18, '\0'));
  auto b = AssetBundle::LoadFromFile(path);
  // The 4 + 18 = 22 bytes are a valid archive with no entries, unlike a file of no bytes, which
  // gives no bundle.
  ASSERT_TRUE(b);
  EXPECT_TRUE(b->GetAllAssetNames().empty());
  EXPECT_FALSE(b->LoadAsset("anything"));
  b->Unload(false);
}

TEST(AssetKindsRegistry, LaterKindsReplaceOrExtendTheTable) {
  // A new kind needs only a constructor taking path and bytes, which passes its kind name on to
  // Asset.
  struct Skeleton : Asset {
    Skeleton(std::string p, std::string b) : Asset("Skeleton", std::move(p), std::move(b)) {}
  };
  // Registered in capitals but matched by hero.skel below, so the case of an extension does not
  // count.
  AssetKinds::Register(".SKEL", AssetKinds::Plain<Skeleton>());
  TempDir dir;
  std::string path = dir.File("k.ab");
  WriteZip(path, {{"Assets/hero.skel", "bones"}});
  auto b = AssetBundle::LoadFromFile(path);
  ASSERT_TRUE(b);
  auto s = b->LoadAsset<Skeleton>("hero");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->kind(), "Skeleton");
  b->Unload(true);
}

TEST(Texture, UndecodableImageHasNoPixels) {
  Texture2D bad("x.png", "not an image");
  EXPECT_EQ(bad.width(), 0);
  EXPECT_TRUE(bad.pixels().empty());
  // Starts at size 0 x 0. Junk leaves it so, and a later good image still loads and sets the size.
  Texture2D t(0, 0);
  EXPECT_FALSE(t.LoadImage("junk"));
  EXPECT_EQ(t.width(), 0);
  EXPECT_TRUE(t.LoadImage(TinyPng()));
  EXPECT_EQ(t.width(), 2);
  EXPECT_EQ(t.pixels().size(), 8u);
}

}  // namespace
