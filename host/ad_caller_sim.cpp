/*
 * Reads a list of timed calls from a section and plays them against the ad runtime, logging the
 * answers. FromSection checks the whole list up front, and StartAdCaller then posts one task per
 * call to a library thread. An init runs on that thread itself, while Load, Show and Destroy are
 * passed on to the main thread. Those three share one CallerState, kept alive by the posted tasks:
 * a load that succeeds puts its ad there for show and destroy to use.
 */
#include "host/ad_caller_sim.h"

#include <fmt/format.h>

#include "mediation/talvoren_ad.h"
#include "mediation/talvoren_ad_config.h"
#include "mediation/talvoren_ad_request.h"
#include "mediation/talvoren_sdk.h"
#include "platform/engine/log.h"
#include "platform/engine/sync_context.h"
#include "platform/java/sim_section.h"

namespace host {
namespace {

namespace eng = platform::engine;
namespace med = Talvoren::Mediation;

// What the caller holds; main thread only.
struct CallerState {
  // Made by the first load and reused by later ones.
  std::shared_ptr<med::TalvorenAdNative> loader;
  // Null until a load succeeds, and null again after Destroy.
  med::TalvorenRewardVideoAdPtr ad;
};

// Every answer and event is expected on the main thread; one that is not
// says so in its line.
void Note(const std::string& text) {
  eng::Log::Info("[AdCaller] " + text + (med::TalvorenSdk::IsOstrelThread() ? "" : " (off the main thread)"));
}

void Init(const AdCallerSettings& s) {
  med::TalvorenAdConfig::Builder b;
  b.WithMediaId(s.mediaId).EnableDebug(s.debug);
  if (s.mediaName) b.WithMediaName(*s.mediaName);
  if (s.mediaKey) b.WithMediaKey(*s.mediaKey);
  if (s.channel) b.WithGameChannel(*s.channel);
  med::TalvorenSdk::Init(
      b.Build(),
      [](med::TalvorenInitResultPtr r) {
        Note(fmt::format("init succeeded: {}, version {}", r && r->Message() ? *r->Message() : "",
                         med::TalvorenSdk::GetVersion()));
      },
      [](med::TalvorenErrorPtr e) { Note("init failed: " + (e ? e->ToString() : std::string("unknown"))); });
}

// The handlers are attached before the ad is stored, so Show cannot reach an ad whose events would
// go unlogged. They capture nothing, so the ad holds no reference back to the state that owns it.
void Watch(const std::shared_ptr<CallerState>& state, const med::TalvorenRewardVideoAdPtr& ad) {
  ad->Shown.Add([] { Note("Shown"); });
  ad->Clicked.Add([] { Note("Clicked"); });
  ad->RewardVerified.Add([](med::TalvorenRewardVerificationEventArgsPtr a) {
    Note(fmt::format("RewardVerified verified={} amount={} name={} code={}", a->IsVerified(), a->RewardAmount(),
                     a->RewardName(), a->Code()));
  });
  ad->Closed.Add([] { Note("Closed"); });
  state->ad = ad;
}

void Load(const std::shared_ptr<CallerState>& state, int32_t slot) {
  if (!state->loader) state->loader = med::TalvorenAdNative::Create();
  med::TalvorenAdRequestPtr request;
  try {
    // Building the request can throw. Caught here, a refused slot becomes a log line and the
    // loader is not asked at all.
    request = med::TalvorenAdRequest::Builder().WithSpaceId(slot).Build();
  } catch (const std::exception& e) {
    Note(std::string("load refused: ") + e.what());
    return;
  }
  // The state owns the loader, so a callback that held the state strongly could keep both alive in
  // a ring. With the weak pointer, an ad that arrives after the state is gone is logged and then
  // dropped.
  std::weak_ptr<CallerState> weak = state;
  state->loader->LoadRewardVideoAd(
      request,
      [weak, slot](med::TalvorenRewardVideoAdPtr ad) {
        Note(fmt::format("loaded slot {}", slot));
        if (auto s = weak.lock()) Watch(s, ad);
      },
      [](med::TalvorenErrorPtr e) { Note("load failed: " + (e ? e->ToString() : std::string("unknown"))); });
}

void Show(const std::shared_ptr<CallerState>& state) {
  if (!state->ad) {
    Note("show without an ad");
    return;
  }
  Note(state->ad->Show() ? "show accepted" : "show refused");
}

void Destroy(const std::shared_ptr<CallerState>& state) {
  if (!state->ad) {
    Note("destroy without an ad");
    return;
  }
  state->ad->Destroy();
  // With the pointer cleared, a second destroy or a later show only logs that there is no ad.
  state->ad.reset();
  Note("destroyed");
}

}  // namespace

AdCallerSettings AdCallerSettings::FromSection(const platform::java::SimValue* section) {
  AdCallerSettings s;
  if (!section) return s;
  platform::java::SectionReader r(*section, "adCaller", {"config", "calls"});
  if (const auto* c = r.Find("config")) {
    platform::java::SectionReader cr(*c, "adCaller.config", {"mediaId", "mediaName", "mediaKey", "channel", "debug"});
    s.mediaId = cr.Int("mediaId", s.mediaId);
    s.mediaName = cr.TextOrNull("mediaName", std::nullopt);
    s.mediaKey = cr.TextOrNull("mediaKey", std::nullopt);
    s.channel = cr.TextOrNull("channel", std::nullopt);
    s.debug = cr.Flag("debug", s.debug);
  }
  if (const auto* list = r.Find("calls")) {
    const auto& items = list->AsArray(r.Name("calls"));
    for (size_t i = 0; i < items.size(); ++i) {
      // The index goes into the reader's name, so a mistake in the third call is reported under
      // adCaller.calls[2].
      platform::java::SectionReader e(items[i], "adCaller.calls[" + std::to_string(i) + "]", {"at", "call", "slot"});
      Call c;
      c.at = e.Seconds("at", 0);
      // The fallback is an empty string, which is not one of the choices, so empty afterwards
      // means the member was absent.
      c.call = e.Choice("call", {"init", "load", "show", "destroy"}, "");
      if (c.call.empty()) e.Fail("call", "is missing");
      // A slot is required for a load and refused for the rest: a show with a slot of 5 is an
      // error, not a member silently ignored.
      if (c.call == "load") {
        if (!e.Has("slot")) e.Fail("slot", "is missing");
        c.slot = e.Int("slot", 0);
      } else if (e.Has("slot")) {
        e.Fail("slot", "belongs to a load");
      }
      s.calls.push_back(std::move(c));
    }
  }
  return s;
}

std::unique_ptr<eng::LibraryThread> StartAdCaller(const AdCallerSettings& settings) {
  if (settings.calls.empty()) return nullptr;
  auto thread = std::make_unique<eng::LibraryThread>("ad caller");
  // Read once, so that the calls are all measured from the same moment and keep their spacing. A
  // call at 5 with the clock at 2 is posted with a delay of 3.
  const double now = eng::detail::LibraryClock();
  auto state = std::make_shared<CallerState>();
  for (const auto& c : settings.calls) {
    // The work runs after this function has returned, so both branches capture copies of the
    // settings or the call, never the references.
    std::function<void()> work;
    if (c.call == "init") {
      // As the rewarded-ad service does: the start on a thread of its own.
      work = [settings] { Init(settings); };
    } else {
      // Loads, shows and destroys come from scripts, on the main thread; handed
      // over from here they run in this same frame.
      auto onMain = [state, c] {
        if (c.call == "load")
          Load(state, c.slot);
        else if (c.call == "show")
          Show(state);
        else
          Destroy(state);
      };
      work = [onMain] { eng::SynchronizationContext::Post(onMain); };
    }
    thread->Post(c.at - now, std::move(work));
  }
  return thread;
}

}  // namespace host
