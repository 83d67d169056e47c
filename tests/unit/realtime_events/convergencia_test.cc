// The check trusted clients use: a workspace that followed the server's
// events holds what a workspace loaded fresh from the server holds. For each
// change the fake server makes, it sends its events to a loaded controller
// over a real socket; then a new controller loads from the server, and the
// chat and message maps the screens read must be equal. Also with the socket
// cut while the changes happen, caught up by the resynchronisation.

#include <functional>

#include "features/workspace/domain/models/chat.h"
#include "features/workspace/domain/models/message.h"
#include "unit/realtime_events/espacio_de_prueba.h"

namespace zavilo {
namespace {

using testing::EspacioDePrueba;

// What the chat list, the chat pane, the board and the feed read of a chat.
Json vistaDeChat(const Json& chat) {
  // Passing through the model and back gives both sides the same form, so a difference that the
  // model does not keep cannot fail the comparison.
  Json vista = Chat::resumen(chat).toMap();
  for (const char* key : {"members", "ownerId", "adminsOnlyManage", "milestones", "labels", "boardColumnOrder",
                          "pinnedMessage"}) {
    // These keys are taken raw from the chat. An absent key becomes null, so a workspace that
    // lacks it equals one that holds null, but null still differs from an empty list.
    const Json* value = json::find(chat, key);
    vista[key] = value ? *value : Json();
  }
  Json mensajes = Json::array();
  for (const Json& message : json::list(chat, "messages")) {
    Json leido = Message::fromMap(message).toMap();
    // Deletion is read from the raw map, so it is compared whatever the model writes for it.
    leido["deleted"] = json::flag(message, "deleted");
    mensajes.push_back(std::move(leido));
  }
  vista["messages"] = std::move(mensajes);
  return vista;
}

// Loads controllers and reduces them to comparable views. A test follows changes with one
// controller, then loads a second one after the changes and compares the two.
class Convergencia : public EspacioDePrueba {
 protected:
  // A controller loaded from the server with every chat's history.
  std::unique_ptr<WorkspaceController> cargado(bool socketReal) {
    auto c = crear(socketReal);
    cargar(*c);
    // The loop walks a copy because loading a history changes the controller's own chats, which
    // could invalidate the element being read.
    for (const Json& chat : std::vector<Json>(Access::chats(*c))) esperar(c->loadMessages(json::text(chat, "id")));
    // Events published before the socket is up would be missed, so the controller is handed over
    // only after waiting for the connection. EXPECT is used because ASSERT cannot return from a
    // function that has a result.
    if (socketReal) {
      EXPECT_TRUE(testing::pumpUntil([&] { return c->isConnected; }));
    }
    return c;
  }

  // Chats are keyed by id, so their order in the list takes no part in the comparison.
  static Json vista(WorkspaceController& c) {
    Json vista = Json::object();
    for (const Json& chat : Access::chats(c)) vista[json::text(chat, "id")] = vistaDeChat(chat);
    return vista;
  }

  // Equal views, told chat by chat when they are not.
  static void esperarIguales(const Json& seguido, const Json& fresco) {
    for (const auto& [id, chat] : fresco.items()) {
      // Indexing a constant object with a missing key is undefined, so this check must come before
      // the comparison below. The assertion leaves only this helper, not the calling test.
      ASSERT_TRUE(seguido.contains(id)) << "falta el chat " << id;
      EXPECT_TRUE(json::deepEqual(seguido[id], chat)) << id << "\nseguido: " << json::dump(seguido[id])
                                                      << "\nfresco:  " << json::dump(chat);
    }
    // The loop visits only the fresh chats. The sizes reveal a chat that the followed workspace
    // kept although the server no longer has it, as after chat_removed.
    EXPECT_EQ(seguido.size(), fresco.size());
  }
};

// The change acts on the fake server alone, and frames is how many frames it sends, so the test
// knows how long to wait. Too low a number would let the comparison run before the last event
// arrived.
struct CasoDeConvergencia {
  const char* name;
  std::function<void(fake::FakeEvents&, fake::FakeWorkspace&)> cambio;
  int frames;
  friend void PrintTo(const CasoDeConvergencia& c, std::ostream* os) { *os << c.name; }
};

// The fixture already is a test class, so only the parameter interface is added; TestWithParam
// would bring in a second test base.
class Convergen : public Convergencia, public ::testing::WithParamInterface<CasoDeConvergencia> {};

TEST_P(Convergen, TheFollowedWorkspaceEqualsAFreshOne) {
  auto seguido = cargado(true);
  int frames = 0;
  // The counter is connected after loading, so frames that came in before the change are not
  // counted.
  ScopedConnection cuenta(
      sigc::connection(Access::cliente(*seguido)->messageStream().connect([&](const std::string&) { ++frames; })));
  GetParam().cambio(events, server.workspace());
  ASSERT_TRUE(testing::pumpUntil([&] { return frames >= GetParam().frames; }));
  // A counted frame has arrived, but the work it started may still be queued, so that work is run
  // before looking at the result.
  testing::pumpPending();
  // The second controller must load after the change, or it would hold the old state. It needs no
  // real socket, since all it holds comes from loading.
  auto fresco = cargado(false);
  esperarIguales(vista(*seguido), vista(*fresco));
}

// The id is looked up when the change runs, so it fits whatever the server holds then. The chat
// must have a message, because back() on an empty list is undefined; the same goes for front()
// below.
std::string ultimoDe(fake::FakeWorkspace& w, const std::string& chatId) {
  return json::text(w.messages[chatId].back(), "id");
}

std::string primeroDe(fake::FakeWorkspace& w, const std::string& chatId) {
  return json::text(w.messages[chatId].front(), "id");
}

// Covers a base column, a column with a colour, one without, and a state with no columns at all,
// so that optional fields and empty lists also have to converge.
const Json kEstados = Json::array(
    {Json{{"estado", "pending"}, {"columnas", Json::array({Json{{"id", "base:pending"}, {"nombre", "Pendiente"}, {"estado", "pending"}, {"base", true}}})}},
     Json{{"estado", "active"},
          {"columnas", Json::array({Json{{"id", "k-curso"}, {"nombre", "En curso"}, {"estado", "active"}, {"color", "#3366FF"}},
                                    Json{{"id", "k-revision"}, {"nombre", "En revisión"}, {"estado", "active"}}})}},
     Json{{"estado", "completed"}, {"columnas", Json::array()}}});

// Each case names a change and the frames to wait for. The lambdas take the event publisher and
// the server's data, and leave unnamed what they do not use.
INSTANTIATE_TEST_SUITE_P(
    Casos, Convergen,
    ::testing::Values(
        CasoDeConvergencia{"message_from_a_member",
                           [](auto& e, auto&) { e.publicarMensaje("c-lucia", "u-lucia", Json{{"text", "¿lo vemos?"}}); }, 1},
        CasoDeConvergencia{"my_message_from_another_device",
                           [](auto& e, auto&) { e.publicarMensaje("c-lucia", "u-ana", Json{{"text", "desde el teléfono"}}); },
                           1},
        CasoDeConvergencia{"system_message",
                           [](auto& e, auto&) {
                             e.publicarMensaje("c-producto", "u-martin", Json{{"type", "system"}, {"text", "Martín se unió"}});
                           },
                           1},
        CasoDeConvergencia{"photo", [](auto& e, auto&) {
                             e.publicarMensaje("c-producto", "u-sofia",
                                               Json{{"type", "image"}, {"text", "captura"}, {"mediaUrl", "/media/x.png"}});
                           }, 1},
        CasoDeConvergencia{"edit",
                           [](auto& e, auto& w) {
                             // The edit touches the last message of the chat and the reaction
                             // below touches the first, so both ends of the list are covered.
                             e.actualizarMensaje("c-lucia", ultimoDe(w, "c-lucia"), Json{{"text", "corregido"}, {"edited", true}});
                           },
                           1},
        CasoDeConvergencia{"reaction",
                           [](auto& e, auto& w) {
                             e.actualizarMensaje("c-lucia", primeroDe(w, "c-lucia"),
                                                 Json{{"reactions", Json::array({Json{{"emoji", "🎉"}, {"count", 1}, {"userIds", {"u-lucia"}}}})}});
                           },
                           1},
        CasoDeConvergencia{"deletion_of_the_last_message",
                           [](auto& e, auto& w) { e.borrarMensaje("c-lucia", ultimoDe(w, "c-lucia")); }, 1},
        CasoDeConvergencia{"receipts",
                           [](auto& e, auto& w) {
                             // Receipts concern a message of mine, so one by u-ana is published
                             // first and its id reused. That makes three frames: the message,
                             // delivered and read.
                             const std::string id = json::text(e.publicarMensaje("c-martin", "u-ana", Json{{"text", "¿llegó?"}}), "id");
                             e.acusar("c-martin", {id}, "delivered");
                             e.acusar("c-martin", {id}, "read");
                           },
                           3},
        CasoDeConvergencia{"read_on_another_device", [](auto& e, auto&) { e.leerEnOtroDispositivo("c-lucia"); }, 1},
        CasoDeConvergencia{"chat_renamed",
                           [](auto& e, auto&) { e.actualizarChat("c-producto", Json{{"name", "Producto y diseño"}}); }, 1},
        CasoDeConvergencia{"new_chat",
                           [](auto& e, auto&) {
                             // The lists are given as empty arrays and not left out, because
                             // vistaDeChat shows a missing one as null, which is not equal to an
                             // empty list.
                             e.agregarChat(Json{{"id", "c-nuevo"}, {"name", "Lanzamiento"}, {"isGroup", true},
                                                {"memberIds", {"u-ana", "u-lucia"}}, {"members", Json::array()},
                                                {"unreadCount", 0}, {"milestones", Json::array()}, {"labels", Json::array()}});
                           },
                           1},
        CasoDeConvergencia{"chat_removed", [](auto& e, auto&) { e.quitarChat("c-soporte"); }, 1},
        CasoDeConvergencia{"pinned", [](auto& e, auto&) { e.fijarChat("c-martin", true); }, 1},
        CasoDeConvergencia{"archived", [](auto& e, auto&) { e.archivarChat("c-lucia", true); }, 1},
        CasoDeConvergencia{"marked_unread", [](auto& e, auto&) { e.marcarNoLeido("c-martin", true); }, 1},
        CasoDeConvergencia{"pinned_message",
                           [](auto& e, auto& w) { e.fijarMensaje("c-lucia", primeroDe(w, "c-lucia")); }, 1},
        CasoDeConvergencia{"starred", [](auto& e, auto& w) { e.destacar("c-lucia", primeroDe(w, "c-lucia"), true); }, 1},
        CasoDeConvergencia{"task_from_a_message",
                           [](auto& e, auto& w) {
                             // The task points to a message that the server really holds and sits
                             // in a column that is not a base one.
                             e.actualizarTarea("c-producto",
                                               Json{{"id", "t-nueva"}, {"title", "Revisar el alta"}, {"messageId", primeroDe(w, "c-producto")},
                                                    {"closed", false}, {"workflowState", "active"},
                                                    {"columna", {{"id", "k1"}, {"nombre", "En curso"}, {"base", false}}}});
                           },
                           1},
        CasoDeConvergencia{"label_updated",
                           [](auto& e, auto&) { e.actualizarEtiqueta("c-producto", Json{{"id", "l-nueva"}, {"name", "Diseño"}, {"color", "#AA00AA"}}); },
                           1},
        CasoDeConvergencia{"board_reordered",
                           [](auto& e, auto&) { e.reordenarTablero("c-producto", {"status:active", "status:pending", "status:completed"}); },
                           1},
        CasoDeConvergencia{"board_columns", [](auto& e, auto&) { e.cambiarColumnas("c-producto", kEstados); }, 1},
        CasoDeConvergencia{"member_removed", [](auto& e, auto&) { e.quitarMiembro("c-producto", "u-sofia"); }, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// The fresh workspace loads when the label is already gone, so anything the followed one keeps of
// it shows as a difference.
TEST_F(Convergencia, ALabelDeletedAfterItWasAddedLeavesNoTrace) {
  auto seguido = cargado(true);
  int frames = 0;
  ScopedConnection cuenta(
      sigc::connection(Access::cliente(*seguido)->messageStream().connect([&](const std::string&) { ++frames; })));
  events.actualizarEtiqueta("c-producto", Json{{"id", "l-efimera"}, {"name", "Efímera"}});
  events.borrarEtiqueta("c-producto", "l-efimera");
  // Both frames must have arrived: after the first alone the label would rightly still be there.
  ASSERT_TRUE(testing::pumpUntil([&] { return frames >= 2; }));
  auto fresco = cargado(false);
  esperarIguales(vista(*seguido), vista(*fresco));
}

TEST_F(Convergencia, AMessageSentFromHereIsConfirmedByItsEchoOnce) {
  auto seguido = cargado(true);
  seguido->openChat("c-lucia");
  seguido->envio().sendMessage("¿nos vemos a las 5?");
  // Looks for the text together with the sent status, so the copy shown while the send is pending
  // does not count.
  auto confirmado = [&] {
    for (const Json& m : json::list(*Access::chat(*seguido, "c-lucia"), "messages"))
      if (json::text(m, "text") == "¿nos vemos a las 5?" && json::text(m, "status") == "sent") return true;
    return false;
  };
  ASSERT_TRUE(testing::pumpUntil(confirmado));
  // The shared clock also times the REST client: it moves only once the read
  // mark of the opened chat is with the server, not still connecting.
  ASSERT_TRUE(testing::pumpUntil([&] { return server.lastRequest("POST", "/api/chats/c-lucia/read") != nullptr; }));
  // The confirmation timer of the send is over: nothing fails later.
  clock.advance(Millis(15'000));
  // Counts by text whatever the status, so a pending copy left beside the echoed one would give 2.
  int copias = 0;
  for (const Json& m : json::list(*Access::chat(*seguido, "c-lucia"), "messages"))
    copias += json::text(m, "text") == "¿nos vemos a las 5?";
  EXPECT_EQ(copias, 1);
  auto fresco = cargado(false);
  esperarIguales(vista(*seguido), vista(*fresco));
}

TEST_F(Convergencia, WithTheSocketCutMidwayTheResynchronisationCatchesUp) {
  auto seguido = cargado(true);
  // Nothing waits for this message, so the cut may come before the controller has handled it. The
  // final state must be the same either way.
  events.publicarMensaje("c-lucia", "u-lucia", Json{{"text", "antes del corte"}});
  server.sockets().dropAll();
  // The controller has to notice the cut before the clock moves, since until then it has no reason
  // to plan a reconnection.
  ASSERT_TRUE(testing::pumpUntil([&] { return !seguido->isConnected; }));

  // Lost while the socket is down.
  events.publicarMensaje("c-lucia", "u-lucia", Json{{"text", "mientras no estabas"}});
  events.publicarMensaje("c-martin", "u-martin", Json{{"text", "¿seguís ahí?"}});
  events.publicarMensaje("c-martin", "u-ana", Json{{"text", "desde la compu de la oficina"}});
  events.actualizarChat("c-producto", Json{{"name", "Producto 2026"}});
  events.fijarChat("c-martin", true);
  events.leerEnOtroDispositivo("c-lucia");

  // Reconnection waits on the manual clock, so without this step the socket would stay down.
  clock.advance(Millis(30'000));
  ASSERT_TRUE(testing::pumpUntil([&] { return seguido->isConnected; }));
  // Only the reconnection counts here. The renaming, which raises the counter when its frame
  // arrives, was published while the socket was down.
  EXPECT_EQ(seguido->contadorDeCambios.value(), 1);
  auto tiene = [&](const std::string& chatId, const std::string& texto) {
    for (const Json& m : json::list(*Access::chat(*seguido, chatId), "messages"))
      if (json::text(m, "text") == texto) return true;
    return false;
  };
  // Being connected does not mean being caught up, as the resynchronisation is still loading. The
  // wait covers both chats with new messages and the renamed one; the pin and the read mark are
  // left to the final comparison.
  ASSERT_TRUE(testing::pumpUntil([&] {
    return tiene("c-lucia", "mientras no estabas") && tiene("c-martin", "desde la compu de la oficina") &&
           json::text(*Access::chat(*seguido, "c-producto"), "name") == "Producto 2026";
  }));
  auto fresco = cargado(false);
  esperarIguales(vista(*seguido), vista(*fresco));
}

}  // namespace
}  // namespace zavilo
