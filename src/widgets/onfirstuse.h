#pragma once
// A window (or any object) made the first time something reaches it, rather
// than at start-up: a window that may never open costs nothing until it does.
// Reaching it (->, or as a plain pointer) makes it; Made() asks without
// making. The maker runs once; the object's owner (its Qt parent) frees it.
#include <functional>
#include <utility>

namespace pricora {

template <class T>
class OnFirstUse {
 public:
  OnFirstUse() = default;
  explicit OnFirstUse(std::function<T*()> make) : make_(std::move(make)) {}
  OnFirstUse(const OnFirstUse&) = delete;
  OnFirstUse& operator=(const OnFirstUse&) = delete;
  OnFirstUse& operator=(std::function<T*()> make) {
    make_ = std::move(make);
    return *this;
  }

  T* get() {
    if (made_ == nullptr && make_) made_ = make_();
    return made_;
  }
  T* operator->() { return get(); }
  operator T*() { return get(); }
  bool Made() const { return made_ != nullptr; }
  // The object if it was made, else nullptr; never makes it.
  T* IfMade() const { return made_; }

 private:
  std::function<T*()> make_;
  T* made_ = nullptr;
};

}  // namespace pricora
