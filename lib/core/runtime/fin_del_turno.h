#pragma once
// Work put off to the end of the main-loop turn, so that what a burst of
// events does many times in one turn is done once: it runs first thing in
// the next turn, before any other source there (a reply, a timer) can see
// the state it leaves.

#include <functional>
#include <utility>

#include <glib.h>

namespace zavilo {

// Work run once at the end of each turn in which it was asked for.
class FinDelTurno {
 public:
  explicit FinDelTurno(std::function<void()> trabajo) : trabajo_(std::move(trabajo)) {}
  // Whatever was asked for and not run yet is dropped.
  ~FinDelTurno() { cancelar(); }
  FinDelTurno(const FinDelTurno&) = delete;
  FinDelTurno& operator=(const FinDelTurno&) = delete;

  // Runs the work at the end of this turn; asking again before it runs adds nothing.
  void pedir();
  // Drops the work asked for.
  void cancelar();

 private:
  std::function<void()> trabajo_;
  guint fuente_ = 0;
};

}  // namespace zavilo
