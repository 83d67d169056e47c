#pragma once
// The teams views of section 2: the phone and tablet home `EquipoInicio`
// (the user's status, their teams, the other teams and a way to everyone),
// the team page `EquipoPagina` pushed from a card, and the desktop view
// `EquipoEscritorio`, a list of teams beside the chosen team's detail. Each
// follows the overview controller and finds its teams again by id on every
// change; the people views they embed are the caller's.

#include <functional>
#include <memory>
#include <string>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/scrolledwindow.h>

#include "core/runtime/notifier.h"
#include "features/resumen/presentation/widgets/piezas_de_personas.h"
#include "features/resumen/presentation/widgets/equipo_detalle.h"

namespace zavilo {

// Builds the people view a teams view embeds (managed).
using VistaDePersonas = std::function<Gtk::Widget&()>;

// A team's card; `elegida` draws it selected (desktop).
class TarjetaEquipo : public Gtk::Button {
 public:
  TarjetaEquipo(const Equipo& equipo, MobileWorkspaceController& controller, std::function<void()> alTocar,
                bool elegida);
};

// The notice of an organisation without teams, with the admin panel's
// button for an administrator.
Gtk::Widget& SinEquipos(bool admin);

// What the phone home and the desktop view share: they follow the
// controller, and without teams show the notice over the people view they
// embed, which they keep (and so its page) while they live.
class VistaDeEquipos : public Gtk::Box {
 protected:
  VistaDeEquipos(const std::string& nombre, MobileWorkspaceController& controller, AccionesDeEquipos acciones,
                 VistaDePersonas personas);
  ~VistaDeEquipos() override;
  // Builds the view again from the controller.
  virtual void construir() = 0;
  // Starts following the controller and builds the view; the last step of
  // a derived constructor.
  void empezar();
  // Without teams: the notice over the people view, and true. With teams:
  // takes the people view out, and false.
  bool sinEquipos();

  MobileWorkspaceController& controller_;
  AccionesDeEquipos acciones_;
  std::shared_ptr<EstadoDeEquipos> estado_ = std::make_shared<EstadoDeEquipos>();
  UnaVezLuego luego_{[this] { construir(); }};

 private:
  VistaDePersonas vistaDePersonas_;
  Gtk::Widget* personas_ = nullptr;
  ScopedConnection escucha_;
};

class EquipoInicio : public VistaDeEquipos {
 public:
  EquipoInicio(MobileWorkspaceController& controller, AccionesDeEquipos acciones, VistaDePersonas personas);

 private:
  void construir() override;
  void abrirPagina(const std::string& equipoId);

  VistaDePersonas paraLaPagina_;
  Gtk::ScrolledWindow* lista_ = nullptr;
};

class EquipoPagina : public Gtk::Box {
 public:
  EquipoPagina(std::string equipoId, MobileWorkspaceController& controller, AccionesDeEquipos acciones);

 private:
  void construir();

  std::string equipoId_;
  MobileWorkspaceController& controller_;
  AccionesDeEquipos acciones_;
  std::shared_ptr<EstadoDeEquipos> estado_ = std::make_shared<EstadoDeEquipos>();
  Gtk::Label* titulo_ = nullptr;
  Gtk::ScrolledWindow cuerpo_;
  UnaVezLuego luego_{[this] { construir(); }};
  ScopedConnection escucha_;
};

class EquipoEscritorio : public VistaDeEquipos {
 public:
  EquipoEscritorio(MobileWorkspaceController& controller, AccionesDeEquipos acciones, VistaDePersonas personas);

 private:
  void construir() override;
  void elegir(const std::string& equipoId);
  // Settles on the shown team when none, or one that went, is chosen.
  void asentarEleccion();

  Gtk::Box* panes_ = nullptr;
  Gtk::ScrolledWindow* lista_ = nullptr;
  Gtk::ScrolledWindow* detalle_ = nullptr;
  UnaVezLuego eleccion_{[this] { asentarEleccion(); }};
};

}  // namespace zavilo
