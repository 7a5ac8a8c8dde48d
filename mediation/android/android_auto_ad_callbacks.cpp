/*
 * Receives ad callbacks from Java by method name and passes them to typed listeners. OnInvoke
 * matches the name together with the number and kinds of the arguments, converts the arguments at
 * once and hands a closure to Forward, which dispatches it. A call that matches nothing goes on to
 * the base class: from the reward callback to the shared one, and from there to JavaProxy.
 */
#include "mediation/android/android_auto_ad_callbacks.h"

#include "mediation/internal.h"

namespace Talvoren::Mediation {
namespace {

namespace jv = platform::java;

// None passes too, so a null string does not leave the call unmatched.
bool IsText(const jv::Value& v) { return v.IsNone() || v.kind() == jv::Value::Kind::String; }

}  // namespace

template <class Listener>
void AndroidAutoAdCallback<Listener>::Forward(std::function<void(Listener&)> call) const {
  if (!listener_) return;
  // Captures a copy of the pointer and not this, so the closure does not depend on the callback
  // object.
  Internal::DispatchToOstrelThread([listener = listener_, call = std::move(call)] { call(*listener); });
}

template <class Listener>
jv::Value AndroidAutoAdCallback<Listener>::OnInvoke(const std::string& method, const jv::Args& args) {
  if (args.empty() && (method == "onAdShow" || method == "onAdClose" || method == "onAdClick")) {
    if (method == "onAdShow")
      Forward([](Listener& l) { l.OnAdShow(); });
    else if (method == "onAdClose")
      Forward([](Listener& l) { l.OnAdClose(); });
    else
      Forward([](Listener& l) { l.OnAdClick(); });
    return {};
  }
  if (method == "onError" && args.size() == 2 && IsText(args[0]) && IsText(args[1])) {
    // A missing or empty code is replaced by AndroidError, so the listener gets a code to tell
    // errors by.
    auto code = args[0].AsOptString();
    auto error = std::make_shared<const TalvorenError>(
        code && !code->empty() ? *code : std::string(TalvorenErrorCodes::AndroidError), args[1].AsString());
    Forward([error](Listener& l) { l.OnError(error); });
    return {};
  }
  return JavaProxy::OnInvoke(method, args);
}

// The template bodies are in this file, so a listener type used from other files needs its
// instantiation here.
template class AndroidAutoAdCallback<ITalvorenInterstitialAutoAdListener>;
template class AndroidAutoAdCallback<ITalvorenBannerAutoAdListener>;
template class AndroidAutoAdCallback<ITalvorenSplashAutoAdListener>;
template class AndroidAutoAdCallback<ITalvorenRewardVideoAutoAdListener>;

jv::Value AndroidTalvorenBridge::AndroidRewardVideoAutoAdCallback::OnInvoke(const std::string& method,
                                                                            const jv::Args& args) {
  using K = jv::Value::Kind;
  if (method == "onRewardVerify" && args.size() == 5 && args[0].kind() == K::Bool && args[1].kind() == K::Int &&
      IsText(args[2]) && args[3].kind() == K::Int && IsText(args[4])) {
    auto record = Internal::MakeRewardArgs(args[0].AsBool(), args[1].AsInt(), args[2].AsOptString(), args[3].AsInt(),
                                           args[4].AsOptString());
    Forward([record](ITalvorenRewardVideoAutoAdListener& l) { l.OnRewardVerify(record); });
    return {};
  }
  return AndroidAutoAdCallback::OnInvoke(method, args);
}

}  // namespace Talvoren::Mediation
