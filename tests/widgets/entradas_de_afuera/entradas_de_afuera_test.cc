// What reaches the workspace screen from outside, on the application's root
// over the fake server on loopback: notification taps, chat links, board and
// task links followed from the link entry itself, and items handed to the
// system share receiver.

#include "core/desktop/deep_links.h"
#include "core/desktop/share_receiver.h"
#include "features/auth/data/pending_push_chat.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"
#include "features/workspace/presentation/pantalla/navegacion_del_workspace.h"
#include "features/workspace/presentation/views/workspace_view.h"
#include "features/workspace/presentation/widgets/selectores/find_people_screen.h"
#include "widgets/shell/raiz_fixture.h"

#include <algorithm>

namespace zavilo::testing {
namespace {

// The pending chat, message and destination are shared by the whole process, not owned by a
// screen. They are cleared before and after each test, so a tap left unhandled cannot open
// something in the next one.
class Entradas : public RaizFixture {
 protected:
  Entradas() { olvidarPendientes(); }
  ~Entradas() override { olvidarPendientes(); }
  static void olvidarPendientes() {
    pendingPushChatId().setValue(std::nullopt);
    pendingPushMessageId().setValue(std::nullopt);
    pendingWidgetDestino().setValue(std::nullopt);
  }

  // Signs in, opens the application and waits for the chat list, because the tests go on to name
  // chats that must have arrived. It also sets the view pointer that the accessors below go
  // through, so it has to run before them.
  WorkspaceView& entrar() {
    EXPECT_TRUE(iniciarSesion());
    abrir();
    ventana_.redimensionar(1280, 760);
    EXPECT_TRUE(aparece("vista-workspace"));
    vista_ = buscarComo<WorkspaceView>(raiz(), "vista-workspace");
    EXPECT_TRUE(esperarHasta([this] { return !controller().chatsVisibles().empty(); }));
    return *vista_;
  }
  WorkspaceController& controller() { return vista_->controller(); }
  pantalla::NavegacionDelWorkspace& navegacion() { return vista_->navegacion(); }
  // The active id is read only while a chat is open, so a closed chat gives an empty string
  // whatever id is still stored.
  std::string abierto() { return controller().chatCerrado ? "" : controller().activeChatId; }
  // The link as the program receives it, followed as start-up follows it.
  void seguirEnlace(const std::string& enlace) {
    // A link that is not accepted gives no route, and then nothing is followed.
    const std::optional<std::string> ruta = rutaDeEnlace(enlace);
    if (ruta) irA(*ruta, [this](const std::string& r) { app_->irA(r); });
  }
  std::string toast() {
    // Waits for a toast to come up and returns an empty string when none does, so a missing toast
    // fails the comparison with its text.
    return esperarHasta([this] { return buscar(raiz(), "toast-titulo") != nullptr; }) ? textoDe("toast-titulo") : "";
  }
  // Lets pending frames and the answers already asked for arrive, then tells
  // whether a toast shows.
  bool sinToast() {
    // The condition is never met, so the main loop runs for the full 300 ms.
    esperarHasta([] { return false; }, std::chrono::milliseconds(300));
    return buscar(raiz(), "toast-titulo") == nullptr;
  }
  std::string ultimoMensajeDe(const std::string& chatId) {
    const auto& mensajes = server_.workspace().messages[chatId];
    return mensajes.empty() ? "" : json::text(mensajes.back(), "id");
  }

  // Waits until the button is on screen and then emits its click directly, without moving a
  // pointer. A failure here ends only this helper, not the test that called it.
  void apretar(std::string_view nombre) {
    ASSERT_TRUE(esperarHasta([&] {
      auto* boton = buscarComo<Gtk::Button>(raiz(), nombre);
      return boton != nullptr && boton->get_mapped();
    })) << nombre;
    buscarComo<Gtk::Button>(raiz(), nombre)->clicked();
  }

  WorkspaceView* vista_ = nullptr;
};

TEST_F(Entradas, UnAvisoAbreSuChatEnSuMensajeDesdeOtraSeccionYSobreOtraPagina) {
  entrar();
  // Another section and a page on top are both in the way: the tap must return to section 0 and
  // close the page as well as open the chat.
  navegacion().selectWorkspaceSection(1);
  spawn(Navegador::de(*vista_)->push(*Gtk::make_managed<FindPeopleScreen>(controller())), "[prueba] ");
  ASSERT_TRUE(aparece("buscar-personas"));
  const std::string mensaje = ultimoMensajeDe("c-martin");
  ASSERT_FALSE(mensaje.empty());
  abrirDesdeAviso("c-martin", mensaje);
  ASSERT_TRUE(esperarHasta([&] { return abierto() == "c-martin"; }));
  EXPECT_EQ(navegacion().mensajeAlAbrir(), mensaje);
  EXPECT_EQ(navegacion().seccion(), 0);
  EXPECT_TRUE(Navegador::de(*vista_)->esTope(*vista_));
  // Both values are used up by the opening, so the same tap is not followed again later.
  EXPECT_EQ(pendingPushChatId().value(), std::nullopt);
  EXPECT_EQ(pendingPushMessageId().value(), std::nullopt);
}

TEST_F(Entradas, SinServidorElChatPendienteSeAbreAlMostrarseLaPantalla) {
  const std::string id = json::text(*WorkspaceController().chatsEnOrden().back(), "id");
  // Set before the screen exists, so no change is announced to it: it has to look for a waiting
  // chat when it is shown. The id comes from a separate controller, also without a server, which
  // lists the same chats.
  abrirDesdeAviso(id);
  auto* demo = Gtk::make_managed<WorkspaceView>(nullptr, nullptr, nullptr, false);
  ventana_.mostrar(*demo);
  EXPECT_TRUE(esperarHasta([&] { return !demo->controller().chatCerrado && demo->controller().activeChatId == id; }));
  EXPECT_EQ(pendingPushChatId().value(), std::nullopt);
}

TEST_F(Entradas, DosAvisosDelMismoChatLoAbrenLasDosVeces) {
  entrar();
  abrirDesdeAviso("c-lucia");
  ASSERT_TRUE(esperarHasta([&] { return abierto() == "c-lucia"; }));
  EXPECT_EQ(navegacion().mensajeAlAbrir(), std::nullopt);
  // Closed in between so that the second opening can be seen. The first tap carries no message and
  // the second does, which also shows that the target is renewed each time.
  controller().cerrarChat();
  ASSERT_EQ(abierto(), "");
  abrirDesdeAviso("c-lucia", std::string("m-segundo"));
  ASSERT_TRUE(esperarHasta([&] { return abierto() == "c-lucia"; }));
  EXPECT_EQ(navegacion().mensajeAlAbrir(), "m-segundo");
}

TEST_F(Entradas, UnChatQueElServidorYaNoListaTerminaEnUnAviso) {
  entrar();
  abrirDesdeAviso("c-que-ya-no-esta");
  EXPECT_EQ(toast(), "No sos parte de este grupo");
  EXPECT_EQ(abierto(), "");
  // The server was asked once to show it again before giving up.
  EXPECT_EQ(pedidos("POST", "/api/chats/c-que-ya-no-esta/mostrar"), 1u);
}

TEST_F(Entradas, ElGrupoDeOtroEquipoOfreceEntrarDeVisitaYLoAbre) {
  // Ana is no longer in Soporte's group: it never reaches her list.
  Json& soporte = *server_.workspace().chat("c-soporte");
  // Changed before signing in, because the chat list is read on entry and must already lack the
  // group.
  soporte["memberIds"] = Json::array({"u-diego", "u-valentina"});
  entrar();
  abrirDesdeAviso("c-soporte");
  EXPECT_EQ(toast(), "Es el grupo de Soporte");
  EXPECT_EQ(textoDe("toast-descripcion"), "No sos parte del equipo, pero podés entrar de visita.");
  ASSERT_TRUE(aparece("toast-accion"));
  EXPECT_EQ(buscarComo<Gtk::Button>(raiz(), "toast-accion")->get_label(), "Entrar de visita");
  apretar("toast-accion");
  // The visit lists the group, and it opens.
  ASSERT_TRUE(esperarHasta([&] { return abierto() == "c-soporte"; }));
  // Exactly one visit is requested, and only after the button in the toast was pressed.
  EXPECT_EQ(pedidos("POST", "/api/equipos/eq-soporte/visita"), 1u);
}

TEST_F(Entradas, UnEnlaceAlTableroTerminaEnMiTableroSinAviso) {
  entrar();
  seguirEnlace("zavilo://tablero");
  ASSERT_TRUE(esperarHasta([&] { return navegacion().seccion() == 1; }));
  EXPECT_TRUE(aparece("vista-mi-tablero"));
  EXPECT_TRUE(sinToast());
}

// One task link and where it should end: a page over a chat, or the user's board with or without a
// notice.
struct CasoDeTarea {
  const char* nombre;
  const char* enlace;
  std::optional<std::string> paginaEnElChat;  // the task's page over this chat
  const char* aviso;  // "" for none
  std::size_t lecturasDeMisTareas;  // the user's own tasks are read only when the chat lacks the task
};

class EnlacesDeTarea : public Entradas, public ::testing::WithParamInterface<CasoDeTarea> {};

TEST_P(EnlacesDeTarea, AbrenSuPaginaOTerminanEnMiTablero) {
  entrar();
  seguirEnlace(GetParam().enlace);
  // With no page expected, the link must end in section 1, the user's board, with no task page
  // opened on the way.
  if (GetParam().paginaEnElChat) {
    ASSERT_TRUE(aparece("detalle-de-tarea"));
    EXPECT_EQ(abierto(), *GetParam().paginaEnElChat);
  } else {
    ASSERT_TRUE(esperarHasta([&] { return navegacion().seccion() == 1; }));
    EXPECT_EQ(buscar(raiz(), "detalle-de-tarea"), nullptr);
  }
  // Waited for because the request may still be on its way when the board appears; for an expected
  // 0 the condition holds at once.
  EXPECT_TRUE(esperarHasta([&] { return pedidos("GET", "/api/me/tasks") == GetParam().lecturasDeMisTareas; }));
  if (*GetParam().aviso != '\0') EXPECT_EQ(toast(), GetParam().aviso);
  else EXPECT_TRUE(sinToast());
}

// Task t-101 is in its chat, so its page opens and nothing else is read. Task t-999 is not, so the
// user's own tasks are read once and, as it is not there either, a notice follows. Task t-102 is
// found in that second place, so the board opens without one. A link with no chat goes to the
// board with no reading at all.
INSTANTIATE_TEST_SUITE_P(
    Enlaces, EnlacesDeTarea,
    ::testing::Values(
        CasoDeTarea{"en_su_grupo", "zavilo://tarea/t-101?chat=c-producto", "c-producto", "", 0},
        CasoDeTarea{"que_ya_no_esta", "zavilo://tarea/t-999?chat=c-producto", std::nullopt, "Esa tarea ya no está", 1},
        CasoDeTarea{"solo_en_mis_tareas", "zavilo://tarea/t-102?chat=c-soporte", std::nullopt, "", 1},
        CasoDeTarea{"sin_chat", "zavilo://tarea/t-999", std::nullopt, "", 0},
        // A chat id with a control character is dropped: the board alone.
        CasoDeTarea{"chat_hostil", "zavilo://tarea/t-999?chat=c-producto%0A", std::nullopt, "", 0}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(Entradas, UnEnlaceConUnIdHostilNoLlegaALaPantalla) {
  entrar();
  // Marks where the requests made by signing in end, so that only later ones are searched.
  const std::size_t pedidosAntes = server_.requests().size();
  // Percent-decoded, these ids contain a line feed, an escape character, a null byte and a delete
  // character, in a chat link, a task link and a web link.
  for (const char* enlace : {"zavilo://chat/c-martin%0A", "zavilo://chat/%1B%5B2J", "zavilo://tarea/t%00-101?chat=c-producto",
                             "https://zavilo.app/chat/%7F"}) {
    seguirEnlace(enlace);
    EXPECT_EQ(pendingPushChatId().value(), std::nullopt) << enlace;
    EXPECT_EQ(pendingWidgetDestino().value(), std::nullopt) << enlace;
  }
  // Besides looking for a toast, this gives any request the links could have caused time to reach
  // the server before the list is searched.
  EXPECT_TRUE(sinToast());
  EXPECT_EQ(abierto(), "");
  EXPECT_EQ(navegacion().seccion(), 0);
  EXPECT_TRUE(Navegador::de(*vista_)->esTope(*vista_));
  // Nothing of them reached the server either.
  for (std::size_t i = pedidosAntes; i < server_.requests().size(); ++i)
    EXPECT_EQ(server_.requests()[i].path.find("c-martin\n"), std::string::npos);
}

TEST_F(Entradas, LoCompartidoDesdeElSistemaVaAlChatElegido) {
  entrar();
  ShareReceiver::instance().recibir({{TipoCompartido::texto, "Primero"}});
  ASSERT_TRUE(aparece("compartir"));
  // Kept only to compare addresses, so that the page found later can be told from this one; it is
  // not used as a widget again.
  const Gtk::Widget* primera = buscar(raiz(), "compartir");
  // A second share replaces the page still open.
  ShareReceiver::instance().recibir({{TipoCompartido::texto, "Hola desde otra aplicación"}});
  ASSERT_TRUE(esperarHasta([&] {
    // One page, not the earlier one, and two routes, the workspace and the share page: the second
    // share took the place of the first instead of being stacked on it.
    return contar(raiz(), "compartir") == 1 && buscar(raiz(), "compartir") != primera &&
           Navegador::de(*vista_)->cantidadDeRutas() == 2;
  }));
  // The page's own clicks are its tests' business: here its buttons are pressed.
  apretar("compartir-chat-c-martin");
  apretar("compartir-enviar");
  ASSERT_TRUE(esperarHasta([&] { return abierto() == "c-martin"; }));
  EXPECT_TRUE(Navegador::de(*vista_)->esTope(*vista_));
  // The chat opens before the message has necessarily reached the server, so its arrival is waited
  // for separately.
  ASSERT_TRUE(esperarHasta([&] {
    const auto& mensajes = server_.workspace().messages["c-martin"];
    return !mensajes.empty() && json::text(mensajes.back(), "text") == "Hola desde otra aplicación";
  }));
  const auto& mensajes = server_.workspace().messages["c-martin"];
  // The text of the replaced share must not have been sent along with the second.
  EXPECT_EQ(std::count_if(mensajes.begin(), mensajes.end(),
                          [](const Json& m) { return json::text(m, "text") == "Primero"; }),
            0);
}

TEST_F(Entradas, NadaCompartidoNoAbreNada) {
  entrar();
  // An empty list is not worth a page: the workspace stays the only route and no toast explains
  // anything.
  ShareReceiver::instance().recibir({});
  EXPECT_TRUE(sinToast());
  EXPECT_EQ(Navegador::de(*vista_)->cantidadDeRutas(), 1u);
}

}  // namespace
}  // namespace zavilo::testing
