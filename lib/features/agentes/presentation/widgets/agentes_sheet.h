#pragma once
// "Agentes": the hub of what the user connected from outside. Active
// personal assistants (each opens its detail, can be disconnected) and the
// bots of the user's access links that are active, with the ways to connect
// an assistant, approve a connection and manage the bots.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/box.h>

#include "core/runtime/alive.h"
#include "core/runtime/clock.h"
#include "core/runtime/task.h"
#include "core/utils/json.h"
#include "features/workspace/data/agentes_repository.h"
#include "features/workspace/presentation/controllers/respuesta_mas_nueva.h"

namespace zavilo {

class WorkspaceController;

class AgentesSheet : public Gtk::Box {
 public:
  struct Entradas {
    std::shared_ptr<AgentesRepository> repositorio;
    // The user's access links; none when the load failed.
    std::function<Task<std::optional<Json>>()> cargarEnlaces;
    std::function<Task<>(Gtk::Widget& contexto)> abrirConectar;
    std::function<Task<>(Gtk::Widget& contexto)> abrirMisAccesos;
    std::string nombreDelUsuario;
  };

  explicit AgentesSheet(Entradas entradas, Clock& reloj = Clock::system());
  ~AgentesSheet() override { vida_.dispose(); }

  // Opens the hub for the controller's server; without one, the error toast
  // "No hay conexión con el servidor" and no sheet. Completes when it closes.
  static Task<> mostrar(Gtk::Widget& contexto, WorkspaceController& controller);

 private:
  Task<> cargarAsistentes();
  Task<> cargarBots();
  Task<> sondearConexionPorUrl();
  Task<> conectar();
  Task<> aprobar();
  Task<> administrarBots();
  Task<> abrirDetalle(AccesoDelegado acceso);
  Task<> desconectar(AccesoDelegado acceso);

  void dibujar();
  Gtk::Widget& encabezado(const std::string& icono, const std::string& titulo, std::optional<std::size_t> cuantos,
                          const std::string& descripcion);
  Gtk::Widget& tarjetaAsistente(const AccesoDelegado& acceso);
  Gtk::Widget& filaBot(const Json& bot);

  Entradas entradas_;
  Clock& reloj_;
  std::optional<std::vector<AccesoDelegado>> asistentes_;
  std::optional<std::vector<Json>> bots_;
  bool errorAsistentes_ = false;
  bool errorBots_ = false;
  bool conexionPorUrl_ = false;
  RespuestaMasNueva pedidosDeAsistentes_;
  RespuestaMasNueva pedidosDeBots_;
  Gtk::Box cuerpo_{Gtk::ORIENTATION_VERTICAL, 10};
  Alive vida_;
};

}  // namespace zavilo
