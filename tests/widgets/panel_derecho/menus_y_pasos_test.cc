// The emoji and sticker menu, the all-chats answer for an agent, one
// creation per group however often "Crear" is pressed, and closing the
// selected task from the panel.

#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/notebook.h>

#include "features/workspace/data/http_agentes_repository.h"
#include "features/workspace/presentation/widgets/dialogos/elegir_chats_page.h"
#include "features/workspace/presentation/widgets/dialogos/workspace_dialogs.h"
#include "features/workspace/presentation/widgets/panel_derecho/right_sidebar.h"
#include "widget_support/espacio_en_pantalla.h"

namespace zavilo::testing {
namespace {

using Pasos = EspacioCargado;

// Setting the text first leaves the buffer's cursor after "Hola ", so the three picks are expected
// there in the order they were pressed.
TEST_F(Pasos, SeveralEmojisGoInAtTheCursorAndTheKeyboardButtonGivesTheFocusBack) {
  auto texto = Gtk::TextBuffer::create();
  texto->set_text("Hola ");
  Gtk::Entry foco;
  auto flujo = watch(WorkspaceDialogs::showEmojiPicker(raiz_, texto, *controller_, &foco, nullptr));
  tocar("emojis-grupo-0");
  tocar("emoji-grinning face");
  tocar("emoji-face with tears of joy");
  tocar("emoji-smiling face with smiling eyes");
  EXPECT_EQ(std::string(texto->get_text()), "Hola 😀😂😊");
  // Checked before the keyboard button is pressed: picking must leave the menu up, and it is that
  // button which ends the flow.
  EXPECT_NE(buscar(navegador_, "menu-de-emojis"), nullptr);
  foto("menu-de-emojis", "menu-de-emojis");
  tocar("emojis-teclado");
  EXPECT_TRUE(pumpUntil([&] { return flujo->done; }));
  EXPECT_EQ(buscar(navegador_, "menu-de-emojis"), nullptr);
}

// The order under test is close first, send second. The send callback itself looks for the menu,
// because a check made after the flow ends could not tell which came first.
TEST_F(Pasos, APickedStickerClosesTheMenuBeforeItIsSent) {
  // The collection is loaded here so that the expected value can be read from the controller at
  // the end; calling front() on an empty list would be undefined, hence the assertion that
  // follows.
  await(controller_->stickers().loadStickers(true));
  ASSERT_FALSE(controller_->stickers().misStickers().empty());
  std::vector<std::string> enviados;
  // Starts as true so that a callback that never runs also fails the final check.
  bool abiertoAlEnviar = true;
  auto flujo = watch(WorkspaceDialogs::showEmojiPicker(raiz_, Gtk::TextBuffer::create(), *controller_, nullptr,
                                                       [&](const std::string& url) {
                                                         abiertoAlEnviar = buscar(navegador_, "menu-de-emojis");
                                                         enviados.push_back(url);
                                                       }));
  auto* pestanas = buscarComo<Gtk::Notebook>(navegador_, "emojis-pestanas");
  ASSERT_NE(pestanas, nullptr);
  // The stickers are on the second page, index 1. The page has to be shown before its stickers can
  // be pressed.
  pestanas->set_current_page(1);
  // The favourite is first.
  tocar("sticker-mio");
  EXPECT_TRUE(pumpUntil([&] { return flujo->done; }));
  // Comparing the whole vector also proves that the sticker was sent exactly once.
  EXPECT_EQ(enviados, (std::vector<std::string>{controller_->stickers().misStickers().front()}));
  EXPECT_FALSE(abiertoAlEnviar);
}

// The sticker tab is the sticker panel: it loads the user's collection when
// first shown and lists it over the built-in pack.
TEST_F(Pasos, TheStickerTabShowsTheUsersStickersAndThePack) {
  auto flujo = watch(WorkspaceDialogs::showEmojiPicker(raiz_, Gtk::TextBuffer::create(), *controller_, nullptr, nullptr));
  auto* pestanas = buscarComo<Gtk::Notebook>(navegador_, "emojis-pestanas");
  ASSERT_NE(pestanas, nullptr);
  pestanas->set_current_page(1);
  // Counts the widgets on screen whose name starts with the prefix. rfind with position 0 can only
  // match at the start, and the mapped check leaves out widgets on a page that is not showing.
  auto cuantos = [&](const std::string& prefijo) {
    int n = 0;
    for (auto* w : todos(navegador_)) n += w->get_mapped() && w->get_name().rfind(prefijo, 0) == 0;
    return n;
  };
  // The user's stickers arrive after the tab is shown, so their number is waited for; the pack is
  // counted once they are there.
  ASSERT_TRUE(pumpUntil([&] { return cuantos("sticker-mio") == 2; }));
  EXPECT_EQ(cuantos("sticker-pack-"), 24);
  EXPECT_NE(buscar(navegador_, "stickers-agregar"), nullptr);
  foto("menu-de-emojis-stickers", "menu-de-emojis");
  tocar("emojis-teclado");
  EXPECT_TRUE(pumpUntil([&] { return flujo->done; }));
}

// Runs the question four times with the same agent: accepted by the server, refused by it, without
// the all-chats choice, and in a state where nothing is asked.
TEST_F(Pasos, AllChatsAnswersTheServersAccessOrAFailureToast) {
  HttpAgentesRepository agentes(api);
  (void)await(agentes.crear("Asistente", false));
  // An agent has just been created, so the list has a first entry to take. The fields set next
  // change only this local copy, which is what the question is given.
  AccesoDelegado acceso = await(agentes.listar()).front();
  acceso.estado = "activo";
  acceso.chatsDisponible = true;
  acceso.chatsTodosDisponible = true;

  auto todos = watch(preguntarQueChats(raiz_, acceso, agentes));
  tocar("accion-2");
  ASSERT_TRUE(pumpUntil([&] { return todos->done; }));
  // There are two layers here: the outer optional says the flow produced a result, the inner one
  // whether that result holds an agent. A refused or abandoned question fills the outer one and
  // leaves the inner one empty.
  ASSERT_TRUE(todos->value->has_value());
  EXPECT_EQ((*todos->value)->id, acceso.id);
  EXPECT_TRUE(esperarToast("Lee todos tus grupos, también los nuevos"));
  const auto* cambio = server.lastRequest("PATCH", "/api/me/agentes/" + acceso.id);
  ASSERT_NE(cambio, nullptr);
  // The toast alone would not show what was asked for, so the body that reached the server is
  // checked too.
  EXPECT_EQ(cambio->json["chatsTodos"], true);

  // The same choice now meets a 500. The flow must still finish, with an empty answer, and the
  // toast carries the server's own message after the fixed text.
  server.addFault("PATCH", "/api/me/agentes/" + acceso.id, fake::Fault::failWith(500, "Probá más tarde"));
  auto fallido = watch(preguntarQueChats(raiz_, acceso, agentes));
  tocar("accion-2");
  ASSERT_TRUE(pumpUntil([&] { return fallido->done; }));
  EXPECT_FALSE(fallido->value->has_value());
  EXPECT_TRUE(esperarToast("No se pudo guardar: Probá más tarde"));

  acceso.chatsTodosDisponible = false;
  auto sinTodos = watch(preguntarQueChats(raiz_, acceso, agentes));
  // Waiting for the second action first makes the next check mean something: the third is then
  // absent because it is not offered, and not because the sheet has yet to appear.
  ASSERT_TRUE(esperarHasta([&] { return buscar(navegador_, "accion-1") != nullptr; }));
  EXPECT_EQ(buscar(navegador_, "accion-2"), nullptr);
  // Going back without choosing must also finish the flow, or its caller would wait for ever.
  navegador_.atras();
  EXPECT_TRUE(pumpUntil([&] { return sinTodos->done; }));

  acceso.estado = "pendiente";
  // The flow is checked with no pumping in between, so it has to finish within the call itself.
  EXPECT_TRUE(watch(preguntarQueChats(raiz_, acceso, agentes))->done);  // asks nothing
}

TEST_F(Pasos, CreatePressedTwiceStartsOneCreation) {
  // The fault is set before the dialog opens, so that the request is still pending when the busy
  // label and the disabled button are read below.
  server.addFault("POST", "/api/chats", fake::Fault::silent());
  auto flujo = watch(WorkspaceDialogs::showCreateGroup(raiz_, *controller_));
  ASSERT_TRUE(esperarHasta([&] { return buscar(navegador_, "grupo-nombre") != nullptr; }));
  buscarComo<Gtk::Entry>(navegador_, "grupo-nombre")->set_text("Diseño");
  auto* crear = buscarComo<Gtk::Button>(navegador_, "grupo-crear");
  // Both presses happen before the main loop runs again. clicked() emits the signal even on an
  // insensitive button, so greying the button out is not enough to stop the second press: the
  // handler has to ignore it.
  crear->clicked();
  crear->clicked();
  EXPECT_TRUE(pumpUntil([&] { return server.lastRequest("POST", "/api/chats") != nullptr; }));
  EXPECT_EQ(std::string(crear->get_label()), "Creando…");
  EXPECT_FALSE(crear->get_sensitive());
  // lastRequest only tells that there was a creation, so the recorded requests are counted, adding
  // one for each POST to this path.
  int altas = 0;
  for (const auto& r : server.requests()) altas += r.method == "POST" && r.path == "/api/chats";
  EXPECT_EQ(altas, 1);
}

TEST_F(Pasos, ClosingTheSelectedTaskLeavesTheDetailAtOnceAndReportsAFailure) {
  abrirChat("Equipo de producto");
  // Keeps the callback that the panel hands to the detail view, so the test can play the part of
  // that view and close the task itself.
  std::function<void(std::optional<std::string>)> resolver;
  AccionesDelPanelDerecho acciones;
  // Stands in for the real detail view. The label is managed, so the container it is put in owns
  // it and returning a reference is fine.
  acciones.detalleDeTarea = [&](const Json&, std::function<void(std::optional<std::string>)> r) -> Gtk::Widget& {
    resolver = std::move(r);
    auto* detalle = Gtk::make_managed<Gtk::Label>("detalle");
    detalle->set_name("detalle-de-prueba");
    return *detalle;
  };
  auto& panel = *Gtk::make_managed<RightSidebar>(*controller_, acciones);
  (void)navegador_.push(panel);
  const Json tarea{{"id", "t-local"}, {"title", "Revisar textos"}};
  // The task is written straight into the controller's own copy of the active chat. The pointers
  // are const, hence the cast, and the server knows nothing of this task.
  for (const Json* chat : controller_->chatsEnOrden()) {
    if (json::text(*chat, "id") == controller_->activeChatId) {
      const_cast<Json&>(*chat)["milestones"] = Json::array({tarea});
    }
  }
  server.addFault("PATCH", "/api/milestones/t-local", fake::Fault::failWith(500, "No se pudo"));
  controller_->tareas().selectMilestone(tarea, 0, true);
  ASSERT_TRUE(esperarHasta([&] { return buscar(panel, "detalle-de-prueba") != nullptr; }));
  // An empty function here would mean that the panel showed the detail without giving it a way to
  // report the result.
  ASSERT_TRUE(resolver);
  resolver(std::string("completed"));
  // Read right after the call, with no pumping: the panel goes back to the list and drops the
  // selection without waiting for the server.
  EXPECT_EQ(controller_->rightPanelMode, "list");
  EXPECT_FALSE(controller_->selectedMilestone.has_value());
  // The failure comes later, once the PATCH has been answered, and is told in a toast since the
  // detail is already gone.
  EXPECT_TRUE(esperarHasta([&] { return toast() == "No se completó la tarea"; }));
  EXPECT_TRUE(toastDeError());
}

}  // namespace
}  // namespace zavilo::testing
