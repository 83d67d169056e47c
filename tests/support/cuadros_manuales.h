#pragma once
// Frames that come only when a test draws one, each at the time it names.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/theme/cuadros.h"

namespace zavilo::testing {

class CuadrosManuales : public Cuadros {
 public:
  Timer cadaCuadro(std::function<void(std::int64_t ms)> alCuadro) override {
    auto registro = std::make_shared<Registro>(std::move(alCuadro));
    registros_.push_back(registro);
    return Timer(registro);
  }
  bool dibujando() const override { return dibujando_; }

  // A frame at `ms`: every callback still registered runs once.
  void cuadro(std::int64_t ms) {
    for (const std::weak_ptr<Registro>& debil : std::vector(registros_))
      if (auto registro = debil.lock(); registro && registro->activo) registro->alCuadro(ms);
  }
  void dejarDeDibujar() { dibujando_ = false; }

 private:
  struct Registro : Timer::Control {
    explicit Registro(std::function<void(std::int64_t)> f) : alCuadro(std::move(f)) {}
    void cancel() override { activo = false; }
    bool isActive() const override { return activo; }
    std::function<void(std::int64_t)> alCuadro;
    bool activo = true;
  };

  std::vector<std::weak_ptr<Registro>> registros_;
  bool dibujando_ = true;
};

}  // namespace zavilo::testing
