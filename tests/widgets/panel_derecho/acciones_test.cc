// The action dialogs against the fake server: each one's success and refusal.

#include <gtkmm/checkbutton.h>
#include <gtkmm/entry.h>
#include <gtkmm/radiobutton.h>
#include <gtkmm/textview.h>

#include "features/workspace/presentation/widgets/dialogos/seguridad_dialogs.h"
#include "features/workspace/presentation/widgets/dialogos/workspace_dialogs.h"
#include "features/workspace/presentation/widgets/panel_derecho/right_sidebar.h"
#include "widget_support/espacio_en_pantalla.h"

namespace zavilo::testing {
namespace {

// Clicks through the block, report, group, wallpaper and contact dialogs by widget name, then
// compares the toast on screen, the requests the fake server received and the state the controller
// holds. Refusals are planted with addFault before the action that meets them. Dialogs opened
// directly run under watch, whose done flag tells whether the dialog has ended or is still waiting
// for the user. The name below finds the direct chat and appears in the toasts, while the routes
// and block checks use the id u-lucia.
constexpr const char* kLucia = "Lucía Fernández";

class Acciones : public EspacioCargado {
 protected:
  // The contact card of the direct chat with Lucía, as the right panel shows it.
  RightSidebar& panelDeLucia() {
    // The chat is made the active one before the panel is built, since the card shows the contact
    // of the active chat.
    abrirChat(kLucia);
    auto& panel = *Gtk::make_managed<RightSidebar>(*controller_, AccionesDelPanelDerecho{});
    (void)navegador_.push(panel);
    esperarVisible(panel);
    return panel;
  }
  // Gives the first message in list order that u-lucia sent. The chat must be active already,
  // because its messages are loaded here. With none it records a failure and returns an empty
  // object, as ASSERT cannot be used in a function that returns a value.
  Json ultimoMensajeDeLucia() {
    await(controller_->loadMessages(controller_->activeChatId));
    for (const Json& m : json::list(controller_->activeChat(), "messages")) {
      if (json::text(m, "senderId") == "u-lucia") return m;
    }
    ADD_FAILURE() << "no message of Lucía";
    return Json::object();
  }
};

TEST_F(Acciones, BlockingFromTheContactCardAsksThenBlocks) {
  panelDeLucia();
  tocar("contacto-bloquear");
  tocar("confirmar-accion");
  EXPECT_TRUE(esperarToast("Bloqueaste a Lucía Fernández."));
  // The toast alone could show without a request, so the server's log and the controller are
  // checked too.
  EXPECT_NE(server.lastRequest("POST", "/api/users/u-lucia/block"), nullptr);
  EXPECT_TRUE(controller_->estaBloqueado(std::string("u-lucia")));
  foto("panel-contacto-bloqueado", "info-del-contacto");
  // The rebuilt row offers the way back, without asking.
  tocar("contacto-bloquear");
  EXPECT_TRUE(esperarToast("Desbloqueaste a Lucía Fernández."));
  EXPECT_FALSE(controller_->estaBloqueado(std::string("u-lucia")));
}

TEST_F(Acciones, ACancelledBlockSendsNothing) {
  panelDeLucia();
  tocar("contacto-bloquear");
  tocar("cancelar");
  // Gives a request or toast sent by mistake the time to appear; checked right after the click,
  // their absence would prove little.
  dejarDibujar();
  EXPECT_EQ(server.lastRequest("POST", "/api/users/u-lucia/block"), nullptr);
  EXPECT_EQ(toast(), "");
}

TEST_F(Acciones, ARefusedBlockShowsTheServersReason) {
  // Planted before the click, so the first block request already meets the refusal.
  server.addFault("POST", "/api/users/u-lucia/block", fake::Fault::failWith(403, "No podés bloquear a esta persona"));
  panelDeLucia();
  tocar("contacto-bloquear");
  tocar("confirmar-accion");
  // Waits for whatever toast comes, then checks that it is an error and not the success text.
  EXPECT_TRUE(esperarHasta([&] { return !toast().empty(); }));
  EXPECT_TRUE(toastDeError());
  EXPECT_NE(toast(), "Bloqueaste a Lucía Fernández.");
  // The controller must not mark the person as blocked when the server said no.
  EXPECT_FALSE(controller_->estaBloqueado(std::string("u-lucia")));
}

TEST_F(Acciones, AReportWithABlockSendsTheReasonAndBlocks) {
  abrirChat(kLucia);
  const Json mensaje = ultimoMensajeDeLucia();
  auto flujo = watch(mostrarDenunciarMensaje(raiz_, *controller_, mensaje));
  tocar("motivo-acoso");
  auto* detalle = buscarComo<Gtk::TextView>(navegador_, "detalle-denuncia");
  ASSERT_NE(detalle, nullptr);
  detalle->get_buffer()->set_text("Me escribe a la madrugada");
  tocar("bloquear-tambien");
  foto("dialogo-denunciar", "dialogo-denunciar");
  tocar("enviar-denuncia");
  EXPECT_TRUE(esperarToast("Gracias. Enviamos la denuncia y bloqueaste a Lucía Fernández."));
  EXPECT_TRUE(pumpUntil([&] { return flujo->done; }));
  // The message's id is part of the route, so finding the request also shows that the right
  // message was reported.
  const auto* denuncia = server.lastRequest("POST", "/api/messages/" + json::text(mensaje, "id") + "/report");
  ASSERT_NE(denuncia, nullptr);
  EXPECT_NE(denuncia->body.find("acoso"), std::string::npos);
  EXPECT_NE(denuncia->body.find("Me escribe a la madrugada"), std::string::npos);
  EXPECT_TRUE(controller_->estaBloqueado(std::string("u-lucia")));
}

TEST_F(Acciones, ARefusedReportIsAnErrorToastAndBlocksNobody) {
  abrirChat(kLucia);
  const Json mensaje = ultimoMensajeDeLucia();
  // The route carries the message's id, so the fault can be set only after the message has been
  // looked up.
  server.addFault("POST", "/api/messages/" + json::text(mensaje, "id") + "/report",
                   fake::Fault::failWith(500, "Denuncias en mantenimiento"));
  auto flujo = watch(mostrarDenunciarMensaje(raiz_, *controller_, mensaje));
  // No reason is picked here, and the report still goes out: the toast below is the server's own
  // text.
  tocar("bloquear-tambien");
  tocar("enviar-denuncia");
  EXPECT_TRUE(pumpUntil([&] { return flujo->done; }));
  EXPECT_TRUE(toastDeError());
  EXPECT_EQ(toast(), "Denuncias en mantenimiento");
  // The block was ticked, yet no block request exists: a failed report ends the flow before it.
  EXPECT_EQ(server.lastRequest("POST", "/api/users/u-lucia/block"), nullptr);
}

TEST_F(Acciones, TheDetailStopsAtFiveHundredCharacters) {
  abrirChat(kLucia);
  auto flujo = watch(mostrarDenunciarMensaje(raiz_, *controller_, ultimoMensajeDeLucia()));
  auto* detalle = buscarComo<Gtk::TextView>(navegador_, "detalle-denuncia");
  ASSERT_NE(detalle, nullptr);
  detalle->get_buffer()->set_text(std::string(501, 'x'));
  // The extra character is cut within set_text itself, with no wait. The count is in characters,
  // not bytes, so accented letters weigh the same as plain ones.
  EXPECT_EQ(detalle->get_buffer()->get_char_count(), 500);
  tocar("cancelar");
  EXPECT_TRUE(pumpUntil([&] { return flujo->done; }));
  EXPECT_EQ(toast(), "");
}

TEST_F(Acciones, ANewGroupWithTwoMembersIsCreated) {
  auto flujo = watch(WorkspaceDialogs::showCreateGroup(raiz_, *controller_));
  ASSERT_TRUE(esperarHasta([&] { return buscar(navegador_, "grupo-nombre") != nullptr; }));
  // The spaces around the name are there to be trimmed; the toast below quotes the name without
  // them.
  buscarComo<Gtk::Entry>(navegador_, "grupo-nombre")->set_text("  Equipo de Frontend ");
  tocar("grupo-miembro-0");
  tocar("grupo-miembro-1");
  foto("dialogo-nuevo-grupo", "dialogo-nuevo-grupo");
  tocar("grupo-crear");
  EXPECT_TRUE(esperarToast("Grupo de trabajo \"Equipo de Frontend\" creado."));
  EXPECT_TRUE(pumpUntil([&] { return flujo->done; }));
  const auto* alta = server.lastRequest("POST", "/api/chats");
  ASSERT_NE(alta, nullptr);
  EXPECT_NE(alta->body.find("Equipo de Frontend"), std::string::npos);
  // The rows grupo-miembro-0 and grupo-miembro-1 follow the order of contacts(). The quotes around
  // each id keep a longer id that merely contains it from matching.
  for (std::size_t i : {0u, 1u}) {
    EXPECT_NE(alta->body.find("\"" + json::text(controller_->contacts()[i], "id") + "\""), std::string::npos) << i;
  }
  // The new group must also be among the controller's chats, not just accepted by the server.
  EXPECT_NE(chatLlamado("Equipo de Frontend"), "");
}

TEST_F(Acciones, ABlankGroupNameIsRefusedWithoutARequest) {
  auto flujo = watch(WorkspaceDialogs::showCreateGroup(raiz_, *controller_));
  ASSERT_TRUE(esperarHasta([&] { return buscar(navegador_, "grupo-nombre") != nullptr; }));
  // Not an empty text but three spaces, so the name has to be trimmed before it is judged.
  buscarComo<Gtk::Entry>(navegador_, "grupo-nombre")->set_text("   ");
  tocar("grupo-crear");
  EXPECT_TRUE(esperarToast("El nombre del grupo de trabajo no puede estar vacío."));
  EXPECT_EQ(server.lastRequest("POST", "/api/chats"), nullptr);
  // The dialog stays open for the name to be corrected.
  EXPECT_FALSE(flujo->done);
}

TEST_F(Acciones, ARefusedGroupKeepsTheFormAndEnablesCreateAgain) {
  // The refusal comes from the server this time, so the form has already been submitted when it
  // arrives.
  server.addFault("POST", "/api/chats", fake::Fault::failWith(409, "Ya existe un grupo con ese nombre"));
  auto flujo = watch(WorkspaceDialogs::showCreateGroup(raiz_, *controller_));
  ASSERT_TRUE(esperarHasta([&] { return buscar(navegador_, "grupo-nombre") != nullptr; }));
  buscarComo<Gtk::Entry>(navegador_, "grupo-nombre")->set_text("Ventas");
  tocar("grupo-miembro-0");
  tocar("grupo-crear");
  EXPECT_TRUE(esperarHasta([&] { return toastDeError(); }));
  auto* crear = buscarComo<Gtk::Button>(navegador_, "grupo-crear");
  ASSERT_NE(crear, nullptr);
  // The button must work again and read "Crear", or the user could not retry after changing the
  // name.
  EXPECT_TRUE(crear->get_sensitive());
  EXPECT_EQ(std::string(crear->get_label()), "Crear");
  EXPECT_EQ(std::string(buscarComo<Gtk::Entry>(navegador_, "grupo-nombre")->get_text()), "Ventas");
  // The chosen members survive the refusal as well as the name.
  EXPECT_TRUE(buscarComo<Gtk::CheckButton>(navegador_, "grupo-miembro-0")->get_active());
  EXPECT_FALSE(flujo->done);
}

TEST_F(Acciones, AColourFromTheContactCardIsStoredByItsKeyForThatChat) {
  panelDeLucia();
  // A copy of the id, so the checks below stay on this chat whatever becomes active later.
  const std::string chat = controller_->activeChatId;
  tocar("contacto-fondo");
  foto("dialogo-fondo", "dialogo-fondo");
  tocar("fondo-verde");
  EXPECT_TRUE(esperarHasta([&] { return controller_->wallpaperFor(chat).has_value(); }));
  // What is stored is the key "verde", not a colour value.
  EXPECT_EQ(*controller_->wallpaperFor(chat), (Json{{"type", "color"}, {"value", "verde"}}));
  tocar("contacto-fondo");
  tocar("fondo-quitar");
  // Removing it leaves no entry at all, rather than an empty one.
  EXPECT_TRUE(esperarHasta([&] { return !controller_->wallpaperFor(chat).has_value(); }));
}

TEST_F(Acciones, AGeneralColourDropsTheBackgroundsOfSingleChats) {
  const std::string chat = chatLlamado(kLucia);
  // Set straight through the controller, so that this chat has a background of its own before the
  // general one is chosen.
  controller_->setChatWallpaper(chat, false, Json{{"type", "color"}, {"value", "violeta"}});
  auto flujo = watch(WorkspaceDialogs::showChatWallpaperSettings(raiz_, *controller_, "global"));
  ASSERT_TRUE(esperarHasta([&] { return buscar(navegador_, "dialogo-fondo") != nullptr; }));
  EXPECT_TRUE(muestra(navegador_, "Fondo de chat (general)"));
  tocar("fondo-azul");
  EXPECT_TRUE(pumpUntil([&] { return flujo->done; }));
  // The chat held "violeta" and now answers "azul", the same as the general entry, which is kept
  // under "*".
  EXPECT_EQ(*controller_->wallpaperFor(chat), (Json{{"type", "color"}, {"value", "azul"}}));
  EXPECT_EQ(*controller_->wallpaperFor("*"), (Json{{"type", "color"}, {"value", "azul"}}));
}

TEST_F(Acciones, AFailedWallpaperUploadIsAnErrorToast) {
  // The picker hands over a path with no file behind it, so the upload fails.
  elector_->respuesta = ArchivoElegido{"fondo.png", "/nonexistent/fondo.png"};
  auto flujo = watch(WorkspaceDialogs::showChatWallpaperSettings(raiz_, *controller_, "global"));
  tocar("fondo-galeria");
  EXPECT_TRUE(pumpUntil([&] { return flujo->done; }));
  EXPECT_TRUE(toastDeError());
  EXPECT_EQ(toast(), "No se pudo subir el fondo");
  // A failed upload must leave no general background stored.
  EXPECT_FALSE(controller_->wallpaperFor("*").has_value());
}

TEST_F(Acciones, AContactNeedsANameAndAPhone) {
  // Collects each name and phone handed to the callback, joined by "|"; the third argument is not
  // recorded.
  std::vector<std::string> agregados;
  auto flujo = watch(WorkspaceDialogs::showCreateContact(
      raiz_, [&](const std::string& n, const std::string& t, const std::string&) { agregados.push_back(n + "|" + t); }));
  ASSERT_TRUE(esperarHasta([&] { return buscar(navegador_, "contacto-nombre") != nullptr; }));
  buscarComo<Gtk::Entry>(navegador_, "contacto-nombre")->set_text(" Quirel Tanvo ");
  // The first try has a name but no phone. It must not reach the callback, and the dialog must
  // stay open for the second try.
  tocar("contacto-agregar");
  EXPECT_TRUE(esperarToast("Ingresá el nombre y el teléfono."));
  EXPECT_TRUE(agregados.empty());
  buscarComo<Gtk::Entry>(navegador_, "contacto-telefono")->set_text("+54 9 11 5555-5555");
  // An empty bio is accepted; just the name and the phone are required.
  buscarComo<Gtk::Entry>(navegador_, "contacto-bio")->set_text("");
  tocar("contacto-agregar");
  EXPECT_TRUE(esperarToast("Contacto \"Quirel Tanvo\" agregado con éxito."));
  EXPECT_TRUE(pumpUntil([&] { return flujo->done; }));
  // One entry from two clicks: the refused try added nothing, and the name arrives without its
  // outer spaces.
  EXPECT_EQ(agregados, (std::vector<std::string>{"Quirel Tanvo|+54 9 11 5555-5555"}));
}

}  // namespace
}  // namespace zavilo::testing
