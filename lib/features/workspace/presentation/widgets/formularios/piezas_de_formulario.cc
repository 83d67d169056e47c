/*
 * Builds the widgets of a form: headings, switch rows, length-limited fields and a scrolling body
 * with the send button laid over it. The builders return references to managed widgets, so the
 * caller must put each one in a container, which then destroys it. The other helpers fill in a
 * date picker's options, place the first focus and keep the send button in step with the form.
 */
#include "features/workspace/presentation/widgets/formularios/piezas_de_formulario.h"

#include <gtkmm/box.h>
#include <gtkmm/overlay.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/switch.h>

#include <memory>

#include "core/widgets/ancho_limitado.h"
#include "core/widgets/limite_utf16.h"

namespace zavilo::formularios {

Gtk::Label& encabezado(const std::string& texto) {
  auto& label = *Gtk::make_managed<Gtk::Label>(texto);
  label.set_xalign(0);
  label.get_style_context()->add_class("dim-label");
  label.set_margin_top(12);
  return label;
}

Gtk::Widget& filaConInterruptor(const std::string& titulo, const std::string& nombre, bool inicial,
                                std::function<void(bool)> alCambiar) {
  auto& fila = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  auto& label = *Gtk::make_managed<Gtk::Label>(titulo);
  label.set_xalign(0);
  auto& interruptor = *Gtk::make_managed<Gtk::Switch>();
  interruptor.set_name(nombre);
  interruptor.set_active(inicial);
  interruptor.get_accessible()->set_name(titulo);
  // Connected after set_active, so the starting value does not reach alCambiar: a switch that
  // starts on reports first when it is turned off.
  interruptor.property_active().signal_changed().connect(
      [&interruptor, alCambiar = std::move(alCambiar)] { alCambiar(interruptor.get_active()); });
  fila.pack_start(label, Gtk::PACK_EXPAND_WIDGET);
  fila.pack_end(interruptor, Gtk::PACK_SHRINK);
  return fila;
}

Gtk::Entry& campo(const std::string& pista, const std::string& nombre, int maximo) {
  auto& entrada = *Gtk::make_managed<Gtk::Entry>();
  entrada.set_name(nombre);
  entrada.set_placeholder_text(pista);
  entrada.get_accessible()->set_name(pista);
  // maximo must not be negative: the cast would turn -1 into the largest size_t.
  limitarEnUtf16(entrada, static_cast<std::size_t>(maximo));
  return entrada;
}

// Call it once per button, since each call connects another click handler to enviar.
Gtk::Widget& cuerpo(Gtk::Box& columna, Gtk::Button& enviar, const std::string& nombre, std::function<void()> alEnviar,
                    int anchoMaximo) {
  enviar.set_name(nombre);
  enviar.set_image_from_icon_name("document-send-symbolic", Gtk::ICON_SIZE_LARGE_TOOLBAR);
  enviar.get_style_context()->add_class("suggested-action");
  enviar.get_style_context()->add_class("zavilo-flotante");
  enviar.set_size_request(56, 56);
  enviar.set_halign(Gtk::ALIGN_END);
  enviar.set_valign(Gtk::ALIGN_END);
  enviar.set_margin_end(16);
  enviar.set_margin_bottom(16);
  enviar.signal_clicked().connect(std::move(alEnviar));
  auto& desplazable = *Gtk::make_managed<Gtk::ScrolledWindow>();
  // Only the height scrolls; the form asks for at least the minimum width of its column.
  desplazable.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  // Zero and the default of -1 leave the column uncapped; 600 would wrap it in a container limited
  // to 600.
  if (anchoMaximo > 0) {
    auto& centrada = *Gtk::make_managed<AnchoLimitado>(anchoMaximo);
    centrada.add(columna);
    desplazable.add(centrada);
  } else {
    desplazable.add(columna);
  }
  // The button floats over the form; the column keeps room for it at its end.
  auto& capas = *Gtk::make_managed<Gtk::Overlay>();
  capas.add(desplazable);
  capas.add_overlay(enviar);
  return capas;
}

OpcionesDeCalendario opcionesDeFecha(const std::string& ayuda, const RangoDeDias& dias) {
  OpcionesDeCalendario opciones;
  opciones.ayuda = ayuda;
  opciones.aceptar = "Listo";
  opciones.primera = FechaLocal{dias.primero.year, dias.primero.month, dias.primero.day};
  opciones.ultima = FechaLocal{dias.ultimo.year, dias.ultimo.month, dias.ultimo.day};
  return opciones;
}

// The handler needs its own connection, which exists only once connect returns, so both reach it
// through shared storage. It disconnects on the first map, and later ones no longer move the
// focus.
void enfocarAlAbrir(Gtk::Widget& campo) {
  // Only the first showing: a picker or a page over the form leaves the
  // focus where the person put it.
  auto conexion = std::make_shared<sigc::connection>();
  *conexion = campo.signal_map().connect([&campo, conexion] {
    conexion->disconnect();
    campo.grab_focus();
  });
}

// Tooltip and accessible name get the same text, so a screen reader also learns what a disabled
// button is waiting for.
void ponerEnviable(Gtk::Button& boton, bool enviable, const std::string& listo, const std::string& falta) {
  boton.set_sensitive(enviable);
  boton.set_tooltip_text(enviable ? listo : falta);
  boton.get_accessible()->set_name(enviable ? listo : falta);
}

}  // namespace zavilo::formularios
