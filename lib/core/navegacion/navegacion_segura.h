#pragma once
// Navigation that cannot end broken: a late answer closes only the page or
// layer that is still on top, the stack never stays empty, and a part of a
// screen that fails to build shows a one-line notice instead of taking the
// screen with it.

#include <functional>

#include <gtkmm/box.h>

#include "core/navegacion/navegador.h"

namespace zavilo {

// Closes the page or modal layer that holds `widget` with `resultado`, but
// only while it is still the topmost one. True when it closed it.
bool cerrarSiSigueAbierta(const Gtk::Widget& widget, std::any resultado = {});

// Watches a navigator's stack and, when it stays empty past a frame, logs it
// and hands the navigator to `volver` (which puts the start page back).
class GuardiaDePilaVacia : public sigc::trackable {
 public:
  GuardiaDePilaVacia(Navegador& navegador, std::function<void(Navegador&)> volver);

  int rutas() const { return rutas_; }

 private:
  void alCambiar(CambioDePila cambio);
  void revisar();

  Navegador& navegador_;
  std::function<void(Navegador&)> volver_;
  int rutas_;
  bool revisionPendiente_ = false;
};

// The notice shown where a part of a screen failed to build.
class ErrorAmable : public Gtk::Box {
 public:
  ErrorAmable();
};

// Makes `ErrorAmable` the view of every part that fails to build from now on.
void instalarErrorAmable();

// Builds a part of a screen; once the notice is installed, a builder that
// throws gives the notice (and one log line) instead.
Gtk::Widget& construirSeguro(const std::function<Gtk::Widget&()>& construir);

}  // namespace zavilo
