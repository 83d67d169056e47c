#pragma once
// "Historial de trabajo": a task's work entries and changes, newest first,
// on a rail, with the filter Todo / Trabajo / Cambios and "Ver anteriores".
// It holds only its filter and its cards (one per entry id, so a card being
// edited keeps its editor); the panel hands it the merged entries.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/togglebutton.h>

#include "features/tareas/domain/historial_de_trabajo.h"
#include "features/tareas/presentation/widgets/seguimiento/boton_con_espera.h"
#include "features/tareas/presentation/widgets/seguimiento/tarjeta_de_trabajo.h"

namespace zavilo {

// What the history shows.
struct DatosDelHistorial {
  std::vector<EntradaDeHistorial> entradas;  // merged, newest first
  bool hayMas = false;
  bool cargandoMas = false;
  std::optional<std::string> ultimaRegistrada;
};

// What the history asks the panel for.
struct AccionesDelHistorial {
  std::function<void()> alVerAnteriores;
  std::function<bool(const EntradaDeHistorial&)> puedeEditar;
  AlEditarEntrada alEditar;
  AlBorrarEntrada alBorrar;
};

class HistorialDeTrabajo : public Gtk::Box {
 public:
  explicit HistorialDeTrabajo(AccionesDelHistorial acciones);

  void mostrar(DatosDelHistorial datos);
  FiltroDeHistorial filtro() const { return filtro_; }
  void ponerFiltro(FiltroDeHistorial filtro);
  // The card of a work entry shown now, or null.
  TarjetaDeTrabajo* tarjeta(const std::string& id) const;

 private:
  void actualizar();
  Gtk::Widget& fila(const EntradaDeHistorial& entrada, Gtk::Widget& hijo);
  bool dibujarRiel(const Cairo::RefPtr<Cairo::Context>& cr);

  AccionesDelHistorial acciones_;
  DatosDelHistorial datos_;
  FiltroDeHistorial filtro_ = FiltroDeHistorial::todo;
  bool cambiandoFiltro_ = false;
  std::map<FiltroDeHistorial, Gtk::ToggleButton*> botonesDeFiltro_;
  // The rows of work entries, by entry id, kept across updates (managed).
  struct FilaDeTrabajo {
    Gtk::Widget* fila;
    TarjetaDeTrabajo* tarjeta;
  };
  std::map<std::string, FilaDeTrabajo> filas_;
  Gtk::Box lista_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Label vacio_;
  BotonConEspera verAnteriores_{"historial-ver-anteriores", "pan-down-symbolic", "Ver anteriores"};
};

}  // namespace zavilo
