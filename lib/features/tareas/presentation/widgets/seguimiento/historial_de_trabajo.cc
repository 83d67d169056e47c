/*
 * Lists a task's history as rows along a vertical rail, work entries as cards and other events as
 * lines, under a filter. New data comes in through mostrar() and a filter choice through
 * ponerFiltro(); both store it and call actualizar(), which brings the view in line with datos_
 * and filtro_. filas_ remembers the work rows on screen by entry id, so that their cards survive
 * an update, while event lines are made anew each time. Loading, editing and deleting go out
 * through the callbacks in acciones_.
 */
#include "features/tareas/presentation/widgets/seguimiento/historial_de_trabajo.h"

#include <set>

#include <glibmm/ustring.h>

#include "core/navegacion/navegador.h"
#include "core/utils/utf16.h"
#include "core/widgets/color_del_tema.h"
#include "core/widgets/user_avatar.h"
#include "features/tareas/presentation/widgets/seguimiento/estilo_del_seguimiento.h"

namespace zavilo {
namespace {

// The rail runs behind the rows' leading marks.
constexpr double kRielX = 13;
constexpr double kRielMargen = 20;
// Side of the leading marks; a change here has to be matched in kRielX, which puts the rail near
// their middle.
constexpr int kMarca = 28;

// The value otro leaves the switch and shares the final icon with any value that has no case.
const char* nombreDeIcono(IconoDeEvento icono) {
  switch (icono) {
    case IconoDeEvento::mover: return "object-flip-horizontal-symbolic";
    case IconoDeEvento::asignar: return "contact-new-symbolic";
    case IconoDeEvento::imagen: return "image-x-generic-symbolic";
    case IconoDeEvento::crear: return "document-new-symbolic";
    case IconoDeEvento::fecha: return "x-office-calendar-symbolic";
    case IconoDeEvento::completar: return "emblem-ok-symbolic";
    case IconoDeEvento::subtarea: return "view-list-symbolic";
    case IconoDeEvento::otro: break;
  }
  return "document-open-recent-symbolic";
}

Gtk::Widget& avatar(const std::string& nombre) {
  OpcionesDeAvatar opciones;
  // Glib::ustring uppercases by Unicode, so ñ becomes Ñ. The accessible name keeps the whole name,
  // since only a letter is drawn.
  opciones.letter = Glib::ustring(primerCaracter(nombre)).uppercase();
  opciones.radius = kMarca / 2.0;
  auto& vista = *Gtk::make_managed<UserAvatar>(std::move(opciones));
  vista.get_accessible()->set_name(nombre);
  return vista;
}

Gtk::Widget& iconoDeEvento(const EntradaDeHistorial& entrada) {
  auto& icono = *Gtk::make_managed<Gtk::Image>();
  icono.set_from_icon_name(nombreDeIcono(iconoPara(entrada.details)), Gtk::ICON_SIZE_MENU);
  icono.set_pixel_size(15);
  icono.set_size_request(kMarca, kMarca);
  icono.get_style_context()->add_class("trabajo-icono-evento");
  return icono;
}

}  // namespace

HistorialDeTrabajo::HistorialDeTrabajo(AccionesDelHistorial acciones)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 8), acciones_(std::move(acciones)) {
  seguimiento::usarEstilos();
  set_name("historial-de-trabajo");
  get_style_context()->add_class("trabajo-tarjeta");

  // The heading and the filter wrap onto two lines in a narrow card.
  auto& cabecera = seguimiento::filaQueEnvuelve(8);
  cabecera.set_max_children_per_line(2);
  auto& titulo = seguimiento::encabezado("document-open-recent-symbolic", "Historial de trabajo");
  auto& filtro = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  filtro.set_name("historial-filtro");
  filtro.get_style_context()->add_class("trabajo-filtro");
  filtro.set_halign(Gtk::ALIGN_END);
  for (FiltroDeHistorial valor : kFiltrosDeHistorial) {
    auto& boton = *Gtk::make_managed<Gtk::ToggleButton>(etiquetaDe(valor));
    boton.set_name(std::string("historial-filtro-") + nombreDe(valor));
    boton.get_accessible()->set_name(etiquetaDe(valor));
    // set_active() emits this signal too, so actualizar() raises cambiandoFiltro_ meanwhile to
    // avoid calling itself. Clicking the filter already chosen turns its button off, and the
    // update that follows turns it on again.
    boton.signal_toggled().connect([this, valor] {
      if (!cambiandoFiltro_) ponerFiltro(valor);
    });
    botonesDeFiltro_[valor] = &boton;
    filtro.pack_start(boton, Gtk::PACK_SHRINK);
  }
  seguimiento::agregar(cabecera, titulo);
  seguimiento::agregar(cabecera, filtro);
  pack_start(cabecera, Gtk::PACK_SHRINK);

  lista_.set_name("historial-lista");
  // Runs before the box's own drawing, so the rail ends up beneath the rows.
  lista_.signal_draw().connect(sigc::mem_fun(*this, &HistorialDeTrabajo::dibujarRiel), false);
  pack_start(lista_, Gtk::PACK_SHRINK);

  vacio_.set_name("historial-vacio");
  vacio_.set_xalign(0);
  vacio_.set_line_wrap(true);
  vacio_.get_style_context()->add_class("trabajo-apagado");
  vacio_.get_style_context()->add_class("trabajo-italica");
  // Kept out of show_all(), because actualizar() decides when it is seen.
  vacio_.set_no_show_all(true);
  pack_start(vacio_, Gtk::PACK_SHRINK);

  verAnteriores_.set_relief(Gtk::RELIEF_NONE);
  verAnteriores_.set_halign(Gtk::ALIGN_START);
  verAnteriores_.signal_clicked().connect([this] {
    if (acciones_.alVerAnteriores) acciones_.alVerAnteriores();
  });
  verAnteriores_.set_no_show_all(true);
  pack_start(verAnteriores_, Gtk::PACK_SHRINK);
  show_all();
  actualizar();
}

// The previous ultimaRegistrada is copied before datos_ is overwritten, since filtroAlRegistrar()
// takes both the old and the new one to choose the filter.
void HistorialDeTrabajo::mostrar(DatosDelHistorial datos) {
  const std::optional<std::string> anterior = datos_.ultimaRegistrada;
  datos_ = std::move(datos);
  filtro_ = filtroAlRegistrar(filtro_, anterior, datos_.ultimaRegistrada);
  actualizar();
}

void HistorialDeTrabajo::ponerFiltro(FiltroDeHistorial filtro) {
  filtro_ = filtro;
  actualizar();
}

// Gives null for an entry that is unknown, hidden by the filter or not a work entry. The pointer
// holds only until an update drops the row.
TarjetaDeTrabajo* HistorialDeTrabajo::tarjeta(const std::string& id) const {
  auto it = filas_.find(id);
  return it == filas_.end() ? nullptr : it->second.tarjeta;
}

Gtk::Widget& HistorialDeTrabajo::fila(const EntradaDeHistorial& entrada, Gtk::Widget& hijo) {
  auto& caja = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  caja.set_name("entrada-" + entrada.id);
  caja.set_margin_top(8);
  caja.set_margin_bottom(8);
  Gtk::Widget& marca = entrada.kind == "trabajo" ? avatar(entrada.userName) : iconoDeEvento(entrada);
  marca.set_valign(Gtk::ALIGN_START);
  marca.set_halign(Gtk::ALIGN_CENTER);
  marca.set_size_request(kMarca, kMarca);
  caja.pack_start(marca, Gtk::PACK_SHRINK);
  caja.pack_start(hijo, Gtk::PACK_EXPAND_WIDGET);
  caja.show_all();
  return caja;
}

// Builds the wanted order first, then removes the rows left over, then packs and sorts. New rows
// must not be packed before the removal, which would take them for leftovers because they are not
// in usadas.
void HistorialDeTrabajo::actualizar() {
  cambiandoFiltro_ = true;
  for (auto& [valor, boton] : botonesDeFiltro_) boton->set_active(valor == filtro_);
  cambiandoFiltro_ = false;

  std::map<std::string, FilaDeTrabajo> siguen;
  std::vector<Gtk::Widget*> orden;
  std::set<Gtk::Widget*> usadas;
  for (const EntradaDeHistorial& entrada : datos_.entradas) {
    if (!pasa(filtro_, entrada)) continue;
    if (entrada.kind != "trabajo") {
      orden.push_back(&fila(entrada, lineaDeEvento(entrada)));
      continue;
    }
    const bool editable = acciones_.puedeEditar && acciones_.puedeEditar(entrada);
    auto it = filas_.find(entrada.id);
    // A kept row serves one entry only: if an id comes twice, the second gets a new card and
    // emplace() leaves the first in siguen.
    if (it != filas_.end() && !siguen.contains(entrada.id)) {
      it->second.tarjeta->ponerEntrada(entrada, editable);
      siguen.emplace(entrada.id, it->second);
      usadas.insert(it->second.fila);
      orden.push_back(it->second.fila);
      continue;
    }
    auto& tarjeta = *Gtk::make_managed<TarjetaDeTrabajo>(entrada, editable, acciones_.alEditar, acciones_.alBorrar);
    auto& nueva = fila(entrada, tarjeta);
    siguen.emplace(entrada.id, FilaDeTrabajo{&nueva, &tarjeta});
    orden.push_back(&nueva);
  }
  // Rows that stay are only moved: a card being edited keeps its field and
  // the keyboard's focus through a change of the workspace.
  for (Gtk::Widget* hijo : lista_.get_children()) {
    if (usadas.contains(hijo)) continue;
    lista_.remove(*hijo);
    destruirLuego(*hijo);
  }
  filas_ = std::move(siguen);
  int posicion = 0;
  for (Gtk::Widget* w : orden) {
    if (!w->get_parent()) lista_.pack_start(*w, Gtk::PACK_SHRINK);
    lista_.reorder_child(*w, posicion++);
  }

  lista_.set_visible(!orden.empty());
  // The argument tells an empty history from a filter that lets nothing through.
  vacio_.set_text(textoSinEntradas(!datos_.entradas.empty()));
  vacio_.set_visible(orden.empty());
  verAnteriores_.set_visible(datos_.hayMas);
  verAnteriores_.set_sensitive(!datos_.cargandoMas);
  verAnteriores_.ponerEsperando(datos_.cargandoMas, "Ver anteriores");
  // The rail's length follows hayMas, which can change while the list keeps its size, so a redraw
  // is asked for.
  lista_.queue_draw();
}

// Draws a bar 2 wide, from x 12 to 14. In a list 200 tall it runs from y 20 to 180, or down to 200
// when hayMas says the history goes on below. With nothing older and a height of 40 or less, no
// bar is drawn. Returning false lets GTK go on to draw the rows.
bool HistorialDeTrabajo::dibujarRiel(const Cairo::RefPtr<Cairo::Context>& cr) {
  const double alto = lista_.get_allocated_height();
  const double hasta = datos_.hayMas ? alto : alto - kRielMargen;
  if (hasta <= kRielMargen) return false;
  const Gdk::RGBA color = rgbaDelTema(*this, "outline", 0xFFCCCCCC);
  cr->set_source_rgba(color.get_red(), color.get_green(), color.get_blue(), color.get_alpha());
  cr->rectangle(kRielX - 1, kRielMargen, 2, hasta - kRielMargen);
  cr->fill();
  return false;
}

}  // namespace zavilo
