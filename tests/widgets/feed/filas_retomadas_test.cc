// A row the feed takes back from one chat's message for another chat's
// shows what a row built for the new message alone shows: every visible
// widget with its texts, classes, sizes, tooltips and accessible names, the
// tints of the selection, the open menu and the search hit, and the islands;
// and its buttons act on the new message. Rows of one mold are given the new
// message in the widgets they have, the others are built anew.

#include <gtest/gtest.h>
#include <gtkmm/label.h>

#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "features/workspace/presentation/widgets/pie_dibujado.h"
#include "features/workspace/presentation/widgets/remitente_dibujado.h"
#include "widgets/feed/feed_fixture.h"

namespace zavilo {
namespace {

using testing::buscar;
using testing::kInicio;

// One day in milliseconds, 86,400,000, the unit of createdAtMs.
constexpr std::int64_t kDia = 24 * 3600 * 1000;

// The change runs last, over a complete read text message, so a case states only what sets it
// apart and can override any default.
Json mensaje(const std::string& id, bool mio, std::function<void(Json&)> cambiar = nullptr) {
  Json m = {{"id", id},        {"type", "text"},  {"text", "Texto de " + id}, {"sender", mio ? "Yo" : "Ana"},
            {"senderId", mio ? "yo" : "ana"}, {"isMe", mio}, {"createdAtMs", kInicio}, {"status", "read"}};
  if (cambiar) cambiar(m);
  return m;
}

// A widget as a person and a screen reader meet it, and what it holds that is shown.
void retratar(GtkWidget* w, bool raiz, std::vector<std::string>& lineas) {
  // A hidden widget is left out with all it holds, so a retaken row may keep hidden leftovers that
  // a new row lacks.
  if (!gtk_widget_get_visible(w)) return;
  std::ostringstream linea;
  linea << G_OBJECT_TYPE_NAME(w) << " '" << gtk_widget_get_name(w) << "'";
  // The caller owns the list but not the strings in it, so the names are copied and only the list
  // is freed.
  GList* clases = gtk_style_context_list_classes(gtk_widget_get_style_context(w));
  std::vector<std::string> nombres;
  for (GList* c = clases; c; c = c->next) nombres.emplace_back(static_cast<const char*>(c->data));
  g_list_free(clases);
  // Sorted, because a retaken row may have gained its classes in another order than a new one.
  std::sort(nombres.begin(), nombres.end());
  for (const auto& clase : nombres) linea << " ." << clase;
  GtkAllocation caja;
  gtk_widget_get_allocation(w, &caja);
  // The row's own position is left out, as it belongs to the feed around it; the places of the
  // widgets inside it do count.
  if (!raiz) linea << " @" << caja.x << "," << caja.y;
  linea << " " << caja.width << "x" << caja.height;
  if (GTK_IS_LABEL(w)) linea << " «" << gtk_label_get_label(GTK_LABEL(w)) << "»";
  if (gchar* ayuda = gtk_widget_get_tooltip_text(w)) {
    linea << " ayuda=" << ayuda;
    g_free(ayuda);
  }
  // Noted apart from the text, since a widget can have its tooltip turned on without holding any
  // tooltip text.
  if (gtk_widget_get_has_tooltip(w)) linea << " con-ayuda";
  AtkObject* accesible = gtk_widget_get_accessible(w);
  if (const char* nombre = atk_object_get_name(accesible); nombre && *nombre) linea << " a11y=" << nombre;
  if (const char* texto = atk_object_get_description(accesible); texto && *texto) linea << " (" << texto << ")";
  // The C++ wrapper is needed to recognise the drawn widgets below, whose texts and colour are
  // read from the objects themselves rather than from labels.
  Gtk::Widget* widget = Glib::wrap(w);
  if (auto* pie = dynamic_cast<PieDibujado*>(widget)) {
    for (const auto& texto : PieDibujado::textosDe(pie->vista())) linea << " [" << texto << "]";
    if (pie->vista().destacado) linea << " [flor]";
  }
  if (auto* remitente = dynamic_cast<RemitenteDibujado*>(widget)) {
    linea << " de=" << remitente->nombre() << " color=" << (remitente->color() ? *remitente->color() : 0u);
  }
  // A parent's line goes in before its children's, so comparing two lists also compares the order
  // of the widgets.
  lineas.push_back(linea.str());
  if (!GTK_IS_CONTAINER(w)) return;
  // Unlike a foreach, forall also visits a container's internal children. The callback is a plain
  // C function and can't capture, so the list travels as its data pointer.
  gtk_container_forall(
      GTK_CONTAINER(w),
      [](GtkWidget* hijo, gpointer datos) { retratar(hijo, false, *static_cast<std::vector<std::string>*>(datos)); },
      &lineas);
}

std::vector<std::string> retrato(Gtk::Widget& fila) {
  std::vector<std::string> lineas;
  retratar(fila.gobj(), true, lineas);
  return lineas;
}

// How the chats are shown: free (the old row under the pointer with its
// menu open, then the new one's menu open and the search on it), with the
// new message selected, or with no tint, menu or pointer at all (nothing
// restyles the row then).
enum class Estado { libre, seleccion, quieto };

// A message of one chat and the message of another that follows it in the same feed. `enSuSitio`
// demands that the very same row and bubble widgets be kept; when false, the test doesn't say
// which widgets are used.
struct CasoDeFila {
  const char* nombre;
  Json antes, despues;
  bool enSuSitio;  // given the new message in the widgets it has
  bool grupo = false;
  // The unread count each chat's divider shows (0: none).
  int noLeidosAntes = 0, noLeidosDespues = 0;
};

// GoogleTest picks this up to print the parameter, so a failure shows the case's name.
void PrintTo(const CasoDeFila& caso, std::ostream* os) { *os << caso.nombre; }

// Each case runs once in each state. Both feeds of a test take their entries from here, so they
// share the selection, the open menu, the clock and the record of what was pressed.
class FilasRetomadas : public testing::FeedConSeleccion,
                       public ::testing::WithParamInterface<std::tuple<CasoDeFila, Estado>> {
 protected:
  const CasoDeFila& caso() const { return std::get<0>(GetParam()); }
  Estado estado() const { return std::get<1>(GetParam()); }

  EntradasDelFeed entradasDe(const Json& m, int noLeidos) {
    // The chat holds this one message, so it is index 0 for the search and, when there are unread
    // messages, the one the divider stands at.
    auto e = conSeleccion(Json::array({m}));
    e.isGroup = caso().grupo;
    e.memberNames = {"Ana", "Beto"};
    e.menuAbierto = &menuAbierto_;
    if (noLeidos > 0) {
      e.firstUnreadId = json::text(m, "id");
      e.unreadCount = noLeidos;
    }
    const auto anotar = [this](const char* que) {
      // `que` is captured by value because the inner function outlives this call of `anotar`; it
      // points to a literal, which stays valid.
      return [this, que](double, double, const Json& m) { hechos.push_back(std::string(que) + " " + json::text(m, "id")); };
    };
    e.onMenu = anotar("menu");
    e.onReact = anotar("reaccion");
    if (caso().grupo) e.onSenderTap = [this](const Json& m) { hechos.push_back("remitente " + json::text(m, "id")); };
    e.onRetry = [this](const std::string& id) { hechos.push_back("reintentar " + id); };
    // The cases name the old message "a1" and the new one "b1", and this check relies on it: only
    // the new chat has a search hit. A case with another old id would put the hit on the old row
    // too.
    if (estado() == Estado::libre && json::text(m, "id") != "a1") e.searchFocusedIndex = 0;
    return e;
  }

  ValueNotifier<std::optional<std::string>> menuAbierto_{std::nullopt};
  std::vector<std::string> hechos;
};

// One feed shows the old message and then the new one; a second feed shows only the new one. Their
// rows must give equal portraits, and then the retaken row is clicked to see which message its
// buttons name.
TEST_P(FilasRetomadas, MuestraLoQueUnaFilaNuevaYActuaSobreSuMensaje) {
  const std::string viejo = json::text(caso().antes, "id"), nuevo = json::text(caso().despues, "id");
  // The old chat's row was under the pointer, its menu open and selected.
  const bool quieto = estado() == Estado::quieto;
  // Set before the feed is shown, so the old row already comes up with its menu open and has that
  // tint to lose.
  if (!quieto) menuAbierto_.setValue(viejo);
  mostrar(entradasDe(caso().antes, caso().noLeidosAntes));
  Gtk::Widget* fila = feed_.lista().filaDe(viejo);
  ASSERT_TRUE(fila);
  if (!quieto) testing::cruzar(*fila, true);
  testing::dejarDibujar();
  Gtk::Widget* burbuja = buscar(*fila, "burbuja-" + viejo);
  ASSERT_TRUE(burbuja);

  // The change of chat should add the old row to those set aside and take one out, leaving the
  // count as it was. A row built anew would leave it one higher.
  const std::size_t apartadas = feed_.lista().filasApartadas();
  // The selection and the open menu change before the new list arrives, while the feed still shows
  // the old message. The retaken row must therefore pick up both when it is given its message.
  if (estado() == Estado::seleccion) seleccion_.alternar(nuevo);
  menuAbierto_.setValue(estado() == Estado::libre ? std::optional(nuevo) : std::nullopt);
  mostrar(entradasDe(caso().despues, caso().noLeidosDespues));
  // The old row went aside and a row aside was taken: its own when it fits.
  ASSERT_EQ(feed_.lista().filasApartadas(), apartadas) << "se hizo una fila nueva";
  if (caso().enSuSitio) {
    // Equal pointers show that nothing was rebuilt: the row answers to the new id, and the bubble
    // found under its new name is the widget held since before the change.
    ASSERT_EQ(feed_.lista().filaDe(nuevo), fila);
    EXPECT_EQ(buscar(*fila, "burbuja-" + nuevo), burbuja);
  }
  fila = feed_.lista().filaDe(nuevo);
  ASSERT_TRUE(fila);
  EXPECT_FALSE(buscar(feed_, "burbuja-" + viejo));

  // The same chat in a feed of its own, whose row is built for it.
  ChatFeed& nueva = *Gtk::make_managed<ChatFeed>(reloj_);
  feed::FeedNavigator navegador{nueva.posicion(), reloj_};
  nueva.ponerNavegador(&navegador);
  testing::VentanaDePrueba ventana{480, 640};
  ventana.mostrar(nueva);
  // Called on the second feed directly, since the fixture's `mostrar` works on its own feed. That
  // is why the waits below are needed.
  nueva.mostrar(entradasDe(caso().despues, caso().noLeidosDespues));
  ASSERT_TRUE(testing::esperarHasta([&] { return nueva.lista().filaDe(nuevo) != nullptr; }));
  Gtk::Widget* propia = nueva.lista().filaDe(nuevo);
  // Both portraits are taken again at each try, because sizes and positions may still be settling
  // in either window.
  ASSERT_TRUE(testing::esperarHasta([&] { return retrato(*fila) == retrato(*propia); }))
      << ::testing::PrintToString(retrato(*fila)) << "\n\nen vez de\n\n"
      << ::testing::PrintToString(retrato(*propia));
  // The islands are looked for in the feed, not in the row's portrait, and compared only by
  // whether both feeds have them or neither does.
  EXPECT_TRUE(testing::esperarHasta([&] { return (feed_.islas() != nullptr) == (nueva.islas() != nullptr); }));
  // The navigator is a local of this test, so the feed lets go of it before the returns below, as
  // the fixture does for its own feed when destroyed.
  nueva.ponerNavegador(nullptr);

  if (estado() != Estado::libre) {
    if (quieto) return;
    // The new message was selected before the change, so a click that reaches it takes it out. Had
    // the row kept the old id, the new one would still be selected.
    testing::clic(*fila);
    EXPECT_FALSE(seleccion_.contiene(nuevo));
    return;
  }
  // Its buttons act on the new message.
  std::vector<std::string> esperados;
  testing::cruzar(*fila, true);
  testing::dejarDibujar();
  // What is expected grows with what the row offers: a button that isn't there is neither clicked
  // nor awaited. That it should be there was settled by the portraits.
  if (Gtk::Widget* opciones = buscar(*fila, "opciones-con-mouse")) {
    // GTK gives a widget a size of 1 x 1 until it is laid out, so the click waits for a real
    // width.
    ASSERT_TRUE(testing::esperarHasta([&] { return opciones->get_allocated_width() > 1; }));
    testing::clic(*opciones);
    testing::clic(*buscar(*fila, "reaccionar-con-mouse"));
    esperados = {"menu " + nuevo, "reaccion " + nuevo};
  }
  // Button 3, the right click, must open the message's menu even over the text.
  testing::clic(*buscar(*fila, "texto-de-mensaje"), 3);
  esperados.push_back("menu " + nuevo);
  // The sender is clicked only in groups, as `onSenderTap` is set only for them.
  if (Gtk::Widget* remitente = buscar(*fila, "burbuja-remitente"); remitente && caso().grupo) {
    testing::clic(*remitente);
    esperados.push_back("remitente " + nuevo);
  }
  if (Gtk::Widget* reintentar = buscar(*fila, "reintentar-al-costado")) {
    testing::clic(*reintentar);
    esperados.push_back("reintentar " + nuevo);
  }
  // Order and repeats count too. A group row with its mouse buttons gives "menu b1", "reaccion
  // b1", "menu b1", "remitente b1"; an "a1" anywhere would mean a handler kept the old message.
  EXPECT_EQ(hechos, esperados);
}

Json conTexto(const std::string& id, bool mio, const std::string& texto) {
  return mensaje(id, mio, [&](Json& m) { m["text"] = texto; });
}

// A line with a link and 25 numbered ones, 26 in all, so the case brings both a link and a long
// text.
std::string textoLargo() {
  std::string texto = "Ver https://zavilo.app/obra\n";
  for (int r = 0; r < 25; ++r) texto += "renglón " + std::to_string(r) + "\n";
  return texto;
}

const Json kReacciones = Json::array({{{"emoji", "👍"}, {"count", 2}, {"userIds", {"beto", "luis"}}}});

INSTANTIATE_TEST_SUITE_P(
    Casos, FilasRetomadas,
    ::testing::Combine(
        ::testing::Values(
            CasoDeFila{"ajeno_a_ajeno", mensaje("a1", false), conTexto("b1", false, "Otro texto, más largo que el primero"),
                       true},
            CasoDeFila{"propio_a_propio_pendiente", mensaje("a1", true),
                       mensaje("b1", true, [](Json& m) { m["status"] = "pending"; }), true},
            CasoDeFila{"propio_a_editado_y_destacado", mensaje("a1", true),
                       mensaje("b1", true, [](Json& m) { m["edited"] = m["starred"] = true, m["status"] = "sent"; }),
                       true},
            CasoDeFila{"otro_dia_y_otro_divisor", mensaje("a1", false),
                       mensaje("b1", false, [](Json& m) { m["createdAtMs"] = kInicio + 3 * kDia; }), true, false, 1,
                       4},
            CasoDeFila{"grupo_de_otra_autora", mensaje("a1", false),
                       mensaje("b1", false, [](Json& m) { m["sender"] = "Beto", m["senderId"] = "beto"; }), true,
                       true},
            CasoDeFila{"propio_a_ajeno", mensaje("a1", true), mensaje("b1", false), false},
            CasoDeFila{"ajeno_a_propio", mensaje("a1", false), mensaje("b1", true), false},
            CasoDeFila{"a_fallido", mensaje("a1", true), mensaje("b1", true, [](Json& m) { m["status"] = "failed"; }),
                       false},
            CasoDeFila{"de_fallido", mensaje("a1", true, [](Json& m) { m["status"] = "failed"; }),
                       mensaje("b1", true), false},
            CasoDeFila{"a_reacciones", mensaje("a1", false),
                       mensaje("b1", false, [](Json& m) { m["reactions"] = kReacciones; }), false},
            CasoDeFila{"de_reacciones", mensaje("a1", false, [](Json& m) { m["reactions"] = kReacciones; }),
                       mensaje("b1", false), false},
            CasoDeFila{"a_respuesta", mensaje("a1", false),
                       mensaje("b1", false,
                               [](Json& m) { m["replyTo"] = {{"id", "b0"}, {"sender", "Beto"}, {"text", "¿Y?"}}; }),
                       false},
            CasoDeFila{"respuesta_a_otra_respuesta",
                       mensaje("a1", true,
                               [](Json& m) { m["replyTo"] = {{"id", "a0"}, {"sender", "Ana"}, {"text", "¿Vamos?"}}; }),
                       mensaje("b1", true,
                               [](Json& m) {
                                 // This quote has no sender while the one before it had "Ana". The
                                 // widgets are kept here, so a name left over from the old quote
                                 // would show up against the new row.
                                 m["replyTo"] = {{"id", "b0"}, {"text", "Una pregunta bastante más larga que la otra"}};
                               }),
                       true},
            CasoDeFila{"a_texto_largo_con_link", mensaje("a1", false), conTexto("b1", false, textoLargo()), false},
            CasoDeFila{"de_texto_con_link", conTexto("a1", false, "Mirá https://zavilo.app"), mensaje("b1", false),
                       false}),
        ::testing::Values(Estado::libre, Estado::seleccion, Estado::quieto)),
    [](const auto& info) {
      // GoogleTest wants unique names made of letters, digits and underscores, so the state is
      // added to the case's name, as in "a_fallido_con_seleccion".
      const Estado estado = std::get<1>(info.param);
      return std::string(std::get<0>(info.param).nombre) +
             (estado == Estado::libre ? "_libre" : estado == Estado::seleccion ? "_con_seleccion" : "_quieto");
    });

}  // namespace
}  // namespace zavilo
