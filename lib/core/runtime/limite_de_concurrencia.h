#pragma once
// At most N operations at a time: a caller waits for a free place, holds it
// in a `Turno` and frees it when the turn is dropped; waiting callers get
// their places in arrival order. Main loop only.

#include <deque>
#include <utility>

#include "core/runtime/task.h"

namespace zavilo {

class LimiteDeConcurrencia {
 public:
  // A held place; dropping it lets the next caller in.
  class Turno {
   public:
    Turno() = default;
    explicit Turno(LimiteDeConcurrencia* limite) : limite_(limite) {}
    Turno(Turno&& otro) noexcept : limite_(std::exchange(otro.limite_, nullptr)) {}
    Turno& operator=(Turno&& otro) noexcept {
      if (this != &otro) {
        soltar();
        limite_ = std::exchange(otro.limite_, nullptr);
      }
      return *this;
    }
    Turno(const Turno&) = delete;
    Turno& operator=(const Turno&) = delete;
    ~Turno() { soltar(); }

   private:
    void soltar() {
      if (auto* limite = std::exchange(limite_, nullptr)) limite->liberar();
    }
    LimiteDeConcurrencia* limite_ = nullptr;
  };

  explicit LimiteDeConcurrencia(int maximo) : maximo_(maximo) {}

  Task<Turno> esperar() {
    if (activos_ < maximo_) {
      ++activos_;
    } else {
      Completion<> lugar;
      esperando_.push_back(lugar);
      co_await lugar.task();  // the place is handed over, still counted
    }
    co_return Turno(this);
  }

  int activos() const { return activos_; }

 private:
  void liberar() {
    if (esperando_.empty()) {
      --activos_;
      return;
    }
    Completion<> siguiente = esperando_.front();
    esperando_.pop_front();
    siguiente.resolve();
  }

  int maximo_;
  int activos_ = 0;
  std::deque<Completion<>> esperando_;
};

}  // namespace zavilo
