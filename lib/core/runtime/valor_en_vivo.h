#pragma once
// A value that a live sheet shows: read once when made and again on every
// notification of its sources, notifying its own listeners with each new
// reading. Nothing after nothing is no news. `dispose` stops the listening
// and keeps the last value.

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "core/runtime/notifier.h"

namespace zavilo {

template <typename T>
class ValorEnVivo : public Notifier {
 public:
  using Lector = std::function<std::optional<T>()>;

  ValorEnVivo(const std::vector<Notifier*>& cambios, Lector lector) : lector_(std::move(lector)), valor_(lector_()) {
    for (Notifier* cambio : cambios)
      if (cambio) escuchas_.push_back(cambio->addListener([this] { refrescar(); }));
  }

  const std::optional<T>& valor() const { return valor_; }
  void dispose() { escuchas_.clear(); }

 private:
  void refrescar() {
    auto nuevo = lector_();
    if (!nuevo && !valor_) return;
    valor_ = std::move(nuevo);
    notifyListeners();
  }

  Lector lector_;
  std::optional<T> valor_;
  std::vector<ScopedConnection> escuchas_;
};

}  // namespace zavilo
