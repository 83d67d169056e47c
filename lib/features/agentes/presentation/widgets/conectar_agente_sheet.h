#pragma once
// "Conectar mi asistente": connects a personal AI agent by link, by a
// one-time code (with its countdown and the key that replaces it), or by
// approving a connection, and lists the agents already connected. Links,
// codes and keys live only in this sheet's memory while it is open.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/expander.h>
#include <gtkmm/label.h>
#include <gtkmm/radiobutton.h>

#include "core/runtime/alive.h"
#include "core/runtime/clock.h"
#include "core/runtime/task.h"
#include "features/agentes/domain/cuenta_del_codigo.h"
#include "features/workspace/data/agentes_repository.h"

namespace zavilo {

class WorkspaceController;

class ConectarAgenteSheet : public Gtk::Box {
 public:
  ConectarAgenteSheet(std::shared_ptr<AgentesRepository> repositorio, Clock& reloj = Clock::system());
  ~ConectarAgenteSheet() override;

  // Opens the sheet over `contexto`; without a server, the error toast
  // "No hay conexión con el servidor" instead. Completes when it closes.
  static Task<> mostrar(Gtk::Widget& contexto, WorkspaceController& controller);
  // The terminal command for `llave` (none for a key outside the safe set).
  static std::optional<std::string> comandoClaudeCode(const std::string& llave);

 private:
  Task<> cargar();
  Task<> verConexionPorUrl();
  Task<> crearLink();
  Task<> generar();
  Task<> usarSinInstalar();
  Task<> abrirAprobar();
  Task<> preguntarChats(AccesoDelegado acceso);
  Task<> abrirDetalle(AccesoDelegado acceso);
  Task<> desconectar(AccesoDelegado acceso);

  void actualizarFormulario();
  void dibujarLink();
  void dibujarCodigo();
  void dibujarAprobar();
  void dibujarLista();
  Gtk::Widget& tarjetaCodigo();
  Gtk::Widget& tarjetaLlave();
  Gtk::Widget& fila(const AccesoDelegado& acceso);
  void avisar(const std::string& texto);

  std::shared_ptr<AgentesRepository> repositorio_;
  Clock& reloj_;
  std::vector<AccesoDelegado> agentes_;
  bool cargando_ = true;
  bool errorDeCarga_ = false;
  bool generando_ = false;
  bool escritura_ = false;
  std::optional<CodigoDeAgente> codigo_;
  std::optional<std::string> llave_;
  bool canjeando_ = false;
  bool conexionPorUrl_ = false;
  std::optional<LinkDeAgente> link_;
  bool creandoLink_ = false;
  agentes::CuentaDelCodigo cuenta_;

  Gtk::Entry nombre_;
  Gtk::Label contador_;
  Gtk::RadioButton soloLee_;
  Gtk::RadioButton modifica_;
  Gtk::Label explicacion_;
  Gtk::Button crearLink_;
  Gtk::Box cajaDelLink_{Gtk::ORIENTATION_VERTICAL, 8};
  Gtk::Expander otras_;
  Gtk::Button generar_;
  Gtk::Box cajaDelCodigo_{Gtk::ORIENTATION_VERTICAL, 8};
  Gtk::Box cajaDeAprobar_{Gtk::ORIENTATION_VERTICAL, 8};
  Gtk::Box lista_{Gtk::ORIENTATION_VERTICAL, 8};
  Alive vida_;
};

}  // namespace zavilo
