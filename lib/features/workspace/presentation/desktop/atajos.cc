/*
 * Turns GDK key events into the logical keys the shortcuts work with, and builds the dialog that
 * lists those shortcuts. The reader remembers which physical keys are down, so it has to be given
 * releases as well as presses; without the releases, a second press of a key would count as a
 * repeat. The dialog takes its rows from the shared shortcut list and opens through the navigator
 * found from the given widget.
 */
#include "features/workspace/presentation/desktop/atajos.h"

#include "core/navegacion/navegacion_segura.h"
#include "core/navegacion/navegador.h"
#include "core/runtime/task.h"
#include "core/widgets/adaptativo.h"

#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <glibmm/markup.h>

namespace zavilo {

pantalla::EventoDeTecla LectorDeTeclas::leer(const GdkEventKey& evento) {
  pantalla::EventoDeTecla leido;
  if (evento.type == GDK_KEY_RELEASE) {
    // Tracked by hardware keycode because the keyval of one key can change while it is held, for
    // instance when Shift goes up first.
    apretadas_.erase(evento.hardware_keycode);
    leido.soltada = true;
  } else {
    // insert reports false in `second` for a code already held: press, press, release, press reads
    // as first, repeat, release, first.
    leido.repeticion = !apretadas_.insert(evento.hardware_keycode).second;
  }
  switch (evento.keyval) {
    case GDK_KEY_Tab:
    case GDK_KEY_ISO_Left_Tab:
    case GDK_KEY_KP_Tab:
      leido.tecla = pantalla::Tecla::tab;
      return leido;
    case GDK_KEY_Page_Down:
    case GDK_KEY_KP_Page_Down:
      leido.tecla = pantalla::Tecla::avancePagina;
      return leido;
    case GDK_KEY_Page_Up:
    case GDK_KEY_KP_Page_Up:
      leido.tecla = pantalla::Tecla::retrocesoPagina;
      return leido;
    case GDK_KEY_Escape:
      leido.tecla = pantalla::Tecla::escape;
      return leido;
    case GDK_KEY_KP_Divide:
      leido.caracter = U'/';
      return leido;
    default:
      break;
  }
  // The digits of the main row only: the keypad's give no chat.
  if (evento.keyval >= GDK_KEY_KP_0 && evento.keyval <= GDK_KEY_KP_9) return leido;
  // Lower-casing makes K typed with Shift or Caps Lock give the same 'k'; a key with no character
  // gives 0.
  leido.caracter = gdk_keyval_to_unicode(gdk_keyval_to_lower(evento.keyval));
  return leido;
}

void mostrarAtajos(Gtk::Widget& contexto) {
  Navegador* navegador = Navegador::de(contexto);
  if (navegador == nullptr) return;
  TarjetaDeDialogo dialogo = armarDialogo("dialogo-atajos", "Atajos de teclado", "");
  auto* filas = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  filas->set_size_request(420, -1);
  for (const auto& [teclas, descripcion] : pantalla::listaDeAtajos()) {
    auto* fila = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 16);
    fila->set_margin_top(6);
    fila->set_margin_bottom(6);
    auto* texto = Gtk::make_managed<Gtk::Label>(descripcion);
    texto->set_halign(Gtk::ALIGN_START);
    texto->set_xalign(0);
    fila->pack_start(*texto, Gtk::PACK_EXPAND_WIDGET);
    auto* clave = Gtk::make_managed<Gtk::Label>();
    // Escaped because the text goes in as markup, where a bare < or & would break the parse.
    clave->set_markup("<span weight=\"600\">" + Glib::Markup::escape_text(teclas) + "</span>");
    fila->pack_end(*clave, Gtk::PACK_SHRINK);
    filas->pack_start(*fila, Gtk::PACK_SHRINK);
  }
  dialogo.tarjeta->pack_start(*filas, Gtk::PACK_SHRINK);
  dialogo.tarjeta->reorder_child(*filas, 1);
  auto* cerrar = Gtk::make_managed<Gtk::Button>("Cerrar");
  cerrar->set_name("atajos-cerrar");
  cerrar->signal_clicked().connect([cerrar] { cerrarSiSigueAbierta(*cerrar); });
  dialogo.botones->pack_end(*cerrar, Gtk::PACK_SHRINK);
  dialogo.tarjeta->show_all();
  spawn(navegador->abrir(Capa::dialogo, *dialogo.tarjeta), "[atajos] ");
  cerrar->grab_focus();
}

}  // namespace zavilo
