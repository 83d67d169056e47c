#pragma once
// "Link de acceso": a claim link that was just created, to copy or scan,
// with the chat it will open when a name came with it.

#include <gtkmm/box.h>
#include <gtkmm/label.h>

#include "core/runtime/clock.h"
#include "core/runtime/task.h"
#include "core/utils/json.h"
#include "features/agentes/presentation/widgets/forma_del_link.h"

namespace zavilo {

class HojaDeLinkGenerado : public Gtk::Box {
 public:
  explicit HojaDeLinkGenerado(const Json& link, Clock& reloj = Clock::system());
  bool copiado() const { return forma_.copiado(); }

 private:
  void ponerTextoDeAlternar();

  FormaDelLink forma_;
  Gtk::Label* alternar_ = nullptr;
};

// Opens the sheet for a link map as the server answered it; completes when
// it closes.
Task<> showGeneratedLinkSheet(Gtk::Widget& contexto, const Json& link);

}  // namespace zavilo
