/*
 * Tells whether an extension has a format of its own and runs that kind's Parse on the bytes,
 * keeping only the outcome and the problem text.
 */
#include "platform/engine/asset_formats.h"

#include "platform/engine/animation.h"
#include "platform/engine/asset.h"
#include "platform/engine/prefab.h"
#include "platform/engine/render.h"
#include "platform/engine/skeleton.h"

namespace platform::engine {

bool HasAssetFormat(std::string_view path) {
  std::string ext = Asset::ExtensionOf(path);
  // Keep this list in step with the chain below: an extension added only here would pass
  // unchecked.
  return ext == ".mat" || ext == ".shader" || ext == ".anim" || ext == ".controller" || ext == ".prefab" ||
         ext == ".skeleton";
}

std::string AssetFormatProblem(std::string_view path, std::string_view bytes) {
  std::string ext = Asset::ExtensionOf(path);
  std::string error;
  // Stays true when no branch matches, so ".png" reports no problem.
  bool ok = true;
  if (ext == ".mat")
    ok = Material::Parse(bytes, error).has_value();
  else if (ext == ".shader")
    ok = Shader::Parse(bytes, error).has_value();
  else if (ext == ".anim")
    ok = AnimationClip::Parse(bytes, error).has_value();
  else if (ext == ".controller")
    ok = AnimatorController::Parse(bytes, error).has_value();
  else if (ext == ".skeleton")
    ok = SkeletonDataAsset::Parse(bytes, error).has_value();
  else if (ext == ".prefab")
    ok = PrefabAsset::Parse(bytes, error) != nullptr;
  // An empty result means valid, so a failure without a message gets a fixed text.
  return ok ? std::string() : (error.empty() ? std::string("not a valid asset") : error);
}

}  // namespace platform::engine
