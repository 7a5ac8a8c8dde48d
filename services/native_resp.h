#pragma once
// Results of outside services handed in by the Android side of the app
// (WeChat login, share, payment and mini program, Alipay authorisation, the
// steps of Mob's verification), each raised as one script event with a
// result text and a status text. Nothing is interpreted. The one-text entry
// points are also engine messages of the same name, which is how the
// Android side sends them to the object that carries the component.
#include <memory>
#include <string>

#include "platform/engine/component.h"
#include "platform/lua/delegate.h"

namespace App {

class NativeResp : public platform::engine::Behaviour {
 public:
  using Resp = platform::lua::Delegate<void(std::string result, std::string status)>;
  using RespEvent = platform::lua::Event<std::string, std::string>;

  NativeResp();
  ~NativeResp() override;

  // Any thread.
  static std::shared_ptr<NativeResp> Instance();
  static void SetInstance(std::shared_ptr<NativeResp> instance);

  RespEvent wxlogin, aliauth, wxshare, wxpay, wxmini;
  RespEvent mobsubpolicy, mobpreverify, mobverifyresult, mobverifyotherway, mobverifypagecall;

  // At once, on the caller's thread; status "fail".
  void AliAuth(const std::string& result);
  void WxLogin(const std::string& result);
  void WxShare(const std::string& result);
  void Wxpay(const std::string& result);
  void WxMini(const std::string& result);
  // From any thread; raised on the main thread at the dispatcher's next
  // drain, to the handlers of that moment.
  void MobSubPolicy(const std::string& result);
  void MobPreVerify(const std::string& result, const std::string& status);
  void MobVerifyResult(const std::string& result, const std::string& status);
  void MobVerifyPageCall(const std::string& code);
  void MobOtherWay(const std::string& result);

  // Does nothing: a handler leaves an event only by the event's own removal.
  void RemoveFunc(const Resp& func);

  void Awake() override;
  void OnDestroy() override;

 private:
  void Queue(RespEvent NativeResp::*event, std::string result, std::string status);
};

}  // namespace App
