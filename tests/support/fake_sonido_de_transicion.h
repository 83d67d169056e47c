#pragma once
// A transition sound that counts what was asked of it. Its record outlives
// it (the chain owns the sound), and with `retener` each play waits until the
// test calls `terminar()`.

#include <memory>
#include <vector>

#include "core/runtime/task.h"
#include "features/multimedia/services/sonido_de_transicion.h"

namespace zavilo::testing {

class FakeSonidoDeTransicion : public SonidoDeTransicion {
 public:
  struct Registro {
    int reproducciones = 0;
    int paradas = 0;
    bool disposed = false;
    bool retener = false;
    std::vector<Completion<>> sonando;

    // Ends every play still sounding.
    void terminar() {
      auto pendientes = std::move(sonando);
      sonando.clear();
      for (auto& pendiente : pendientes) pendiente.resolve();
    }
  };

  explicit FakeSonidoDeTransicion(std::shared_ptr<Registro> registro) : registro_(std::move(registro)) {}

  Task<> reproducir() override {
    ++registro_->reproducciones;
    if (!registro_->retener) co_return;
    Completion<> fin;
    registro_->sonando.push_back(fin);
    co_await fin.task();
  }
  void parar() override { ++registro_->paradas; }
  void dispose() override { registro_->disposed = true; }

 private:
  std::shared_ptr<Registro> registro_;
};

}  // namespace zavilo::testing
