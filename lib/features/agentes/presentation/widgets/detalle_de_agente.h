#pragma once
// One personal agent's access in a bottom sheet: what it may do (with the
// write and chats switches), its dates, a new link for an agent connected
// by link, and the disconnect button; and `TarjetaDeLink`, the card that
// shows a connection link once with its copy button and warning.

#include <functional>
#include <optional>
#include <string>

#include <gtkmm/box.h>

#include "core/runtime/alive.h"
#include "core/runtime/clock.h"
#include "core/runtime/task.h"
#include "features/workspace/data/agentes_repository.h"

namespace zavilo {

// The link, its "Copiar link" button and the warning that it works as a
// password. A failed copy shows nothing.
Gtk::Widget& tarjetaDeLink(const std::string& link);

class DetalleDeAgente : public Gtk::Box {
 public:
  // `onDesconectar` runs on "Desconectar"; the opener closes the detail.
  DetalleDeAgente(AccesoDelegado acceso, AgentesRepository& repositorio, std::function<void()> onDesconectar,
                  Clock& reloj = Clock::system());
  ~DetalleDeAgente() override { vida_.dispose(); }

  const AccesoDelegado& acceso() const { return a_; }

 private:
  void dibujar();
  Gtk::Widget& filaDePermiso(bool permitido, const std::string& texto, const std::string& nombre = {},
                             Gtk::Widget* control = nullptr);
  Gtk::Widget& filaDeInterruptor(const std::string& texto, const std::string& nombre, bool valor, int sangria,
                                 std::function<void(bool)> alCambiar);
  void bloqueDeChats();
  // Runs a change with the switches locked; the server's answer replaces
  // the access, and `exito` or `fallido` and the failure's text is toasted.
  Task<> cambiar(Task<AccesoDelegado> cambio, std::string exito, std::string fallido);
  Task<> rotarLink();
  Task<> cambiarChats(std::optional<bool> todos, std::optional<bool> directos);
  Task<> elegirChats();
  Task<> cambiarEscritura(bool valor);

  AccesoDelegado a_;
  AgentesRepository& repositorio_;
  std::function<void()> onDesconectar_;
  Clock& reloj_;
  bool ocupado_ = false;
  std::optional<std::string> linkNuevo_;
  Alive vida_;
};

// Opens the detail as a bottom sheet; completes when it closes.
Task<> mostrarDetalleDeAgente(Gtk::Widget& contexto, AccesoDelegado acceso, AgentesRepository& repositorio,
                              std::function<void(Gtk::Widget& detalle)> onDesconectar);

}  // namespace zavilo
