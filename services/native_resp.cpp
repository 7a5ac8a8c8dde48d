#include "services/native_resp.h"

#include <mutex>

#include "shell/loom.h"

namespace App {
namespace {

std::mutex g_instanceLock;
std::shared_ptr<NativeResp> g_instance;

constexpr const char* kFail = "fail";

}  // namespace

NativeResp::NativeResp() {
  RegisterMessage("AliAuth", [this](const std::string& s) { AliAuth(s); });
  RegisterMessage("WxLogin", [this](const std::string& s) { WxLogin(s); });
  RegisterMessage("WxShare", [this](const std::string& s) { WxShare(s); });
  RegisterMessage("Wxpay", [this](const std::string& s) { Wxpay(s); });
  RegisterMessage("WxMini", [this](const std::string& s) { WxMini(s); });
  RegisterMessage("MobSubPolicy", [this](const std::string& s) { MobSubPolicy(s); });
  RegisterMessage("MobVerifyPageCall", [this](const std::string& s) { MobVerifyPageCall(s); });
  RegisterMessage("MobOtherWay", [this](const std::string& s) { MobOtherWay(s); });
}

NativeResp::~NativeResp() = default;

std::shared_ptr<NativeResp> NativeResp::Instance() {
  std::lock_guard<std::mutex> g(g_instanceLock);
  return g_instance;
}

void NativeResp::SetInstance(std::shared_ptr<NativeResp> instance) {
  std::shared_ptr<NativeResp> old;
  std::lock_guard<std::mutex> g(g_instanceLock);
  old.swap(g_instance);  // released after the lock
  g_instance = std::move(instance);
}

void NativeResp::Awake() { SetInstance(std::static_pointer_cast<NativeResp>(shared_from_this())); }

void NativeResp::OnDestroy() {
  std::shared_ptr<NativeResp> old;
  std::lock_guard<std::mutex> g(g_instanceLock);
  if (g_instance.get() == this) old.swap(g_instance);
}

void NativeResp::AliAuth(const std::string& result) { aliauth.Invoke(result, kFail); }
void NativeResp::WxLogin(const std::string& result) { wxlogin.Invoke(result, kFail); }
void NativeResp::WxShare(const std::string& result) { wxshare.Invoke(result, kFail); }
void NativeResp::Wxpay(const std::string& result) { wxpay.Invoke(result, kFail); }
void NativeResp::WxMini(const std::string& result) { wxmini.Invoke(result, kFail); }

void NativeResp::MobSubPolicy(const std::string& result) { Queue(&NativeResp::mobsubpolicy, result, kFail); }
void NativeResp::MobPreVerify(const std::string& result, const std::string& status) {
  Queue(&NativeResp::mobpreverify, result, status);
}
void NativeResp::MobVerifyResult(const std::string& result, const std::string& status) {
  Queue(&NativeResp::mobverifyresult, result, status);
}
void NativeResp::MobVerifyPageCall(const std::string& code) { Queue(&NativeResp::mobverifypagecall, code, kFail); }
void NativeResp::MobOtherWay(const std::string& result) { Queue(&NativeResp::mobverifyotherway, result, kFail); }

void NativeResp::RemoveFunc(const Resp&) {}

void NativeResp::Queue(RespEvent NativeResp::*event, std::string result, std::string status) {
  // The action keeps the component: its events outlive a destruction in
  // between, as the handlers' owner expects.
  auto self = std::static_pointer_cast<NativeResp>(shared_from_this());
  Loom::QueueOnMainThread([self, event, result = std::move(result), status = std::move(status)] {
    (self.get()->*event).Invoke(result, status);
  });
}

}  // namespace App
