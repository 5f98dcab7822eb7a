// Callbacks with identity. Two copies of one callback compare equal and a listener can be
// removed by the callback it was added with. Invoking keeps the callable alive, so a callback
// that replaces itself while it runs finishes first.
#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace engine {

template <class Signature>
class Callback;

template <class R, class... Args>
class Callback<R(Args...)> {
 public:
  Callback() = default;
  Callback(std::nullptr_t) {}
  template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Callback> &&
                                              std::is_invocable_r_v<R, F&, Args...>>>
  Callback(F&& f)  // NOLINT(google-explicit-constructor): lambdas convert as with std::function
      : fn_(std::make_shared<std::function<R(Args...)>>(std::forward<F>(f))) {}

  explicit operator bool() const { return fn_ != nullptr; }
  bool operator==(const Callback& other) const { return fn_ == other.fn_; }

  R operator()(Args... args) const {
    auto keep = fn_;  // the callable survives being replaced while it runs
    if constexpr (std::is_void_v<R>) {
      if (keep) (*keep)(std::forward<Args>(args)...);
    } else {
      if (!keep) return R{};
      return (*keep)(std::forward<Args>(args)...);
    }
  }

 private:
  std::shared_ptr<std::function<R(Args...)>> fn_;
};

using Action = Callback<void()>;

}  // namespace engine
