// The script reference: every declared class as Markdown, read from the
// registry's own declarations so it cannot drift from what scripts see.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/lua/detail.h"
#include "platform/lua/env.h"
#include "platform/lua/registry.h"

namespace platform::lua {
namespace {

using detail::Callable;
using detail::ClassInfo;
using detail::MemberInfo;
using detail::MemberKind;

// Gives "Unit" for "Game.Unit", and the whole name when it has no dot.
std::string ShortName(const std::string& fullName) {
  auto dot = fullName.rfind('.');
  return dot == std::string::npos ? fullName : fullName.substr(dot + 1);
}

// "(string, integer) → boolean"; a member without a result has no arrow.
std::string Overload(lua_State* L, const Callable& c) {
  std::string s = c.Signature(L);
  std::string r = c.Result(L);
  if (!r.empty()) s += " → " + r;
  return s;
}

std::string Overloads(lua_State* L, const MemberInfo& m) {
  // A raw member is shown with a placeholder instead of typed signatures.
  if (m.raw) return "(…)";
  std::string s;
  for (auto& o : m.overloads) {
    if (!s.empty()) s += "; ";
    s += Overload(L, *o);
  }
  return s;
}

// Stays empty for a single overload; three give ", 3 overloads".
std::string Count(const MemberInfo& m) {
  return m.overloads.size() > 1 ? ", " + std::to_string(m.overloads.size()) + " overloads" : "";
}

std::string MemberLine(lua_State* L, const MemberInfo& m) {
  const std::string name = "- `" + m.name + "`";
  const std::string scope = m.isStatic ? "static " : "";
  switch (m.kind) {
    case MemberKind::Constructor:
      // The class's short name stands in for the member's own, since scripts construct by calling
      // the class.
      return "- `" + ShortName(m.owner->fullName) + "`" + Overloads(L, m) + " — constructor" + Count(m);
    case MemberKind::Method:
      return name + Overloads(L, m) + " — " + scope + "method" + Count(m);
    case MemberKind::Meta:
      return name + Overloads(L, m) + " — operator" + Count(m);
    // The type comes from the getter, which therefore has to be set; the setter may be missing and
    // decides between the two access words.
    case MemberKind::Property:
      return name + ": " + m.getter->Result(L) + " — " + scope + (m.isField ? "field" : "property") + ", " +
             (m.setter ? "read/write" : "read-only");
    case MemberKind::Event:
      return name + ": event" + m.event->Handler(L) + " — " + scope + "event";
  }
  return name;
}

}  // namespace

// Type names are looked up through a Lua state, so the registry is installed in a temporary
// environment. Install throws RegistryError on a bad declaration, before any text is produced.
std::string Registry::Reference() const {
  Env env;
  Install(env);
  lua_State* L = env.L();
  std::vector<const ClassInfo*> classes;
  // Sorts a list of pointers, because the registry's own order has to match each class's index.
  // The output then does not depend on the order of declaration.
  for (auto& c : data_->classes) classes.push_back(c.get());
  std::sort(classes.begin(), classes.end(),
            [](const ClassInfo* a, const ClassInfo* b) { return a->fullName < b->fullName; });
  std::string out =
      "# Script reference\n\n"
      "Every class the scripts can reach, generated from the binding registry by `korvane api`\n"
      "(regenerate with `make api`; docs/script-api.md explains the conventions).\n";
  for (const ClassInfo* c : classes) {
    out += "\n## " + c->fullName + "\n\n";
    out += (c->summary.empty() ? "(no summary)" : c->summary) + "\n";
    std::string bases;
    for (auto& b : c->bases) bases += (bases.empty() ? "" : ", ") + b.cls->fullName;
    if (!bases.empty()) out += "\nBase: " + bases + ".\n";
    // Lines are collected first, so the blank line before the list appears just when there is
    // something to list.
    std::vector<std::string> lines;
    if (c->isEnum)
      for (auto& [name, value] : c->enumValues) lines.push_back("- `" + name + "` = " + std::to_string(value) + " — value");
    if (c->ctor) lines.push_back(MemberLine(L, *c->ctor));
    // Lists the class's own members; inherited ones are found through the base line above.
    for (auto& m : c->members) lines.push_back(MemberLine(L, *m));
    if (!lines.empty()) out += "\n";
    for (auto& l : lines) out += l + "\n";
  }
  return out;
}

}  // namespace platform::lua
