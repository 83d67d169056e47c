// Renders one named view of the shared UI to a PNG, for review by eye:
//   zavilo-vistas <nombre> <salida.png> [claro|oscuro|alto]
// Run it on a display (scripts/screenshots.sh starts Xvfb). With no
// arguments it lists the names.

#include <cstdio>
#include <functional>
#include <map>
#include <string>

#include <gtkmm/button.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>

#include "core/navegacion/navegacion_segura.h"
#include "core/navegacion/navegador.h"
#include "core/utils/css_de_tema.h"
#include "core/widgets/adaptativo.h"
#include "core/widgets/lista_bajo_demanda.h"
#include "core/widgets/proteger_cambios.h"
#include "core/widgets/texto_con_links.h"
#include "core/widgets/toaster.h"
#include "core/widgets/vistas_pequenas.h"
#include "core/preferences/preferences.h"
#include "features/workspace/presentation/contenidos/mapa.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"
#include "features/workspace/presentation/views/workspace_view.h"
#include "features/workspace/presentation/widgets/chat_message_bubble.h"
#include "screens/mensajes_de_muestra.h"
#include "widget_support/arnes.h"

namespace zavilo {
namespace {

namespace t = zavilo::testing;

// Start alignment keeps the button at its natural size instead of filling the window. The margins
// move it away from the corner, which leaves room around it when a view uses it as an anchor.
Gtk::Button& boton(const char* texto) {
  auto* b = Gtk::make_managed<Gtk::Button>(texto);
  b->set_name("abrir");
  b->set_halign(Gtk::ALIGN_START);
  b->set_valign(Gtk::ALIGN_START);
  b->set_margin_start(40);
  b->set_margin_top(120);
  return *b;
}

// The label is managed, so the container that takes it frees it. It is returned hidden, as GTK 3
// creates widgets, and the caller has to show it.
Gtk::Label& texto(const char* valor) {
  auto* l = Gtk::make_managed<Gtk::Label>(valor);
  l->set_margin_start(16);
  l->set_margin_end(16);
  l->set_margin_top(8);
  l->set_margin_bottom(8);
  l->set_xalign(0);
  return *l;
}

// Builds a list row from its key, which must be a number or std::stoi throws. The number sets the
// height, so that rows differ: key "5" gives 5 % 3 = 2 extra lines, three in all, and being odd it
// gets the "zavilo-superficie" background.
Gtk::Widget& fila(const std::string& clave) {
  const int n = std::stoi(clave);
  std::string valor = "Mensaje " + clave;
  for (int i = 0; i < n % 3; ++i) valor += "\nuna línea más";
  auto& l = texto(valor.c_str());
  l.get_style_context()->add_class(n % 2 ? "zavilo-superficie" : "zavilo-fondo");
  return l;
}

// A window size and the step that fills it. main calls armar once, with the window already shown
// and raiz as the navigator's root; a view either opens something over raiz or replaces the whole
// content.
struct Vista {
  int ancho, alto;
  std::function<void(Navegador&, Gtk::Widget& raiz)> armar;
};

// The demo workspace's screen with its first chat open; the panes' widths
// come from a preferences file of its own, not the user's.
void workspaceDeMuestra(Navegador& n) {
  // Has to come before the view is built, so that whatever it reads or saves goes to this file.
  // The path is fixed, so a later run finds what an earlier one left there.
  Preferences::useFileForTesting(std::string(g_get_tmp_dir()) + "/zavilo-vistas-preferencias.json");
  auto* vista = Gtk::make_managed<WorkspaceView>(nullptr, nullptr, nullptr, true);
  n.reemplazarTodo(*vista);
  const auto chats = vista->controller().chatsVisibles();
  // Taking the first visible chat avoids tying the picture to a given id. With no chats the screen
  // stays as it opened.
  if (!chats.empty()) vista->onChatSelected(json::text(*chats.front(), "id"));
}

// Built on the first call and kept for the whole run, so the iterator main holds stays valid. The
// map sorts by name, which is also the order of the printed list.
const std::map<std::string, Vista>& vistas() {
  static const std::map<std::string, Vista> todas{
      {"confirmacion", {800, 600, [](Navegador&, Gtk::Widget& raiz) {
         // Nobody waits for the answer here: the view returns at once and main takes the picture
         // with the question still open.
         spawn(confirmarAdaptativo(raiz, "¿Bloquear a Ana?", "No te va a poder escribir ni llamar.", "Bloquear",
                                   true, "confirmar-accion"), "[vistas] ");
       }}},
      {"toast", {800, 600, [](Navegador& n, Gtk::Widget&) {
         Toaster::of(n).mostrar("Se archivó el chat", {.accion = "Deshacer", .descripcion = "Lo encontrás en Archivados."});
       }}},
      {"toast-error", {800, 600, [](Navegador& n, Gtk::Widget&) {
         Toaster::of(n).mostrar("No se creó la columna", {.descripcion = "Revisá la conexión y probá de nuevo.",
                                                          .error = true});
       }}},
      {"estado-vacio", {600, 500, [](Navegador& n, Gtk::Widget&) {
         n.reemplazarTodo(*Gtk::make_managed<EmptyState>(OpcionesDeEstadoVacio{
             .icono = "mail-unread-symbolic", .titulo = "Todavía no hay chats",
             .mensaje = "Cuando alguien te escriba, su chat aparece acá.", .accion = "Nuevo chat",
             .alAccionar = [] {}, .accionSecundaria = "Invitar a alguien", .alAccionSecundaria = [] {}}));
       }}},
      {"estado-vacio-compacto", {400, 200, [](Navegador& n, Gtk::Widget&) {
         // Packed to shrink in a vertical box, the compact state keeps its own height instead of
         // stretching over the whole window.
         auto* caja = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
         caja->pack_start(*Gtk::make_managed<EmptyState>(OpcionesDeEstadoVacio{
             .titulo = "Sin tareas", .mensaje = "Las tareas del grupo aparecen acá.", .accion = "Nueva tarea",
             .alAccionar = [] {}, .compacto = true}), Gtk::PACK_SHRINK);
         caja->show_all();
         n.reemplazarTodo(*caja);
       }}},
      {"menu-anclado", {1000, 600, [](Navegador&, Gtk::Widget& raiz) {
         // The menu receives a function that builds its content, not a finished widget. The button
         // serves as the anchor.
         spawn(mostrarMenuAdaptativo(raiz, []() -> Gtk::Widget& {
                 auto* c = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
                 for (const char* o : {"Fotos", "Cámara", "Documento", "Encuesta"}) c->pack_start(texto(o));
                 c->show_all();
                 return *c;
               }, 240, {.ancla = &raiz}), "[vistas] ");
       }}},
      {"hoja-de-acciones", {700, 600, [](Navegador&, Gtk::Widget& raiz) {
         spawn(elegirAccionAdaptativa<int>(raiz, {{1, "Ver foto", "image-x-generic-symbolic"},
                                                  {2, "Cambiar foto", "camera-photo-symbolic"},
                                                  {3, "Quitar foto", "user-trash-symbolic", true}},
                                           "Foto del grupo"), "[vistas] ");
       }}},
      {"tarea-sin-guardar", {800, 600, [](Navegador&, Gtk::Widget& raiz) {
         spawn(preguntarSiDescartar(raiz, true, true), "[vistas] ");
       }}},
      {"lista-invertida", {420, 600, [](Navegador& n, Gtk::Widget&) {
         auto* lista = Gtk::make_managed<ListaBajoDemanda>(fila, 40, true);
         std::vector<std::string> claves;
         // The list receives ten thousand keys, "0" to "9999", and fila as the way to turn a key
         // into a row, so no row is built here.
         for (int i = 0; i < 10000; ++i) claves.push_back(std::to_string(i));
         lista->ponerClaves(claves);
         n.reemplazarTodo(*lista);
       }}},
      {"pequenas", {400, 200, [](Navegador& n, Gtk::Widget&) {
         auto* caja = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 24);
         caja->set_margin_start(24);
         caja->set_margin_top(24);
         auto* icono = Gtk::make_managed<Gtk::Image>();
         icono->set_from_icon_name("mail-unread-symbolic", Gtk::ICON_SIZE_LARGE_TOOLBAR);
         auto* insignia = Gtk::make_managed<InsigniaDeNoLeidos>(*icono, "#ffffff");
         // A three-digit count shows how the badge copes with a wide number.
         insignia->ponerCantidad(128);
         caja->pack_start(*insignia, Gtk::PACK_SHRINK);
         caja->pack_start(*Gtk::make_managed<FlorDestacado>(false, 48), Gtk::PACK_SHRINK);
         caja->pack_start(*Gtk::make_managed<FlorDestacado>(true, 48, "#a34a0e"), Gtk::PACK_SHRINK);
         caja->pack_start(*Gtk::make_managed<ErrorAmable>(), Gtk::PACK_SHRINK);
         caja->show_all();
         n.reemplazarTodo(*caja);
       }}},
      {"burbujas", {1200, 1000, [](Navegador& n, Gtk::Widget&) {
         contenidos::usarServidorDeTeselas("");  // the map's background only: nothing leaves the machine
         const auto mensajes = muestras::mensajesDeMuestra();
         auto& columnas = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 16);
         Gtk::Box* columna = nullptr;
         for (std::size_t i = 0; i < mensajes.size(); ++i) {
           // Starts a column every six messages. The twelve samples make two columns, at indexes 0
           // and 6, and index 0 ensures that columna is set before its first use.
           if (i % 6 == 0) {
             columna = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
             columnas.pack_start(*columna, true, true);
           }
           EntradasDeBurbuja e;
           e.message = Message::fromMap(mensajes[i]);
           // The window's 1200 px, less two borders of 12 and a gap of 16, leave 1160 for both
           // columns, so two bubbles of 420 fit side by side.
           e.acciones.contenido.anchoMaximo = 420;
           columna->pack_start(*Gtk::make_managed<ChatMessageBubble>(std::move(e)), false, false);
         }
         columnas.set_border_width(12);
         columnas.show_all();
         n.reemplazarTodo(columnas);
       }}},
      {"workspace-escritorio", {1280, 760, [](Navegador& n, Gtk::Widget&) { workspaceDeMuestra(n); }}},
      {"workspace-tablet", {800, 760, [](Navegador& n, Gtk::Widget&) { workspaceDeMuestra(n); }}},
      {"workspace-telefono", {420, 760, [](Navegador& n, Gtk::Widget&) { workspaceDeMuestra(n); }}},
      {"texto-con-links", {500, 200, [](Navegador& n, Gtk::Widget&) {
         // A comma follows the first address and a full stop the second, so the picture shows
         // where each link ends.
         auto* l = Gtk::make_managed<TextoConLinks>(
             "La minuta está en https://docs.ejemplo.com/minuta, y el tablero en http://tablero.ejemplo.com.", true);
         l->set_margin_start(16);
         l->set_margin_end(16);
         l->show();
         n.reemplazarTodo(*l);
       }}},
  };
  return todas;
}

// Any other name, a misspelt one included, falls back to the light colours without an error.
const ZaviloColors& colores(const std::string& tema) {
  if (tema == "oscuro") return ZaviloColors::dark();
  if (tema == "alto") return ZaviloColors::altoContraste();
  return ZaviloColors::light();
}

}  // namespace
}  // namespace zavilo

// Exits with 0 when the picture is saved or the names were asked for, 1 when the PNG can't be
// written, and 2 for missing arguments, an unknown view or no display.
int main(int argc, char** argv) {
  using namespace zavilo;
  if (argc < 3) {
    for (const auto& [nombre, vista] : vistas()) std::printf("%s\n", nombre.c_str());
    // A bare call is a request for the list and succeeds. A view name without an output path
    // prints the same list but counts as a mistake.
    return argc == 1 ? 0 : 2;
  }
  auto it = vistas().find(argv[1]);
  // The name is checked first, so a wrong one is reported without starting GTK. Everything below
  // needs GTK running, the default screen included.
  if (it == vistas().end() || !t::iniciarGtk()) {
    std::fprintf(stderr, "zavilo-vistas: unknown view or no display: %s\n", argv[1]);
    return 2;
  }
  auto tema = Gtk::CssProvider::create();
  tema->load_from_data(cssDeTema(colores(argc > 3 ? argv[3] : "claro")));
  // One step above the application priority, so these rules win over any provider added at that
  // level.
  Gtk::StyleContext::add_provider_for_screen(Gdk::Screen::get_default(), tema,
                                             GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
  t::VentanaDePrueba ventana(it->second.ancho, it->second.alto);
  auto& navegador = *Gtk::make_managed<Navegador>();
  Gtk::Button& raiz = boton("Abrir");
  navegador.ponerRaiz(raiz);
  ventana.mostrar(navegador);
  // Runs only after the navigator is in a shown window, because dialogs, menus and toasts open
  // over content that is already in place.
  it->second.armar(navegador, raiz);
  for (int i = 0; i < 10; ++i) t::dejarDibujar();
  // The condition never holds, so this is a plain pause that lasts until the 300 ms run out.
  t::esperarHasta([] { return false; }, std::chrono::milliseconds(300));  // let layers lay out
  // The picture is taken from the navigator, not from the window around it.
  return t::guardarPng(navegador, argv[2]) ? 0 : 1;
}
