#pragma once
// A view of a part that loads on first use: a small progress circle until it
// is loaded, then the part's content; after a failure, a retry button.

#include <functional>

#include <gtkmm/box.h>

#include "core/carga/biblioteca_diferida.h"
#include "core/runtime/alive.h"

namespace zavilo {

// The default placeholder: a 22 x 22 progress circle, centred.
Gtk::Widget& indicadorDeCarga();

class CargaDiferida : public Gtk::Box {
 public:
  using Constructor = std::function<Gtk::Widget&()>;
  CargaDiferida(BibliotecaDiferida& biblioteca, Constructor constructor,
                std::function<Gtk::Widget&()> marcador = nullptr);

  bool fallo() const { return fallo_; }

 private:
  void mostrarEstado();
  Task<> cargar();

  BibliotecaDiferida& biblioteca_;
  Constructor constructor_;
  std::function<Gtk::Widget&()> marcador_;
  Alive vida_;
  bool fallo_ = false;
};

}  // namespace zavilo
