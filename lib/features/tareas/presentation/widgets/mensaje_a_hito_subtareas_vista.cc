/*
 * Shows and edits a SubtareasEnHoja held by reference, which must outlive the view. Edits go into
 * that model first and cambio_ is called after; adding, removing and moving also run refrescar(),
 * which matches the widgets to the model's rows, while typing does not. Each row's widgets live in
 * porId_ under the subtask's id, and the handlers that edit a row capture that id and look its
 * index up when they fire, because indices shift as rows move. cambio_ is called without a check,
 * so it must hold a function.
 */
#include "features/tareas/presentation/widgets/mensaje_a_hito_subtareas_vista.h"

#include <cmath>

#include <glibmm/main.h>
#include <gtkmm/image.h>
#include <gtkmm/window.h>

#include "core/utils/utf16.h"
#include "features/tareas/presentation/widgets/mensaje_a_hito_piezas.h"

namespace zavilo::hoja_de_hito {
namespace {

constexpr std::size_t kLargoMaximo = 200;

Gtk::Image& icono(const char* nombre, int tamano = 18) {
  auto& imagen = *Gtk::make_managed<Gtk::Image>();
  imagen.set_from_icon_name(nombre, Gtk::ICON_SIZE_BUTTON);
  imagen.set_pixel_size(tamano);
  return imagen;
}

void botonPlano(Gtk::Button& boton, const char* nombreDeIcono, const std::string& ayuda) {
  boton.set_relief(Gtk::RELIEF_NONE);
  boton.set_image(icono(nombreDeIcono));
  boton.set_tooltip_text(ayuda);
  boton.get_accessible()->set_name(ayuda);
  boton.set_size_request(44, 44);
}

}  // namespace

// One row's widgets, kept while the row lives.
struct SubtareasVista::Fila {
  Gtk::Box caja{Gtk::ORIENTATION_HORIZONTAL, 4};
  Gtk::Button asa;
  Gtk::Entry texto;
  Gtk::Button quitar;
  Glib::RefPtr<Gtk::GestureDrag> arrastre;
  bool arrastrable = false;
};

SubtareasVista::SubtareasVista(SubtareasEnHoja& subtareas, bool compacta, std::function<void()> cambio)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 4), subtareas_(subtareas), cambio_(std::move(cambio)) {
  set_name("nueva-subtareas");
  titulo_.set_xalign(0);
  titulo_.set_name("nueva-subtareas-titulo");
  titulo_.get_style_context()->add_class("hito-etiqueta");
  if (compacta) titulo_.set_margin_top(8);
  pack_start(titulo_, Gtk::PACK_SHRINK);
  pack_start(filas_, Gtk::PACK_SHRINK);
  auto& mas = icono("list-add-symbolic");
  mas.set_size_request(28, -1);
  mas.set_name("nueva-subtarea-icono");
  nuevaFila_.pack_start(mas, Gtk::PACK_SHRINK);
  nueva_.set_name("nueva-subtarea-campo");
  nueva_.get_style_context()->add_class("hito-sin-borde");
  nueva_.set_input_hints(Gtk::INPUT_HINT_UPPERCASE_SENTENCES);
  nueva_.set_size_request(-1, 44);
  limitar(nueva_, kLargoMaximo);
  nueva_.signal_changed().connect([this] {
    subtareas_.ponerNueva(nueva_.get_text().raw());
    cambio_();
  });
  nueva_.signal_activate().connect([this] { agregar(); });
  nuevaFila_.pack_start(nueva_, Gtk::PACK_EXPAND_WIDGET);
  agregar_.set_name("nueva-subtarea-agregar");
  botonPlano(agregar_, "go-next-symbolic", "Agregar subtarea");
  agregar_.signal_clicked().connect([this] { agregar(); });
  nuevaFila_.pack_start(agregar_, Gtk::PACK_SHRINK);
  pack_start(nuevaFila_, Gtk::PACK_SHRINK);
  // show_all() has to come first: refrescar() then hides the add button while the field is empty,
  // and the other order would show it again.
  show_all();
  refrescar();
}

// Returns the row for an id, building and wiring it on first use; refrescar() places it in the
// list. Later calls give back the same widgets, so a row keeps its text cursor when the list
// changes around it.
SubtareasVista::Fila& SubtareasVista::filaDe(int id) {
  auto& lugar = porId_[id];
  if (lugar) return *lugar;
  lugar = std::make_unique<Fila>();
  Fila& fila = *lugar;
  fila.caja.set_name("nueva-subtarea-" + std::to_string(id));
  fila.asa.set_relief(Gtk::RELIEF_NONE);
  fila.asa.set_size_request(28, 44);
  // Connected ahead of the default handler, so that returning true for an arrow keeps GTK from
  // also moving the focus with it.
  fila.asa.signal_key_press_event().connect(
      [this, id](GdkEventKey* evento) {
        const auto& f = *porId_.at(id);
        if (!f.arrastrable) return false;
        if (evento->keyval == GDK_KEY_Up) mover(id, -1);
        else if (evento->keyval == GDK_KEY_Down) mover(id, 1);
        else return false;
        return true;
      },
      false);
  fila.arrastre = Gtk::GestureDrag::create(fila.asa);
  fila.arrastre->set_button(GDK_BUTTON_PRIMARY);
  fila.arrastre->signal_drag_begin().connect([this, id](double, double) {
    if (!porId_.at(id)->arrastrable) return;
    if (auto* ventana = dynamic_cast<Gtk::Window*>(get_toplevel())) ventana->unset_focus();
  });
  fila.arrastre->signal_drag_end().connect([this, id](double, double dy) {
    const Fila& f = *porId_.at(id);
    if (!f.arrastrable) return;
    // The drop distance becomes whole rows, measured by this row's height: at 48 pixels, 130 down
    // gives 2.7 and moves 3 places, while 20 up rounds to 0 and moves nothing. The floor of 1
    // keeps the division defined.
    const int alto = std::max(1, f.caja.get_allocated_height());
    const int pasos = static_cast<int>(std::lround(dy / alto));
    if (pasos != 0) mover(id, pasos);
  });
  fila.caja.pack_start(fila.asa, Gtk::PACK_SHRINK);
  fila.texto.get_style_context()->add_class("hito-sin-borde");
  fila.texto.set_input_hints(Gtk::INPUT_HINT_UPPERCASE_SENTENCES);
  fila.texto.get_accessible()->set_name("Subtarea");
  limitar(fila.texto, kLargoMaximo);
  // Filled in before signal_changed is connected, so building a row does not report a change.
  for (const SubtareaEnHoja& s : subtareas_.filas())
    if (s.id == id) fila.texto.set_text(s.texto);
  fila.texto.signal_changed().connect([this, id] {
    const int i = indiceDe(id);
    if (i < 0) return;
    subtareas_.ponerTexto(static_cast<std::size_t>(i), porId_.at(id)->texto.get_text().raw());
    cambio_();
  });
  fila.texto.signal_activate().connect([this] { nueva_.grab_focus(); });
  fila.caja.pack_start(fila.texto, Gtk::PACK_EXPAND_WIDGET);
  botonPlano(fila.quitar, "window-close-symbolic", "Quitar subtarea");
  fila.quitar.signal_clicked().connect([this, id] { quitar(id); });
  fila.caja.pack_start(fila.quitar, Gtk::PACK_SHRINK);
  fila.caja.show_all();
  return fila;
}

// Gives -1 for an id the model no longer has; edits then do nothing and refrescar() drops the row.
int SubtareasVista::indiceDe(int id) const {
  const auto& filas = subtareas_.filas();
  for (std::size_t i = 0; i < filas.size(); ++i)
    if (filas[i].id == id) return static_cast<int>(i);
  return -1;
}

// The field is emptied before refrescar(), which reads it to decide whether the add button shows.
// When the model refuses, the text stays; the focus returns to the field in both cases, so several
// subtasks can be typed one after another.
void SubtareasVista::agregar() {
  subtareas_.ponerNueva(nueva_.get_text().raw());
  if (subtareas_.agregar()) {
    nueva_.set_text("");
    refrescar();
    cambio_();
  }
  nueva_.grab_focus();
}

void SubtareasVista::quitar(int id) {
  const int i = indiceDe(id);
  if (i < 0) return;
  subtareas_.quitar(static_cast<std::size_t>(i));
  refrescar();
  cambio_();
}

// Moves a row by a relative number of places and stops at the ends: of 4 rows, index 1 moved by 5
// is clamped to 3, so the model is given 3 + 1 = 4, while index 2 moved by -1 passes a plain 1.
void SubtareasVista::mover(int id, int pasos) {
  const int desde = indiceDe(id);
  if (desde < 0) return;
  const int cantidad = static_cast<int>(subtareas_.filas().size());
  const int hasta = std::clamp(desde + pasos, 0, cantidad - 1);
  if (hasta == desde) return;
  // Counted before the row leaves its place: one more when it goes down.
  subtareas_.mover(static_cast<std::size_t>(desde), static_cast<std::size_t>(hasta > desde ? hasta + 1 : hasta));
  refrescar();
  // The row kept its widgets, so its handle can take the focus again and repeated arrow presses go
  // on moving the same row.
  porId_.at(id)->asa.grab_focus();
  cambio_();
}

void SubtareasVista::refrescar() {
  const auto& filas = subtareas_.filas();
  // Rows that left go away after this event (a remove button may be the one pressed).
  for (auto it = porId_.begin(); it != porId_.end();) {
    if (indiceDe(it->first) < 0) {
      filas_.remove(it->second->caja);
      // The idle callback owns the row from here and captures nothing else, so it still works if
      // the view is gone by then.
      Fila* suelta = it->second.release();
      Glib::signal_idle().connect_once([suelta] { delete suelta; });
      it = porId_.erase(it);
    } else {
      ++it;
    }
  }
  const bool arrastrables = subtareas_.arrastrables();
  // Rows 0 to i - 1 are already in place when row i is moved, so one pass leaves the box in the
  // model's order.
  for (std::size_t i = 0; i < filas.size(); ++i) {
    Fila& fila = filaDe(filas[i].id);
    if (!fila.caja.get_parent()) filas_.pack_start(fila.caja, Gtk::PACK_SHRINK);
    filas_.reorder_child(fila.caja, static_cast<int>(i));
    const std::string indice = std::to_string(i);
    fila.texto.set_name("nueva-subtarea-texto-" + indice);
    fila.quitar.set_name("nueva-subtarea-quitar-" + indice);
    fila.asa.set_name("nueva-subtarea-asa-" + indice);
    fila.arrastrable = arrastrables;
    fila.asa.set_image(icono(arrastrables ? "list-drag-handle-symbolic" : "checkbox-symbolic"));
    fila.asa.set_tooltip_text(arrastrables ? "Arrastrá para reordenar" : "");
    fila.asa.set_can_focus(arrastrables);
    fila.asa.get_accessible()->set_name(arrastrables ? "Arrastrá para reordenar" : "Subtarea " + indice);
  }
  const std::size_t cantidad = filas.size();
  titulo_.set_text(cantidad == 0 ? "Subtareas" : "Subtareas · " + std::to_string(cantidad));
  const bool llena = subtareas_.llena();
  nueva_.set_sensitive(!llena);
  nueva_.set_placeholder_text(llena ? "Hasta 50 subtareas" : "Agregar subtarea");
  nueva_.get_accessible()->set_name(llena ? "Hasta 50 subtareas" : "Agregar subtarea");
  // The plus icon is found by being the first child packed into nuevaFila_; packing something
  // before it would lose this styling.
  if (auto* mas = dynamic_cast<Gtk::Image*>(nuevaFila_.get_children().front())) {
    mas->get_style_context()->remove_class(llena ? "hito-accion" : "hito-marca");
    mas->get_style_context()->add_class(llena ? "hito-marca" : "hito-accion");
  }
  agregar_.set_visible(!llena && !trim(nueva_.get_text().raw()).empty());
}

}  // namespace zavilo::hoja_de_hito
