#pragma once
// Assets loaded from bundles. Every asset keeps the raw bytes of its bundle
// entry; the kind (and the C++ type) follows the entry's extension through
// AssetKinds, so later layers can add or replace kinds.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/object.h"

namespace platform::engine {

// Kinds with a format of their own (render.h, animation.h, prefab.h).
class Shader;
class Material;
class AnimationClip;
class AnimatorController;
class PrefabAsset;

class Asset : public Object {
 public:
  // `path` is the entry path inside the bundle; the object's name is its
  // file name without the last extension ("Assets/Lua/main.lua.bytes" gives
  // "main.lua").
  Asset(std::string kind, std::string path, std::string bytes);

  const std::string& kind() const { return kind_; }
  const std::string& path() const { return path_; }
  // Raw entry bytes; empty once the asset is destroyed.
  const std::string& bytes() const { return bytes_; }

  // "dir/file.ext" -> "file.ext".
  static std::string_view FileNameOf(std::string_view path);
  // "dir/file.ext" -> "file"; only the last extension goes.
  static std::string NameFromPath(std::string_view path);
  // Lower-case last extension with its dot, or empty: "a/B.PNG" -> ".png".
  static std::string ExtensionOf(std::string_view path);

 protected:
  void OnDestroyed() override;

 private:
  std::string kind_;
  std::string path_;
  std::string bytes_;
};

class TextAsset : public Asset {
 public:
  TextAsset(std::string path, std::string bytes);
  // The bytes as text (UTF-8); no conversion is made.
  const std::string& text() const { return bytes(); }
};

// Largest image decoded (4096 x 4096): a bigger one is refused before its
// pixels are decoded, with a warning, and stays 0 x 0.
inline constexpr unsigned long long kMaxTexturePixels = 4096ull * 4096ull;

// Image file. Decoding to pixels is lazy: width/height/pixels decode on
// first use. The format follows the path's extension (.png, .jpg/.jpeg,
// .bmp, .tga) and the bytes must be that format. An image that does not
// decode, or is refused, has size 0 x 0 and no pixels.
class Texture2D : public Asset {
 public:
  Texture2D(std::string path, std::string bytes);
  // An empty texture made by code (no entry behind it).
  Texture2D(int width, int height);

  int width() const;
  int height() const;
  // RGBA, 8 bits per channel, rows top to bottom; empty when not decodable.
  const std::vector<unsigned char>& pixels() const;

  // Replaces size and pixels with the decoded image of PNG, JPEG or BMP
  // bytes (told by their signature); false (texture left as it was) when
  // the bytes are none of these or are refused.
  bool LoadImage(const std::string& bytes);

 private:
  void Decode() const;
  mutable bool decoded_ = false;
  mutable int width_ = 0;
  mutable int height_ = 0;
  mutable std::vector<unsigned char> pixels_;
};

// Kinds that are only carried as bytes for now.
#define KORVANE_PLAIN_ASSET(Type)                                              \
  class Type : public Asset {                                                  \
   public:                                                                     \
    Type(std::string path, std::string bytes) : Asset(#Type, std::move(path), std::move(bytes)) {} \
  };
KORVANE_PLAIN_ASSET(AudioClip)
KORVANE_PLAIN_ASSET(Font)
KORVANE_PLAIN_ASSET(SpriteAtlas)
#undef KORVANE_PLAIN_ASSET

// What a factory gets for one entry.
struct AssetSource {
  std::string path;  // entry path as stored
  std::string bytes;
};

// Makes the object for one entry (through MakeObject), or none when the bytes
// do not make a valid asset of the kind.
using AssetFactory = std::function<std::shared_ptr<Object>(AssetSource)>;

// Extension -> factory. Extensions are matched lower-case with their dot;
// an extension without a registered factory gives a plain Asset of kind
// "Asset". Registration is expected at start-up; lookups are thread-safe.
class AssetKinds {
 public:
  // Adds or replaces the factory of `extension` (".png").
  static void Register(std::string extension, AssetFactory factory);
  // The factory for the extension of `path`; never empty.
  static AssetFactory ForPath(std::string_view path);
  // Makes the asset of one entry, or none when its factory refuses.
  static std::shared_ptr<Object> Make(AssetSource source);

  template <class T>
  static AssetFactory Plain() {
    return [](AssetSource s) -> std::shared_ptr<Object> {
      return MakeObject<T>(std::move(s.path), std::move(s.bytes));
    };
  }
};

}  // namespace platform::engine
