#pragma once
// Numbers the requests of one kind (a reload of the chat list, of the
// filters, ...) so that a late answer of an older request never overwrites
// the answer of a newer one.

#include <cstdint>

namespace zavilo {

// The newest-answer-wins rule of one kind of request.
class RespuestaMasNueva {
 public:
  // The number of a request about to be sent.
  std::uint64_t pedir() { return ++pedidas_; }
  // The number of the newest request sent so far (0 before the first).
  std::uint64_t ultimaPedida() const { return pedidas_; }
  // Whether the answer of request `numero` may be applied: no newer request
  // has had its answer applied. When it may, it becomes the newest applied.
  bool aceptar(std::uint64_t numero) {
    if (numero <= aplicada_) return false;
    aplicada_ = numero;
    return true;
  }

 private:
  std::uint64_t pedidas_ = 0;
  std::uint64_t aplicada_ = 0;
};

}  // namespace zavilo
