/*
 * Builds the feed's block of notices as a fresh widget tree: a header button with the title and,
 * below it, either a preview of the last notice or one line per notice. The block keeps no open or
 * closed state; both come in as arguments, and a tap only runs the caller's callback.
 */
#include "features/workspace/presentation/widgets/bloque_de_avisos.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/stylecontext.h>

#include "features/workspace/presentation/feed/avisos_y_escritura.h"

namespace zavilo {

// The label is managed, so the container it is packed into takes ownership of it.
Gtk::Label& chipDelFeed(const std::string& texto, const char* clase, const char* nombre) {
  auto* label = Gtk::make_managed<Gtk::Label>(texto);
  label->set_name(nombre);
  label->get_style_context()->add_class(clase);
  return *label;
}

// The list must not be empty while the block is closed, because the preview reads its last
// element. The list is used only during the call.
Gtk::Widget& bloqueDeAvisos(const std::vector<const Json*>& avisos, bool abierto, bool forzado,
                            const ZonaHoraria& zona, std::function<void()> alTocar) {
  auto& bloque = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  bloque.set_name("bloque-de-avisos");
  bloque.get_style_context()->add_class("zavilo-bloque-de-avisos");
  auto& cabecera = *Gtk::make_managed<Gtk::Button>();
  auto& titulos = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  titulos.pack_start(chipDelFeed(feed::tituloDeAvisos(avisos), "zavilo-titulo", "titulo-de-avisos"), false, false);
  if (!abierto) {
    auto& previa = chipDelFeed(json::text(*avisos.back(), "text"), "zavilo-vista-previa", "previa-de-avisos");
    previa.set_ellipsize(Pango::ELLIPSIZE_END);
    previa.set_xalign(0);
    titulos.pack_start(previa, false, false);
  }
  titulos.set_halign(Gtk::ALIGN_START);
  cabecera.add(titulos);
  cabecera.set_name("cabecera-de-avisos");
  cabecera.set_relief(Gtk::RELIEF_NONE);
  // An insensitive button emits no clicks, so a forced block never runs alTocar.
  cabecera.set_sensitive(!forzado);
  cabecera.get_accessible()->set_name(feed::tituloDeAvisos(avisos));
  cabecera.signal_clicked().connect(std::move(alTocar));
  bloque.pack_start(cabecera, false, false);
  if (abierto) {
    for (const Json* aviso : avisos) {
      // Two spaces separate the text from its clock label, which is given both the optional
      // timestamp and the notice's own time text.
      auto& linea = chipDelFeed(json::text(*aviso, "text") + "  " +
                                    clockLabel(json::optionalInteger(*aviso, "createdAtMs"),
                                               json::text(*aviso, "time"), zona),
                                "zavilo-aviso-abierto", "aviso");
      linea.set_xalign(0);
      linea.set_line_wrap(true);
      bloque.pack_start(linea, false, false);
    }
  }
  return bloque;
}

}  // namespace zavilo
