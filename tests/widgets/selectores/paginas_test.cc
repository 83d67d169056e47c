// The full pages at phone width over the fake server: "Nuevo chat", the share
// target and "Buscar personas".

#include <gtest/gtest.h>
#include <gtkmm/image.h>
#include <gtkmm/searchentry.h>

#include <fstream>

#include "core/widgets/lista_bajo_demanda.h"
#include "features/workspace/presentation/selectores/filtros.h"
#include "features/workspace/presentation/widgets/selectores/find_people_screen.h"
#include "features/workspace/presentation/widgets/selectores/new_chat_screen.h"
#include "features/workspace/presentation/widgets/selectores/share_target_screen.h"
#include "support/temp_dir.h"
#include "widget_support/espacio_en_pantalla.h"

namespace zavilo::testing {
namespace {

// Opens nothing by itself: each test pushes its page on navegador_ and keeps the watched outcome,
// which becomes done when the page closes.
class PaginaTest : public EspacioEnPantalla, public ::testing::Test {
 protected:
  PaginaTest() : EspacioEnPantalla(599, 800) {}

  // Replaces the field's whole text, then lets the page draw so that a caller can look up rows
  // straight away. The field must be on screen, as the lookup's result is used without a null
  // check.
  void escribir(const char* campo, const std::string& texto) {
    buscarComo<Gtk::SearchEntry>(navegador_, campo)->set_text(texto);
    dejarDibujar();
  }
};

// --- Nuevo chat ------------------------------------------------------------

TEST_F(PaginaTest, NewChatFiltersContactsButNeverTheActions) {
  auto& c = cargado();
  std::vector<std::string> llamadas;
  // The callbacks append to one shared vector, so a single comparison at the end checks which were
  // called, how often and in what order.
  AccionesDeNuevoChat acciones{
      .onCreateGroup = [&] { llamadas.push_back("grupo"); },
      .onCreateContact = [&] { llamadas.push_back("contacto"); },
      .onCreateAccessLink = [&] { llamadas.push_back("link"); },
      .onContactTap = [&](const Json& contacto) { llamadas.push_back(json::text(contacto, "name")); },
      .onAgents = [&] { llamadas.push_back("agentes"); }};
  auto& pagina = *Gtk::make_managed<NewChatScreen>(c, acciones);
  auto cerrada = watch(navegador_.push(pagina));
  ASSERT_TRUE(esperarVisible(pagina));
  EXPECT_EQ(pagina.get_allocated_width(), 599);
  EXPECT_TRUE(muestra(navegador_, "CONTACTOS EN ZAVILO"));
  // Rows are numbered from 0, so the last contact has the index size - 1; finding that name once
  // shows that the list reaches its end.
  const int todos = contar(navegador_, "nuevo-chat-persona-" + std::to_string(c.contacts().size() - 1));
  EXPECT_EQ(todos, 1);

  // Capitals and outer spaces must not matter. The rows are numbered again after filtering, so the
  // one match takes index 0 and index 1 is gone.
  escribir("nuevo-chat-buscar", "  LUCÍA ");
  EXPECT_EQ(nombreAccesible(*buscar(navegador_, "nuevo-chat-persona-0")), "Lucía Fernández");
  EXPECT_EQ(buscar(navegador_, "nuevo-chat-persona-1"), nullptr);
  ASSERT_TRUE(tocar(navegador_, "nuevo-chat-persona-0"));

  escribir("nuevo-chat-buscar", "nadie");
  EXPECT_TRUE(muestra(navegador_, "No se encontraron contactos"));
  // Tapped while the search matches nobody, which is what shows that the filter leaves the four
  // actions in place.
  for (const char* accion : {"nuevo-chat-grupo", "nuevo-chat-contacto", "nuevo-chat-link", "nuevo-chat-agentes"})
    ASSERT_TRUE(tocar(navegador_, accion)) << accion;
  EXPECT_EQ(llamadas, (std::vector<std::string>{"Lucía Fernández", "grupo", "contacto", "link", "agentes"}));
  EXPECT_EQ(interactivosSinNombre(pagina), std::vector<std::string>{});

  ASSERT_TRUE(tocar(navegador_, "atras"));
  ASSERT_TRUE(esperarHasta([&] { return cerrada->done; }));
}

TEST_F(PaginaTest, NewChatFollowsTheContactsOnlyWhenTheyChange) {
  auto& c = cargado();
  auto& pagina = *Gtk::make_managed<NewChatScreen>(c, AccionesDeNuevoChat{});
  auto cerrada = watch(navegador_.push(pagina));
  ASSERT_TRUE(esperarVisible(pagina));
  Gtk::Widget* primera = buscar(navegador_, "nuevo-chat-persona-0");
  ASSERT_NE(primera, nullptr);
  // With n contacts the rows run from 0 to n - 1, so the name ending in n is free until one more
  // contact is listed.
  const std::string nueva = "nuevo-chat-persona-" + std::to_string(c.contacts().size());
  EXPECT_EQ(buscar(navegador_, nueva), nullptr);
  // A notice about something the page does not list keeps its rows as built.
  c.notifyListeners();
  dejarDibujar();
  // An equal pointer means the same widget, not just a row with the same content.
  EXPECT_EQ(buscar(navegador_, "nuevo-chat-persona-0"), primera);
  // A contact that arrives while the page is open is listed.
  c.agregarContacto({{"id", "u-recien-llegada"}, {"name", "Zoe Recién Llegada"}});
  dejarDibujar();
  ASSERT_NE(buscar(navegador_, nueva), nullptr);
  EXPECT_EQ(nombreAccesible(*buscar(navegador_, nueva)), "Zoe Recién Llegada");
}

// --- The share target ------------------------------------------------------

class CompartirTest : public PaginaTest {
 protected:
  // The outcome holds two nested optionals: the outer one is filled when the page has answered,
  // the inner one holds the chat's id or nothing if the user left.
  std::shared_ptr<Outcome<std::optional<std::string>>> abrir(WorkspaceController& c,
                                                             std::vector<SharedItem> items = {
                                                                 {TipoCompartido::texto, "hola"}}) {
    auto& pagina = *Gtk::make_managed<ShareTargetScreen>(c, std::move(items));
    auto elegido = watch(navegador_.push<std::string>(pagina));
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and so compiles
    // just in functions that return void.
    EXPECT_TRUE(esperarVisible(pagina));
    return elegido;
  }
  bool conBarra() { return buscar(navegador_, "compartir-enviar") != nullptr; }
};

TEST_F(CompartirTest, ChoosesOneChatAndAnswersItsIdEvenWhenTheSearchHidesIt) {
  // Taken without loading, so the page opens before there are chats and has to show its waiting
  // notice; the load is started further down, with the page already open.
  auto& c = controller();
  auto elegido = abrir(c);
  EXPECT_TRUE(muestra(navegador_, "Cargando tus chats…"));
  EXPECT_EQ(buscar(navegador_, "compartir-buscar"), nullptr);
  EXPECT_EQ(textoDe(navegador_, "compartir-resumen"), "Texto");

  auto carga = watch(c.loadFromBackend());
  ASSERT_TRUE(pumpUntil([&] { return carga->done; }));
  std::vector<std::string> ids;
  // Ids are copied out because the taps and checks below build widget names from them, with no
  // need to hold pointers into the controller's chats.
  for (const Json* chat : c.chatsEnOrden()) ids.push_back(selectores::idDe(*chat));
  ASSERT_TRUE(tocar(navegador_, "compartir-chat-" + ids[0]));
  EXPECT_TRUE(conBarra());
  // One choice at a time: this tap moves the choice from the first chat to the second, tapping the
  // second again clears it and takes the bar away, and the third chat is the one finally sent.
  ASSERT_TRUE(tocar(navegador_, "compartir-chat-" + ids[1]));
  EXPECT_EQ(textoDe(navegador_, "compartir-elegido"), c.chatNameById(ids[1]).value_or(""));
  ASSERT_TRUE(tocar(navegador_, "compartir-chat-" + ids[1]));
  EXPECT_FALSE(conBarra());
  ASSERT_TRUE(tocar(navegador_, "compartir-chat-" + ids[2]));
  // The accessible description carries the choice to a screen reader; the chat that was chosen and
  // cleared before must have an empty one.
  EXPECT_EQ(buscar(navegador_, "compartir-chat-" + ids[2])->get_accessible()->get_description(), "Seleccionado");
  EXPECT_EQ(buscar(navegador_, "compartir-chat-" + ids[1])->get_accessible()->get_description(), "");

  escribir("compartir-buscar", "no hay chat así");
  EXPECT_TRUE(muestra(navegador_, "Ningún chat coincide con la búsqueda."));
  // The chosen row is hidden by the search at this point, so the answer has to come from the
  // remembered id and not from a visible row.
  ASSERT_TRUE(tocar(navegador_, "compartir-enviar"));
  ASSERT_TRUE(esperarHasta([&] { return elegido->done; }));
  EXPECT_EQ(elegido->value, std::make_optional(std::optional<std::string>(ids[2])));
}

TEST_F(CompartirTest, OnlyANoticeThatChangesTheChatsBuildsThePageAgain) {
  auto& c = cargado();
  auto elegido = abrir(c);
  const std::string primero = selectores::idDe(*c.chatsEnOrden().front());
  // A choice is made first so that the page has a tick and a send button, two widgets whose
  // addresses would change if it were built again.
  ASSERT_TRUE(tocar(navegador_, "compartir-chat-" + primero));
  Gtk::Widget* marca = buscar(navegador_, "marca-elegido");
  Gtk::Widget* enviar = buscar(navegador_, "compartir-enviar");
  ASSERT_TRUE(marca && enviar);
  // A notice about something the page does not list keeps it as built.
  c.notifyListeners();
  dejarDibujar();
  EXPECT_EQ(buscar(navegador_, "marca-elegido"), marca);
  EXPECT_EQ(buscar(navegador_, "compartir-enviar"), enviar);
  // A chat that arrives is listed.
  Json nuevo = *c.chatsEnOrden().front();
  // The new chat is a copy of an existing one, which gives it every field the page may read; the
  // different id is what makes it a separate chat.
  nuevo["id"] = "c-recien-llegado";
  c.agregarChatLocal(nuevo);
  dejarDibujar();
  // Asks the list's layout for its keys instead of looking for a widget, so the check does not
  // depend on whether that row has been built yet.
  const auto& claves = buscarComo<ListaBajoDemanda>(navegador_, "lista")->disposicion().claves();
  EXPECT_NE(std::find(claves.begin(), claves.end(), "c-recien-llegado"), claves.end());
}

TEST_F(CompartirTest, AFailedLoadOffersToRetryAndLeavingAnswersNothing) {
  // Set before the load so that the load ends with no chats; it stays in force until clearFaults,
  // which has to come before the retry is tapped.
  server.addFault("GET", "/api/chats", fake::Fault::failWith(500, "caído"), -1);
  auto& c = controller();
  auto carga = watch(c.loadFromBackend());
  ASSERT_TRUE(pumpUntil([&] { return carga->done; }));
  ASSERT_TRUE(c.chatsEnOrden().empty());
  // Neither path exists, yet the summary says two photos: it counts the shared items, not the
  // files that can be read.
  auto elegido = abrir(c, {{TipoCompartido::imagen, "/no/existe.png"}, {TipoCompartido::imagen, "/tampoco.png"}});
  EXPECT_EQ(textoDe(navegador_, "compartir-resumen"), "2 fotos");
  EXPECT_TRUE(muestra(navegador_, "No pudimos cargar tus chats. Revisá tu conexión."));
  server.clearFaults();
  ASSERT_TRUE(tocar(navegador_, "aviso-boton"));
  // Both halves are needed: the controller has its chats and the page has replaced the notice with
  // the search field.
  ASSERT_TRUE(esperarHasta([&] { return !c.chatsEnOrden().empty() && buscar(navegador_, "compartir-buscar"); }));
  tecla(navegador_, GDK_KEY_Escape);
  ASSERT_TRUE(esperarHasta([&] { return elegido->done; }));
  // An outer optional that is filled around an empty inner one: the page did answer, and the
  // answer is no chat. A bare nullopt here would mean that no value ever came.
  EXPECT_EQ(elegido->value, std::make_optional(std::optional<std::string>()));
}

// The preview's pictures: placeholders at once, each file read and decoded on
// the image worker, and an unreadable one giving way to the next.
struct CasoDeFotos {
  const char* nombre;
  std::vector<bool> legibles;  // one image item each; file i is 48 x 12 (i + 1)
  int esperando;               // placeholders right after the preview is built
  std::vector<int> alturas;    // the pictures shown, by their height, in order
};

// WithParamInterface adds just the parameter. TestWithParam would bring in a second
// ::testing::Test next to the one PaginaTest already has.
class FotosCompartidas : public PaginaTest, public ::testing::WithParamInterface<CasoDeFotos> {};

TEST_P(FotosCompartidas, ShowPlaceholdersUntilThePicturesAreDecodedOffTheMainLoop) {
  const CasoDeFotos& caso = GetParam();
  // Declared before the preview's box, so it is destroyed after it and the files' folder outlasts
  // the widgets that show them.
  TempDir carpeta;
  std::vector<SharedItem> items;
  for (std::size_t i = 0; i < caso.legibles.size(); ++i) {
    const auto ruta = carpeta / ("foto" + std::to_string(i) + ".png");
    if (caso.legibles[i]) {
      // The height tells the files apart later: file 0 is 12 high, file 1 is 24, file 3 is 48. The
      // pointer adopts the reference that gdk_pixbuf_new returns.
      auto foto = adoptGObject(gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, 48, 12 * static_cast<int>(i + 1)));
      // A new pixbuf's memory is not cleared, so it is filled before being saved.
      gdk_pixbuf_fill(foto.get(), 0x2288ccff);
      ASSERT_TRUE(gdk_pixbuf_save(foto.get(), ruta.c_str(), "png", nullptr, nullptr));
    } else {
      // A file that exists but cannot be decoded. The stream is a temporary, so it is written out
      // and closed at the end of this statement, before the preview reads it.
      std::ofstream(ruta) << "no es una foto";
    }
    items.push_back({TipoCompartido::imagen, ruta.string()});
  }
  Gtk::Box raiz;
  Gtk::Widget& vista = vistaPreviaDeCompartidos(items);
  raiz.add(vista);
  // Counted before the main loop has run again, so no decoded picture can have been put in place
  // yet.
  EXPECT_EQ(contar(vista, "compartir-foto-esperando"), caso.esperando);
  EXPECT_EQ(contar(vista, "compartir-foto"), 0);
  ASSERT_TRUE(esperarHasta([&] { return contar(vista, "compartir-foto-esperando") == 0; }));
  std::vector<int> alturas;
  // Collects heights in tree order, so one comparison checks which files are shown, how many and
  // in what order.
  for (Gtk::Widget* w : todos(vista))
    if (auto* foto = dynamic_cast<Gtk::Image*>(w); foto && w->get_name() == "compartir-foto")
      alturas.push_back(foto->get_pixbuf()->get_height());
  EXPECT_EQ(alturas, caso.alturas);
  // When nothing could be read, the container itself has to be gone, not just left empty.
  EXPECT_EQ(buscar(vista, "compartir-fotos") != nullptr, !caso.alturas.empty());
  EXPECT_EQ(contar(vista, "compartir-icono"), 0);
}

// In TheOrderStays files 0, 1 and 2 get the placeholders; file 1 fails and file 3 is taken
// instead, giving 12, 36, 48. The substitute goes after file 2, in the order of the items, and not
// into the gap left by file 1.
INSTANTIATE_TEST_SUITE_P(
    Casos, FotosCompartidas,
    ::testing::Values(CasoDeFotos{"AtMostThree", {true, true, true, true}, 3, {12, 24, 36}},
                      CasoDeFotos{"AnUnreadableOneGivesWay", {false, true, true, true}, 3, {24, 36, 48}},
                      CasoDeFotos{"TheOrderStays", {true, false, true, true}, 3, {12, 36, 48}},
                      CasoDeFotos{"NothingReadableLeavesNoGap", {false, false}, 2, {}}),
    [](const auto& info) { return std::string(info.param.nombre); });

// --- Buscar personas -------------------------------------------------------

class BuscarPersonasTest : public PaginaTest {
 protected:
  FindPeopleScreen& abrir() {
    // The page gets the fixture's clock, so its quiet time passes when a test advances that clock
    // and not with real time.
    auto& pagina = *Gtk::make_managed<FindPeopleScreen>(cargado(), clock);
    cerrada_ = watch(navegador_.push(pagina));
    EXPECT_TRUE(esperarVisible(pagina));
    return pagina;
  }
  std::shared_ptr<Outcome<std::optional<std::monostate>>> cerrada_;
};

TEST_F(BuscarPersonasTest, SearchesOnlyAfterTheQuietTimeAndOpensTheFirstTappedPerson) {
  FindPeopleScreen& pagina = abrir();
  EXPECT_TRUE(muestra(navegador_, "Escribí al menos 2 caracteres para buscar a alguien de Zavilo."));
  // Spaces do not count: this is one character, too short to search however long the clock runs.
  escribir("personas-buscar", " l  ");
  clock.advance(Millis(1000));
  EXPECT_FALSE(pagina.buscando());
  escribir("personas-buscar", " lu ");
  // 349 ms is still quiet and one more makes 350, which pins the exact moment the search starts.
  clock.advance(Millis(349));
  EXPECT_FALSE(pagina.buscando());
  clock.advance(Millis(1));
  EXPECT_TRUE(pagina.buscando());
  ASSERT_TRUE(esperarHasta([&] { return buscar(navegador_, "persona-u-lucia") != nullptr; }));
  EXPECT_EQ(nombreAccesible(*buscar(navegador_, "persona-u-lucia")), "Lucía Fernández");
  EXPECT_TRUE(muestra(navegador_, "@luciaf"));

  ASSERT_TRUE(tocar(navegador_, "persona-u-lucia"));
  ASSERT_TRUE(esperarHasta([&] { return cerrada_->done; }));
  // Checks the tap's effect through the controller: her chat is the active one once the page has
  // closed.
  EXPECT_EQ(controller_->chatNameById(controller_->activeChatId), "Lucía Fernández");
}

TEST_F(BuscarPersonasTest, NoMatchSaysSoAndShorteningShowsTheHintAgain) {
  FindPeopleScreen& pagina = abrir();
  escribir("personas-buscar", "zzzz");
  clock.advance(Millis(350));
  ASSERT_TRUE(esperarHasta([&] { return !pagina.buscando(); }));
  EXPECT_TRUE(esperarHasta([&] { return muestra(navegador_, "Sin resultados."); }));
  // The clock is not advanced after this, so the hint must come from the shorter text itself and
  // not from a search.
  escribir("personas-buscar", "z");
  EXPECT_TRUE(muestra(navegador_, "Escribí al menos 2 caracteres para buscar a alguien de Zavilo."));
  ASSERT_TRUE(tocar(navegador_, "atras"));
  ASSERT_TRUE(esperarHasta([&] { return cerrada_->done; }));
}

TEST_F(BuscarPersonasTest, TwoQuickTapsOpenOnlyTheFirstPerson) {
  abrir();
  // Diego's chat has to be created, so exactly one more is expected at the end; a second opening
  // would not be told by this count alone, hence the check of the active chat too.
  const std::size_t chatsAntes = controller_->chatsEnOrden().size();
  // Diego has no direct chat yet: opening it waits for the server.
  server.addFault("POST", "/api/chats", fake::Fault::late(Millis(500)));
  // A query that both people match, so both rows can be tapped from the same results.
  escribir("personas-buscar", "go");
  clock.advance(Millis(350));
  ASSERT_TRUE(esperarHasta([&] {
    return buscar(navegador_, "persona-u-diego") != nullptr && buscar(navegador_, "persona-u-martin") != nullptr;
  }));
  ASSERT_TRUE(tocar(navegador_, "persona-u-diego"));
  ASSERT_TRUE(tocar(navegador_, "persona-u-martin"));  // his chat would open at once
  // Had the second tap been taken, its chat would have closed the page by now.
  EXPECT_FALSE(cerrada_->done);
  // The late answer is timed from the request's arrival on the shared clock:
  // the clock moves only once the server holds the request.
  ASSERT_TRUE(esperarHasta([&] { return server.lastRequest("POST", "/api/chats") != nullptr; }));
  clock.advance(Millis(500));
  ASSERT_TRUE(esperarHasta([&] { return cerrada_->done; }));
  EXPECT_EQ(controller_->chatNameById(controller_->activeChatId), "Diego Herrera");
  EXPECT_EQ(controller_->chatsEnOrden().size(), chatsAntes + 1);
}

TEST_F(BuscarPersonasTest, ALateAnswerStillFillsTheResultsAfterTheQueryWasErased) {
  FindPeopleScreen& pagina = abrir();
  server.addFault("GET", "/api/contacts/search", fake::Fault::late(Millis(1000)));
  escribir("personas-buscar", "mart");
  clock.advance(Millis(350));
  ASSERT_TRUE(pagina.buscando());
  // Erasing the text does not drop the request already sent, so the page still counts as
  // searching.
  escribir("personas-buscar", "");
  EXPECT_NE(buscar(navegador_, "cargando"), nullptr);  // the circle stays until the answer
  // The late answer is timed from the request's arrival on the shared clock.
  ASSERT_TRUE(esperarHasta([&] { return server.lastRequest("GET", "/api/contacts/search") != nullptr; }));
  clock.advance(Millis(1000));
  ASSERT_TRUE(esperarHasta([&] { return !pagina.buscando(); }));
  EXPECT_TRUE(muestra(navegador_, "Escribí al menos 2 caracteres para buscar a alguien de Zavilo."));
  // Two characters again show the late answer before any new search.
  escribir("personas-buscar", "xy");
  // The clock stands still after the new text, so the quiet time cannot end and no search for it
  // can start; Martín's row can come just from the earlier answer.
  EXPECT_TRUE(esperarHasta([&] { return buscar(navegador_, "persona-u-martin") != nullptr; }));
  EXPECT_FALSE(pagina.buscando());
}

}  // namespace
}  // namespace zavilo::testing
