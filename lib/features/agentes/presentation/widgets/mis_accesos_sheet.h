#pragma once
// "Bots en un chat": the external-access links the user made, across chats,
// and the claims nobody redeemed yet. From here a link gets a new
// credential (shown once), an orphaned link is pointed at another chat, a
// link is revoked and a pending claim is cancelled. The sheet loads itself
// when it opens and after each action; the newest load's answer wins.

#include <optional>
#include <string>

#include <gtkmm/box.h>

#include "core/runtime/alive.h"
#include "core/runtime/task.h"
#include "core/utils/json.h"
#include "features/workspace/presentation/controllers/respuesta_mas_nueva.h"

namespace zavilo {

class WorkspaceController;

class MisAccesosSheet : public Gtk::Box {
 public:
  explicit MisAccesosSheet(WorkspaceController& controller);
  ~MisAccesosSheet() override { vida_.dispose(); }

  static Task<> mostrar(Gtk::Widget& contexto, WorkspaceController& controller);

 private:
  Task<> cargar();
  Task<> accion(Json link, std::string valor, Gtk::Widget* ancla);
  Task<> cancelar(Json claim);
  Task<std::optional<std::string>> elegirChat();
  Task<> mostrarCredencial(std::string credencial);

  void dibujar();
  Gtk::Widget& tarjetaDeEnlace(const Json& link);
  Gtk::Widget& tarjetaDePendiente(const Json& claim);
  Gtk::Widget& noPude();

  WorkspaceController& controller_;
  std::optional<Json> respuesta_;
  bool cargando_ = true;
  bool error_ = false;
  RespuestaMasNueva cargas_;
  Gtk::Box cuerpo_{Gtk::ORIENTATION_VERTICAL, 8};
  Alive vida_;
};

}  // namespace zavilo
