/*
 * Drives the left side panel through a fixture that holds the window, the panel, its controller, a
 * fake server and a clock the tests move by hand. A test opens the panel with abrir(), acts
 * through widgets, server events or the controller, and then reads rows, modes or the fixture's
 * records back. The panel reacts in later turns of the main loop, so results are mostly awaited
 * with esperarHasta or aparece, and asentar() comes before checks that something did not change.
 * Row checks rely on two facts: the FilaDeChat pointer shows whether a row was kept, and
 * construcciones() how often its content was built. Opened boards, opened chats and sign-outs are
 * recorded in tableros, abiertos and salidas.
 */
#include <atk/atk.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "core/apariencia/theme_controller.h"
#include "core/carga/licencias.h"
#include "features/workspace/presentation/util/fechas.h"
#include "features/workspace/presentation/widgets/sidebar/hover_chat_list_item.h"
#include "panel_fixture.h"
#include "support/temp_dir.h"
#include "widget_support/espacio_en_pantalla.h"

namespace zavilo::testing {
namespace {

using Panel = PanelFixture;

// Gives the index of id, or claves.size() when it is missing, because std::find then returns
// end(). A chat that is not listed thus compares as lower than the listed ones: in {"a", "b"}, "b"
// gives 1 and "z" gives 2.
std::size_t posicion(const std::vector<std::string>& claves, const std::string& id) {
  return static_cast<std::size_t>(std::find(claves.begin(), claves.end(), id) - claves.begin());
}

// The order must change while the neighbouring row keeps both its object and its build count. A
// list rebuilt from scratch would show the same order and fail on those two.
TEST_F(Panel, UnMensajeNuevoSubeSuChatSinReconstruirLasOtrasFilas) {
  abrir();
  const auto antes = orden();
  ASSERT_GE(antes.size(), 3u);
  ASSERT_NE(fila("c-lucia"), nullptr);
  FilaDeChat* otra = fila("c-lucia");
  // The count is taken before the event, since opening the panel has already built the row at
  // least once.
  const int construccionesDeOtra = otra->construcciones();

  events.publicarMensaje("c-martin", "u-martin", {{"type", "text"}, {"text", "¿Salimos?"}});
  // Strictly smaller means the chat moved up from where it started, so this needs c-martin not to
  // be at the top already.
  ASSERT_TRUE(esperarHasta([&] { return posicion(orden(), "c-martin") < posicion(antes, "c-martin"); }))
      << ::testing::PrintToString(antes) << " " << ::testing::PrintToString(orden());
  asentar();
  // The pinned group stays first; the chat with the new message comes next.
  EXPECT_EQ(orden().front(), "c-producto");
  EXPECT_EQ(orden()[1], "c-martin");
  // The same pointer shows that the row was kept through the reordering; the equal count on the
  // next line shows that its content was not built again either.
  EXPECT_EQ(fila("c-lucia"), otra);
  EXPECT_EQ(otra->construcciones(), construccionesDeOtra);
  ASSERT_NE(fila("c-martin"), nullptr);
  ASSERT_NE(vista("c-martin"), nullptr);
  EXPECT_TRUE(vista("c-martin")->noLeidos);
}

// Two events, each aimed at one contact, are checked against the other contact's row. Both
// pointers are held for the whole test, so it also depends on the rows staying alive.
TEST_F(Panel, EscrituraYPresenciaReconstruyenSoloSuFila) {
  abrir();
  FilaDeChat* lucia = fila("c-lucia");
  FilaDeChat* martin = fila("c-martin");
  ASSERT_NE(lucia, nullptr);
  ASSERT_NE(martin, nullptr);
  const int deLucia = lucia->construcciones(), deMartin = martin->construcciones();

  events.escribir("c-lucia", "u-lucia", true);
  ASSERT_TRUE(esperarHasta([&] { return vista("c-lucia") && vista("c-lucia")->escribiendo; }));
  EXPECT_EQ(vista("c-lucia")->vista, "escribiendo…");
  // While the contact types, the preview text gives way to the typing notice and the tick goes
  // with it.
  EXPECT_EQ(vista("c-lucia")->tilde, std::nullopt);
  EXPECT_EQ(fila("c-lucia"), lucia);
  // At least one new build is required of this row, with no exact number, while the other row must
  // show none.
  EXPECT_GT(lucia->construcciones(), deLucia);
  EXPECT_EQ(martin->construcciones(), deMartin);

  // A new baseline is needed because the typing event has already rebuilt this row; deLucia would
  // no longer match even if the presence change left the row alone.
  const int luciaAntes = lucia->construcciones();
  events.cambiarDisponibilidad("u-martin", {{"id", "ocupado"}, {"name", "Ocupado"}, {"color", "#E53935"}});
  ASSERT_TRUE(esperarHasta([&] { return martin->construcciones() > deMartin; }));
  EXPECT_EQ(lucia->construcciones(), luciaAntes);
}

// A row built after the list was shown (the margin after the first frame,
// a scroll) still follows its chat's next change.
TEST_F(Panel, UnaFilaHechaDespuesDeMostrarLaListaSigueLosCambiosDeSuChat) {
  // The low window is set before abrir(), so the last chat can start outside the part of the list
  // that gets built.
  ventana.ventana().resize(1100, 320);
  abrir();
  const std::string ultimo = orden().back();
  // The full height of the layout is passed as the offset, which asks for the very end of the list
  // and brings the last row into being.
  filas().lista().desplazarA(filas().lista().disposicion().total());
  ASSERT_TRUE(esperarHasta([&] { return fila(ultimo) != nullptr; }));
  // The chat has to start unmuted, or the final wait would pass without the row having followed
  // anything.
  ASSERT_FALSE(json::flag(chat(ultimo), "isMuted"));
  ASSERT_NE(vista(ultimo), nullptr);
  EXPECT_FALSE(vista(ultimo)->silenciado);

  controller->muteChat(ultimo, true);
  asentar();
  // The view is fetched again on each try and checked for null, so a row that is replaced or
  // briefly absent does not break the wait.
  EXPECT_TRUE(esperarHasta([&] { return vista(ultimo) && vista(ultimo)->silenciado; }));
}

// The clock is first brought to one minute before midnight. The max with 0 keeps it from moving
// backwards: at 23:59:30 the sum is 30,000 - 60,000 = -30,000, and the clock stays where it is.
TEST_F(Panel, ALaMedianocheLasFilasVivasSeRehacenConLaHoraDelDiaNuevo) {
  // A minute before midnight: the server shares the clock, so a jump of
  // most of a day would also fire its own timers (and the socket's).
  clock.advance(Millis(std::max<std::int64_t>(0, siguienteMedianoche(clock.nowMs()) - clock.nowMs() - 60'000)));
  abrir();
  const std::int64_t ahora = clock.nowMs();
  // The message is dated now, so its label is a time of day that has to become "Ayer" when the
  // date changes.
  events.actualizarChat("c-lucia", {{"lastMessageAtMs", ahora}});
  auto hora = [&] {
    return vista("c-lucia") ? vista("c-lucia")->hora : "";
  };
  ASSERT_TRUE(esperarHasta([&] { return hora() == clockLabel(ahora); })) << hora();
  asentar();
  FilaDeChat* lucia = fila("c-lucia");
  FilaDeChat* martin = fila("c-martin");
  ASSERT_NE(martin, nullptr);
  // Counts are taken after the row has settled on its new time; otherwise the rebuild caused by
  // the message would be charged to midnight.
  const int deLucia = lucia->construcciones(), deMartin = martin->construcciones();

  const std::int64_t medianoche = siguienteMedianoche(ahora);
  // Stops one millisecond short of midnight: with 60,000 ms left the clock moves 59,999. This
  // catches a refresh that comes too early.
  clock.advance(Millis(medianoche - ahora - 1));
  dejarDibujar();
  EXPECT_EQ(lucia->construcciones(), deLucia) << "nothing is built again before the day ends";
  EXPECT_EQ(hora(), clockLabel(ahora));

  // The last millisecond crosses into the new day, so what changes from here on is due to midnight
  // alone.
  clock.advance(Millis(1));
  ASSERT_TRUE(esperarHasta([&] { return hora() == "Ayer"; })) << hora();
  EXPECT_EQ(fila("c-lucia"), lucia) << "the row stays; its item is built again";
  // Exactly one more build: a larger number would mean that the day change was handled twice for
  // the same row.
  EXPECT_EQ(lucia->construcciones(), deLucia + 1);
  EXPECT_EQ(martin->construcciones(), deMartin + 1) << "every live row reads the new day";

  // A second day passes to show that the midnight refresh is armed again after it has run. The
  // message is then two days old and "Ayer" no longer fits.
  clock.advance(Millis(24LL * 60 * 60 * 1000));
  EXPECT_TRUE(esperarHasta([&] { return hora() != "Ayer"; })) << "the next midnight is awaited too";
}

TEST_F(Panel, LosFiltrosEligenLasFilasYElVacioCorrecto) {
  abrir();
  pulsar("filtro-chip-grupos");
  ASSERT_TRUE(esperarHasta([&] { return controller->chatFilter() == "grupos"; }));
  asentar();
  // The loop looks at the rows' chats rather than at a fixed list of ids, so the test holds
  // whichever groups the sample data contains.
  for (const std::string& id : orden()) {
    EXPECT_TRUE(json::flag(chat(id), "isGroup")) << id;
  }
  // Nothing unread once every chat is read: the unread filter is empty.
  for (Json& c : Access::chats(*controller)) {
    // The chats are taken by reference, so the edits land in the controller's own list. The chip
    // pressed next makes the panel read them.
    c["unreadCount"] = 0;
    c["markedUnread"] = false;
  }
  pulsar("filtro-chip-no_leidos");
  ASSERT_TRUE(aparece("vacio-filtro"));
  Gtk::Widget* verTodos = buscar(*en("vacio-filtro"), "estado-vacio-accion");
  ASSERT_NE(verTodos, nullptr);
  EXPECT_EQ(nombreAccesible(*verTodos), "Ver todos");
  // The button can exist before it is on screen, and a click at its position needs it to be shown
  // first.
  ASSERT_TRUE(esperarVisible(*verTodos));
  clic(*verTodos);
  EXPECT_TRUE(esperarHasta([&] { return controller->chatFilter() == "todos"; }));
}

// Archived chats stay out of the normal list but must turn up in a search. While a query is set,
// the row that leads to them is not shown.
TEST_F(Panel, LaBusquedaIncluyeArchivadosYEscondeSuFila) {
  abrir();
  ASSERT_TRUE(aparece("fila-archivados"));
  EXPECT_EQ(texto("archivados-texto"), "Archivados (1)");
  const auto claves = orden();
  EXPECT_EQ(std::count(claves.begin(), claves.end(), "c-avisos"), 0);

  panel->enfocarBusqueda();
  EXPECT_TRUE(esperarHasta([&] { return en("buscar-chat") && en("buscar-chat")->is_focus(); }));
  EXPECT_EQ(en("buscar-chat-borrar"), nullptr) << "no clear button without a query";
  busqueda->set_text("avisos");
  // The controller has the query as soon as the text is set, so this is checked without waiting.
  // The rows follow later, hence asentar() before orden() is read.
  EXPECT_EQ(controller->chatSearchQuery(), "avisos");
  asentar();
  EXPECT_EQ(orden(), std::vector<std::string>{"c-avisos"});
  // Both ways of not showing the row are accepted: it may be gone from the tree or still there and
  // hidden.
  EXPECT_FALSE(en("fila-archivados") && en("fila-archivados")->get_visible());
  EXPECT_NE(en("buscar-chat-borrar"), nullptr);
  pulsar("buscar-chat-borrar");
  EXPECT_TRUE(esperarHasta([&] { return controller->chatSearchQuery().empty() && !en("buscar-chat-borrar"); }));
  EXPECT_EQ(busqueda->get_text(), "");

  busqueda->set_text("nadie se llama así");
  ASSERT_TRUE(aparece("vacio-sin-resultados"));
  pulsar("estado-vacio-secundaria");
  EXPECT_TRUE(esperarHasta([&] { return controller->chatSearchQuery().empty(); }));
  // The field is checked as well as the controller, because an old text left in it would no longer
  // match the unfiltered list.
  EXPECT_EQ(busqueda->get_text(), "");
}

// Several controller changes made in one turn must reach the panel as a single reading of the
// final state. Handling them one by one would write "luc" into the field before "avisos".
TEST_F(Panel, LosAvisosDeUnTurnoSeLeenUnaVezAlAcabarConElUltimoEstado) {
  abrir();
  const auto antes = orden();
  // Every query the panel writes into the search field, as it reads it.
  std::vector<std::string> escritas;
  // Records the text whenever the field changes, leaving out the empty ones, so that escritas
  // holds just the queries.
  auto escucha = busqueda->property_text().signal_changed().connect([&] {
    if (!busqueda->get_text().empty()) escritas.push_back(busqueda->get_text());
  });

  controller->setChatFilter("grupos");
  controller->setChatSearchQuery("luc");
  controller->setChatFilter("todos");
  controller->setChatSearchQuery("avisos");
  // The main loop has not run since the four calls, so the old order must still stand.
  EXPECT_EQ(orden(), antes) << "nothing is read before the turn ends";
  EXPECT_TRUE(escritas.empty());

  ASSERT_TRUE(esperarHasta([&] { return orden() != antes; }));
  asentar();
  EXPECT_EQ(orden(), std::vector<std::string>{"c-avisos"});
  EXPECT_EQ(escritas, std::vector<std::string>{"avisos"}) << "one reading, of the last state";
  // The handler captures escritas, a local, by reference, while the field belongs to the fixture
  // and outlives it. Without this, a later change of text would write to a destroyed vector.
  escucha.disconnect();
}

// Mode changes are normally picked up at the end of the turn, yet the search field has to exist
// when focus is asked for. enfocarBusqueda() must therefore bring the chats panel in at once.
TEST_F(Panel, LaBusquedaPedidaConElModoQueLaMuestraSeEnfocaEnElMismoTurno) {
  abrir();
  controller->setLeftPanelMode("profile");
  asentar();
  ASSERT_EQ(panelDeChats(), nullptr);
  controller->setLeftPanelMode("chats");
  panel->enfocarBusqueda();
  // Checked without a wait on purpose: letting the loop run first would hide a panel that is
  // created one turn late.
  ASSERT_NE(panelDeChats(), nullptr);
  EXPECT_TRUE(esperarHasta([&] { return en("buscar-chat") && en("buscar-chat")->is_focus(); }));
}

// c-producto is already pinned, so c-lucia and c-martin bring the total to the limit of 3 and
// c-soporte would be the fourth.
TEST_F(Panel, UnCuartoFijadoSeRechazaConElAvisoDelLimite) {
  abrir();
  esperar(controller->fijarChat("c-lucia", true));
  esperar(controller->fijarChat("c-martin", true));
  asentar();
  // The pins must have reached the rows before the menu is opened, so that the refusal is tested
  // against a full set.
  ASSERT_TRUE(esperarHasta([&] { return vista("c-lucia") && vista("c-lucia")->fijado; }));

  menuDe("c-soporte");
  pulsar("chat-menu-fijar");
  EXPECT_TRUE(toastDice("No se pudo fijar", "Podés fijar hasta 3 chats. Desfijá uno para fijar este."));
  EXPECT_FALSE(WorkspaceController::esFijado(chat("c-soporte")));
}

// One menu action with the request it sends. An empty metodo skips the refusal half of the test,
// and ruta and aviso are then not read.
struct CasoDeMenu {
  const char* nombre;
  const char* chat;
  const char* opcion;
  const char* metodo;
  const char* ruta;
  const char* aviso;  // the toast on a refusal; empty: none
  // Reads the state that the action toggles. The test compares it with its earlier value, so a
  // case works whether the chat starts marked or not.
  std::function<bool(const Json&)> marcado;
};

// WithParamInterface adds the parameter to a fixture that already has its own base test class.
class MenuDeChat : public PanelFixture, public ::testing::WithParamInterface<CasoDeMenu> {};

// The same action runs twice: first against a server that answers 500, where the chat must end as
// it was, then normally, where its state must flip. The second run counts on the fault having been
// used up by the first request.
TEST_P(MenuDeChat, UnRechazoDejaElChatComoEstabaYLuegoLaAccionLoCambia) {
  const CasoDeMenu& caso = GetParam();
  abrir();
  const bool antes = caso.marcado(chat(caso.chat));

  if (!std::string(caso.metodo).empty()) {
    server.addFault(caso.metodo, caso.ruta, fake::Fault::failWith(500, "No anda"));
    menuDe(caso.chat);
    pulsar(caso.opcion);
    EXPECT_TRUE(toastDice(caso.aviso, "No anda"));
    EXPECT_EQ(caso.marcado(chat(caso.chat)), antes) << "the refusal put the chat back";
    // Lets the refused action finish before the same menu is opened again.
    asentar();
  }
  menuDe(caso.chat);
  pulsar(caso.opcion);
  EXPECT_TRUE(esperarHasta([&] { return caso.marcado(chat(caso.chat)) != antes; })) << caso.nombre;
}

// The silenciar case has no method, so only its successful change is tested. The last argument
// turns nombre into the test's suffix, and GoogleTest takes just letters, digits and underscores
// there, hence "no_leido".
INSTANTIATE_TEST_SUITE_P(
    Acciones, MenuDeChat,
    ::testing::Values(
        CasoDeMenu{"archivar", "c-lucia", "chat-menu-archivar", "POST", "/api/chats/c-lucia/archive",
                   "No se pudo archivar", [](const Json& c) { return WorkspaceController::esArchivado(c); }},
        CasoDeMenu{"fijar", "c-martin", "chat-menu-fijar", "POST", "/api/chats/c-martin/pin", "No se pudo fijar",
                   [](const Json& c) { return WorkspaceController::esFijado(c); }},
        CasoDeMenu{"no_leido", "c-soporte", "chat-menu-no-leido", "POST", "/api/chats/c-soporte/unread",
                   "No se pudo marcar el chat", [](const Json& c) { return WorkspaceController::tieneNoLeidos(c); }},
        CasoDeMenu{"silenciar", "c-martin", "chat-menu-silenciar", "", "", "",
                   [](const Json& c) { return json::flag(c, "isMuted"); }}),
    [](const auto& info) { return std::string(info.param.nombre); });

// The group is cancelled and must remain in the list; the one-to-one chat is confirmed and must
// leave it. Together they show that the dialog's answer decides.
TEST_F(Panel, EliminarPreguntaPrimeroYSalirDeUnGrupoTambien) {
  abrir();
  menuDe("c-soporte");
  ASSERT_TRUE(aparece("chat-menu-eliminar"));
  Gtk::Widget* eliminar = en("chat-menu-eliminar");
  EXPECT_EQ(nombreAccesible(*eliminar), "Salir del grupo de trabajo");
  pulsar("chat-menu-eliminar");
  ASSERT_TRUE(aparece("cancelar"));
  pulsar("cancelar");
  asentar();
  const auto claves = orden();
  EXPECT_NE(std::find(claves.begin(), claves.end(), "c-soporte"), claves.end());

  menuDe("c-martin");
  pulsar("chat-menu-eliminar");
  pulsar("confirmar");
  EXPECT_TRUE(esperarHasta([&] {
    auto claves = orden();
    return std::find(claves.begin(), claves.end(), "c-martin") == claves.end();
  })) << texto("toast-titulo") << ::testing::PrintToString(orden());
}

// Follows the panel from mode to mode and back. The back button returns to "chats" from both
// places tried here.
TEST_F(Panel, LosModosCambianDeSubPanelYVuelven) {
  abrir();
  EXPECT_EQ(panel->subPanel()->get_name(), "left_chats_panel");
  pulsar("fila-archivados");
  ASSERT_TRUE(esperarHasta([&] { return panel->subPanel()->get_name() == "left_archived_panel"; }));
  EXPECT_EQ(panel->selector().get_transition_duration(), 250u);
  ASSERT_TRUE(aparece("panel-atras"));
  pulsar("panel-atras");
  ASSERT_TRUE(esperarHasta([&] { return controller->leftPanelMode() == "chats"; }));

  controller->setLeftPanelMode("new_chat");
  ASSERT_TRUE(aparece("buscar-contacto"));
  contactos->set_text("zzz-nadie");
  ASSERT_TRUE(aparece("vacio-sin-contactos"));
  pulsar("panel-atras");
  EXPECT_TRUE(esperarHasta([&] { return controller->leftPanelMode() == "chats"; }));
  // Leaving the new-chat mode drops its query in the controller and in the field, so the next
  // visit does not start with an old filter.
  EXPECT_EQ(controller->searchContactQuery(), "");
  EXPECT_EQ(contactos->get_text(), "");
}

TEST_F(Panel, BajoElAnchoDeEscritorioNoHayEncabezadoNiFilaElegida) {
  abrir(/*escritorio=*/false);
  controller->activeChatId = "c-lucia";
  controller->chatCerrado = false;
  // The fields above are plainly assigned, so the panel is told to read them through actualizar().
  panel->actualizar();
  asentar();
  EXPECT_EQ(en("panel-encabezado"), nullptr);
  ASSERT_NE(fila("c-lucia"), nullptr);
  ASSERT_NE(vista("c-lucia"), nullptr);
  // The chat is active in the controller and still not marked: below desktop width the row does
  // not show the selection.
  EXPECT_FALSE(vista("c-lucia")->elegida);

  controller->setLeftPanelMode("archived");
  ASSERT_TRUE(aparece("nota-archivados"));
  EXPECT_EQ(en("panel-atras"), nullptr);

  // Back at desktop width the selection shows.
  controller->setLeftPanelMode("chats");
  controller->isDesktopLayout = true;
  panel->actualizar();
  asentar();
  ASSERT_TRUE(esperarHasta([&] { return vista("c-lucia") && vista("c-lucia")->elegida; }));
  EXPECT_NE(en("panel-encabezado"), nullptr);
}

TEST_F(Panel, ElMenuPrincipalLlevaAlPerfilYPideConfirmarLaSalida) {
  abrir();
  pulsar("boton-menu");
  ASSERT_TRUE(aparece("menu-perfil"));
  // Looked up after menu-perfil has appeared; before that, a menu that was not open yet would pass
  // this check too.
  EXPECT_EQ(en("menu-vincular"), nullptr);
  pulsar("menu-configuracion");
  ASSERT_TRUE(esperarHasta([&] { return panel->subPanel()->get_name() == "left_settings_panel"; }));
  ASSERT_TRUE(aparece("ajuste-tema"));
}

TEST_F(Panel, ElAjusteDeTemaNombraElTemaQueSigueSinReabrir) {
  TempDir dir;
  Preferences preferencias(dir.path() / "prefs.json");
  ThemeController controlDeTema(preferencias);
  controlDeTema.load();
  // Set before abrir(), so the panel is opened with this controller in place.
  tema = &controlDeTema;
  abrir();
  pulsar("boton-menu");
  pulsar("menu-configuracion");
  ASSERT_TRUE(aparece("ajuste-tema"));
  EXPECT_TRUE(muestra(*en("ajuste-tema"), "Según el sistema"));
  controlDeTema.setTema(TemaZavilo::oscuro);
  // The settings stay open while the theme changes. The tile is looked up on every try, since it
  // may be replaced by a new one.
  EXPECT_TRUE(esperarHasta([&] { return en("ajuste-tema") && muestra(*en("ajuste-tema"), "Oscuro"); }));
}

// A screen reader hears what each tile shows, not only its title.
TEST_F(Panel, LasTeselasDeConfiguracionYPerfilDicenLoQueMuestran) {
  abrir();
  controller->profilePhone.clear();
  controller->setLeftPanelMode("settings");
  ASSERT_TRUE(aparece("ajuste-tema"));
  // ATK may return null for a missing description, which is read here as an empty string. The tile
  // itself must exist, because the result of en() is dereferenced; this is why aparece() is called
  // first.
  auto descripcion = [&](const char* clave) {
    const char* texto = atk_object_get_description(gtk_widget_get_accessible(en(clave)->gobj()));
    return std::string(texto ? texto : "");
  };
  EXPECT_EQ(nombreAccesible(*en("ajuste-notificaciones")), "Notificaciones");
  EXPECT_EQ(descripcion("ajuste-notificaciones"), "Avisos de mensajes nuevos");
  EXPECT_EQ(descripcion("ajuste-fondo"), "Fondo predeterminado");
  EXPECT_EQ(descripcion("ajuste-ayuda"), "Preguntas frecuentes");
  controller->setLeftPanelMode("profile");
  ASSERT_TRUE(aparece("perfil-telefono"));
  EXPECT_EQ(nombreAccesible(*en("perfil-telefono")), "Número de teléfono");
  EXPECT_EQ(descripcion("perfil-telefono"), "Sin número");
  EXPECT_EQ(descripcion("perfil-tu-nombre"), controller->profileName);
}

TEST_F(Panel, LaConfiguracionLlevaALasLicenciasDeLoQueSeDistribuye) {
  // The licences are registered before the page is opened, so that it has them to list.
  registrarLicenciasDeAssets();
  abrir();
  pulsar("boton-menu");
  pulsar("menu-configuracion");
  ASSERT_TRUE(aparece("ver-licencias"));
  EXPECT_EQ(nombreAccesible(*en("ver-licencias")), "Licencias");
  pulsar("ver-licencias");
  ASSERT_TRUE(aparece("pagina-de-licencias"));
  EXPECT_EQ(texto("licencia-paquete"), "Twemoji (stickers de Zavilo)");
  std::vector<std::string> parrafos;
  for (Gtk::Widget* w : todos(*en("pagina-de-licencias")))
    if (w->get_name() == "licencia-parrafo") parrafos.push_back(dynamic_cast<Gtk::Label&>(*w).get_text());
  // Stops the test when the number differs, which also keeps the access to parrafos[2] within
  // bounds.
  ASSERT_EQ(parrafos.size(), 6u);
  EXPECT_EQ(parrafos[2],
            "Gráficos licenciados bajo Creative Commons Attribution 4.0 International (CC-BY 4.0):\n"
            "https://creativecommons.org/licenses/by/4.0/");
  EXPECT_EQ(interactivosSinNombre(*en("pagina-de-licencias")), std::vector<std::string>());
  ventana.redimensionar(1280, 800);
  retratar(*navegador, "licencias-escritorio.png");
  ventana.redimensionar(560, 800);
  retratar(*navegador, "licencias-telefono.png");

  pulsar("panel-atras");
  ASSERT_TRUE(esperarHasta([&] { return en("pagina-de-licencias") == nullptr; }));
  EXPECT_NE(en("ver-licencias"), nullptr) << "back in the settings";
}

TEST_F(Panel, CerrarSesionPreguntaYSoloConfirmarSale) {
  abrir();
  pulsar("boton-menu");
  pulsar("menu-cerrar-sesion");
  ASSERT_TRUE(aparece("cancelar"));
  pulsar("cancelar");
  // Gives a mistaken sign-out time to happen; a count read straight after the click could be 0 too
  // early.
  dejarDibujar();
  EXPECT_EQ(salidas, 0);
  pulsar("boton-menu");
  pulsar("menu-cerrar-sesion");
  pulsar("confirmar-accion");
  EXPECT_TRUE(esperarHasta([&] { return salidas == 1; }));
}

// Activating the badge opens the board and must not also open the chat of the row it sits in,
// hence the checks on abiertos after both the click and the screen reader's action.
TEST_F(Panel, ElIndicadorDeTareasAbreElTableroYSeAchicaEnUnaColumnaAngosta) {
  abrir();
  ASSERT_NE(fila("c-producto"), nullptr);
  auto* indicador = buscarComo<Gtk::Label>(*fila("c-producto"), "indicador-de-tareas");
  ASSERT_NE(indicador, nullptr);
  ASSERT_TRUE(esperarVisible(*indicador));
  EXPECT_EQ(indicador->get_text(), "★ 1 tarea");
  // A screen reader meets one button, not a label.
  Gtk::Widget* boton = buscar(*fila("c-producto"), "boton-de-tareas");
  ASSERT_NE(boton, nullptr);
  EXPECT_EQ(nombreAccesible(*boton), "1 tarea. Abrir el tablero del grupo");
  EXPECT_EQ(atk_object_get_role(gtk_widget_get_accessible(boton->gobj())), ATK_ROLE_PUSH_BUTTON);
  clic(*indicador);
  EXPECT_EQ(tableros, std::vector<std::string>{"c-producto"});
  EXPECT_TRUE(abiertos.empty());
  ASSERT_TRUE(pulsarComoLectorDePantalla(*boton));
  EXPECT_EQ(tableros, (std::vector<std::string>{"c-producto", "c-producto"}));
  EXPECT_TRUE(abiertos.empty());

  ventana.redimensionar(250, 800);
  ASSERT_TRUE(esperarHasta([&] { return indicador->get_text() == "★ 1"; }));
  // The label has lost its noun in the narrow column, and the tooltip still gives the whole
  // sentence.
  EXPECT_EQ(indicador->get_tooltip_text(), "1 tarea. Abrir el tablero del grupo");
}

// Where a click lands near a group row's task badge, from the badge's and
// the preview line's boxes in the row, and what it opens.
struct CasoDeToque {
  const char* nombre;
  // Computes the click point in the row's own coordinates from boxes measured at run time, so a
  // case does not depend on fonts or on where the row is.
  std::function<Punto(const Rectangulo& fila, const Rectangulo& indicador, const Rectangulo& vistaPrevia)> donde;
  bool abreElTablero;
};

class ToqueCercaDelIndicador : public PanelFixture, public ::testing::WithParamInterface<CasoDeToque> {};

// One click must have exactly one effect: either a board and no chat, or a chat and no board.
TEST_P(ToqueCercaDelIndicador, SoloSuZonaLibreAbreElTablero) {
  abrir();
  ASSERT_NE(fila("c-producto"), nullptr);
  auto* item = buscarComo<HoverChatListItem>(*fila("c-producto"), "fila-chat-c-producto");
  Gtk::Widget* indicador = buscar(*item, "indicador-de-tareas");
  ASSERT_TRUE(indicador && esperarVisible(*indicador));
  // Moves the widget's origin into the row's coordinates, so that its box can be compared with the
  // layout's.
  auto caja = [&](Gtk::Widget& w) {
    int x = 0, y = 0;
    w.translate_coordinates(*item, 0, 0, x, y);
    return Rectangulo{double(x), double(y), double(w.get_allocated_width()), double(w.get_allocated_height())};
  };
  // The preview line's box comes from the row's layout rather than from a widget. The result is
  // optional and is checked before use.
  const auto vistaPrevia = item->dibujo().disposicion().rect(panel::ParteDeFila::vista);
  ASSERT_TRUE(vistaPrevia);
  const Punto p = GetParam().donde(caja(*item), caja(*indicador),
                                   Rectangulo{vistaPrevia->x, vistaPrevia->y, vistaPrevia->ancho, vistaPrevia->alto});
  clicEn(*item, p.x, p.y);
  EXPECT_EQ(tableros.size(), GetParam().abreElTablero ? 1u : 0u) << p.x << ", " << p.y;
  EXPECT_EQ(abiertos.size(), GetParam().abreElTablero ? 0u : 1u);
}

// The first four cases share the badge's centre in x and vary in y. For a badge at y = 40 and 16
// high, the first two click at 48 and 36. Between one pixel under the badge and three pixels into
// the preview line, the click passes from the board to the chat.
INSTANTIATE_TEST_SUITE_P(
    Toques, ToqueCercaDelIndicador,
    ::testing::Values(
        CasoDeToque{"sobre_el_indicador",
                    [](auto&, auto& i, auto&) { return Punto{i.x + i.ancho / 2, i.y + i.alto / 2}; }, true},
        CasoDeToque{"justo_encima", [](auto&, auto& i, auto&) { return Punto{i.x + i.ancho / 2, i.y - 4}; }, true},
        CasoDeToque{"entre_el_indicador_y_la_vista_previa",
                    [](auto&, auto& i, auto&) { return Punto{i.x + i.ancho / 2, i.abajo() + 1}; }, true},
        CasoDeToque{"sobre_la_vista_previa_debajo",
                    [](auto&, auto& i, auto& v) { return Punto{i.x + i.ancho / 2, v.y + 3}; }, false},
        CasoDeToque{"en_el_medio_de_la_fila",
                    [](auto& f, auto&, auto&) { return Punto{f.ancho / 2, f.alto / 2}; }, false}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(Panel, ElIndicadorDeTareasSigueCadaAnchoDeLaColumna) {
  abrir();
  ASSERT_NE(fila("c-producto"), nullptr);
  auto* indicador = buscarComo<Gtk::Label>(*fila("c-producto"), "indicador-de-tareas");
  ASSERT_NE(indicador, nullptr);
  ASSERT_TRUE(esperarVisible(*indicador));
  // Its texts are measured once; each new width fits the line again, both ways.
  struct Paso {
    int ancho;
    const char* texto;
  };
  // Both widths are visited twice, so the text has to shrink and grow again after a first full
  // round, and not just on the first change.
  for (const Paso& paso : {Paso{250, "★ 1"}, Paso{1100, "★ 1 tarea"}, Paso{250, "★ 1"}, Paso{1100, "★ 1 tarea"}}) {
    SCOPED_TRACE(paso.ancho);
    ventana.redimensionar(paso.ancho, 800);
    EXPECT_TRUE(esperarHasta([&] { return indicador->get_text() == paso.texto; }));
  }
}

TEST_F(Panel, UnaFilaAbreSuChatYLaTeclaDeMenuAbreSuMenu) {
  abrir();
  Gtk::Widget* item = buscar(*fila("c-lucia"), "fila-chat-c-lucia");
  ASSERT_NE(item, nullptr);
  clic(*item);
  EXPECT_EQ(abiertos, std::vector<std::string>{"c-lucia"});
  item->grab_focus();
  tecla(*item, GDK_KEY_Return);
  // Two entries: the click added the first and Return the second.
  EXPECT_EQ(abiertos.size(), 2u);
  tecla(*item, GDK_KEY_F10, GDK_SHIFT_MASK);
  EXPECT_TRUE(aparece("chat-menu-archivar"));
}

TEST_F(Panel, UnLectorDePantallaAbreElChatConLaAccionDeSuFila) {
  abrir();
  Gtk::Widget* item = buscar(*fila("c-lucia"), "fila-chat-c-lucia");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(atk_object_get_role(gtk_widget_get_accessible(item->gobj())), ATK_ROLE_PUSH_BUTTON);
  EXPECT_EQ(nombreAccesible(*item), "Lucía Fernández");
  ASSERT_TRUE(pulsarComoLectorDePantalla(*item));
  EXPECT_EQ(abiertos, std::vector<std::string>{"c-lucia"});
  // Widens the check from this row to the whole panel: no button may lack an action for a screen
  // reader.
  EXPECT_EQ(botonesSinAccion(*panel), std::vector<std::string>{});
}

TEST_F(Panel, ElPunteroEncimaCambiaLaHoraPorElChevronQueAbreElMenu) {
  abrir();
  auto* item = buscarComo<HoverChatListItem>(*fila("c-martin"), "fila-chat-c-martin");
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->dibujo().horaVisible());
  cruzar(*item, true);
  auto* chevron = buscar(*item, "chevron-del-chat");
  ASSERT_NE(chevron, nullptr);
  // The time and the chevron take turns: the time is hidden once the pointer is over the row and
  // returns when it leaves.
  EXPECT_FALSE(item->dibujo().horaVisible());
  ASSERT_TRUE(esperarVisible(*chevron));
  clic(*chevron);
  EXPECT_TRUE(aparece("chat-menu-archivar"));
  // The chevron lies inside the row, so its click must not be taken as a click on the row as well.
  EXPECT_TRUE(abiertos.empty());
  cruzar(*item, false);
  EXPECT_TRUE(item->dibujo().horaVisible());
}

TEST_F(Panel, LasFlechasLlevanElFocoDeFilaEnFila) {
  abrir();
  const auto claves = orden();
  ASSERT_GE(claves.size(), 3u);
  Gtk::Widget* primera = buscar(*fila(claves[0]), "fila-chat-" + claves[0]);
  ASSERT_NE(primera, nullptr);
  // The window is activated before focus is given, so that the key press acts on this row.
  activarVentana(*primera);
  primera->grab_focus();
  tecla(*primera, GDK_KEY_Down);
  Gtk::Widget* segunda = buscar(*fila(claves[1]), "fila-chat-" + claves[1]);
  EXPECT_TRUE(esperarHasta([&] { return segunda->is_focus(); }));
  activarVentana(*segunda);  // another test's window may have taken the focus meanwhile
  tecla(*segunda, GDK_KEY_Up);
  EXPECT_TRUE(esperarHasta([&] { return primera->is_focus(); }));
}

TEST_F(Panel, LaVistaDelPanelSeGuardaParaMirarla) {
  abrir();
  const char* carpeta = std::getenv("ZAVILO_SCREENSHOTS");
  // Without a target folder there is nothing to save, and the test is reported as skipped instead
  // of passed.
  if (!carpeta) GTEST_SKIP() << "ZAVILO_SCREENSHOTS names no folder";
  controller->activeChatId = "c-lucia";
  controller->chatCerrado = false;
  events.escribir("c-martin", "u-martin", true);
  esperarHasta([&] { return vista("c-martin") && vista("c-martin")->escribiendo; });
  panel->actualizar();
  asentar();
  // The condition is never true, so this runs the loop for the full 600 ms. That leaves room for
  // the 250 ms transition to end before the picture is taken.
  esperarHasta([] { return false; }, std::chrono::milliseconds(600));
  EXPECT_TRUE(guardarPng(*panel->subPanel(), std::filesystem::path(carpeta) / "panel_izquierdo.png"));
  for (const char* modo : {"settings", "profile", "new_chat"}) {
    controller->setLeftPanelMode(modo);
    esperarHasta([] { return false; }, std::chrono::milliseconds(600));
    EXPECT_TRUE(guardarPng(*panel->subPanel(), std::filesystem::path(carpeta) / (std::string("panel_") + modo + ".png")));
  }
}

}  // namespace
}  // namespace zavilo::testing
