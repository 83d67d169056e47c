// The right panel's views, the settings dialogs, the message information
// sheet, a member's profile and the agent's chat choice.

#include <algorithm>

#include <gtkmm/checkbutton.h>
#include <gtkmm/entry.h>
#include <gtkmm/expander.h>
#include <gtkmm/switch.h>

#include "core/apariencia/theme_controller.h"
#include "core/desktop/desktop_notifier.h"
#include "core/widgets/user_avatar.h"
#include "features/workspace/data/http_agentes_repository.h"
#include "features/workspace/presentation/widgets/dialogos/elegir_chats_page.h"
#include "features/workspace/presentation/widgets/dialogos/info_mensaje_sheet.h"
#include "features/workspace/presentation/widgets/dialogos/seguridad_dialogs.h"
#include "features/workspace/presentation/widgets/dialogos/workspace_dialogs.h"
#include "features/workspace/presentation/widgets/panel_derecho/right_sidebar.h"
#include "support/fake_window_plugins.h"
#include "support/temp_dir.h"
#include "widget_support/espacio_en_pantalla.h"

namespace zavilo::testing {
namespace {

// A null widget, or one that is not a label, gives an empty string. A lookup that finds nothing
// therefore fails the comparison in the test instead of crashing it.
std::string textoDe(Gtk::Widget* w) {
  auto* label = dynamic_cast<Gtk::Label*>(w);
  return label ? std::string(label->get_text()) : "";
}

// For a null widget this gives an empty description, whose weight reads as normal, so the checks
// for bold fail cleanly.
Pango::FontDescription fuenteDe(Gtk::Widget* w) {
  return w ? w->get_style_context()->get_font() : Pango::FontDescription();
}

// Counts exact name matches that are mapped. Rows inside a collapsed expander exist but are not
// mapped, so they do not count.
int mostrados(Gtk::Widget& raiz, const std::string& nombre) {
  int n = 0;
  for (Gtk::Widget* w : todos(raiz)) n += w->get_name() == nombre && w->get_mapped();
  return n;
}

// Helpers for the panel tests. Both work on the fixture's controller, and a chat has to be open
// before tareas() is called, because it looks for the active one.
class Paneles : public EspacioCargado {
 protected:
  // Builds the panel, pushes it as a page and waits until it is visible. The widget is managed, so
  // the reference returned holds only while the page is there.
  RightSidebar& panel(AccionesDelPanelDerecho acciones = {}) {
    auto& p = *Gtk::make_managed<RightSidebar>(*controller_, std::move(acciones));
    (void)navegador_.push(p);
    esperarVisible(p);
    return p;
  }
  // Gives the active group `abiertas` open and `cerradas` closed tasks, with
  // numeric ids so they open in the panel.
  void tareas(int abiertas, int cerradas) {
    // Closed tasks come first, so an open task's place in the full list differs from its place
    // among the open ones. With 3 open and 2 closed the ids run from 100 to 104, and those at 0
    // and 1 are closed.
    Json lista = Json::array();
    for (int i = 0; i < cerradas + abiertas; ++i) {
      lista.push_back({{"id", 100 + i}, {"title", "Tarea " + std::to_string(i)}, {"closed", i < cerradas}});
    }
    // Only the active chat is changed; if none matches, nothing is. The cast is needed because the
    // controller hands out const pointers to its own data.
    for (const Json* chat : controller_->chatsEnOrden()) {
      if (json::text(*chat, "id") == controller_->activeChatId) const_cast<Json&>(*chat)["milestones"] = lista;
    }
    // Writing into the JSON tells nobody, so the listeners are notified by hand to make the panel
    // draw the new tasks.
    controller_->notifyListeners();
  }
};

TEST_F(Paneles, AGroupOnTheDesktopShowsItsSummaryAndOpenTasks) {
  abrirChat("Equipo de producto");
  // Set before the panel is built, so that its first drawing already uses the desktop layout.
  controller_->isDesktopLayout = true;
  std::vector<int> elegidas;
  AccionesDelPanelDerecho acciones;
  acciones.onSelectMilestone = [&](const Json&, int indice, bool escritorio) {
    EXPECT_TRUE(escritorio);
    elegidas.push_back(indice);
  };
  auto& p = panel(acciones);
  tareas(3, 2);
  // The heading counts the open tasks only: five were given and two of them are closed.
  EXPECT_TRUE(muestra(p, "TAREAS · 3"));
  EXPECT_TRUE(muestra(p, "Tareas del grupo"));
  EXPECT_EQ(textoDe(buscar(p, "panel-miembros")), "4 miembros");
  // The group's picture falls back to the group icon, never a letter.
  auto* avatar = dynamic_cast<UserAvatar*>(buscar(p, "resumen-avatar"));
  ASSERT_NE(avatar, nullptr);
  EXPECT_TRUE(avatar->opciones().icon.has_value());
  EXPECT_FALSE(avatar->opciones().letter.has_value());
  EXPECT_EQ(avatar->opciones().radius, 36);
  EXPECT_EQ(fuenteDe(buscar(p, "resumen-nombre")).get_weight(), Pango::WEIGHT_BOLD);
  // Rows are numbered among the open tasks, so the three of them are 0, 1 and 2 whatever their
  // place in the full list.
  EXPECT_EQ(contar(p, "tarea-0") + contar(p, "tarea-1") + contar(p, "tarea-2"), 3);
  foto("panel-tareas-del-grupo", "panel-tareas");
  // This is the second open task. The closed ones take places 0 and 1 and the first open one place
  // 2, so the callback must get 3, not the row's own number.
  tocar("tarea-1");
  EXPECT_EQ(elegidas, (std::vector<int>{3}));  // its place among all five
}

// Three gestures on one row lead to three callbacks, and all of them must receive the task's text
// id. The shared log also checks their order.
TEST_F(Paneles, ATaskWithATextIdOpensItsPageAndOffersItsStateAndActions) {
  abrirChat("Equipo de producto");
  // Makes sure the user manages this group, so that the test does not go on with a user who has
  // fewer rights.
  ASSERT_TRUE(controller_->canManageActiveChat());
  std::vector<std::string> visto;
  AccionesDelPanelDerecho acciones;
  acciones.abrirTareaDelGrupo = [&](const std::string& id) { visto.push_back("abrir " + id); };
  acciones.elegirEstado = [&](const std::string& id) { visto.push_back("estado " + id); };
  acciones.accionesDeTarea = [&](const Json& t) { visto.push_back("acciones " + json::text(t, "id")); };
  auto& p = panel(acciones);
  for (const Json* chat : controller_->chatsEnOrden()) {
    if (json::text(*chat, "id") == controller_->activeChatId) {
      // The outer braces make an array with a single object in it. The id is text here, unlike the
      // numeric ones that tareas() gives.
      const_cast<Json&>(*chat)["milestones"] = Json::array({{{"id", "t-7"}, {"title", "Con id de texto"}}});
    }
  }
  controller_->notifyListeners();
  tocar("tarea-estado-0");
  Gtk::Widget* fila = nullptr;
  // The row is looked up again on each try and kept once found, so the two clicks below act on the
  // row that is on screen.
  ASSERT_TRUE(esperarHasta([&] { return (fila = buscar(p, "tarea-0")) != nullptr; }));
  clicEn(*fila, 20, 10);
  // The last argument is the mouse button: 3 is the secondary one, which asks for the task's
  // actions, while the plain click before it opens the task.
  clicEn(*fila, 20, 10, 3);
  EXPECT_EQ(visto, (std::vector<std::string>{"estado t-7", "abrir t-7", "acciones t-7"}));
}

TEST_F(Paneles, WithoutOpenTasksTheListIsEmptyAndNarrowerLayoutsDropTheHeader) {
  abrirChat("Equipo de producto");
  controller_->isDesktopLayout = false;
  int tableros = 0;
  AccionesDelPanelDerecho acciones;
  // A board action is supplied, so the missing board button further down comes from the layout and
  // not from having nothing to run.
  acciones.boardOverride = [&] { ++tableros; };
  auto& p = panel(acciones);
  // Both tasks are closed. The group has tasks, yet the list counts as empty and the heading
  // carries no number.
  tareas(0, 2);
  EXPECT_TRUE(muestra(p, "TAREAS"));
  EXPECT_NE(buscar(p, "vacio-sin-hitos"), nullptr);
  EXPECT_EQ(buscar(p, "sidebar-open-board"), nullptr);
  EXPECT_EQ(buscar(p, "panel-resumen-del-grupo"), nullptr);
  controller_->rightPanelMode = "details";  // without a selected task
  controller_->notifyListeners();
  // The details mode with nothing selected must fall back to the list's empty state instead of
  // leaving the panel blank.
  EXPECT_NE(buscar(p, "vacio-sin-hitos"), nullptr);
}

// The contact card's name in 20 bold, and the user name as a pill on the
// raised surface.
TEST_F(Paneles, TheContactCardShowsTheNameLargeAndTheUserNameAsAPill) {
  abrirChat("Lucía Fernández");
  auto& p = panel();
  Gtk::Widget* nombre = buscar(p, "contacto-nombre");
  ASSERT_NE(nombre, nullptr);
  const Pango::FontDescription fuente = fuenteDe(nombre);
  // GTK keeps CSS sizes in points: 20 px are 15 pt at 96 dots per inch.
  EXPECT_EQ(fuente.get_size(), 15 * PANGO_SCALE) << fuente.to_string();
  EXPECT_EQ(fuente.get_weight(), Pango::WEIGHT_BOLD);
  Gtk::Widget* usuario = buscar(p, "contacto-usuario");
  ASSERT_NE(usuario, nullptr);
  EXPECT_EQ(textoDe(usuario), "@luciaf");
  ASSERT_TRUE(esperarVisible(*usuario));
  // Its padding, left of the text, is painted: a pill, not bare text.
  const Gdk::RGBA fondo = colorEn(*usuario, 3, usuario->get_allocated_height() / 2);
  EXPECT_GT(fondo.get_alpha(), 0.9);
}

TEST_F(Paneles, TheDemoWorkspaceOffersNoBlockRow) {
  // A controller of its own, built with no arguments and so without the fixture's server, gives
  // the demo data.
  WorkspaceController demo;
  // Takes the first chat that is not a group, since the block row would belong to a contact's
  // card.
  for (const Json* chat : demo.chatsEnOrden()) {
    if (!json::flag(*chat, "isGroup")) {
      demo.activeChatId = json::text(*chat, "id");
      break;
    }
  }
  auto& p = *Gtk::make_managed<RightSidebar>(demo, AccionesDelPanelDerecho{});
  (void)navegador_.push(p);
  esperarVisible(p);
  // These two checks show that the contact's card is really up; without them the missing block row
  // would prove nothing.
  EXPECT_NE(buscar(p, "info-del-contacto"), nullptr);
  EXPECT_NE(buscar(p, "contacto-fondo"), nullptr);
  EXPECT_EQ(buscar(p, "contacto-bloquear"), nullptr);
  // The page is left and the window drawn before the controller is disposed of. The panel refers
  // to this local controller, which goes away at the end of the test, before the fixture's window
  // does.
  navegador_.atras();
  dejarDibujar();
  demo.dispose();
}

TEST_F(Paneles, TheHelpListsTheElevenShortcuts) {
  auto flujo = watch(WorkspaceDialogs::showHelp(raiz_));
  ASSERT_TRUE(esperarHasta([&] { return buscar(navegador_, "dialogo-ayuda") != nullptr; }));
  auto* atajos = buscarComo<Gtk::Expander>(navegador_, "ayuda-atajos");
  ASSERT_NE(atajos, nullptr);
  EXPECT_FALSE(atajos->get_expanded());
  atajos->activate();
  // Waits for both conditions, because the rows are mapped only after the expander has opened. The
  // helper ignores rows that exist but are not showing.
  EXPECT_TRUE(esperarHasta([&] { return atajos->get_expanded() && mostrados(navegador_, "atajo") == 11; }));
  EXPECT_TRUE(muestra(navegador_, "Ctrl + Shift + Tab"));
  foto("dialogo-ayuda", "dialogo-ayuda");
  tocar("ayuda-cerrar");
  EXPECT_TRUE(pumpUntil([&] { return flujo->done; }));
}

TEST_F(Paneles, ATappedThemeAppliesAndTheDialogStays) {
  // The preferences go to a temporary folder. The declaration order matters: locals are destroyed
  // in reverse, so the theme goes first, then its preferences, then the folder.
  TempDir dir;
  Preferences preferencias(dir.path() / "prefs.json");
  ThemeController tema(preferencias);
  tema.load();
  auto flujo = watch(WorkspaceDialogs::showThemeSettings(raiz_, tema));
  tocar("tema-high_contrast");
  EXPECT_TRUE(esperarHasta([&] { return tema.tema() == TemaZavilo::altoContraste; }));
  // Choosing a theme applies it at once but must not close the dialog; only the button pressed at
  // the end does that.
  EXPECT_NE(buscar(navegador_, "dialogo-tema"), nullptr);
  // The chosen theme is the one that carries this class, so it is checked both on the new choice
  // and on one that was not picked.
  EXPECT_TRUE(buscar(navegador_, "tema-high_contrast")->get_style_context()->has_class("zavilo-texto"));
  EXPECT_FALSE(buscar(navegador_, "tema-light")->get_style_context()->has_class("zavilo-texto"));
  foto("dialogo-tema", "dialogo-tema");
  tocar("tema-listo");
  EXPECT_TRUE(pumpUntil([&] { return flujo->done; }));
}

// A notification service that shows nothing. The only thing it decides is whether init succeeds,
// which is what the dialog's two forms depend on.
struct ServicioDeAvisos : NotificationService {
  bool init(OnClick) override { return acepta; }
  void show(int, const std::string&, const std::string&, const std::optional<std::string>&) override {}
  void cancel(int) override {}
  void cancelAll() override {}
  bool acepta = true;
};

TEST_F(Paneles, TheNotificationSwitchStoresItsValue) {
  TempDir dir;
  Preferences preferencias(dir.path() / "prefs.json");
  // The accepting pass goes first, while the preferences are still empty, because it expects the
  // switch to start on. It leaves false stored in the preferences that both passes share.
  for (bool acepta : {true, false}) {
    ServicioDeAvisos servicio;
    servicio.acepta = acepta;
    FakeWindowManager ventana;
    DesktopNotifier notificador(servicio, preferencias);
    // The service is asked here whether it works, so this has to come after setting its answer and
    // before opening the dialog.
    notificador.init(ventana);
    auto flujo = watch(WorkspaceDialogs::showNotificationsSettings(raiz_, true, notificador));
    ASSERT_TRUE(esperarHasta([&] { return buscar(navegador_, "dialogo-notificaciones") != nullptr; }));
    if (acepta) {
      auto* interruptor = buscarComo<Gtk::Switch>(navegador_, "notificaciones-escritorio");
      ASSERT_NE(interruptor, nullptr);
      EXPECT_TRUE(interruptor->get_active());
      interruptor->set_active(false);
      // Read with no pumping after the change: the switch must store its value straight away,
      // without waiting for the dialog's closing button.
      EXPECT_EQ(preferencias.getBool(DesktopNotifier::kPreferencia), false);
    } else {
      // When the service refuses, the dialog still opens, but with an explanation in place of the
      // switch.
      EXPECT_EQ(buscar(navegador_, "notificaciones-escritorio"), nullptr);
      EXPECT_NE(buscar(navegador_, "notificaciones-explicacion"), nullptr);
    }
    tocar("notificaciones-listo");
    // The dialog has to be finished within the pass, since the notifier, the window and the
    // service are local to it and are destroyed before the next one.
    EXPECT_TRUE(pumpUntil([&] { return flujo->done; }));
  }
}

class InfoDeMensaje : public EspacioCargado {
 protected:
  // Opens the group, loads its messages and returns the first one written by the user. Messages of
  // other types are skipped, even when they are marked as the user's own.
  Json propio() {
    abrirChat("Equipo de producto");
    await(controller_->loadMessages(controller_->activeChatId));
    for (const Json& m : json::list(controller_->activeChat(), "messages")) {
      if (json::flag(m, "isMe") && json::text(m, "type") == "user") return m;
    }
    // A fatal assertion cannot be used in a function that returns a value, so the failure is
    // recorded and an empty object returned.
    ADD_FAILURE() << "no message of mine";
    return Json::object();
  }
};

TEST_F(InfoDeMensaje, ShowsWhoReadAndWhoHasItDelivered) {
  auto flujo = watch(mostrarInfoDeMensaje(raiz_, *controller_, propio()));
  ASSERT_TRUE(esperarHasta([&] { return buscar(navegador_, "info-leido") != nullptr; }));
  // The two counts are separate: of the people who got the message, two have read it and one only
  // has it delivered.
  EXPECT_EQ(textoDe(buscar(navegador_, "info-leido-cuenta")), "2");
  EXPECT_EQ(textoDe(buscar(navegador_, "info-entregado-cuenta")), "1");
  EXPECT_NE(buscar(navegador_, "info-persona-u-lucia"), nullptr);
  EXPECT_EQ(buscar(navegador_, "info-sin-datos"), nullptr);
  foto("info-del-mensaje", "info-mensaje");
  tocar("info-cerrar");
  EXPECT_TRUE(pumpUntil([&] { return flujo->done; }));
}

TEST_F(InfoDeMensaje, OnlyReceiptsOfThisMessageReloadAndAFailedQuietReloadKeepsTheList) {
  const Json mensaje = propio();
  const std::string id = json::text(mensaje, "id");
  // The sheet is built directly, without the helper that other tests use, because its load counter
  // is needed.
  auto& hoja = *Gtk::make_managed<InfoMensajeSheet>(*controller_, controller_->activeChatId, mensaje);
  (void)navegador_.abrir(Capa::dialogo, hoja);
  ASSERT_TRUE(esperarHasta([&] { return buscar(navegador_, "info-leido") != nullptr; }));
  EXPECT_EQ(hoja.cargas(), 1);
  // Neither of these receipts may cause a load. The first names the right message in another chat,
  // the second the right chat with another message, so both parts have to be compared.
  controller_->ultimoAcuse.setValue(Json{{"chatId", "otro"}, {"messageIds", {id}}});
  controller_->ultimoAcuse.setValue(Json{{"chatId", controller_->activeChatId}, {"messageIds", {"otro"}}});
  EXPECT_EQ(hoja.cargas(), 1);
  // Set once the first load is over, so that it hits the quiet reload and not the load that filled
  // the sheet.
  server.addFault("GET", "/api/chats/" + controller_->activeChatId + "/messages/" + id + "/receipts",
                   fake::Fault::failWith(500, "caído"));
  // A receipt that lists no messages counts for the whole chat, so it does reload the sheet. The
  // counter goes up within the call, before any answer arrives.
  controller_->ultimoAcuse.setValue(Json{{"chatId", controller_->activeChatId}});
  EXPECT_EQ(hoja.cargas(), 2);
  dejarDibujar();
  // Other requests of the open chat (its read mark) may come in between.
  auto recibos = [&] {
    return std::count_if(server.requests().begin(), server.requests().end(),
                         [](const fake::FakeRequest& r) { return r.path.ends_with("/receipts"); });
  };
  EXPECT_TRUE(pumpUntil([&] { return recibos() == 2; }));
  // The request has been recorded, but its failed answer may still be on the way. Drawing once
  // more gives the sheet the chance to react before it is checked.
  dejarDibujar();
  EXPECT_NE(buscar(navegador_, "info-leido"), nullptr);
  // A failed reload that nobody asked for must not replace a good list with the error view.
  EXPECT_EQ(buscar(navegador_, "info-error"), nullptr);
}

TEST_F(InfoDeMensaje, AFailedFirstLoadOffersARetry) {
  const Json mensaje = propio();
  server.addFault("GET",
                   "/api/chats/" + controller_->activeChatId + "/messages/" + json::text(mensaje, "id") + "/receipts",
                   fake::Fault::failWith(500, "caído"));
  auto flujo = watch(mostrarInfoDeMensaje(raiz_, *controller_, mensaje));
  ASSERT_TRUE(esperarHasta([&] { return buscar(navegador_, "info-reintentar") != nullptr; }));
  // The fault is not removed before retrying, so the test relies on it answering a single request
  // and letting the second one through.
  tocar("info-reintentar");
  EXPECT_TRUE(esperarHasta([&] { return buscar(navegador_, "info-leido") != nullptr; }));
}

TEST_F(Paneles, AMembersProfileOpensTheDirectChat) {
  // Availability is loaded first because the ring around the avatar takes its colour from it.
  await(controller_->refreshAvailability());
  int abiertos = 0;
  // The id is the empty argument. The flow has to be over as soon as it is called, and its
  // callback must not run, which the count of one at the end confirms.
  EXPECT_TRUE(watch(showMemberProfile(raiz_, std::nullopt, *controller_, "Lucía Fernández", [&] { ++abiertos; }, ""))
                  ->done);  // no id: nothing
  auto flujo = watch(showMemberProfile(raiz_, std::nullopt, *controller_, "Lucía Fernández", [&] { ++abiertos; },
                                       "u-lucia", "luciaf"));
  ASSERT_TRUE(esperarHasta([&] { return buscar(navegador_, "perfil-de-miembro") != nullptr; }));
  EXPECT_EQ(textoDe(buscar(navegador_, "perfil-usuario")), "@luciaf");
  // Her avatar is ringed in her availability's colour.
  auto* avatar = dynamic_cast<UserAvatar*>(buscar(navegador_, "perfil-avatar"));
  ASSERT_NE(avatar, nullptr);
  // Checked apart from the colour because two empty optionals compare equal: without it the next
  // line would pass with no ring at all.
  EXPECT_TRUE(avatar->opciones().statusColor.has_value());
  EXPECT_EQ(avatar->opciones().statusColor, controller_->availabilityColorOf("u-lucia"));
  foto("perfil-de-miembro", "perfil-de-miembro");
  tocar("perfil-mandar-mensaje");
  EXPECT_TRUE(pumpUntil([&] { return flujo->done; }));
  EXPECT_EQ(abiertos, 1);
  EXPECT_EQ(json::text(controller_->activeChat(), "name"), "Lucía Fernández");
}

// Supplies a freshly created agent for the tests of the chat choice, through a repository that
// talks to the fixture's fake server.
class ChatsDelAgente : public EspacioCargado {
 protected:
  AccesoDelegado acceso() {
    // Creating returns something that these tests do not use; the agent itself is read from the
    // list afterwards.
    const auto codigo = await(agentes_.crear("Asistente de Ana", false));
    (void)codigo;
    auto lista = await(agentes_.listar());
    // Not a fatal check, because those cannot be used in a function that returns a value.
    EXPECT_FALSE(lista.empty());
    return lista.front();
  }
  HttpAgentesRepository agentes_{api};
};

TEST_F(ChatsDelAgente, TickedChatsAreSavedAndThePageAnswersTheirCount) {
  auto& pagina = *Gtk::make_managed<ElegirChatsPage>(acceso(), agentes_, clock);
  // The page answers an int, the number of chats saved. Leaving without saving would give an empty
  // optional.
  auto respuesta = watch(navegador_.push<int>(pagina));
  ASSERT_TRUE(esperarHasta([&] { return buscar(navegador_, "guardar-chats") != nullptr; }));
  // Saving stays off until the choice differs from what the agent already has.
  EXPECT_FALSE(buscar(navegador_, "guardar-chats")->get_sensitive());
  // The chats already chosen, and one more.
  int elegidos = 0;
  std::string nuevo;
  // Goes through the check buttons named after a chat, counting those already ticked and keeping
  // the name of the first one that is not.
  for (Gtk::Widget* w : todos(pagina)) {
    auto* marca = dynamic_cast<Gtk::CheckButton*>(w);
    if (!marca || !w->get_name().raw().starts_with("chat-")) continue;
    if (marca->get_active()) ++elegidos;
    else if (nuevo.empty()) nuevo = w->get_name();
  }
  ASSERT_FALSE(nuevo.empty());
  tocar(nuevo);
  ASSERT_TRUE(esperarHasta([&] { return buscar(navegador_, "guardar-chats")->get_sensitive(); }));
  foto("elegir-chats", "elegir-chats");
  tocar("guardar-chats");
  ASSERT_TRUE(pumpUntil([&] { return respuesta->done; }));
  // The answer is the full count and not the number of changes: with two chats ticked before, it
  // must be 3. The -1 makes an empty answer fail, as no count can equal it.
  EXPECT_EQ(respuesta->value->value_or(-1), elegidos + 1);
  bool guardado = false;
  for (const auto& r : server.requests()) {
    // The first five characters are the "chat-" of the widget's name; what is left is the chat's
    // id, which must appear in the saved body.
    guardado |= r.method == "PUT" && r.body.find(nuevo.substr(5)) != std::string::npos;
  }
  EXPECT_TRUE(guardado);
}

TEST_F(ChatsDelAgente, ARefusedSaveKeepsThePageAndTheChoice) {
  const AccesoDelegado a = acceso();
  server.addFault("PUT", "/api/me/agentes/" + a.id + "/chats", fake::Fault::failWith(500, "Sin lugar"));
  auto& pagina = *Gtk::make_managed<ElegirChatsPage>(a, agentes_, clock);
  auto respuesta = watch(navegador_.push<int>(pagina));
  ASSERT_TRUE(esperarHasta([&] { return buscar(navegador_, "guardar-chats") != nullptr; }));
  tocar("chat-" + chatLlamado("Equipo de producto"));
  ASSERT_TRUE(esperarHasta([&] { return buscar(navegador_, "guardar-chats")->get_sensitive(); }));
  // Whether this chat was ticked at the start depends on the data, so its state after the press is
  // remembered and compared, instead of expecting a fixed value.
  const bool elegido = buscarComo<Gtk::CheckButton>(navegador_, "chat-" + chatLlamado("Equipo de producto"))->get_active();
  tocar("guardar-chats");
  EXPECT_TRUE(esperarToast("No se pudo guardar: Sin lugar"));
  // The page is still waiting for an answer, so the user can press save again without choosing
  // anew.
  EXPECT_FALSE(respuesta->done);
  EXPECT_TRUE(buscar(navegador_, "guardar-chats")->get_sensitive());
  EXPECT_EQ(buscarComo<Gtk::CheckButton>(navegador_, "chat-" + chatLlamado("Equipo de producto"))->get_active(), elegido);
}

TEST_F(ChatsDelAgente, ChooseThenBackGivesNothing) {
  // The state and the flag are set on a local copy, so that the question is asked even though the
  // new agent is not active on the server.
  AccesoDelegado a = acceso();
  a.estado = "activo";
  a.chatsDisponible = true;
  auto respuesta = watch(preguntarQueChats(raiz_, a, agentes_));
  tocar("accion-1");
  ASSERT_TRUE(esperarHasta([&] { return buscar(navegador_, "guardar-chats") != nullptr; }));
  EXPECT_TRUE(muestra(navegador_, "Elegir chats"));
  tocar("elegir-chats-atras");
  ASSERT_TRUE(pumpUntil([&] { return respuesta->done; }));
  // The flow did finish, so the outer optional is full; the empty one inside is the answer
  // "nothing chosen".
  EXPECT_EQ(*respuesta->value, std::nullopt);
  EXPECT_EQ(server.lastRequest("PUT", "/api/me/agentes/" + a.id + "/chats"), nullptr);
}

TEST_F(ChatsDelAgente, NoneSendsNothing) {
  AccesoDelegado a = acceso();
  a.estado = "activo";
  a.chatsDisponible = true;
  // The loaded workspace may still fetch things of its own meanwhile.
  auto deAgentes = [&] {
    return std::count_if(server.requests().begin(), server.requests().end(),
                         [](const fake::FakeRequest& r) { return r.path.starts_with("/api/me/agentes"); });
  };
  // Taken after the agent was created and listed, since those requests share the same path. Only
  // the difference from here on matters.
  const auto antes = deAgentes();
  auto respuesta = watch(preguntarQueChats(raiz_, a, agentes_));
  // The first action declines. It must end the flow like the others, but without a request to the
  // agents' paths.
  tocar("accion-0");
  ASSERT_TRUE(pumpUntil([&] { return respuesta->done; }));
  EXPECT_EQ(*respuesta->value, std::nullopt);
  EXPECT_EQ(deAgentes(), antes);
}

}  // namespace
}  // namespace zavilo::testing
