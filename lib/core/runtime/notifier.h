#pragma once
// Change notification: listeners added to a `Notifier` run on every
// `notifyListeners()`. A listener may remove itself, or others, while it is
// being notified. The connection a listener gets back removes it when dropped.

#include <functional>
#include <utility>

#include <sigc++/sigc++.h>

namespace zavilo {

// Disconnects its listener when destroyed.
class ScopedConnection {
 public:
  ScopedConnection() = default;
  ScopedConnection(sigc::connection connection) : connection_(connection) {}  // NOLINT: implicit by design
  ScopedConnection(ScopedConnection&& other) noexcept : connection_(std::exchange(other.connection_, {})) {}
  ScopedConnection& operator=(ScopedConnection&& other) noexcept {
    if (this != &other) {
      disconnect();
      connection_ = std::exchange(other.connection_, {});
    }
    return *this;
  }
  ScopedConnection(const ScopedConnection&) = delete;
  ScopedConnection& operator=(const ScopedConnection&) = delete;
  ~ScopedConnection() { disconnect(); }

  void disconnect() { connection_.disconnect(); }
  bool connected() const { return connection_.connected(); }

 private:
  sigc::connection connection_;
};

class Notifier {
 public:
  virtual ~Notifier() = default;

  [[nodiscard]] ScopedConnection addListener(std::function<void()> listener) {
    return ScopedConnection(sigc::connection(signal_.connect(std::move(listener))));
  }
  void notifyListeners() { signal_.emit(); }
  bool hasListeners() const { return !signal_.empty(); }

 private:
  sigc::signal<void()> signal_;
};

// A value that notifies its listeners when it changes.
template <typename T>
class ValueNotifier : public Notifier {
 public:
  explicit ValueNotifier(T initial = T{}) : value_(std::move(initial)) {}

  const T& value() const { return value_; }
  void setValue(T value) {
    if (value == value_) return;
    value_ = std::move(value);
    notifyListeners();
  }

 private:
  T value_;
};

}  // namespace zavilo
