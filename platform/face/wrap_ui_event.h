#pragma once
// What every UI event object shows scripts: AddListener(f), RemoveListener(f)
// (a script function is its own key, so it drops what AddListener(f) added),
// RemoveAllListeners, GetListenerCount and Invoke. Used on the builder of a
// class derived from ui::UIEvent:
//   WrapUIEventMembers(r.cls<E>("OstrelEngine.UI.X.XEvent").summary("..."));
#include <stdexcept>
#include <utility>

#include "platform/lua/function.h"
#include "platform/lua/registry.h"
#include "platform/ui/ui_event.h"

namespace platform::face {

template <class E, class... Args>
void WrapUIEventMembersOf(lua::ClassBuilder<E>& c, const ui::UIEvent<Args...>*) {
  c.method("AddListener",
           [](E& ev, lua::Function f) {
             if (!f) throw std::runtime_error("listener must be a function");
             const void* key = f.identity();
             ev.AddListener([f = std::move(f)](Args... a) { f.Call<void>(std::move(a)...); }, key);
           })
      .method("RemoveListener", [](E& ev, const lua::Function& f) { ev.RemoveListener(f.identity()); })
      .method("RemoveAllListeners", &E::RemoveAllListeners)
      .method("GetListenerCount", &E::GetListenerCount)
      .method("Invoke", [](const E& ev, Args... a) { ev.Invoke(std::move(a)...); });
}

template <class E>
lua::ClassBuilder<E>& WrapUIEventMembers(lua::ClassBuilder<E>& c) {
  WrapUIEventMembersOf(c, static_cast<const E*>(nullptr));
  return c;
}

}  // namespace platform::face
