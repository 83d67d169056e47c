#pragma once
// "Votos": who voted for each option of a poll, with counts, shares and the
// leading options starred. It follows the poll live while it is open and
// tells when the poll is gone.

#include <functional>
#include <optional>
#include <vector>

#include <gtkmm/box.h>

#include "core/runtime/notifier.h"
#include "core/runtime/task.h"
#include "core/runtime/valor_en_vivo.h"
#include "features/workspace/domain/models/encuesta.h"

namespace zavilo {

// The poll of one message, read again on every change of its sources.
using EncuestaEnVivo = ValorEnVivo<Encuesta>;

class VerVotosSheet : public Gtk::Box {
 public:
  explicit VerVotosSheet(EncuestaEnVivo& vivo);

 private:
  void reconstruir();

  EncuestaEnVivo& vivo_;
  Gtk::Box contenido_{Gtk::ORIENTATION_VERTICAL, 8};
  ScopedConnection escucha_;
};

// Shows the sheet over `leer`'s poll, followed on every change of `cambios`;
// completes when it closes.
Task<> mostrarVerVotos(const Gtk::Widget& contexto, std::vector<Notifier*> cambios, EncuestaEnVivo::Lector leer);

}  // namespace zavilo
