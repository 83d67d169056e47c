/*
 * Lays a floating new-task button over the board and swaps its form as the available width crosses
 * the phone limit. The constructor hands the visible-state notifier to the builder, and on a phone
 * each tap reads it back through estado to make the menu. Allocation only detects the change of
 * form; ponerBoton makes it later, from an idle callback.
 */
#include "features/resumen/presentation/widgets/mi_tablero_con_boton.h"

#include <glibmm/main.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include "core/navegacion/navegador.h"
#include "core/widgets/pintura.h"
#include "features/resumen/presentation/controllers/preferencias_de_mi_tablero.h"
#include "features/resumen/presentation/widgets/boton_mas_con_opciones.h"
#include "features/tableros/presentation/widgets/estilos_de_tablero.h"

namespace zavilo {
namespace {

constexpr int kMargen = 16;
// Exclusive limit: a width of 599 counts as a phone, 600 as a tablet.
constexpr int kAnchoDeTelefono = 600;

Gtk::Widget& botonExtendido(std::function<void()> alTocar) {
  instalarCss(
      ".boton-mas-extendido { background-image: none; background-color: @primary; color: @onPrimary;"
      " border-radius: 16px; padding: 12px 20px; font-weight: 600; }");
  auto& boton = *Gtk::make_managed<Gtk::Button>();
  boton.set_name("mi-tablero-nueva-tarea");
  boton.get_style_context()->add_class("boton-mas-extendido");
  auto& contenido = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  contenido.pack_start(iconoDeTablero("list-add-symbolic", 20), Gtk::PACK_SHRINK);
  contenido.pack_start(*Gtk::make_managed<Gtk::Label>("Nueva tarea"), Gtk::PACK_SHRINK);
  boton.add(contenido);
  boton.get_accessible()->set_name("Nueva tarea");
  boton.signal_clicked().connect(std::move(alTocar));
  return boton;
}

}  // namespace

MiTableroConBoton::MiTableroConBoton(Opciones opciones) : opciones_(std::move(opciones)) {
  set_name("mi-tablero-con-boton");
  if (opciones_.builder) add(opciones_.builder(visible_));
}

TaskWorkflow MiTableroConBoton::estado() const {
  // The view preference and the grouping are read on each call, so a change of either applies to
  // the next tap. A missing porEstado counts as not organised by state.
  const bool vistaTablero = PreferenciaVistaMiTablero::instancia().value() == VistaMiTablero::tablero;
  return estadoDeNuevaTarea(opciones_.porEstado && opciones_.porEstado(), vistaTablero, visible_.value());
}

std::optional<MenuDelBotonMas<DestinoDeNuevaTarea>> MiTableroConBoton::alTocarMas() {
  return menuDeMiTablero(opciones_.hayGrupos && opciones_.hayGrupos(), estado(), opciones_.onNewTask);
}

void MiTableroConBoton::on_size_allocate(Gtk::Allocation& area) {
  Gtk::Overlay::on_size_allocate(area);
  const Navegador* navegador = Navegador::de(*this);
  // The navigator's width decides when there is one, so a board that fills just part of it still
  // gets the form that suits the whole. Its own width is the fallback.
  const int ancho = navegador ? navegador->get_allocated_width() : area.get_width();
  const bool telefono = ancho < kAnchoDeTelefono;
  // telefono_ starts empty and so differs from both values, which makes the first allocation place
  // a button.
  if (telefono_ == telefono) return;
  telefono_ = telefono;
  // Not while GTK lays this out: the button changes after the allocation.
  Glib::signal_idle().connect_once([this, telefono, vivo = vida_.token()] {
    // The widget may be gone by now, or the width may have crossed the limit again; in that second
    // case the later callback places the right button.
    if (vivo && telefono_ == telefono) ponerBoton(telefono);
  });
}

// Takes the old button off the overlay before adding the new one, so the two forms never show
// together.
void MiTableroConBoton::ponerBoton(bool telefono) {
  if (boton_) {
    Gtk::Container::remove(*boton_);
    delete boton_;
    boton_ = nullptr;
  }
  if (telefono) {
    BotonMasConOpciones::Opciones o;
    o.alTocar = [this]() -> std::optional<MenuMostrado> {
      std::optional<MenuDelBotonMas<DestinoDeNuevaTarea>> menu = alTocarMas();
      // No menu to offer is passed on as an empty result.
      if (!menu) return std::nullopt;
      return mostrado(std::move(*menu));
    };
    o.reaparecer = &PreferenciaVistaMiTablero::instancia();
    boton_ = Gtk::make_managed<BotonMasConOpciones>(std::move(o),
                                                     opciones_.cuadros ? opciones_.cuadros() : nullptr);
  } else {
    boton_ = &botonExtendido([this] {
      if (opciones_.onNewTask) opciones_.onNewTask(TaskWorkflow::pending, std::nullopt);
    });
  }
  boton_->set_halign(Gtk::ALIGN_END);
  boton_->set_valign(Gtk::ALIGN_END);
  boton_->set_margin_end(kMargen);
  boton_->set_margin_bottom(kMargen);
  add_overlay(*boton_);
  boton_->show_all();
}

}  // namespace zavilo
