// The outside services (preferences, analytics, share sheet, audio, ...) that the program or a
// test hands to the engine, looked up by interface type. A component asks for what it needs;
// a missing service is a set-up error that get() reports as null.
#pragma once
#include <cassert>
#include <map>
#include <typeindex>

namespace hb::platform {

class Services {
 public:
  template <class T>
  void provide(T* service) {
    entries_[std::type_index(typeid(T))] = service;
  }
  template <class T>
  T* get() const {
    auto it = entries_.find(std::type_index(typeid(T)));
    return it == entries_.end() ? nullptr : static_cast<T*>(it->second);
  }
  template <class T>
  T& require() const {
    T* s = get<T>();
    assert(s && "Services::require: the program did not provide this service");
    return *s;
  }

 private:
  std::map<std::type_index, void*> entries_;
};

}  // namespace hb::platform
