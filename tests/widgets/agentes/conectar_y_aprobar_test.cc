// Connecting an agent by link and by code, and approving a connection with
// its code, on screen against the fake server over loopback.

#include "widgets/agentes/agentes_fixture.h"

#include <gtkmm/expander.h>
#include <gtkmm/radiobutton.h>

#include "core/config/api_config.h"
#include "core/runtime/task.h"
#include "features/agentes/presentation/widgets/aprobar_conexion_dialog.h"
#include "features/agentes/presentation/widgets/conectar_agente_sheet.h"
#include "features/agentes/presentation/widgets/piezas_de_agentes.h"
#include "support/task_outcome.h"

namespace zavilo::testing {
namespace {

class Conectar : public AgentesTest {
 protected:
  void abrir() {
    auto& hoja = *Gtk::make_managed<ConectarAgenteSheet>(agentes_, clock);
    // The sheet's task is spawned and not waited for, so the test can work the sheet while it is
    // open. The two waits below let its first load end before a test types into the form.
    spawn(agentes::abrirHoja(raiz(), hoja, 0.95), "[prueba] ");
    ASSERT_TRUE(aparece("conectar-agente"));
    ASSERT_TRUE(seFue("agentes-cargando"));
  }
  // As the keyboard opens it: Enter on the focused block.
  void abrirOtrasFormas() {
    auto* otras = buscarComo<Gtk::Expander>(raiz(), "otras-formas");
    ASSERT_NE(otras, nullptr);
    otras->grab_focus();
    otras->activate();
    ASSERT_TRUE(otras->get_expanded());
  }
};

TEST_F(Conectar, UnLinkSeCreaConElNombreLimpioYSeMuestraUnaVez) {
  abrir();
  EXPECT_FALSE(sensible("crear-link"));
  // Three spaces are still no name: the button goes by what is left after trimming.
  escribir("etiqueta-agente", "   ");
  EXPECT_FALSE(sensible("crear-link"));
  escribir("etiqueta-agente", "  Claude de Brisel ");
  ASSERT_TRUE(sensible("crear-link"));
  tocar("permiso-modifica");
  tocar("crear-link");
  ASSERT_TRUE(aparece("tarjeta-link"));
  const fake::FakeRequest* pedido = ultimo("POST", "/api/me/agentes");
  ASSERT_NE(pedido, nullptr);
  // The request carries the name without its outer spaces and, with the modifying permission
  // chosen, both scopes.
  EXPECT_EQ(pedido->json, (Json{{"etiqueta", "Claude de Brisel"}, {"alcance", {"tablero", "escritura"}}, {"modo", "link"}}));
  // Only the fixed part of the path is checked; the whole text is kept to compare with what the
  // copy button puts on the clipboard.
  const std::string link = textoDe(raiz(), "texto-del-link");
  EXPECT_TRUE(link.find("/agente/") != std::string::npos) << link;
  EXPECT_TRUE(muestra(raiz(), "«Claude de Brisel» está listo"));
  // The form is ready for the next one: empty, read-only.
  EXPECT_EQ(buscarComo<Gtk::Entry>(raiz(), "etiqueta-agente")->get_text(), "");
  EXPECT_TRUE(buscarComo<Gtk::RadioButton>(raiz(), "permiso-solo-lee")->get_active());
  tocar("copiar-link");
  EXPECT_EQ(portapapeles_.texto, link);
  EXPECT_TRUE(esperarToast("Link copiado"));
  // The new access is listed, waiting for its agent.
  EXPECT_TRUE(muestra(raiz(), "Claude de Brisel"));
}

TEST_F(Conectar, UnFalloAlCrearElLinkDejaElNombreYAvisa) {
  abrir();
  // Set before the click, so the creation request meets it. The toast joins the screen's own words
  // to the server's "Caído", and the name has to stay in the field for another try.
  server.addFault("POST", "/api/me/agentes", fake::Fault::failWith(500, "Caído"));
  escribir("etiqueta-agente", "Claude");
  tocar("crear-link");
  ASSERT_TRUE(esperarToast("No se pudo crear el link: Caído"));
  EXPECT_TRUE(toastDeError());
  EXPECT_EQ(buscarComo<Gtk::Entry>(raiz(), "etiqueta-agente")->get_text(), "Claude");
  EXPECT_EQ(buscar(raiz(), "tarjeta-link"), nullptr);
}

TEST_F(Conectar, ElCodigoCuentaHastaVencerYSeTachaSinCopia) {
  abrir();
  escribir("etiqueta-agente", "Claude Code");
  abrirOtrasFormas();
  tocar("generar-codigo");
  ASSERT_TRUE(aparece("tarjeta-codigo"));
  EXPECT_EQ(textoDe(raiz(), "cuenta-regresiva"), "Vence en 10:00");
  clock.advance(Millis(1000));
  EXPECT_TRUE(esperarHasta([&] { return textoDe(raiz(), "cuenta-regresiva") == "Vence en 9:59"; }));
  // With the 1,000 ms above this makes 600,000 ms, the full ten minutes, so the count stands
  // exactly at its end.
  clock.advance(Millis(599'000));
  ASSERT_TRUE(esperarHasta([&] { return textoDe(raiz(), "cuenta-regresiva") == "Venció"; }));
  // sensible() is also false for a widget that is not there, so this holds whether the copy button
  // is greyed or gone; the other control has to be gone.
  EXPECT_FALSE(sensible("copiar-codigo"));
  EXPECT_EQ(buscar(raiz(), "usar-sin-instalar"), nullptr);
}

TEST_F(Conectar, UsarSinInstalarMuestraLaLlaveYElComando) {
  abrir();
  escribir("etiqueta-agente", "Claude Code");
  abrirOtrasFormas();
  tocar("generar-codigo");
  tocar("usar-sin-instalar");
  ASSERT_TRUE(aparece("tarjeta-llave"));
  // The agent is connected: it asks which chats it may read ("Ninguno").
  tocar("accion-0");
  // Waits for the question to close, so that the next click is not made while it is still up.
  ASSERT_TRUE(seFue("elegir-accion"));
  tocarAbajo("copiar-comando");
  ASSERT_TRUE(portapapeles_.texto.has_value());
  // Compared only up to the first characters of the key, as the test does not fix the rest.
  EXPECT_TRUE(portapapeles_.texto->starts_with("claude mcp add --transport http zavilo " + ApiConfig::baseUrl() +
                                               "/mcp --header \"Authorization: Bearer zk_"));
  EXPECT_TRUE(esperarToast("Comando copiado")) << toast();
  tocarAbajo("copiar-url");
  EXPECT_EQ(portapapeles_.texto, ApiConfig::baseUrl() + "/mcp");
}

class Aprobar : public AgentesTest {
 protected:
  // Hands back the dialog's outcome while the dialog is still open. `done` turns true when its
  // task ends, and `value` is an optional around another: a dialog closed without an access has a
  // value, and that value is empty.
  std::shared_ptr<Outcome<std::optional<AccesoDelegado>>> abrir() {
    auto resultado = watch(AprobarConexionDialog::mostrar(raiz(), *agentes_));
    // EXPECT and not ASSERT, which gtest allows only in functions that return void.
    EXPECT_TRUE(aparece("codigo-conexion"));
    return resultado;
  }
};

TEST_F(Aprobar, UnaConexionPendienteSeApruebaConSuCodigo) {
  auto resultado = abrir();
  // Seven letters and digits, one short of a whole code, so the button stays off. The next text
  // has eight, and the spaces around it are dropped before it is sent.
  escribir("codigo-conexion", "WXYZ-234");
  EXPECT_FALSE(sensible("ver-conexion"));
  escribir("codigo-conexion", " WXYZ-2345 ");
  ASSERT_TRUE(sensible("ver-conexion"));
  tocar("ver-conexion");
  ASSERT_TRUE(aparece("cliente-conexion"));
  EXPECT_EQ(ultimo("POST", "/api/me/agentes/solicitud")->json, (Json{{"codigo", "WXYZ-2345"}}));
  EXPECT_TRUE(muestra(raiz(), "¿Conectar «ChatGPT»?"));
  tocar("conexion-escritura");
  tocar("aprobar-conexion");
  ASSERT_TRUE(esperarHasta([&] { return resultado->done; }));
  // The outer check tells that the task gave a result, the inner one that the result holds an
  // access.
  ASSERT_TRUE(resultado->value.has_value() && resultado->value->has_value());
  EXPECT_EQ((*resultado->value)->etiqueta, "ChatGPT");
  // The code goes out a second time with the approval, now with the write permission switched on
  // above.
  EXPECT_EQ(ultimo("POST", "/api/me/agentes/aprobar")->json, (Json{{"codigo", "WXYZ-2345"}, {"escritura", true}}));
}

TEST_F(Aprobar, UnCodigoDesconocidoMuestraElErrorDelServidorYEscribirLoBorra) {
  abrir();
  escribir("codigo-conexion", "ABCD-0000");
  tocar("ver-conexion");
  ASSERT_TRUE(aparece("error-codigo"));
  EXPECT_FALSE(textoDe(raiz(), "error-codigo").empty());
  escribir("codigo-conexion", "ABCD-0001");
  // Checked without a wait: setting an entry's text emits its change signal at once, so the error
  // must already be gone.
  EXPECT_EQ(buscar(raiz(), "error-codigo"), nullptr);
}

TEST_F(Aprobar, RechazarCierraSinResultadoAunqueFalle) {
  auto resultado = abrir();
  escribir("codigo-conexion", "WXYZ-2345");
  tocar("ver-conexion");
  ASSERT_TRUE(aparece("rechazar-conexion"));
  server.addFault("POST", "/api/me/agentes/rechazar", fake::Fault::failWith(500, "Caído"));
  tocar("rechazar-conexion");
  ASSERT_TRUE(esperarHasta([&] { return resultado->done; }));
  // The server's failure must not come out of the dialog's task: it ends with a value, which is
  // empty, and no toast tells of the error.
  EXPECT_FALSE(resultado->value->has_value());
  EXPECT_EQ(toast(), "");
}

}  // namespace
}  // namespace zavilo::testing
