#include "services/oaid.h"

#include "services/oaidozv.h"

namespace Korvane::SDK {

std::optional<std::string> Oaid::GetOaid() { return OAIDozv::GetOaid(); }

}  // namespace Korvane::SDK
