/*
 * Records whether the library was initialised and with which settings; it holds no tweens, so
 * killing them reports zero.
 */
#include "platform/engine/tween.h"

namespace platform::tween {
namespace {

struct State {
  bool initialized = false;
  TweenSettings settings;
};

State& S() {
  static State s;
  return s;
}

}  // namespace

void Tweens::Init(bool recycleAllByDefault, bool useSafeMode, LogBehaviour logBehaviour) {
  State& s = S();
  s.initialized = true;
  s.settings = {recycleAllByDefault, useSafeMode, logBehaviour};
}

bool Tweens::initialized() { return S().initialized; }

TweenSettings Tweens::settings() { return S().settings; }

int Tweens::KillAll(bool /*complete*/) { return 0; }

void Tweens::Clear(bool destroy) {
  // A fresh State drops the flag and restores the default settings; without destroy nothing
  // changes.
  if (destroy) S() = State{};
}

}  // namespace platform::tween
