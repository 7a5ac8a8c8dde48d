#pragma once
// The lua_CFunctions of bound members (dispatch.cpp) that class building
// (registry.cpp) puts into class tables and metatables. Internal to the
// bridge, like detail.h.
#include <exception>
#include <string>

#include "platform/engine/object.h"
#include "platform/lua/detail.h"

namespace platform::lua::detail {

// The object at 1 cast to the member's class; null when it is no live
// object the member works on. Nothing is built here: MethodTrampoline
// names the fault.
inline void* SelfOf(lua_State* L, const MemberInfo& m, Box*& box) {
  box = ToBox(L, 1);
  if (!box) return nullptr;
  void* p = Upcast(box->cls, box->ptr, m.owner);
  if (!p || (!m.allowDestroyed && box->cls->toObject && box->cls->toObject(box->ptr)->destroyed())) return nullptr;
  return p;
}

// "bad argument #2 to 'App.X.F' (reason)" and its kin; index counts self.
std::string ArgMessage(const MemberInfo& m, bool hasSelf, int index, const std::string& reason);

// Raises the exception a typed trampoline caught as the Lua error the
// general path would give: an argument error names the member and the
// argument.
int RaiseFault(lua_State* L, const MemberInfo& m, std::exception_ptr fault);

// Upvalue 1: the MemberInfo. Instance methods check self first. A method
// with one typed overload gets that overload's own trampoline, which takes
// the common case (self fits, every argument given) and hands anything else
// to MethodTrampoline.
int MethodTrampoline(lua_State* L);
int StaticTrampoline(lua_State* L);
// Upvalue 1: the ClassInfo; the class table is called, App.X(a, b).
int CtorTrampoline(lua_State* L);
// A closure of the member's trampoline.
void PushMemberClosure(lua_State* L, const MemberInfo* m);

// Class tables: upvalue 1 maps names to static properties and events.
int ClassIndex(lua_State* L);
int ClassNewIndex(lua_State* L);
// Instances: upvalue 1 the methods, upvalue 2 the properties and events
// (__index); upvalue 1 the properties (__newindex).
int InstanceIndex(lua_State* L);
int InstanceNewIndex(lua_State* L);

// Metamethods of boxes.
int BoxGc(lua_State* L);
int BoxEq(lua_State* L);
int BoxToString(lua_State* L);

// The event object: ev:Add(f), ev:Remove(f), and its __gc.
int EventAdd(lua_State* L);
int EventRemove(lua_State* L);
int EventGc(lua_State* L);

}  // namespace platform::lua::detail
