// The agents hub, an agent's detail and the user's own accesses, on screen
// against the fake server over loopback.

#include "widgets/agentes/agentes_fixture.h"

#include "features/agentes/presentation/widgets/agentes_sheet.h"
#include "features/agentes/presentation/widgets/detalle_de_agente.h"
#include "features/agentes/presentation/widgets/mis_accesos_sheet.h"
#include "features/agentes/presentation/widgets/piezas_de_agentes.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"

namespace zavilo::testing {
namespace {

using Hub = AgentesTest;

TEST_F(Hub, SoloAsistentesActivosYBotsActivos) {
  spawn(AgentesSheet::mostrar(raiz(), *controller_), "[prueba] ");
  // These waits come first because every row is missing until the list is drawn, and the checks
  // for absent rows below would then pass without proving anything.
  ASSERT_TRUE(aparece("asistente-ag-1"));
  ASSERT_TRUE(aparece("bot-lk-soporte"));
  // The history and the pending code live in the connect sheet only.
  EXPECT_EQ(buscar(raiz(), "asistente-ag-viejo"), nullptr);
  EXPECT_EQ(buscar(raiz(), "asistente-ag-vencido"), nullptr);
  // A closed link is no bot.
  EXPECT_EQ(buscar(raiz(), "bot-lk-viejo"), nullptr);
  EXPECT_TRUE(muestra(raiz(), "su chat ya no existe"));
  EXPECT_TRUE(aparece("tengo-un-codigo"));
}

TEST_F(Hub, SinServidorAvisaYNoAbre) {
  WorkspaceController::Opciones opciones;
  // Built from default options, apart from the fixture's controller, which is on the fake server.
  WorkspaceController demo(std::move(opciones));
  spawn(AgentesSheet::mostrar(raiz(), demo), "[prueba] ");
  ASSERT_TRUE(esperarToast("No hay conexión con el servidor"));
  EXPECT_TRUE(toastDeError());
  EXPECT_EQ(buscar(raiz(), "agentes-sheet"), nullptr);
  // The fixture's destructor disposes only its own controller, so this one is disposed by hand.
  demo.dispose();
}

class Detalle : public AgentesTest {
 protected:
  // Loads the user's accesses through the repository and opens the detail of the one with this id.
  // An id that matches none opens nothing, and the wait at the end fails.
  void abrir(const std::string& id) {
    auto accesos = watch(agentes_->listar());
    ASSERT_TRUE(esperarHasta([&] { return accesos->done; }));
    for (const AccesoDelegado& a : *accesos->value) {
      if (a.id == id) spawn(mostrarDetalleDeAgente(raiz(), a, *agentes_, [](Gtk::Widget&) {}), "[prueba] ");
    }
    ASSERT_TRUE(aparece("detalle-de-agente"));
  }
};

TEST_F(Detalle, UnLinkRotadoSeGuardaAunqueLaCopiaFalle) {
  abrir("ag-1");
  // From here the clipboard throws on every write. Rotating and copying are separate steps: the
  // new link must still reach the card, which is where the toast sends the user for it.
  portapapeles_.falla = true;
  ASSERT_TRUE(aparece("rotar-link"));
  ASSERT_TRUE(pulsarComoLectorDePantalla(*buscar(raiz(), "rotar-link")));
  tocar("confirmar-rotar-link");
  ASSERT_TRUE(aparece("tarjeta-del-link"));
  EXPECT_TRUE(textoDe(raiz(), "texto-del-link").ends_with("-1")) << textoDe(raiz(), "texto-del-link");
  EXPECT_TRUE(esperarToast("No se pudo copiar el link nuevo: copialo de la tarjeta"));
  EXPECT_EQ(buscar(raiz(), "rotar-link"), nullptr);
}

// The detail opens for an ended access too and tells why it ended, but the controls that would
// change it are left out, not greyed.
TEST_F(Detalle, UnAccesoDesconectadoNoTieneControles) {
  abrir("ag-viejo");
  EXPECT_TRUE(muestra(raiz(), "Desconectado por 90 días sin uso"));
  EXPECT_EQ(buscar(raiz(), "switch-escritura"), nullptr);
  EXPECT_EQ(buscar(raiz(), "desconectar-detalle"), nullptr);
  EXPECT_TRUE(muestra(raiz(), "Desconectado"));
}

class MisAccesos : public AgentesTest {
 protected:
  void abrir() {
    spawn(MisAccesosSheet::mostrar(raiz(), *controller_), "[prueba] ");
    // Waits for a row and not just for the sheet, so the tests can read states right away.
    ASSERT_TRUE(aparece("enlace-lk-soporte"));
  }
};

TEST_F(MisAccesos, EstadosDeLosEnlaces) {
  abrir();
  EXPECT_EQ(textoDe(raiz(), "estado-enlace-lk-soporte"), "Equipo de producto · En línea");
  EXPECT_EQ(textoDe(raiz(), "estado-enlace-lk-viejo"), "Equipo de producto · Revocado por vos");
  // The line joins the chat, or a note that it was deleted, with the state and, for a link that
  // was moved, how many times; the two links above show no such count.
  EXPECT_EQ(textoDe(raiz(), "estado-enlace-lk-guardia"), "Chat eliminado · Activo · movido 1×");
  EXPECT_TRUE(muestra(raiz(), "Sin canjear · Producto"));
}

TEST_F(MisAccesos, RevocarUnEnlaceDesdeSuMenu) {
  abrir();
  tocar("opciones-enlace-lk-soporte");
  tocar("accion-1");  // "Revocar", after "Re-acuñar (credencial nueva)"
  tocar("confirmar-revocar");
  ASSERT_TRUE(esperarToast("Enlace revocado"));
  // The row is waited for apart from the toast, so the test does not count on it being redrawn
  // when the toast shows.
  EXPECT_TRUE(esperarHasta([&] {
    return textoDe(raiz(), "estado-enlace-lk-soporte") == "Equipo de producto · Revocado por vos";
  }));
}

TEST_F(MisAccesos, CancelarUnPendienteSinConfirmar) {
  abrir();
  // One click is enough for an access not yet redeemed, while revoking a link goes through its
  // menu and a confirmation.
  tocar("cancelar-pendiente-cl-1");
  ASSERT_TRUE(esperarToast("Acceso cancelado"));
  EXPECT_TRUE(seFue("pendiente-cl-1"));
}

TEST_F(MisAccesos, UnFalloAlRevocarMuestraElMensajeDelServidor) {
  abrir();
  server.addFault("DELETE", "/api/links/lk-soporte", fake::Fault::failWith(409, "Ya estaba cerrado"));
  tocar("opciones-enlace-lk-soporte");
  tocar("accion-1");
  tocar("confirmar-revocar");
  // Waits for the fixed start of the message, then looks for the server's words inside it, leaving
  // open what stands between them.
  ASSERT_TRUE(esperarHasta([&] { return toast().starts_with("No se pudo: "); })) << toast();
  EXPECT_NE(toast().find("Ya estaba cerrado"), std::string::npos) << toast();
  EXPECT_TRUE(toastDeError());
}

}  // namespace
}  // namespace zavilo::testing
