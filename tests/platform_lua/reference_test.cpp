// The script reference as tools read it: one heading per class, its
// summary, then one line per member beginning with the name in backticks.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/lua/delegate.h"
#include "platform/lua/registry.h"

namespace platform::lua {
namespace {

struct Sample {
  int n = 0;
  // The const is what makes the bound field read-only; the declaration below passes no flag for
  // it.
  const int limit = 3;
  Event<std::string, int> changed;
  int Get() const { return n; }
  void Set(int v) { n = v; }
  std::string Name(int i) const { return std::to_string(i); }
};
struct Derived : Sample {};
struct Bare {};
enum class Mode { Off = 0, On = 1 };

Event<> g_ticked;
int g_made = 0;

// A raw Lua function carries no C++ parameter types, so the reference can print just (…) for it.
int Raw(lua_State*) { return 0; }

// The order of declarations matters to the expected text: members are listed as declared, while
// classes come out sorted by name, so Test.Bare is declared last and printed first.
Registry SampleRegistry() {
  Registry r;
  r.cls<Sample>("Test.Sample")
      .summary("A sample of every kind of member.")
      .ctor<>()
      .constructor([](int n) {
        // This factory and the default constructor share one line in the reference, as two
        // overloads.
        auto s = std::make_shared<Sample>();
        s->n = n;
        return s;
      })
      .method("Name", &Sample::Name, [](Sample&, std::string s) { return s; })
      .staticMethod("Twice", [](double v) { return 2 * v; })
      .prop("Value", &Sample::Get, &Sample::Set)
      .prop("Made", [] { return g_made; })
      .field("n", &Sample::n)
      .field("limit", &Sample::limit)
      .event("changed", &Sample::changed)
      .event("ticked", &g_ticked)
      .method("Raw", Raw)
      .metamethod("__eq", [](const Sample& a, const Sample& b) { return a.n == b.n; });
  // The lambda's first parameter is the object itself and is left out of the printed signature, so
  // Fresh shows empty brackets.
  r.cls<Derived>("Test.Derived").summary("A derived class.").base<Sample>().method("Fresh", [](Derived&) {
    return std::make_shared<Sample>();
  });
  r.enumeration<Mode>("Test.Mode").summary("Two modes.").value("Off", Mode::Off).value("On", Mode::On);
  r.cls<Bare>("Test.Bare");
  // A later declaration keeps the first summary.
  r.cls<Sample>("Test.Sample").summary("Another summary.");
  return r;
}

TEST(ScriptReference, ListsEveryClassWithItsSummaryAndEveryMemberWithItsKind) {
  const std::string ref = SampleRegistry().Reference();
  // Cutting at the first class heading leaves the introduction out of the exact comparison, so its
  // wording can change without breaking the test.
  const std::string body = ref.substr(ref.find("\n## "));
  EXPECT_EQ(body,
            "\n## Test.Bare\n"
            "\n"
            "(no summary)\n"
            "\n## Test.Derived\n"
            "\n"
            "A derived class.\n"
            "\n"
            "Base: Test.Sample.\n"
            "\n"
            "- `Fresh`() → Test.Sample — method\n"
            "\n## Test.Mode\n"
            "\n"
            "Two modes.\n"
            "\n"
            "- `Off` = 0 — value\n"
            "- `On` = 1 — value\n"
            "\n## Test.Sample\n"
            "\n"
            "A sample of every kind of member.\n"
            "\n"
            "- `Sample`() → Test.Sample; (integer) → Test.Sample — constructor, 2 overloads\n"
            "- `Name`(integer) → string; (string) → string — method, 2 overloads\n"
            "- `Twice`(number) → number — static method\n"
            "- `Value`: integer — property, read/write\n"
            "- `Made`: integer — static property, read-only\n"
            "- `n`: integer — field, read/write\n"
            "- `limit`: integer — field, read-only\n"
            "- `changed`: event(string, integer) — event\n"
            "- `ticked`: event() — static event\n"
            "- `Raw`(…) — method\n"
            "- `__eq`(Test.Sample, Test.Sample) → boolean — operator\n");
  // With position 0, rfind can match at the start alone, which makes this a prefix check on the
  // title.
  EXPECT_EQ(ref.rfind("# Script reference\n", 0), 0u) << ref;
}

TEST(ScriptReference, RefusesCollidingDeclarationsLikeInstall) {
  Registry r;
  // Overloads of a method belong in one call, as with Name above. Naming A in a second call is a
  // collision, even with the same function.
  r.cls<Sample>("Test.Sample").method("A", &Sample::Get).method("A", &Sample::Get);
  EXPECT_THROW(r.Reference(), RegistryError);
}

}  // namespace
}  // namespace platform::lua
