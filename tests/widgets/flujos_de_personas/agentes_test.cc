// The agents sheet, the external access link and the settings dialogs over
// the demo workspace and over the fake server on loopback.

#include "widgets/flujos_de_personas/flujos_de_prueba.h"

#include "features/agentes/presentation/widgets/link_generado_sheet.h"
#include "features/workspace/presentation/widgets/agentes/link_de_acceso.h"

#include <gtkmm/box.h>
#include <gtkmm/clipboard.h>
#include <gtkmm/entry.h>

namespace zavilo::testing {
namespace {

using Agentes = FlujosDePrueba;

// Without agents the sheet still has its heading and the row for external access; the empty text
// stands in for the list and not for the whole sheet.
TEST_F(Agentes, EnDemoLaHojaNoTieneAgentes) {
  enDemo();
  agentes().showAgentsSheet();
  ASSERT_TRUE(aparece("agentes-vacio"));
  EXPECT_EQ(textoDe("agentes-vacio"), "No tenés agentes habilitados todavía.");
  EXPECT_TRUE(muestra("Charlar con…"));
  EXPECT_TRUE(muestra("Iniciar chat con un acceso externo"));
  EXPECT_TRUE(muestra("Generá el link; el chat se abre cuando la otra persona entra"));
}

// The failure is set before the sheet opens because opening it is what asks for the agents. A 500
// ends in the same widget as an empty list.
TEST_F(Agentes, UnFalloAlTraerLosAgentesMuestraLaListaVacia) {
  conectado();
  server_.addFault("GET", "/api/agents", fake::Fault::failWith(500, "Caído"));
  agentes().showAgentsSheet();
  EXPECT_TRUE(aparece("agentes-vacio"));
}

TEST_F(Agentes, LaHojaMuestraLosAgentesDelServidorEnSuOrden) {
  conectado();
  agentes().showAgentsSheet();
  // Waits for the agent expected last, so the checks that follow can look at the finished list
  // without waiting again.
  ASSERT_TRUE(aparece("agente-ag-tareas"));
  EXPECT_TRUE(muestra("Resumidor"));
  EXPECT_TRUE(muestra("Armador de tareas"));
  EXPECT_EQ(buscar(raiz(), "agentes-cargando"), nullptr);
  auto* lista = buscarComo<Gtk::Box>(raiz(), "agentes-lista");
  ASSERT_NE(lista, nullptr);
  // Reads the names of the list's children in their order in the box. Comparing the whole vector
  // catches a changed order and also an extra row, such as a loading mark left behind.
  std::vector<std::string> filas;
  for (Gtk::Widget* fila : lista->get_children()) filas.push_back(fila->get_name());
  EXPECT_EQ(filas, (std::vector<std::string>{"agente-ag-resumen", "agente-ag-tareas"}));
  retratar(raiz(), "hoja_de_agentes.png");
}

// Opening the chat and closing the sheet are waited for separately, since neither is taken to be
// finished when the press returns. On the phone layout, level 1 is the chat shown over the list,
// and the peer's id proves that it is the chat of the agent pressed.
TEST_F(Agentes, TocarUnAgenteAbreSuChatYCierraLaHoja) {
  conectado();
  enTelefono();
  // Agents are people of the workspace to the server.
  server_.addFault("GET", "/api/agents",
                   fake::Fault::answerWith(fake::FakeResponse::ok(
                       Json::array({{{"id", "u-sofia"}, {"name", "Sofía"}, {"avatarUrl", nullptr}}}))));
  agentes().showAgentsSheet();
  ASSERT_TRUE(pulsar("agente-u-sofia"));
  ASSERT_TRUE(esperarHasta([&] { return navegacion().nivelMovil() == 1; }));
  EXPECT_EQ(json::text(controller().activeChat(), "peerUserId"), "u-sofia");
  EXPECT_TRUE(esperarHasta([&] { return buscar(raiz(), "hoja-de-agentes") == nullptr; }));
}

TEST_F(Agentes, UnAgenteQueNoSePuedeAbrirAvisaYNoMueve) {
  conectado();
  enTelefono();
  agentes().showAgentsSheet();
  // The fake server knows no person behind this agent.
  ASSERT_TRUE(pulsar("agente-ag-tareas"));
  // Waits for the notice before looking at the level: checked straight after the press, a level of
  // 0 would show just that the answer had not come yet.
  ASSERT_TRUE(esperarHasta([&] { return !toastActual().empty(); }));
  EXPECT_EQ(navegacion().nivelMovil(), 0);
}

// The agent arrives with nothing but an id. Its row shows an empty name, while the request that
// opens the chat must carry "Agente" in its place. The test waits for that request and not for an
// open chat, because what was sent is all it checks.
TEST_F(Agentes, UnAgenteSinNombreSeAbreComoAgente) {
  conectado();
  server_.addFault("GET", "/api/agents",
                   fake::Fault::answerWith(fake::FakeResponse::ok(Json::array({{{"id", "ag-mudo"}}}))));
  agentes().showAgentsSheet();
  ASSERT_TRUE(aparece("agente-ag-mudo"));
  EXPECT_EQ(textoDe("agente-nombre"), "");
  ASSERT_TRUE(pulsar("agente-ag-mudo"));
  ASSERT_TRUE(esperarHasta([&] { return server_.lastRequest("POST", "/api/chats") != nullptr; }));
  EXPECT_EQ(json::text(server_.lastRequest("POST", "/api/chats")->json, "name"), "Agente");
}

TEST_F(Agentes, LaUltimaFilaLlevaAlLinkDeAcceso) {
  enDemo();
  agentes().showAgentsSheet();
  ASSERT_TRUE(pulsar("agentes-acceso-externo"));
  EXPECT_TRUE(aparece("dialogo-link-de-acceso"));
}

// --- the external access link ---

struct CasoDeNombre {
  const char* nombre;
  const char* escrito;
};

class NombreEnBlanco : public FlujosDePrueba, public ::testing::WithParamInterface<CasoDeNombre> {};

// The flow is started with spawn and not waited for, because the test itself has to fill in and
// accept the dialog the flow is showing; the other tests of this dialog do the same. The counts
// are taken after asentar, since a zero read right after the press would pass even if a request
// were about to leave.
TEST_P(NombreEnBlanco, NoPideNadaNiAvisa) {
  conectado();
  spawn(agentes().startExternalAccessFlow(), "[prueba] ");
  ASSERT_TRUE(aparece("link-de-acceso-nombre"));
  buscarComo<Gtk::Entry>(raiz(), "link-de-acceso-nombre")->set_text(GetParam().escrito);
  ASSERT_TRUE(pulsar("link-de-acceso-generar"));
  asentar();
  EXPECT_EQ(pedidos("POST", "/api/links"), 0u);
  EXPECT_EQ(toastActual(), "");
}

INSTANTIATE_TEST_SUITE_P(Nombres, NombreEnBlanco,
                         ::testing::Values(CasoDeNombre{"vacio", ""}, CasoDeNombre{"espacios", "   "}),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(Agentes, ElDialogoDelLinkDiceLoQueHace) {
  enDemo();
  spawn(agentes().startExternalAccessFlow(), "[prueba] ");
  ASSERT_TRUE(aparece("link-de-acceso-nombre"));
  EXPECT_TRUE(muestra("Crear link de acceso"));
  EXPECT_TRUE(muestra("Genera un link para conectar algo de afuera (un agente, un script, otra compu). El chat se "
                      "abre recién cuando alguien usa el link."));
  EXPECT_EQ(buscarComo<Gtk::Entry>(raiz(), "link-de-acceso-nombre")->get_placeholder_text(),
            "Nombre del chat (ej: Mi Claude)");
  // The name field holds the focus once the window is the active one.
  activarVentana(*buscar(raiz(), "link-de-acceso-nombre"));
  EXPECT_TRUE(esperarHasta([&] { return buscar(raiz(), "link-de-acceso-nombre")->is_focus(); }));
  ASSERT_TRUE(pulsar("link-de-acceso-cancelar"));
  EXPECT_TRUE(esperarHasta([&] { return buscar(raiz(), "dialogo-link-de-acceso") == nullptr; }));
}

// The demo gives the same notice as a server failure, but the count of requests shows that nothing
// was sent.
TEST_F(Agentes, EnDemoGenerarLinkAvisaQueNoSePudo) {
  enDemo();
  spawn(agentes().startExternalAccessFlow(), "[prueba] ");
  ASSERT_TRUE(aparece("link-de-acceso-nombre"));
  buscarComo<Gtk::Entry>(raiz(), "link-de-acceso-nombre")->set_text("Mi Claude");
  ASSERT_TRUE(pulsar("link-de-acceso-generar"));
  EXPECT_TRUE(hayToast("No se pudo generar el link"));
  EXPECT_EQ(pedidos("POST", "/api/links"), 0u);
}

TEST_F(Agentes, UnFalloDelServidorAlGenerarAvisa) {
  conectado();
  server_.addFault("POST", "/api/links", fake::Fault::failWith(500, "Caído"));
  spawn(agentes().startExternalAccessFlow(), "[prueba] ");
  ASSERT_TRUE(aparece("link-de-acceso-nombre"));
  buscarComo<Gtk::Entry>(raiz(), "link-de-acceso-nombre")->set_text("Mi Claude");
  ASSERT_TRUE(pulsar("link-de-acceso-generar"));
  EXPECT_TRUE(hayToast("No se pudo generar el link"));
}

TEST_F(Agentes, ElLinkGeneradoSeMuestraParaCopiarOEscanear) {
  conectado();
  server_.addFault("POST", "/api/links",
                   fake::Fault::answerWith(fake::FakeResponse::ok(
                       Json{{"claimUrl", "https://zavilo.test/acceso/abc123"}, {"chatName", "Mi Claude"}})));
  spawn(agentes().startExternalAccessFlow(), "[prueba] ");
  ASSERT_TRUE(aparece("link-de-acceso-nombre"));
  // The blanks around the name are part of the test: "  Mi Claude " must reach the server as "Mi
  // Claude", both as the label and as the chat's name.
  buscarComo<Gtk::Entry>(raiz(), "link-de-acceso-nombre")->set_text("  Mi Claude ");
  ASSERT_TRUE(pulsar("link-de-acceso-generar"));
  ASSERT_TRUE(aparece("hoja-link-generado"));
  const fake::FakeRequest* pedido = server_.lastRequest("POST", "/api/links");
  ASSERT_NE(pedido, nullptr);
  EXPECT_EQ(json::text(pedido->json, "label"), "Mi Claude");
  EXPECT_EQ(json::text(pedido->json, "chatName"), "Mi Claude");
  EXPECT_TRUE(muestra("Link de acceso"));
  EXPECT_EQ(textoDe("link-generado-explicacion"),
            "Al usarlo, se abrirá el chat «Mi Claude». Dáselo al agente/extremo que quieras conectar.");
  EXPECT_EQ(textoDe("link-generado-url"), "https://zavilo.test/acceso/abc123");
  EXPECT_TRUE(muestra("Vence en 24 h · un solo uso"));
  retratar(raiz(), "link_generado.png");
  // Asks whether the code is mapped and not whether it exists, because the link and the QR are
  // both built from the start and the button swaps which one is on screen. After the first press
  // the QR is mapped, the copy button is not, and the button's text offers the way back; the
  // second press undoes all three.
  EXPECT_FALSE(buscar(raiz(), "link-generado-qr")->get_mapped());
  ASSERT_TRUE(pulsar("link-generado-alternar"));
  EXPECT_TRUE(esperarHasta([&] { return buscar(raiz(), "link-generado-qr")->get_mapped(); }));
  EXPECT_FALSE(buscar(raiz(), "link-generado-copiar")->get_mapped());
  EXPECT_TRUE(muestra("Ver link"));
  ASSERT_TRUE(pulsar("link-generado-alternar"));
  EXPECT_TRUE(esperarHasta([&] { return buscar(raiz(), "link-generado-copiar")->get_mapped(); }));
  EXPECT_TRUE(muestra("Ver QR"));
}

// Opens the sheet directly, with a JSON that has no chat name, so the explanation leaves out the
// sentence about the chat that will open. The test's own clock moves the time, so nothing really
// waits: the first copy is at 0 ms and the second at 1500; at 1999 the mark is still there and at
// 2000 it is gone. The second copy therefore must not start the two seconds again.
TEST_F(Agentes, CopiarMuestraLaMarcaDosSegundosDesdeLaPrimeraCopia) {
  enDemo();
  auto& hoja = *Gtk::make_managed<HojaDeLinkGenerado>(Json{{"claimUrl", "https://zavilo.test/acceso/xyz"}}, clock_);
  spawn(navegador_.abrir(Capa::hoja, hoja), "[prueba] ");
  EXPECT_EQ(textoDe("link-generado-explicacion"), "Dáselo al agente/extremo que quieras conectar.");
  ASSERT_TRUE(pulsar("link-generado-copiar"));
  EXPECT_TRUE(hoja.copiado());
  EXPECT_EQ(Gtk::Clipboard::get()->wait_for_text(), "https://zavilo.test/acceso/xyz");
  clock_.advance(Millis(1500));
  ASSERT_TRUE(pulsar("link-generado-copiar"));
  clock_.advance(Millis(499));
  EXPECT_TRUE(hoja.copiado());
  clock_.advance(Millis(1));
  EXPECT_FALSE(hoja.copiado());
  // No toast: the mark is the answer.
  EXPECT_EQ(toastActual(), "");
}

// --- the settings dialogs ---

struct CasoDeAjuste {
  const char* nombre;
  // A pointer to the method that opens the dialog, so one test body serves all the settings. It
  // accepts methods of FlujosDeAgentes that take no arguments and return nothing; one with another
  // signature needs a test of its own.
  void (FlujosDeAgentes::*abrir)();
  const char* dialogo;
};

class Ajustes : public FlujosDePrueba, public ::testing::WithParamInterface<CasoDeAjuste> {};

TEST_P(Ajustes, CadaAjusteAbreSuDialogo) {
  enDemo();
  (agentes().*GetParam().abrir)();
  EXPECT_TRUE(aparece(GetParam().dialogo));
}

// A further settings dialog is covered by adding a line here with its name, its method and the
// widget name of its dialog.
INSTANTIATE_TEST_SUITE_P(
    Dialogos, Ajustes,
    ::testing::Values(CasoDeAjuste{"ayuda", &FlujosDeAgentes::showHelpDialog, "dialogo-ayuda"},
                      CasoDeAjuste{"fondo", &FlujosDeAgentes::showChatWallpaperSettingsDialog, "dialogo-fondo"},
                      CasoDeAjuste{"notificaciones", &FlujosDeAgentes::showNotificationsSettingsDialog,
                                   "dialogo-notificaciones"}),
    [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace
}  // namespace zavilo::testing
