#include "platform/lua/env.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdint>
#include <new>
#include <stdexcept>

#include "platform/engine/log.h"
#include "platform/engine/main_thread.h"
#include "platform/lua/detail.h"

namespace platform::lua {
namespace detail {

int NextTypeId() {
  static std::atomic<int> next{0};
  return next++;
}

bool State::Installed(const ClassInfo* c) const {
  return c && c->index >= 0 && static_cast<size_t>(c->index) < metatables.size();
}

const ClassInfo* State::Find(int typeId) const {
  if (!registry || typeId < 0 || typeId >= static_cast<int>(registry->byType.size())) return nullptr;
  const ClassInfo* c = registry->byType[typeId];
  return Installed(c) ? c : nullptr;
}

void State::Unref(int ref) {
  if (ref == LUA_NOREF || ref == LUA_REFNIL) return;
  if (!engine::MainThread::IsCurrent()) {
    // Another thread must not look at the state, which the main thread may
    // be closing: the reference waits for the next drain, which a closed
    // state never runs.
    std::lock_guard<std::mutex> lock(pendingMutex);
    pendingUnrefs.push_back(ref);
    return;
  }
  if (disposed || !L) return;
  luaL_unref(L, LUA_REGISTRYINDEX, ref);
}

void State::DrainUnrefs() {
  std::vector<int> refs;
  {
    std::lock_guard<std::mutex> lock(pendingMutex);
    refs.swap(pendingUnrefs);
  }
  if (!L) return;
  for (int r : refs) luaL_unref(L, LUA_REGISTRYINDEX, r);
}

void CallDepth::Outermost(State& st) {
  if (st.closePending) CloseState(st);
  // May be the last reference: nothing touches the state after this.
  std::shared_ptr<State> last = std::move(st.keepUntilReturn);
}

void CloseState(State& st) {
  st.closePending = false;
  lua_State* L = st.L;
  if (!L) return;
  // Finalisers run inside lua_close; anything they release sees the
  // disposed flag and leaves the state alone.
  lua_close(L);
  st.L = nullptr;
  std::lock_guard<std::mutex> lock(st.pendingMutex);
  st.pendingUnrefs.clear();
}

int MessageHandler(lua_State* L) {
  State* st = State::From(L);
  if (lua_isstring(L, 1)) {
    lua_tostring(L, 1);
  } else if (luaL_callmeta(L, 1, "__tostring") && lua_type(L, -1) == LUA_TSTRING) {
    lua_replace(L, 1);
  } else {
    lua_settop(L, 1);
    lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
    lua_replace(L, 1);
  }
  lua_settop(L, 1);
  luaL_traceback(L, L, nullptr, 1);
  st->lastTrace = lua_tostring(L, -1);
  lua_settop(L, 1);
  return 1;
}

void ThrowScriptError(lua_State* L, State& st, int status, int below) {
  std::string msg;
  if (status == LUA_ERRRUN || status == LUA_ERRMEM || status == LUA_ERRERR || status == LUA_ERRSYNTAX) {
    size_t n = 0;
    const char* s = lua_type(L, -1) == LUA_TSTRING ? lua_tolstring(L, -1, &n) : nullptr;
    msg = s ? std::string(s, n) : std::string("(error object is not a string)");
  } else {
    // A foreign exception crossed a Lua frame without being turned into a
    // Lua error; Lua keeps no message for it.
    msg = "unknown error in a Lua call";
  }
  std::string trace = std::move(st.lastTrace);
  st.lastTrace.clear();
  lua_pop(L, 1 + below);
  throw ScriptError(msg, trace);
}

}  // namespace detail

namespace {

std::string DisplayName(const std::string& chunkName) {
  if (!chunkName.empty() && (chunkName[0] == '@' || chunkName[0] == '=')) return chunkName.substr(1);
  return chunkName;
}

// The second searcher: the shell's loaders, in order.
int ShellSearcher(lua_State* L) {
  std::string name = luaL_checkstring(L, 1);
  detail::State* st = detail::State::From(L);
  std::string err;
  bool failed = false;
  for (size_t i = 0; i < st->loaders.size(); ++i) {
    auto loader = st->loaders[i];  // a loader may add loaders
    std::optional<std::string> bytes;
    try {
      bytes = loader(name);
    } catch (const std::exception& e) {
      err = e.what();
      failed = true;
      break;
    }
    if (!bytes) continue;
    if (LoadChunk(L, *bytes, "@" + name) != LUA_OK) {
      const char* why = lua_tostring(L, -1);
      err = why ? why : "?";
      failed = true;
      break;
    }
    lua_pushstring(L, name.c_str());
    return 2;
  }
  if (failed) return luaL_error(L, "error loading module '%s':\n\t%s", name.c_str(), err.c_str());
  lua_pushfstring(L, "no module '%s' in the shell's loaders", name.c_str());
  return 1;
}

// `print` as Lua's own (each argument through tostring, tab-separated), but
// as one information entry of the engine log instead of stdout.
int LogPrint(lua_State* L) {
  int n = lua_gettop(L);
  std::string line;
  for (int i = 1; i <= n; ++i) {
    size_t len = 0;
    const char* s = luaL_tolstring(L, i, &len);
    if (i > 1) line += '\t';
    line.append(s, len);
    lua_pop(L, 1);
  }
  std::string failure;
  try {
    engine::Log::Info(line);
  } catch (const std::exception& e) {
    failure = e.what();
  }
  if (!failure.empty()) return luaL_error(L, "print: %s", failure.c_str());
  return 0;
}

int DumpWriter(lua_State*, const void* p, size_t size, void* ud) {
  static_cast<std::string*>(ud)->append(static_cast<const char*>(p), size);
  return 0;
}

// A compiled chunk is walked as the library's loader will read it before the
// loader sees it: that loader allocates what each count claims before it
// reads the bytes behind, so a damaged chunk of a hundred bytes could ask for
// gigabytes. Every count must fit in the bytes that follow (at the least an
// item can take), every length too; deeper nesting than the compiler makes is
// refused as well, since the loader recurses, and more upvalue names than
// upvalues. Bytes after the function are ignored, as the loader does.
class CompiledChunkWalk {
 public:
  explicit CompiledChunkWalk(std::string_view chunk) : bytes_(chunk) {}

  // The bytes after the header: the main closure's upvalue count, then its
  // function.
  bool Body(size_t headerSize) { return Skip(headerSize + 1) && Function(0); }

 private:
  // The compiler refuses more nested levels of syntax than this, and each
  // function nests at least one.
  static constexpr int kMaxNesting = 200;

  bool Function(int depth) {
    if (depth > kMaxNesting) return false;
    size_t n = 0;
    if (!String() || !Int() || !Int() || !Skip(3)) return false;  // source, lines, params, vararg, stack
    if (!Count(4, n) || !Skip(4 * n)) return false;                  // code
    if (!Count(1, n)) return false;                                  // constants
    for (size_t i = 0; i < n; ++i) {
      unsigned char tag = 0;
      if (!Byte(tag)) return false;
      if (tag == kInteger || tag == kFloat) {
        if (!Skip(8)) return false;
      } else if (tag == kShortString || tag == kLongString) {
        if (!String()) return false;
      }  // nil, false, true (and tags the loader skips) carry nothing
    }
    size_t upvalues = 0;
    if (!Count(3, upvalues) || !Skip(3 * upvalues)) return false;
    if (!Count(1, n)) return false;  // nested functions
    for (size_t i = 0; i < n; ++i)
      if (!Function(depth + 1)) return false;
    if (!Count(1, n) || !Skip(n)) return false;  // line deltas
    if (!Count(2, n)) return false;              // absolute lines
    for (size_t i = 0; i < n; ++i)
      if (!Int() || !Int()) return false;
    if (!Count(3, n)) return false;  // local names
    for (size_t i = 0; i < n; ++i)
      if (!String() || !Int() || !Int()) return false;
    // Upvalue names: none when stripped, else one for each upvalue. The
    // library's loader stores as many as the count says, past the end of
    // the upvalues when it says more.
    if (!Count(1, n) || (n != 0 && n != upvalues)) return false;
    for (size_t i = 0; i < n; ++i)
      if (!String()) return false;
    return true;
  }

  static constexpr unsigned char kInteger = 0x03, kFloat = 0x13, kShortString = 0x04, kLongString = 0x14;

  size_t Left() const { return bytes_.size() - at_; }
  bool Skip(size_t n) {
    if (n > Left()) return false;
    at_ += n;
    return true;
  }
  bool Byte(unsigned char& b) {
    if (Left() == 0) return false;
    b = static_cast<unsigned char>(bytes_[at_++]);
    return true;
  }
  // Seven bits a byte, most significant first, the last byte marked; the
  // loader's overflow rule.
  bool Unsigned(size_t limit, size_t& x) {
    x = 0;
    limit >>= 7;
    unsigned char b = 0;
    do {
      if (!Byte(b) || x >= limit) return false;
      x = (x << 7) | (b & 0x7f);
    } while ((b & 0x80) == 0);
    return true;
  }
  bool Int() {
    size_t x = 0;
    return Unsigned(size_t(INT_MAX), x);
  }
  bool Count(size_t leastBytesEach, size_t& n) { return Unsigned(size_t(INT_MAX), n) && n <= Left() / leastBytesEach; }
  bool String() {
    size_t size = 0;  // length + 1; 0 for none
    if (!Unsigned(SIZE_MAX, size)) return false;
    return size == 0 || Skip(size - 1);
  }

  std::string_view bytes_;
  size_t at_ = 0;
};

// The header this library writes and alone loads: signature, version, format,
// check bytes, type sizes, a test integer and a test number.
const std::string& CompiledHeader() {
  static const std::string header = [] {
    lua_State* L = luaL_newstate();
    if (!L) throw std::bad_alloc();
    std::string out;
    if (luaL_loadstring(L, "") == LUA_OK) lua_dump(L, DumpWriter, &out, 1);
    lua_close(L);
    return out.substr(0, std::min<size_t>(out.size(), 31));
  }();
  return header;
}

int LoadCompiled(lua_State* L, const std::string& chunk, const std::string& chunkName) {
  const std::string& header = CompiledHeader();
  // Another header is the loader's to refuse, before it reads any count.
  if (chunk.compare(0, header.size(), header) == 0 && !CompiledChunkWalk(chunk).Body(header.size())) {
    lua_pushfstring(L, "%s: compiled chunk refused (truncated or damaged)", DisplayName(chunkName).c_str());
    return LUA_ERRSYNTAX;
  }
  return luaL_loadbufferx(L, chunk.data(), chunk.size(), chunkName.c_str(), "b");
}

}  // namespace

bool HasG64Signature(std::string_view chunk) {
  return chunk.size() >= 4 && chunk[0] == '\x1b' && chunk[1] == 'G' && chunk[2] == '6' && chunk[3] == '4';
}

int LoadChunk(lua_State* L, std::string_view bytes, const std::string& chunkName) {
  if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  if (!bytes.empty() && bytes[0] == '\x1b') {
    if (!HasG64Signature(bytes)) {
      lua_pushfstring(L, "%s: compiled chunk refused (signature is not G64)", DisplayName(chunkName).c_str());
      return LUA_ERRSYNTAX;
    }
    std::string copy(bytes);
    copy.replace(1, 3, "Lua");
    return LoadCompiled(L, copy, chunkName);
  }
  return luaL_loadbufferx(L, bytes.data(), bytes.size(), chunkName.c_str(), "t");
}

std::string CompileToG64(std::string_view source, const std::string& chunkName) {
  lua_State* L = luaL_newstate();
  if (!L) throw std::bad_alloc();
  struct Closer {
    lua_State* L;
    ~Closer() { lua_close(L); }
  } closer{L};
  if (LoadChunk(L, source, chunkName) != LUA_OK) {
    const char* why = lua_tostring(L, -1);
    throw ScriptError(why ? why : "syntax error", "");
  }
  std::string out;
  // Debug information stays, so tracebacks keep their lines.
  lua_dump(L, DumpWriter, &out, 0);
  if (out.size() < 4) throw ScriptError("compiling " + DisplayName(chunkName) + " produced no chunk", "");
  out.replace(1, 3, "G64");
  return out;
}

Env::Env() : state_(std::make_shared<detail::State>()) {
  lua_State* L = luaL_newstate();
  if (!L) throw std::bad_alloc();
  *static_cast<detail::State**>(lua_getextraspace(L)) = state_.get();
  state_->L = L;
  luaL_openlibs(L);
  lua_pushcfunction(L, LogPrint);
  lua_setglobal(L, "print");
  // Module search: the built-in modules (package.preload), then the shell's
  // loaders. The file-system and native-library searchers are gone, so a
  // module the shell refuses is never picked up from disk instead.
  lua_getglobal(L, "package");
  lua_getfield(L, -1, "searchers");
  lua_pushcfunction(L, ShellSearcher);
  lua_rawseti(L, -2, 2);
  for (lua_Integer i = static_cast<lua_Integer>(lua_rawlen(L, -1)); i >= 3; --i) {
    lua_pushnil(L);
    lua_rawseti(L, -2, i);
  }
  lua_pop(L, 2);
}

Env::~Env() {
  Dispose();
  if (state_->depth > 0) state_->keepUntilReturn = state_;
}

void Env::RegisterBuiltin(const std::string& name, lua_CFunction opener) {
  lua_State* L = this->L();
  if (!L) throw std::logic_error("the script environment is disposed");
  luaL_getsubtable(L, LUA_REGISTRYINDEX, LUA_PRELOAD_TABLE);
  lua_pushcfunction(L, opener);
  lua_setfield(L, -2, name.c_str());
  lua_pop(L, 1);
}

void Env::AddLoader(Loader loader) {
  if (loader) state_->loaders.push_back(std::move(loader));
}

void Env::DoString(std::string_view code, const std::string& chunkName) {
  auto st = state_;
  if (st->disposed || !st->L) throw ScriptError("the script environment is disposed", "");
  lua_State* L = st->L;
  detail::CallDepth depth(*st);
  StackGuard guard(L);
  lua_pushcfunction(L, detail::MessageHandler);
  int handler = lua_gettop(L);
  if (LoadChunk(L, code, chunkName) != LUA_OK) {
    const char* why = lua_tostring(L, -1);
    throw ScriptError(why ? why : "cannot load chunk", "");
  }
  int rc = lua_pcall(L, 0, 0, handler);
  if (rc != LUA_OK) detail::ThrowScriptError(L, *st, rc);
}

void Env::Tick() {
  auto& st = *state_;
  if (st.disposed || !st.L) return;
  st.DrainUnrefs();
  lua_gc(st.L, LUA_GCSTEP, 0);
}

void Env::Dispose() {
  auto& st = *state_;
  if (st.disposed) return;
  st.disposed = true;
  if (st.depth > 0) {
    st.closePending = true;
    return;
  }
  detail::CloseState(st);
}

bool Env::IsDisposed() const { return state_->disposed; }

std::size_t Env::RegistrySize() const {
  lua_State* L = this->L();
  if (!L) return 0;
  std::size_t n = 0;
  lua_pushnil(L);
  while (lua_next(L, LUA_REGISTRYINDEX) != 0) {
    // A freed reference slot holds the next free slot's number.
    if (!lua_isinteger(L, -1)) ++n;
    lua_pop(L, 1);
  }
  return n;
}

std::size_t Env::MemoryKiB() const {
  lua_State* L = this->L();
  return L ? std::size_t(lua_gc(L, LUA_GCCOUNT, 0)) : 0;
}

lua_State* Env::L() const { return state_->disposed ? nullptr : state_->L; }

}  // namespace platform::lua
