#pragma once
// Editors must not lose what the user typed: while an editor reports unsaved
// changes, its page, dialog or sheet refuses to close by Esc, back, a press
// outside or a swipe, asks its own question instead, and closes itself when
// the answer allows it.

#include <functional>

#include <gtkmm/box.h>

#include "core/navegacion/navegador.h"

namespace zavilo {

// The answer to leaving with unsaved changes.
enum class DecisionAlSalir { descartar, seguir, guardar };

// Wraps an editor's content and guards the page or layer that holds it.
class ProtegerCambiosSinGuardar : public Gtk::Box, public GuardiaDeSalida {
 public:
  using Preguntar = std::function<Task<bool>()>;
  ProtegerCambiosSinGuardar(std::function<bool()> hayCambios, Preguntar preguntar, Gtk::Widget& child);
  ~ProtegerCambiosSinGuardar() override;

  bool puedeSalir() const override { return !hayCambios_(); }
  void salidaRechazada() override;
  bool preguntando() const { return preguntando_; }

 private:
  Task<> intentoDeCerrar();

  std::function<bool()> hayCambios_;
  Preguntar preguntar_;
  Navegador* navegador_ = nullptr;
  AliveToken vidaNavegador_;
  Alive vida_;
  bool preguntando_ = false;
};

// The standard question: "Descartar", "Guardar" (only `conGuardar`) and the
// stay button, which has the focus. Dismissed, it answers `seguir`.
Task<DecisionAlSalir> preguntarSiDescartar(const Gtk::Widget& contexto, bool editando, bool conGuardar = false);

}  // namespace zavilo
