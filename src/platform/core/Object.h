// Weak handles. Every GameObject and Component carries a liveness token; a Ref<T> held by a
// routine, tween or delayed call tests it before touching the object, so a stale handle reads
// as null instead of reaching freed memory.
#pragma once
#include <cassert>
#include <memory>

namespace hb::platform {

class Object {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;
  std::weak_ptr<void> lifeToken() const { return life_; }

 private:
  std::shared_ptr<char> life_ = std::make_shared<char>();
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* p) : ptr_(p) {  // NOLINT: implicit on purpose, handles are taken everywhere
    if (p) token_ = p->lifeToken();
  }
  Ref(T& p) : Ref(&p) {}
  T* get() const { return token_.expired() ? nullptr : ptr_; }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const {
    T* p = get();
    assert(p && "Ref used after its object was destroyed");
    return p;
  }
  T& operator*() const { return *operator->(); }
  bool operator==(const Ref& o) const { return get() == o.get(); }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<void> token_;
};

class GameObject;
using ObjectRef = Ref<GameObject>;

}  // namespace hb::platform
