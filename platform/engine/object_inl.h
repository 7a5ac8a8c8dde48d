/*
 * Creates objects and finds them again by dynamic type, using the table behind ObjectAccess.
 */
#pragma once
// Template members of Object; included by object.h only.

namespace platform::engine {

namespace detail {
struct ObjectAccess {
  static void Track(const std::shared_ptr<Object>& obj);
  static std::vector<std::shared_ptr<Object>> Live();
};
}  // namespace detail

template <class T>
std::vector<std::shared_ptr<T>> Object::FindObjectsOfType() {
  std::vector<std::shared_ptr<T>> out;
  for (auto& o : detail::ObjectAccess::Live())
    if (auto t = std::dynamic_pointer_cast<T>(o)) out.push_back(std::move(t));
  return out;
}

template <class T, class... Args>
std::shared_ptr<T> MakeObject(Args&&... args) {
  auto obj = std::make_shared<T>(std::forward<Args>(args)...);
  // Comes after construction because the table needs a shared handle to derive its weak one; T's
  // constructor therefore cannot find its own object.
  detail::ObjectAccess::Track(obj);
  return obj;
}

}  // namespace platform::engine
