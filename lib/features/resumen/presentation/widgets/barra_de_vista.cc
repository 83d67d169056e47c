/*
 * Builds the view selector, the bar around it and the sheet that reorders columns, and carries a
 * new order to where it is kept. The widgets hold no view or order of their own: they listen to
 * the shared preference values, the sheet also to the controller, and build their children again
 * from those. A drag in the sheet and a one-step move both end in `guardarOrdenDeColumnas`, which
 * saves the whole order locally before it sends the own columns' ids through the controller.
 */
#include "features/resumen/presentation/widgets/barra_de_vista.h"

#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/togglebutton.h>

#include "core/navegacion/navegador.h"
#include "core/widgets/adaptativo.h"
#include "core/widgets/asa_de_orden.h"
#include "core/widgets/boton_de_icono.h"
#include "core/widgets/color_del_tema.h"
#include "core/widgets/vida_de_widgets.h"
#include "features/resumen/presentation/controllers/mobile_workspace_controller.h"
#include "features/resumen/presentation/widgets/piezas_del_resumen.h"
#include "features/tableros/domain/estado_de_tablero.h"
#include "features/tableros/presentation/widgets/estilos_de_tablero.h"

namespace zavilo {
namespace {

// One button of the selector. `clave` only goes into widget names; `texto` is the visible label
// and also the accessible name, so a narrow window that drops the label still leaves the button
// named.
struct Segmento {
  VistaMiTablero vista;
  const char* clave;
  const char* texto;
  const char* icono;
  const char* ayuda;
};

constexpr Segmento kSegmentos[] = {
    {VistaMiTablero::lista, "lista", "Lista", "view-list-symbolic", "Lista: columnas una debajo de la otra"},
    {VistaMiTablero::tablero, "tablero", "Tablero", "view-grid-symbolic",
     "Tablero: columnas lado a lado, deslizá para pasar de una a otra"},
};

// The sheet's rows, rebuilt whenever the controller or the saved order change.
class OrdenDeColumnas : public Gtk::Box {
 public:
  OrdenDeColumnas(MobileWorkspaceController& controller, std::optional<Toaster> toaster)
      : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 4), controller_(controller), toaster_(std::move(toaster)) {
    set_name("ordenar-columnas-hoja");
    property_margin() = 16;
    pack_start(textoDelResumen("Ordenar columnas", 16, 700), Gtk::PACK_SHRINK);
    Gtk::Label& ayuda =
        textoDelResumen("Arrastrá cada columna adonde quieras. Así se ven en la lista y en el tablero.", 13, 400, true);
    ayuda.set_line_wrap(true);
    ayuda.set_margin_bottom(8);
    pack_start(ayuda, Gtk::PACK_SHRINK);
    filas_.set_name("ordenar-columnas");
    pack_start(filas_, Gtk::PACK_SHRINK);
    // Both connections are kept as members because their callbacks capture `this`.
    escucha_ = controller_.addListener([this] { construir(); });
    escuchaDeOrden_ = OrdenMiTablero::instancia().addListener([this] { construir(); });
    construir();
  }

 private:
  // Empties and refills only `filas_`, so the title and the help text stay in place across
  // rebuilds.
  void construir() {
    vaciar(filas_);
    const ZaviloColors colores = coloresDelTema(*this);
    const auto columnas = columnasDeMiTablero(controller_.columnas(), OrdenMiTablero::instancia());
    for (std::size_t i = 0; i < columnas.size(); ++i) {
      const ColumnaDelTablero& columna = columnas[i];
      auto& fila = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
      fila.set_name("ordenar-" + columna.clave());
      fila.set_size_request(-1, 48);
      // A column without `estado` must carry `propia`: the other branch reads its colour with no
      // further check.
      if (columna.estado) {
        const MilestoneState aspecto = MilestoneState::base(colores, *columna.estado);
        fila.pack_start(iconoDeTablero(aspecto.icon.value_or("media-record-symbolic"), 18, aspecto.color),
                        Gtk::PACK_SHRINK);
      } else {
        // A colour that does not parse falls back to the theme's blue.
        fila.pack_start(iconoDeTablero("media-record-symbolic", 14,
                                       MilestoneState::parseHex(columna.propia->color).value_or(colores.blue)),
                        Gtk::PACK_SHRINK);
      }
      auto& textos = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
      textos.set_valign(Gtk::ALIGN_CENTER);
      textos.pack_start(textoDelResumen(columna.nombre(), 14), Gtk::PACK_SHRINK);
      if (columna.propia) textos.pack_start(textoDelResumen("Columna tuya", 12, 400, true), Gtk::PACK_SHRINK);
      fila.pack_start(textos, Gtk::PACK_EXPAND_WIDGET);
      // The handle keeps a copy of the columns as drawn together with this row's index, so the
      // steps are counted against the order the user saw, even if the controller's list has
      // changed since.
      auto& asa = *Gtk::make_managed<AsaDeOrden>("Arrastrar " + columna.nombre(), i, columnas.size(), fila, 4,
                                                 [this, columnas, i](int pasos) { mover(columnas, i, pasos); });
      asa.set_name("ordenar-asa-" + columna.clave());
      fila.pack_start(asa, Gtk::PACK_SHRINK);
      filas_.pack_start(fila, Gtk::PACK_SHRINK);
    }
    filas_.show_all();
  }

  // Takes the column out and puts it back at its final index. Dragging the first of A, B, C, D by
  // 2 gives `hasta` 2: the removal leaves B, C, D and the insertion gives B, C, A, D.
  void mover(std::vector<ColumnaDelTablero> columnas, std::size_t desde, int pasos) {
    // Signed arithmetic lets a drag past the top go below zero and be clamped to 0 instead of
    // wrapping around.
    const long hasta = std::clamp<long>(static_cast<long>(desde) + pasos, 0, static_cast<long>(columnas.size()) - 1);
    if (hasta == static_cast<long>(desde)) return;
    ColumnaDelTablero movida = columnas[desde];
    columnas.erase(columnas.begin() + static_cast<long>(desde));
    // `hasta` needs no correction after the removal: at most it equals the shortened list's size,
    // which inserts at the end.
    columnas.insert(columnas.begin() + hasta, std::move(movida));
    spawn(guardarOrdenDeColumnas(controller_, std::move(columnas), toaster_), "[resumen] ");
  }

  MobileWorkspaceController& controller_;
  std::optional<Toaster> toaster_;
  Gtk::Box filas_{Gtk::ORIENTATION_VERTICAL, 4};
  ScopedConnection escucha_;
  ScopedConnection escuchaDeOrden_;
};

}  // namespace

SelectorDeVista::SelectorDeVista() : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 0) {
  set_name("mi-tablero-vista");
  get_style_context()->add_class("linked");
  // Loaded before the listener is added, so the first build already shows the stored view and the
  // load does not cause a second one.
  PreferenciaVistaMiTablero::instancia().cargar();
  escucha_ = PreferenciaVistaMiTablero::instancia().addListener([this] { construir(); });
  construir();
}

void SelectorDeVista::construir() {
  vaciar(*this);
  const bool conTextos = [this] {
    const Navegador* navegador = Navegador::de(*this);
    // With no navigator around the selector there is no width to measure, and the labels are
    // shown. The width is looked at only during a rebuild.
    return navegador == nullptr || navegador->get_allocated_width() >= 360;
  }();
  const VistaMiTablero actual = PreferenciaVistaMiTablero::instancia().value();
  for (const Segmento& segmento : kSegmentos) {
    auto& boton = *Gtk::make_managed<Gtk::ToggleButton>();
    boton.set_tooltip_text(segmento.ayuda);
    boton.get_accessible()->set_name(segmento.texto);
    auto& contenido = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
    auto& icono = *Gtk::make_managed<Gtk::Image>(segmento.icono, Gtk::ICON_SIZE_BUTTON);
    icono.set_name(std::string("mi-tablero-vista-") + segmento.clave + "-icono");
    contenido.pack_start(icono, Gtk::PACK_SHRINK);
    if (conTextos) {
      auto& texto = *Gtk::make_managed<Gtk::Label>(segmento.texto);
      texto.set_name(std::string("mi-tablero-vista-") + segmento.clave);
      contenido.pack_start(texto, Gtk::PACK_SHRINK);
    }
    boton.add(contenido);
    // Set before the handler is connected, so drawing the current state does not count as a
    // choice.
    boton.set_active(segmento.vista == actual);
    boton.signal_toggled().connect([&boton, vista = segmento.vista, actual] {
      if (vista == actual) {
        // A click on the lit segment would switch it off. Switching it on again runs this handler
        // once more, which then finds it active and stops, so one segment stays lit.
        if (!boton.get_active()) boton.set_active(true);
        return;
      }
      // The other button is not switched off here: choosing changes the shared value, and the
      // rebuild draws both buttons from it.
      if (boton.get_active()) PreferenciaVistaMiTablero::instancia().elegir(vista);
    });
    pack_start(boton, Gtk::PACK_SHRINK);
  }
  show_all();
}

BarraDeVista::BarraDeVista(MobileWorkspaceController& controller) : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 4) {
  set_name("mi-tablero-barra-de-vista");
  auto& ordenar = botonDeIcono("mi-tablero-ordenar", "view-sort-ascending-symbolic", "Ordenar columnas");
  ordenar.signal_clicked().connect(
      [this, &controller] { spawn(mostrarOrdenarColumnas(*this, controller), "[resumen] "); });
  pack_start(ordenar, Gtk::PACK_SHRINK);
  pack_start(*Gtk::make_managed<SelectorDeVista>(), Gtk::PACK_SHRINK);
  show_all();
}

Task<> mostrarOrdenarColumnas(Gtk::Widget& contexto, MobileWorkspaceController& controller) {
  // Looked up once from the caller's widget and copied into the sheet, which hands it on with each
  // save.
  std::optional<Toaster> toaster = Toaster::maybeOf(contexto);
  const ConstructorDeMenu hoja = [&controller, toaster]() -> Gtk::Widget& {
    auto& orden = *Gtk::make_managed<OrdenDeColumnas>(controller, toaster);
    orden.show_all();
    return orden;
  };
  co_await mostrarHojaProtegida(contexto, hoja);
}

// One pass gives two lists: the keys of all columns for this device, and the ids of the own ones
// for the controller. Own columns 7 and 3 with a state column between them give three keys but
// only the ids 7, 3.
Task<> guardarOrdenDeColumnas(MobileWorkspaceController& controller, std::vector<ColumnaDelTablero> columnas,
                              std::optional<Toaster> toaster) {
  std::vector<std::string> claves;
  std::vector<std::string> propias;
  for (const ColumnaDelTablero& columna : columnas) {
    claves.push_back(columna.clave());
    if (columna.propia) propias.push_back(columna.propia->id);
  }
  OrdenMiTablero::instancia().guardar(std::move(claves));
  // When the controller has no columns the new order stays on this device.
  if (!controller.columnas()) co_return;
  const auto error = co_await controller.ordenarColumnas(std::move(propias));
  // The toaster may have left the screen during the wait, so it is checked after it and not
  // before.
  if (error && toaster && toaster->mounted()) toaster->mostrar(*error, {.error = true});
}

Task<> moverColumnaDeMiTablero(Gtk::Widget& contexto, MobileWorkspaceController& controller, std::string clave,
                               int paso) {
  // The order is worked out afresh at the time of the call, and a key that is no longer in it
  // changes nothing.
  std::vector<ColumnaDelTablero> columnas = columnasDeMiTablero(controller.columnas(), OrdenMiTablero::instancia());
  const auto donde = std::find_if(columnas.begin(), columnas.end(),
                                  [&](const ColumnaDelTablero& c) { return c.clave() == clave; });
  if (donde == columnas.end()) co_return;
  const long desde = donde - columnas.begin();
  const long hasta = desde + paso;
  if (hasta < 0 || hasta >= static_cast<long>(columnas.size())) co_return;
  // A swap equals a move only for a step of one; a larger `paso` would exchange two columns
  // without shifting those between them.
  std::swap(columnas[static_cast<std::size_t>(desde)], columnas[static_cast<std::size_t>(hasta)]);
  co_await guardarOrdenDeColumnas(controller, std::move(columnas), Toaster::maybeOf(contexto));
}

}  // namespace zavilo
