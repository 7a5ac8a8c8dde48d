/*
 * Checks a game source tree and turns it into a packaged folder: the index text unchanged as
 * index.txt, plus one zip file per planned bundle. Pack works in a fixed order: folder checks, the
 * index, module names and encoding, resource placement, the dependency graph, and only then
 * writing. A failed check throws PackError and so ends the run before the staging folder exists.
 * Bundles listed in bundles.json, built-in ones and those derived from top folders meet in one
 * sorted map of BundlePlan, which drives both the files written and the manifest.
 */
#include "tools/pack/pack.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <vector>

#include "platform/engine/ascii.h"
#include "platform/engine/asset_formats.h"
#include "platform/engine/asset_manifest.h"
#include "platform/engine/file_read.h"
#include "shell/package_layout.h"
#include "tools/pack/bundle_writer.h"
#include "tools/pack/encode_module.h"
#include "tools/pack/flat_map.h"

namespace fs = std::filesystem;

namespace korvane::pack {
namespace {

namespace layout = App::package_layout;
using layout::kLuaBundle;
using layout::kManifestBundle;
using layout::kMapBundle;
using layout::kResDir;

std::string Quote(const std::string& s) { return "\"" + s + "\""; }

// Keeps empty parts: "a//b" gives a, an empty part and b, and an empty text gives one empty part.
// The path checks rely on this to refuse leading, doubled and trailing slashes.
std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t at = s.find(sep, start);
    out.push_back(s.substr(start, at - start));
    if (at == std::string::npos) return out;
    start = at + 1;
  }
}

std::string ReadFile(const fs::path& p) {
  auto data = platform::engine::ReadWholeFile(p.string());
  if (!data) throw PackError("cannot read " + p.string());
  return std::move(*data);
}

// Parses one of the source tree's JSON files, which must hold an object.
void ParseObject(rapidjson::Document& doc, std::string_view json, const std::string& what) {
  doc.Parse<rapidjson::kParseIterativeFlag>(json.data(), json.size());
  if (doc.HasParseError())
    throw PackError(what + ": " + rapidjson::GetParseError_En(doc.GetParseError()) + " at offset " +
                    std::to_string(doc.GetErrorOffset()));
  if (!doc.IsObject()) throw PackError(what + ": not a JSON object");
}

// Files go to the staging folder, which is moved in place whole, so a plain
// write is enough.
void WriteFile(const fs::path& p, const std::string& data) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(data.data(), std::streamsize(data.size()));
  // A failed open or write leaves the stream failed, so one test after the flush covers all three;
  // the destructor would drop a late error silently.
  if (!out.flush()) throw PackError("cannot write " + p.string());
}

// A regular file (symlinks followed) under `root`, as a '/' path relative to
// it, sorted; anything else but a folder is an error. A symbolic link must
// lead to a place inside `tree` (the source tree), and a folder link may not
// lead to a folder that holds it (the walk would never end).
std::vector<std::string> ListFiles(const fs::path& root, const fs::path& tree) {
  std::error_code ec;
  // The closing slash makes prefix tests stop at whole folder names: /w/src/ is no prefix of
  // /w/src2/a.
  const std::string inside = fs::canonical(tree, ec).generic_string() + "/";
  if (ec) throw PackError("cannot read " + tree.string() + ": " + ec.message());
  std::vector<std::string> out;
  fs::recursive_directory_iterator it(root, fs::directory_options::follow_directory_symlink, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    const fs::path& p = it->path();
    std::error_code sec;
    if (it->is_symlink(sec)) {
      fs::path target = fs::canonical(p, sec);
      if (sec) throw PackError(p.string() + " is a symbolic link that leads nowhere");
      std::string t = target.generic_string();
      if ((t + "/").rfind(inside, 0) != 0)
        throw PackError(p.string() + " is a symbolic link to " + t + ", outside the source tree");
      if (fs::is_directory(target, sec)) {
        // Both sides are resolved first. A link /w/src/res/a/up to /w/src/res has the parent
        // /w/src/res/a/, which begins with /w/src/res/, so it is refused.
        std::string parent = fs::canonical(p.parent_path(), sec).generic_string() + "/";
        if (parent.rfind(t + "/", 0) == 0)
          throw PackError(p.string() + " is a symbolic link to a folder that holds it");
      }
    }
    if (fs::is_directory(p, sec)) continue;
    if (!fs::is_regular_file(p, sec)) throw PackError("not a regular file: " + p.string());
    // Worked out on the path text alone, so a linked file is listed under the link's name, not its
    // target's.
    out.push_back(p.lexically_relative(root).generic_string());
  }
  if (ec) throw PackError("cannot read " + root.string() + ": " + ec.message());
  // Directory order varies between file systems; sorting keeps names, entries and messages the
  // same from run to run.
  std::sort(out.begin(), out.end());
  return out;
}

// The folder that is written and then moved in place of OUT_DIR, beside it.
fs::path StagingFolder(const fs::path& out, const char* what) {
  // A path ending in a slash has an empty file name, so its parent is taken: /w/game/ with "new"
  // in process 42 gives /w/.game.korvane-pack-new-42. Sharing OUT_DIR's parent lets the final move
  // be a plain rename.
  fs::path o = out;
  if (o.filename().empty()) o = o.parent_path();
  return o.parent_path() / ("." + o.filename().string() + ".korvane-pack-" + what + "-" + std::to_string(::getpid()));
}

// What an earlier run left in OUT_DIR; anything else there is not ours to
// replace.
void CheckReplaceable(const fs::path& out) {
  std::error_code ec;
  if (!fs::exists(out, ec)) return;
  for (fs::directory_iterator it(out, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name == "index.txt" || name == "assets") continue;
    throw PackError(out.string() + " holds " + name +
                    ", which the packer did not write; give a new folder or one the packer wrote");
  }
  if (ec) throw PackError("cannot read " + out.string() + ": " + ec.message());
}

// Opens the file without reading it, so that Pack can refuse an unreadable resource before it
// writes; the bytes are read when the bundle is built.
void CheckReadable(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) throw PackError("cannot read " + p.string());
}

// The shell reads each version as a signed 32-bit integer with optional
// white space around it and an optional sign.
bool IsVersionNumber(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r\n\f\v");
  if (b == std::string::npos) return false;
  size_t e = s.find_last_not_of(" \t\r\n\f\v");
  std::string t = s.substr(b, e - b + 1);
  size_t i = (t[0] == '+' || t[0] == '-') ? 1 : 0;
  if (i == t.size() || t.find_first_not_of("0123456789", i) != std::string::npos) return false;
  // strtoll reports overflow through errno and does not reset it on success, so it is cleared
  // first. 2147483648 parses, then fails the INT_MAX test.
  errno = 0;
  long long v = std::strtoll(t.c_str(), nullptr, 10);
  return errno == 0 && v >= INT_MIN && v <= INT_MAX;
}

// Returns the text as read, byte order mark included, so index.txt gets exactly the bytes that
// were checked.
std::string CheckIndex(const fs::path& file) {
  std::string text = ReadFile(file);
  CheckIndexText(text);
  return text;
}

// Bundle names become files under OUT_DIR and values of the resource map.
void CheckBundleName(const std::string& name, const std::string& where) {
  auto fail = [&](const std::string& why) { throw PackError(where + ": bundle name " + Quote(name) + " " + why); };
  if (name.rfind(layout::kBundlePrefix, 0) != 0) fail("must start with " + Quote(layout::kBundlePrefix));
  // Unsigned, or on platforms with a signed char the bytes of UTF-8 names would fall below 0x20
  // and be refused.
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7F || c == '\\') fail("holds a control character or backslash");
  for (auto& seg : Split(name, '/'))
    if (seg.empty() || seg == "." || seg == "..") fail("must be a plain relative path");
  if (auto why = FlatTextProblem(name, false); !why.empty()) fail(why);
}

// A folder of res/ as written in bundles.json: "" is res/ itself.
std::string NormalFolder(std::string f, const std::string& bundle) {
  while (!f.empty() && f.back() == '/') f.pop_back();
  // The trimmed form makes ui and ui/ equal for the duplicate test. An empty folder returns here
  // because Split would give it one empty part, which is refused below.
  if (f.empty()) return f;
  for (auto& seg : Split(f, '/'))
    if (seg.empty() || seg == "." || seg == ".." || seg.find('\\') != std::string::npos)
      throw PackError("bundles.json: folder " + Quote(f) + " of " + bundle + " must be a plain path under res/");
  return f;
}

// What one bundle will contain besides the modules, which Pack adds to the Lua bundle as it
// writes.
struct BundlePlan {
  std::vector<std::string> resources;  // resource names, sorted
  std::vector<std::string> dependencies;
};

// With a null `res` the folders are checked as text only. Dependency names are taken as they are,
// since which bundles exist is known only once Pack has placed the resources.
std::vector<ConfigBundle> ParseBundles(std::string_view text, const fs::path* res) {
  rapidjson::Document doc;
  ParseObject(doc, text, "bundles.json");
  for (auto& m : doc.GetObject())
    if (std::string(m.name.GetString(), m.name.GetStringLength()) != "bundles")
      throw PackError("bundles.json: unknown member " + Quote(m.name.GetString()));
  auto list = doc.FindMember("bundles");
  if (list == doc.MemberEnd() || !list->value.IsArray())
    throw PackError("bundles.json: \"bundles\" must be a list");

  auto texts = [](const rapidjson::Value& v, const std::string& what) {
    std::vector<std::string> out;
    if (!v.IsArray()) throw PackError("bundles.json: " + what + " must be a list of texts");
    for (auto& s : v.GetArray()) {
      if (!s.IsString()) throw PackError("bundles.json: " + what + " must be a list of texts");
      out.emplace_back(s.GetString(), s.GetStringLength());
    }
    return out;
  };

  std::vector<ConfigBundle> out;
  // Both sets span the whole list: a folder belongs to at most one bundle, which Pack relies on
  // when it maps folders to bundles.
  std::set<std::string> names, folders;
  for (auto& item : list->value.GetArray()) {
    if (!item.IsObject()) throw PackError("bundles.json: each bundle must be an object");
    auto n = item.FindMember("name");
    if (n == item.MemberEnd() || !n->value.IsString()) throw PackError("bundles.json: a bundle has no \"name\"");
    ConfigBundle b;
    b.name.assign(n->value.GetString(), n->value.GetStringLength());
    CheckBundleName(b.name, "bundles.json");
    if (!names.insert(b.name).second) throw PackError("bundles.json: bundle " + b.name + " is listed twice");
    for (auto& m : item.GetObject()) {
      std::string key(m.name.GetString(), m.name.GetStringLength());
      if (key == "name") continue;
      if (key == "folders") {
        for (auto& f : texts(m.value, "\"folders\" of " + b.name)) b.folders.push_back(NormalFolder(f, b.name));
      } else if (key == "dependencies") {
        b.dependencies = texts(m.value, "\"dependencies\" of " + b.name);
      } else {
        throw PackError("bundles.json: unknown member " + Quote(key) + " in bundle " + b.name);
      }
    }
    // Pack writes these two with a single entry of its own and skips them in the loop that writes
    // resources, so resources listed for them would be left out.
    if (!b.folders.empty() && (b.name == kManifestBundle || b.name == kMapBundle))
      throw PackError("bundles.json: " + b.name + " cannot hold resources");
    for (auto& f : b.folders) {
      if (!folders.insert(f).second) throw PackError("bundles.json: folder " + Quote(f) + " is listed twice");
      std::error_code ec;
      if (res && !fs::is_directory(*res / f, ec)) throw PackError("bundles.json: folder res/" + f + " does not exist");
    }
    out.push_back(std::move(b));
  }
  return out;
}

std::vector<ConfigBundle> ReadBundlesConfig(const fs::path& file, const fs::path& res) {
  return ParseBundles(ReadFile(file), &res);
}

// Puts the complete `stage` where `out` is; the old OUT_DIR is kept until the
// new one is in place, and put back if that fails.
void MoveInPlace(const fs::path& stage, const fs::path& out) {
  std::error_code ec;
  fs::path target = out;
  if (target.filename().empty()) target = target.parent_path();
  fs::create_directories(target.parent_path(), ec);
  fs::path old;
  if (fs::exists(target, ec)) {
    // A rename cannot replace a folder that has content, so the old one is moved aside first.
    old = StagingFolder(out, "old");
    fs::remove_all(old, ec);
    fs::rename(target, old, ec);
    if (ec) throw PackError("cannot replace " + out.string() + ": " + ec.message());
  }
  fs::rename(stage, target, ec);
  if (ec) {
    // A separate code keeps `ec`, the reason for the message, from being overwritten by the move
    // back.
    std::error_code back;
    if (!old.empty()) fs::rename(old, target, back);
    throw PackError("cannot write " + out.string() + ": " + ec.message());
  }
  if (!old.empty()) fs::remove_all(old, ec);
}

class Progress {
 public:
  explicit Progress(const PackOptions& o) : note_(o.note) {}
  void FileRead() {
    // Counted up before the test, so the first note comes at kProgressEvery files, not at zero. An
    // unset callback is tested because calling an empty std::function throws.
    if (++files_ % kProgressEvery == 0 && note_) note_(std::to_string(files_) + " files read");
  }

 private:
  std::function<void(const std::string&)> note_;
  size_t files_ = 0;
};

}  // namespace

// Turns a path below lua/ into the name used with require: ui/main.lua becomes ui.main. The suffix
// is matched in lower case only.
std::string ModuleName(const std::string& relative_path) {
  const std::string ext = ".lua";
  if (relative_path.size() <= ext.size() || relative_path.compare(relative_path.size() - ext.size(), ext.size(), ext))
    throw PackError("lua/" + relative_path + ": not a module file");
  // A dot inside a part is refused because a.b.lua would get the same module name as a/b.lua.
  std::string stem = relative_path.substr(0, relative_path.size() - ext.size());
  for (auto& seg : Split(stem, '/'))
    if (seg.empty() || seg.find('.') != std::string::npos)
      throw PackError("lua/" + relative_path + ": a module folder or file name may not be empty or hold a dot");
  std::string module = stem;
  std::replace(module.begin(), module.end(), '/', '.');
  if (module.find_first_of(",:") != std::string::npos)
    throw PackError("lua/" + relative_path + ": module name " + Quote(module) + " holds a comma or colon");
  return module;
}

void CheckIndexText(std::string_view text) {
  std::string_view json = text;
  // RapidJSON would report the mark as a syntax error. Only the view is shortened; the caller's
  // text keeps it.
  if (json.substr(0, 3) == "\xEF\xBB\xBF") json.remove_prefix(3);
  rapidjson::Document doc;
  ParseObject(doc, json, "index.json");
  // Other members are not looked at. Each version must be a JSON text: "1" passes and a bare 1
  // does not.
  for (const char* key : {"mainVersion", "minorVersion", "scriptVersion"}) {
    auto m = doc.FindMember(key);
    if (m == doc.MemberEnd()) throw PackError(std::string("index.json: \"") + key + "\" is missing");
    if (!m->value.IsString() || !IsVersionNumber(std::string(m->value.GetString(), m->value.GetStringLength())))
      throw PackError(std::string("index.json: \"") + key + "\" must be a text holding a 32-bit whole number");
  }
}

std::vector<ConfigBundle> ParseBundlesConfig(std::string_view text) { return ParseBundles(text, nullptr); }

void CheckNoCycle(const std::map<std::string, std::vector<std::string>>& dependencies) {
  // Depth-first with an explicit stack, so a chain of any length costs no
  // call depth; each bundle and each listed dependency is visited once.
  enum : char { kNew, kOnPath, kDone };
  // A name not seen yet gets the value 0, which is kNew. The views point into `dependencies`,
  // which must not change during the walk.
  std::map<std::string_view, char> state;
  // One bundle on the current path; `next` is the index of the dependency to look at when the walk
  // returns to it.
  struct Frame {
    const std::string* name;
    const std::vector<std::string>* deps;
    size_t next;
  };
  static const std::vector<std::string> kNone;
  auto deps_of = [&](const std::string& b) {
    auto it = dependencies.find(b);
    return it == dependencies.end() ? &kNone : &it->second;
  };
  std::vector<Frame> path;
  for (auto& [root, root_deps] : dependencies) {
    if (state[root] != kNew) continue;
    state[root] = kOnPath;
    path.push_back({&root, &root_deps, 0});
    while (!path.empty()) {
      Frame& f = path.back();
      if (f.next == f.deps->size()) {
        state[*f.name] = kDone;
        path.pop_back();
        continue;
      }
      // `next` moves on before the descent, so the walk resumes with the following dependency. The
      // push_back below may move the frames, so `f` must not be used after it.
      const std::string& d = (*f.deps)[f.next++];
      char& st = state[d];
      // Meeting a name on the current path closes a cycle. With a -> b -> c -> b the path is a, b,
      // c; the text starts at b and reads b -> c -> b.
      if (st == kOnPath) {
        std::string cycle;
        auto it = std::find_if(path.begin(), path.end(), [&](const Frame& p) { return *p.name == d; });
        for (; it != path.end(); ++it) cycle += *it->name + " -> ";
        throw PackError("dependency cycle: " + cycle + d);
      }
      // Already walked to the end without a cycle, so two bundles may share a dependency.
      if (st == kDone) continue;
      st = kOnPath;
      path.push_back({&d, deps_of(d), 0});
    }
  }
}

PackSummary Pack(const PackOptions& options) {
  const fs::path src = options.source;
  const fs::path out = options.output;
  const fs::path lua = src / "lua";
  const fs::path res = src / "res";
  std::error_code ec;

  if (!fs::is_directory(src, ec)) throw PackError("cannot read source folder " + src.string());
  if (!fs::is_directory(lua, ec))
    throw PackError("no lua folder in " + src.string() + ": a source tree keeps its modules there (module a.b is lua/a/b.lua)");
  const bool has_res = fs::exists(res, ec);
  if (has_res && !fs::is_directory(res, ec)) throw PackError(res.string() + " is not a folder");
  if (fs::exists(out, ec) && !fs::is_directory(out, ec)) throw PackError(out.string() + " is not a folder");
  {
    // An output inside the inputs would be packed again on the next run.
    auto o = fs::weakly_canonical(out, ec).generic_string() + "/";
    for (auto& in : {lua, res}) {
      // weakly_canonical resolves links and also takes a path that does not exist yet.
      // /w/src/res/pack/ begins with /w/src/res/ and is refused, while /w/src/pack/ passes.
      auto i = fs::weakly_canonical(in, ec).generic_string() + "/";
      if (o.rfind(i, 0) == 0) throw PackError("the output folder may not lie inside " + in.string());
    }
  }

  if (!fs::exists(src / "index.json", ec))
    throw PackError("no index.json in " + src.string() +
                    R"(: a source tree holds its version index there, e.g. {"mainVersion":"1","minorVersion":"0","scriptVersion":"1"})");
  const std::string index = CheckIndex(src / "index.json");

  // Modules.
  std::vector<std::pair<std::string, std::string>> modules;  // module, file
  {
    std::map<std::string, std::string> seen;  // lower-case entry -> module
    for (auto& rel : ListFiles(lua, src)) {
      // The size test keeps size() - 4 from wrapping around for short names. A file named just
      // .lua goes through and ModuleName refuses it.
      if (rel.size() < 4 || rel.compare(rel.size() - 4, 4, ".lua")) {
        if (options.note) options.note("skipped lua/" + rel + " (not a .lua file)");
        continue;
      }
      std::string module = ModuleName(rel);
      // Keyed by the lower-case entry, so A.lua and a.lua clash while the message can still name
      // both modules.
      auto [it, fresh] = seen.emplace(platform::engine::AsciiLower(layout::ModuleEntry(module)), module);
      if (!fresh) throw PackError("modules " + it->second + " and " + module + " differ only in letter case");
      modules.emplace_back(module, rel);
    }
  }
  // The shell starts the game with require 'main' (bundle lookups ignore case).
  bool hasEntry = false;
  for (auto& m : modules) hasEntry = hasEntry || platform::engine::AsciiLower(m.first) == kEntryModule;
  if (!hasEntry && options.note)
    options.note(std::string("warning: no entry module ") + kEntryModule + " (lua/" + kEntryModule +
                 ".lua): the game cannot start");
  // Encoded before anything is written, so a module that does not compile
  // stops the run with nothing written.
  std::map<std::string, std::string> encoded;  // module -> stored bytes
  for (auto& [module, rel] : modules) encoded[module] = EncodeModule(ReadFile(lua / rel), module, options.compile);

  // Resources and their bundles.
  std::vector<std::string> resources = has_res ? ListFiles(res, src) : std::vector<std::string>{};
  std::vector<ConfigBundle> config;
  if (fs::exists(src / "bundles.json", ec)) config = ReadBundlesConfig(src / "bundles.json", res);

  std::map<std::string, BundlePlan> bundles;  // every bundle written
  // Naming a key creates an empty plan, so these bundles are written whatever the tree holds and
  // can be named as dependencies. The map's order fixes the order of writing and of the manifest.
  bundles[kLuaBundle];
  bundles[kMapBundle];
  bundles[kManifestBundle];
  std::map<std::string, std::string> folder_bundle;  // folder -> bundle
  for (auto& b : config) {
    bundles[b.name];
    for (auto& f : b.folders) folder_bundle[f] = b.name;
  }
  std::vector<std::pair<std::string, std::string>> map_pairs;  // resource -> bundle
  std::map<std::string, std::map<std::string, std::string>> lower_entries;  // bundle -> lower entry -> resource
  for (auto& name : resources) {
    if (auto why = FlatTextProblem(name, true); !why.empty())
      throw PackError("resource " + Quote(name) + " " + why + ", which the resource map cannot hold");
    // The longest listed folder holding the resource decides.
    std::string bundle;
    // Starts from the whole name, so the first step drops the file name: ui/icons/a.png tries
    // ui/icons, then ui, then the empty folder, which matches only if bundles.json lists res/
    // itself.
    for (std::string dir = name;;) {
      auto slash = dir.find_last_of('/');
      dir = slash == std::string::npos ? std::string() : dir.substr(0, slash);
      if (auto it = folder_bundle.find(dir); it != folder_bundle.end()) {
        bundle = it->second;
        break;
      }
      if (dir.empty()) break;
    }
    if (bundle.empty()) {
      auto slash = name.find('/');
      if (slash == std::string::npos)
        throw PackError("resource " + Quote(name) + " lies directly in res/; put it in a folder or name its bundle in bundles.json");
      // Default bundle, taken from the top folder alone: ui/icons/a.png goes by ui. A folder name
      // may hold characters that a bundle name may not, such as a backslash, so the result is
      // checked like a listed name.
      bundle = layout::kBundlePrefix + name.substr(0, slash) + layout::kBundleSuffix;
      CheckBundleName(bundle, "res/" + name.substr(0, slash));
      if (bundle == kManifestBundle || bundle == kMapBundle)
        throw PackError("res/" + name.substr(0, slash) + " would go to the reserved bundle " + bundle +
                        "; give it another bundle in bundles.json");
    }
    auto [it, fresh] = lower_entries[bundle].emplace(platform::engine::AsciiLower(kResDir + name), name);
    if (!fresh) throw PackError("resources " + it->second + " and " + name + " differ only in letter case");
    CheckReadable(res / name);
    if (platform::engine::HasAssetFormat(name))
      if (auto why = platform::engine::AssetFormatProblem(name, ReadFile(res / name)); !why.empty())
        throw PackError("res/" + name + ": " + why);
    bundles[bundle].resources.push_back(name);
    map_pairs.emplace_back(name, bundle);
  }

  // Runs after the resources are placed, so a dependency may name a bundle that exists only
  // through its top folder.
  for (auto& b : config) {
    auto& deps = bundles[b.name].dependencies;
    for (auto& d : b.dependencies) {
      if (d == b.name) throw PackError("bundles.json: " + b.name + " depends on itself");
      if (!bundles.count(d)) throw PackError("bundles.json: " + b.name + " depends on unknown bundle " + Quote(d));
      if (std::find(deps.begin(), deps.end(), d) == deps.end()) deps.push_back(d);
    }
  }
  {
    std::map<std::string, std::vector<std::string>> graph;
    for (auto& [name, plan] : bundles) graph[name] = plan.dependencies;
    CheckNoCycle(graph);
  }

  // Everything checked: write to a staging folder beside OUT_DIR, which
  // replaces OUT_DIR only once complete; a failure removes it again.
  CheckReplaceable(out);
  const fs::path stage = StagingFolder(out, "new");
  // Its destructor runs when a later step throws. It takes an error code because an exception
  // leaving it during unwinding would end the program.
  struct Cleanup {
    fs::path path;
    ~Cleanup() {
      std::error_code e;
      if (!path.empty()) fs::remove_all(path, e);
    }
  } cleanup{stage};
  fs::remove_all(stage, ec);
  fs::create_directories(stage, ec);
  if (ec) throw PackError("cannot create " + stage.string() + ": " + ec.message());
  auto bundle_file = [&](const std::string& name) {
    fs::path p = stage / name;
    std::error_code dec;
    fs::create_directories(p.parent_path(), dec);
    if (dec) throw PackError("cannot create " + p.parent_path().string() + ": " + dec.message());
    return p;
  };
  Progress progress(options);
  PackSummary summary;

  // The map and the manifest get their content from the whole plan and are written after this
  // loop.
  for (auto& [name, plan] : bundles) {
    if (name == kMapBundle || name == kManifestBundle) continue;
    // Fresh for each bundle, so the resources of only one bundle are in memory at a time.
    BundleEntries entries;
    if (name == kLuaBundle) {
      for (auto& [module, rel] : modules) {
        entries.emplace_back(layout::ModuleEntry(module), std::move(encoded[module]));
        progress.FileRead();
      }
    }
    for (auto& r : plan.resources) {
      entries.emplace_back(kResDir + r, ReadFile(res / r));
      progress.FileRead();
    }
    WriteBundle(bundle_file(name), entries);
  }
  WriteBundle(bundle_file(kMapBundle), {{kResDir + layout::kMapName, WriteFlatMap(map_pairs)}});

  std::vector<platform::engine::AssetBundleManifest::Bundle> manifest;
  for (auto& [name, plan] : bundles) manifest.push_back({name, plan.dependencies});
  WriteBundle(bundle_file(kManifestBundle),
              {{layout::kManifestEntry, platform::engine::AssetBundleManifest::Write(manifest)}});

  WriteFile(stage / "index.txt", index);
  MoveInPlace(stage, out);
  // The staging folder now has its final name; an empty path tells Cleanup to do nothing. If
  // MoveInPlace throws, the path is still set and the folder is removed.
  cleanup.path.clear();

  summary.modules = modules.size();
  summary.resources = resources.size();
  // Counts the built-in bundles too, so it is above zero even for a tree without resources.
  summary.bundles = bundles.size();
  return summary;
}

}  // namespace korvane::pack
