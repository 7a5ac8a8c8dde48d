#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <atomic>
#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "mediation/internal.h"
#include "mediation/talvoren_ad.h"
#include "platform/engine/destroy.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/sync_context.h"

namespace Talvoren::Mediation {
namespace {

namespace eng = platform::engine;

struct RouterState {
  std::mutex adsLock;  // the map only; held for one find, insert or erase
  std::map<std::string, std::weak_ptr<TalvorenAd>, std::less<>> Ads;
  std::atomic<bool> receiverInitialized{false};  // set on the main thread, read on any
};

RouterState& R() {
  static RouterState* r = new RouterState();
  return *r;
}

// The event record, pointing into the parsed text; missing members keep
// these values.
using TextView = std::optional<std::string_view>;
struct NativeEventPayloadData {
  bool rewardVerify = false;
  int32_t rewardAmount = 0;
  TextView rewardName;
  int32_t code = 0;
  TextView message;
};
struct NativeEventPayload {
  TextView handle, eventName, adType;
  std::optional<NativeEventPayloadData> data;
};

// Reads one listed member; a wrong JSON type is an error naming it. A JSON
// null stands for a missing text or object, never for a flag or a number.
bool ReadText(const rapidjson::Value& o, const char* name, TextView& out, std::string& error) {
  auto it = o.FindMember(name);
  if (it == o.MemberEnd() || it->value.IsNull()) return true;
  if (!it->value.IsString()) {
    error = std::string("member '") + name + "' is not a string";
    return false;
  }
  out = std::string_view(it->value.GetString(), it->value.GetStringLength());
  return true;
}
bool ReadFlag(const rapidjson::Value& o, const char* name, bool& out, std::string& error) {
  auto it = o.FindMember(name);
  if (it == o.MemberEnd()) return true;
  if (!it->value.IsBool()) {
    error = std::string("member '") + name + "' is not a boolean";
    return false;
  }
  out = it->value.GetBool();
  return true;
}
bool ReadInt(const rapidjson::Value& o, const char* name, int32_t& out, std::string& error) {
  auto it = o.FindMember(name);
  if (it == o.MemberEnd()) return true;
  if (!it->value.IsInt()) {  // false for fractions, exponents beyond the range and 64-bit values
    error = std::string("member '") + name + "' is not a 32-bit integer";
    return false;
  }
  out = it->value.GetInt();
  return true;
}

// Nesting deeper than any event needs makes the text malformed. Counted
// outside strings before parsing, so no parser ever builds such a tree.
constexpr int kMaxEventDepth = 16;

bool TooDeep(std::string_view text) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxEventDepth) return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

// The parsed document of one event. Its values and the parser's stack live
// in buffers of its own, so an event of the usual size is read without an
// allocation; a larger one takes more memory from the heap.
class EventDocument {
 public:
  using Pool = rapidjson::MemoryPoolAllocator<>;
  using Document = rapidjson::GenericDocument<rapidjson::UTF8<>, Pool, Pool>;

  EventDocument()
      : values_(valueBuffer_, sizeof valueBuffer_),
        stack_(stackBuffer_, sizeof stackBuffer_),
        doc_(&values_, kStackCapacity, &stack_) {}
  EventDocument(const EventDocument&) = delete;
  EventDocument& operator=(const EventDocument&) = delete;
  Document& doc() { return doc_; }

 private:
  static constexpr size_t kStackCapacity = 512;
  alignas(std::max_align_t) char valueBuffer_[4096];
  alignas(std::max_align_t) char stackBuffer_[1024];
  Pool values_, stack_;
  Document doc_;
};

// Strict: the whole text must be one JSON value (iterative parse, so
// nesting costs no stack). Gives false with the error; a JSON null gives
// true without a record. The record points into `parsed`.
bool Parse(std::string_view text, EventDocument& parsed, std::optional<NativeEventPayload>& out, std::string& error) {
  // Raw NUL is never valid JSON, and the reader would take it for the end.
  if (text.find('\0') != std::string_view::npos) {
    error = "NUL character in the text";
    return false;
  }
  if (TooDeep(text)) {
    error = "nested deeper than " + std::to_string(kMaxEventDepth) + " levels";
    return false;
  }
  auto& doc = parsed.doc();
  doc.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag>(text.data(), text.size());
  if (doc.HasParseError()) {
    error = std::string(rapidjson::GetParseError_En(doc.GetParseError())) + " (at " +
            std::to_string(doc.GetErrorOffset()) + ")";
    return false;
  }
  if (doc.IsNull()) return true;
  if (!doc.IsObject()) {
    error = "the event is not a JSON object";
    return false;
  }
  NativeEventPayload p;
  if (!ReadText(doc, "handle", p.handle, error) || !ReadText(doc, "eventName", p.eventName, error) ||
      !ReadText(doc, "adType", p.adType, error))
    return false;
  auto data = doc.FindMember("data");
  if (data != doc.MemberEnd() && !data->value.IsNull()) {
    if (!data->value.IsObject()) {
      error = "member 'data' is not an object";
      return false;
    }
    NativeEventPayloadData d;
    const auto& v = data->value;
    if (!ReadFlag(v, "rewardVerify", d.rewardVerify, error) || !ReadInt(v, "rewardAmount", d.rewardAmount, error) ||
        !ReadText(v, "rewardName", d.rewardName, error) || !ReadInt(v, "code", d.code, error) ||
        !ReadText(v, "message", d.message, error))
      return false;
    p.data = d;
  }
  out = p;
  return true;
}

}  // namespace

class TalvorenAdEventRouter::TalvorenAdEventReceiver final : public eng::Behaviour {
 public:
  void Awake() override {
    RegisterMessage(kTalvorenEventMethod, [](const std::string& payload) { OnNativeEvent(payload); });
  }
  static void OnNativeEvent(const std::string& payload) { TalvorenAdEventRouter::HandleNativeEvent(payload); }
};

void TalvorenAdEventRouter::Register(const NullableText& handleId, const std::shared_ptr<TalvorenAd>& ad) {
  if (!ad || !handleId || handleId->empty()) return;
  EnsureReceiver();
  auto& r = R();
  std::weak_ptr<TalvorenAd> old;  // ends after the lock
  std::lock_guard<std::mutex> g(r.adsLock);
  auto& slot = r.Ads[*handleId];
  old = std::move(slot);
  slot = ad;
}

void TalvorenAdEventRouter::Unregister(const NullableText& handleId, const TalvorenAd* ad) {
  if (!handleId || handleId->empty()) return;
  auto& r = R();
  std::weak_ptr<TalvorenAd> gone;
  std::lock_guard<std::mutex> g(r.adsLock);
  auto it = r.Ads.find(*handleId);
  if (it == r.Ads.end()) return;
  // Compared by identity: a later ad under the same id keeps its entry. An
  // entry whose ad is gone goes too.
  auto live = it->second.lock();
  if (live && live.get() != ad) return;
  gone = std::move(it->second);
  r.Ads.erase(it);
}

void TalvorenAdEventRouter::EnsureReceiver() {
  auto& r = R();
  if (r.receiverInitialized.load(std::memory_order_acquire)) return;
  if (!TalvorenSdk::IsOstrelThread()) {
    Internal::DispatchToOstrelThread([] { EnsureReceiver(); });
    return;
  }
  // Only an active one (hidden ones included) would get the library's events.
  if (eng::EngineMessages::Receiver(kTalvorenEventReceiverName)) {
    r.receiverInitialized.store(true, std::memory_order_release);
    return;
  }
  auto go = eng::GameObject::Create(kTalvorenEventReceiverName);
  go->set_hideFlags(eng::HideFlags::HideAndDontSave);
  eng::DontDestroyOnLoad(go);
  go->AddComponent<TalvorenAdEventReceiver>();
  r.receiverInitialized.store(true, std::memory_order_release);
}

void TalvorenAdEventRouter::HandleNativeEvent(std::string_view payload) {
  if (payload.empty()) return;
  EventDocument parsed;
  std::optional<NativeEventPayload> record;
  std::string error;
  if (!Parse(payload, parsed, record, error)) {
    eng::Log::Warning("[Talvoren] Failed to parse native ad event: " + error + "\n" + std::string(payload));
    return;
  }
  if (!record || !record->handle || record->handle->empty() || !record->eventName || record->eventName->empty()) return;
  std::shared_ptr<TalvorenAd> ad;
  {
    auto& r = R();
    std::weak_ptr<TalvorenAd> gone;
    std::lock_guard<std::mutex> g(r.adsLock);
    auto it = r.Ads.find(*record->handle);
    if (it == r.Ads.end()) return;
    ad = it->second.lock();
    if (!ad) {
      gone = std::move(it->second);
      r.Ads.erase(it);
      return;
    }
  }
  std::optional<TalvorenNativeEventData> data;
  if (record->data) {
    const auto& d = *record->data;
    data.emplace(d.rewardVerify, d.rewardAmount, d.rewardName.value_or(std::string_view()), d.code,
                 d.message.value_or(std::string_view()));
  }
  TalvorenNativeEvent event(*record->eventName, record->adType.value_or(std::string_view()), std::move(data));
  if (TalvorenSdk::IsOstrelThread()) {
    ad->HandleNativeEvent(event);
    return;
  }
  Internal::DispatchToOstrelThread([ad = std::move(ad), event = std::move(event)] { ad->HandleNativeEvent(event); });
}

void TalvorenAdEventRouter::ResetForTesting() {
  auto& r = R();
  std::map<std::string, std::weak_ptr<TalvorenAd>, std::less<>> gone;
  std::lock_guard<std::mutex> g(r.adsLock);
  gone.swap(r.Ads);
  r.receiverInitialized.store(false, std::memory_order_release);
}

size_t TalvorenAdEventRouter::RegisteredCount() {
  auto& r = R();
  std::lock_guard<std::mutex> g(r.adsLock);
  return r.Ads.size();
}

}  // namespace Talvoren::Mediation
