#pragma once
// Lets asynchronous continuations tell whether their owner is still there.
// The owner keeps an `Alive` and calls `dispose()` (or is destroyed); a
// continuation holds an `AliveToken` and does nothing once it reads false.
//
//   auto alive = alive_.token();
//   auto chats = co_await repository.getChats();
//   if (!alive) co_return;

#include <memory>
#include <utility>

namespace zavilo {

class AliveToken {
 public:
  AliveToken() = default;
  explicit operator bool() const { return !flag_.expired(); }

 private:
  friend class Alive;
  explicit AliveToken(std::weak_ptr<const bool> flag) : flag_(std::move(flag)) {}
  std::weak_ptr<const bool> flag_;
};

class Alive {
 public:
  Alive() : flag_(std::make_shared<const bool>(true)) {}
  Alive(const Alive&) = delete;
  Alive& operator=(const Alive&) = delete;

  AliveToken token() const { return AliveToken(flag_); }
  bool isAlive() const { return flag_ != nullptr; }
  void dispose() { flag_.reset(); }

  // Wraps a callback so that it does nothing once the owner is gone.
  template <typename F>
  auto guard(F callback) const {
    return [token = token(), callback = std::move(callback)](auto&&... args) {
      if (token) callback(std::forward<decltype(args)>(args)...);
    };
  }

 private:
  std::shared_ptr<const bool> flag_;
};

}  // namespace zavilo
