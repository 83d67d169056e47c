// Help, theme and notification settings.

#include <gtkmm/expander.h>
#include <gtkmm/image.h>
#include <gtkmm/switch.h>

#include "core/apariencia/theme_controller.h"
#include "core/desktop/desktop_notifier.h"
#include "core/navegacion/navegacion_segura.h"
#include "core/widgets/adaptativo.h"
#include "features/workspace/presentation/pantalla/atajos.h"
#include "features/workspace/presentation/reglas_de_paneles/reglas_de_paneles.h"
#include "features/workspace/presentation/widgets/dialogos/piezas.h"
#include "features/workspace/presentation/widgets/dialogos/workspace_dialogs.h"

namespace zavilo {
namespace {

// An expandable section, collapsed at first.
Gtk::Expander& seccion(const std::string& titulo, const std::string& nombre, Gtk::Widget& contenido) {
  auto* expander = Gtk::make_managed<Gtk::Expander>(titulo);
  expander->set_name(nombre);
  expander->set_expanded(false);
  expander->get_style_context()->add_class("zavilo-tinta");
  // The margins belong to the content, not to the expander, so the extra space appears only while
  // the section is open.
  contenido.set_margin_top(6);
  contenido.set_margin_bottom(6);
  expander->add(contenido);
  return *expander;
}

Gtk::Widget& atajos() {
  auto* filas = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  for (const auto& [combinacion, descripcion] : pantalla::listaDeAtajos()) {
    auto* fila = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    fila->set_name("atajo");
    fila->pack_start(etiqueta(descripcion, {"zavilo-apagado"}), Gtk::PACK_EXPAND_WIDGET);
    Gtk::Label& teclas = etiqueta(combinacion, {"zavilo-tinta"});
    // The key combination stays on one line, while the description beside it takes the remaining
    // width.
    teclas.set_line_wrap(false);
    fila->pack_end(teclas, Gtk::PACK_SHRINK);
    filas->pack_start(*fila, Gtk::PACK_SHRINK);
  }
  return *filas;
}

// A dialog with one closing button; answers when it closes.
Task<> abrirConBoton(Gtk::Widget& contexto, TarjetaDeDialogo dialogo, const std::string& texto,
                     const std::string& nombre) {
  // Without a navigator there is nowhere to open the dialog, so the task ends at once and the
  // caller continues as if it had been closed.
  Navegador* navegador = Navegador::de(contexto);
  if (!navegador) co_return;
  Gtk::Button& cerrar = boton(texto, nombre, {"zavilo-texto"});
  // Captures the managed button itself, not a local variable, so the reference stays good while
  // the coroutine is suspended.
  cerrar.signal_clicked().connect([&cerrar] { cerrarSiSigueAbierta(cerrar); });
  dialogo.botones->pack_start(cerrar, Gtk::PACK_SHRINK);
  // Shows everything packed so far, so callers must add their content first. Widgets marked
  // no-show-all keep the visibility they already have.
  dialogo.tarjeta->show_all();
  co_await navegador->abrir(Capa::dialogo, *dialogo.tarjeta);
}

// Puts `contenido` in the dialog's card, under its title.
void debajoDelTitulo(TarjetaDeDialogo& dialogo, Gtk::Widget& contenido) {
  dialogo.tarjeta->pack_start(contenido, Gtk::PACK_SHRINK);
  // `pack_start` puts the content after what the card already holds; index 1 then moves it to
  // second place, right behind the title at 0.
  dialogo.tarjeta->reorder_child(contenido, 1);
}

// The theme rows; they draw themselves again when the choice changes.
class FilasDeTema : public Gtk::Box {
 public:
  // Keeps a reference to the controller, which must outlive this widget. A click only calls
  // `setTema`; the marks change through the listener, so a choice made elsewhere while the dialog
  // is open shows here too.
  explicit FilasDeTema(ThemeController& tema) : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), tema_(tema) {
    for (TemaZavilo opcion : {TemaZavilo::claro, TemaZavilo::oscuro, TemaZavilo::altoContraste, TemaZavilo::sistema}) {
      auto* marca = Gtk::make_managed<Gtk::Image>();
      marca->set_from_icon_name("object-select-symbolic", Gtk::ICON_SIZE_BUTTON);
      marca->set_pixel_size(18);
      // The `show_all` that opens the dialog would otherwise reveal the check mark on all four
      // rows; `marcar` alone decides which one is visible.
      marca->set_no_show_all(true);
      // `etiqueta` here is the overload that gives a theme's label, not the one that builds a
      // `Gtk::Label`.
      Gtk::Box& contenido = filaConIcono(std::string(icono(opcion)), std::string(etiqueta(opcion)), false, marca);
      auto* fila = Gtk::make_managed<Gtk::Button>();
      fila->set_relief(Gtk::RELIEF_NONE);
      fila->set_name("tema-" + std::string(clave(opcion)));
      fila->add(contenido);
      // `opcion` is captured by value because the loop variable is gone by the time of the click.
      fila->signal_clicked().connect([this, opcion] { tema_.setTema(opcion); });
      pack_start(*fila, Gtk::PACK_SHRINK);
      filas_.push_back({opcion, marca, fila});
    }
    escucha_ = tema_.addListener([this] { marcar(); });
    // The listener reports only later changes, so the current theme has to be marked once by hand.
    marcar();
  }

 private:
  // The pointers do not own: both widgets are managed and live inside the box, which keeps them as
  // long as this list is used.
  struct Fila {
    TemaZavilo opcion;
    Gtk::Image* marca;
    Gtk::Button* boton;
  };
  // Visits all the rows, not just the new choice, so that the previous one loses its mark and
  // colour.
  void marcar() {
    for (const Fila& fila : filas_) {
      const bool actual = fila.opcion == tema_.tema();
      fila.marca->set_visible(actual);
      auto estilo = fila.boton->get_style_context();
      // The current choice in the accent colour, with its check mark.
      if (actual) estilo->add_class("zavilo-texto");
      else estilo->remove_class("zavilo-texto");
      // Colour and check mark say nothing to a screen reader, so the chosen row's name carries ",
      // elegido" after its label, and loses it again when another is chosen.
      fila.boton->get_accessible()->set_name(std::string(etiqueta(fila.opcion)) + (actual ? ", elegido" : ""));
    }
  }

  ThemeController& tema_;
  std::vector<Fila> filas_;
  // Declared last and so destroyed first: the listener is disconnected before `filas_`, which it
  // reads, goes away.
  ScopedConnection escucha_;
};

}  // namespace

// Builds the whole content before opening, then stays suspended until the dialog closes.
Task<> WorkspaceDialogs::showHelp(Gtk::Widget& contexto) {
  TarjetaDeDialogo dialogo = armarDialogo("dialogo-ayuda", "Ayuda de Zavilo", "");
  auto* lista = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  // A minimum width of 320 with the natural height, so the card's height can follow the sections
  // as they open and close.
  lista->set_size_request(320, -1);
  lista->pack_start(seccion("Atajos de teclado", "ayuda-atajos", atajos()), Gtk::PACK_SHRINK);
  lista->pack_start(
      seccion("¿Cómo crear un grupo de trabajo?", "ayuda-grupo",
              etiqueta("Tocá \"Nuevo chat\", elegí \"Nuevo grupo de trabajo\", ponele un nombre y marcá los contactos "
                       "que querés invitar.",
                       {"zavilo-apagado"})),
      Gtk::PACK_SHRINK);
  lista->pack_start(seccion("¿Cómo enviar notas de voz?", "ayuda-notas",
                            etiqueta("Mantené apretado el micrófono de la barra de escritura para grabar. Deslizá a "
                                     "la izquierda para cancelar o soltá para enviar.",
                                     {"zavilo-apagado"})),
                    Gtk::PACK_SHRINK);
  debajoDelTitulo(dialogo, *lista);
  co_await abrirConBoton(contexto, dialogo, "Cerrar", "ayuda-cerrar");
}

// A theme applies as soon as its row is clicked; "Listo" only closes, and there is no way back
// except choosing the former theme again. `tema` must stay alive until the task ends.
Task<> WorkspaceDialogs::showThemeSettings(Gtk::Widget& contexto, ThemeController& tema) {
  TarjetaDeDialogo dialogo = armarDialogo("dialogo-tema", "Tema", "");
  debajoDelTitulo(dialogo, *Gtk::make_managed<FilasDeTema>(tema));
  co_await abrirConBoton(contexto, dialogo, "Listo", "tema-listo");
}

// Picks one of three contents: a switch when on a desktop that accepts notifications, a note about
// the tray icon when on one that does not, and directions to the phone's settings otherwise. The
// choice is made once, at opening, and does not follow later changes.
Task<> WorkspaceDialogs::showNotificationsSettings(Gtk::Widget& contexto, bool escritorio,
                                                   DesktopNotifier& notificador) {
  TarjetaDeDialogo dialogo = armarDialogo("dialogo-notificaciones", "Notificaciones", "");
  auto* cuerpo = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  // `escritorio` is tested first, so off the desktop the notifier is not asked at all.
  if (escritorio && notificador.aceptadas()) {
    auto* fila = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    auto* textos = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    textos->pack_start(etiqueta("Notificaciones de escritorio", {"zavilo-tinta"}), Gtk::PACK_SHRINK);
    textos->pack_start(etiqueta("Avisar los mensajes nuevos cuando Zavilo no está en primer plano", {"zavilo-apagado"}),
                       Gtk::PACK_SHRINK);
    auto* interruptor = Gtk::make_managed<Gtk::Switch>();
    interruptor->set_name("notificaciones-escritorio");
    interruptor->set_valign(Gtk::ALIGN_CENTER);
    // The state is set before the handler is connected, so that showing the current setting does
    // not write it back to the notifier.
    interruptor->set_active(notificador.activadas());
    interruptor->get_accessible()->set_name("Notificaciones de escritorio");
    // Listening to the property rather than to clicks catches the change however it is made: by
    // pointer, keyboard or code. The notifier is held by pointer and must outlive the dialog.
    interruptor->property_active().signal_changed().connect(
        [interruptor, n = &notificador] { n->setActivadas(interruptor->get_active()); });
    fila->pack_start(*textos, Gtk::PACK_EXPAND_WIDGET);
    fila->pack_end(*interruptor, Gtk::PACK_SHRINK);
    cuerpo->pack_start(*fila, Gtk::PACK_SHRINK);
  } else {
    // Only the text depends on the platform; the label keeps one name in both cases, so it can be
    // found by it either way.
    Gtk::Label& texto = etiqueta(escritorio ? "Este equipo no está mostrando las notificaciones de Zavilo. Mientras "
                                              "tanto, el ícono de la bandeja se marca cuando llega un mensaje."
                                            : "Las notificaciones las maneja el teléfono: para activarlas o apagarlas, "
                                              "entrá a los ajustes del sistema, en Apps → Zavilo → Notificaciones.",
                                 {"zavilo-apagado"});
    texto.set_name("notificaciones-explicacion");
    cuerpo->pack_start(texto, Gtk::PACK_SHRINK);
  }
  // Added after the branches, so the hint about muting a single chat closes the dialog's body in
  // all three cases.
  cuerpo->pack_start(etiqueta("Para dejar de recibir avisos de un chat, usá «Silenciar» en su menú.",
                              {"zavilo-apagado"}),
                     Gtk::PACK_SHRINK);
  cuerpo->set_size_request(320, -1);
  debajoDelTitulo(dialogo, *cuerpo);
  co_await abrirConBoton(contexto, dialogo, "Listo", "notificaciones-listo");
}

}  // namespace zavilo
