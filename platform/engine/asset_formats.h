#pragma once
// The check that the packer runs on each resource whose kind has a format
// of its own (".mat", ".shader", ".anim", ".controller", ".prefab"): the
// same readers the engine loads them with.
#include <string>
#include <string_view>

namespace platform::engine {

// Whether the extension of `path` names such a kind.
bool HasAssetFormat(std::string_view path);

// Empty when `bytes` are a valid asset for the extension of `path` (or the
// kind has no format to check); otherwise the first problem.
std::string AssetFormatProblem(std::string_view path, std::string_view bytes);

}  // namespace platform::engine
