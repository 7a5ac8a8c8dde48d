#pragma once
// The kind words by which the facades choose a service. Compared exactly,
// case included; a missing kind matches nothing.
#include <optional>
#include <string>
#include <string_view>

namespace Korvane::SDK {

inline constexpr std::string_view kKindTapTap = "taptap";
inline constexpr std::string_view kKindH5 = "H5";

inline bool IsKind(const std::optional<std::string>& kind, std::string_view word) { return kind && *kind == word; }

}  // namespace Korvane::SDK
