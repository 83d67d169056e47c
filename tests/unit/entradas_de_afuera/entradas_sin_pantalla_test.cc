// The entries' flows over the demo workspace, with the frame held by the
// test: what each entry opens or says, and that an entry whose frame comes
// after the screen went does nothing.

#include "core/preferences/preferences.h"
#include "features/auth/data/pending_push_chat.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"
#include "features/workspace/presentation/pantalla/entradas_de_afuera.h"
#include "features/workspace/presentation/pantalla/navegacion_del_workspace.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <memory>

namespace zavilo::pantalla {
namespace {

// The controller and the navigation are the real ones; only the view is replaced, by lambdas that
// note what they were asked to do.
class EntradasSinPantalla : public ::testing::Test {
 protected:
  EntradasSinPantalla() {
    // These ids live outside the fixture, so one left by an earlier test would reach the new
    // entries. They are cleared before the entries are made, and again at the end.
    olvidarPendientes();
    nav_.aplicarDisposicion(1280);
    entradas_ = std::make_unique<EntradasDeAfuera>(controller_, nav_, vista());
  }
  ~EntradasSinPantalla() override { olvidarPendientes(); }
  static void olvidarPendientes() {
    pendingPushChatId().setValue(std::nullopt);
    pendingPushMessageId().setValue(std::nullopt);
  }
  EntradasDeAfuera::Vista vista() {
    EntradasDeAfuera::Vista v;
    // Each wait gets its own Completion, and whoever awaits the task stays suspended until
    // cuadro() resolves it.
    v.despuesDelCuadro = [this] { return cuadros_.emplace_back().task(); };
    v.volverALaPrimeraRuta = [this] { ++vueltas_; };
    v.avisar = [this](AvisoDeEntrada aviso) { avisos_.push_back(aviso.texto); };
    v.mostrarDetalleDeGrupo = [this](const std::string& chat, const std::string& tarea) {
      detalles_.push_back(chat + "/" + tarea);
    };
    // Answers at once with elegido_; nullopt stands for a page left without choosing.
    v.elegirChatParaCompartir = [this](std::vector<SharedItem>) -> Task<std::optional<std::string>> {
      co_return elegido_;
    };
    v.enviarArchivos = [this](std::vector<std::filesystem::path> rutas) {
      // The open chat is noted with each file, which shows whether the chat was opened before the
      // files were handed over.
      for (auto& ruta : rutas) archivos_.push_back({abierto(), ruta.string()});
    };
    return v;
  }
  // The frame the entries wait for comes.
  void cuadro() {
    // The list is emptied before anything is resolved, since a resumed entry may ask for another
    // frame and add to cuadros_ during the loop. Such a wait is left for the next call.
    for (Completion<void>& esperado : std::exchange(cuadros_, {})) esperado.resolve();
  }
  // A closed chat may leave its id in activeChatId, so the flag is looked at first.
  std::string abierto() const { return controller_.chatCerrado ? "" : controller_.activeChatId; }

  // Members are built in this order and each needs earlier ones: the preferences need the
  // directory, the navigation needs the controller, preferences and recents. On the way out
  // entradas_ goes before the navigation and controller it uses.
  testing::TempDir dir_;
  Preferences prefs_{dir_ / "preferences.json"};
  WorkspaceController controller_;
  TablerosRecientes recientes_{&prefs_};
  NavegacionDelWorkspace nav_{controller_, prefs_, recientes_};
  std::vector<Completion<void>> cuadros_;
  std::unique_ptr<EntradasDeAfuera> entradas_;
  std::optional<std::string> elegido_;
  std::vector<std::string> avisos_;
  std::vector<std::string> detalles_;
  // Each file handed to the composer, with the chat open at that moment.
  std::vector<std::pair<std::string, std::string>> archivos_;
  int vueltas_ = 0;
};

TEST_F(EntradasSinPantalla, UnAvisoEsperaAlCuadroYAbreElChatEnSuMensaje) {
  const std::string id = json::text(*controller_.chatsEnOrden().back(), "id");
  // Starts away from section 0, so that the return to it can be seen.
  nav_.selectWorkspaceSection(2);
  abrirDesdeAviso(id, std::string("m-1"));
  // The id is taken as soon as it arrives, before the frame, while the chat itself still waits.
  EXPECT_EQ(pendingPushChatId().value(), std::nullopt);
  EXPECT_NE(abierto(), id);
  cuadro();
  EXPECT_EQ(abierto(), id);
  EXPECT_EQ(nav_.mensajeAlAbrir(), "m-1");
  EXPECT_EQ(nav_.seccion(), 0);
  EXPECT_EQ(vueltas_, 1);
  EXPECT_TRUE(avisos_.empty());
}

// A chat that is not in the workspace, with no teams to offer a visit, only gives a notice; the
// screen does not go back to its first route.
TEST_F(EntradasSinPantalla, SinEquiposUnChatAjenoSoloDiceQueNoSeEsParte) {
  abrirDesdeAviso("c-ajeno");
  cuadro();
  EXPECT_EQ(avisos_, std::vector<std::string>{"No sos parte de este grupo"});
  EXPECT_EQ(vueltas_, 0);
}

TEST_F(EntradasSinPantalla, UnaEntradaQueLlegaMientrasLaPantallaSeVaNoHaceNada) {
  const std::string id = json::text(*controller_.chatsEnOrden().back(), "id");
  abrirDesdeAviso(id);
  entradas_->abrirDestinoDelWidget(std::nullopt, std::nullopt);
  // Both entries are waiting for a frame here. Their waits are resolved after the object is gone,
  // so on resuming they must notice that before touching the screen.
  entradas_.reset();
  cuadro();
  EXPECT_NE(abierto(), id);
  // The widget link would have ended in section 1.
  EXPECT_EQ(nav_.seccion(), 0);
  EXPECT_EQ(vueltas_, 0);
  EXPECT_TRUE(avisos_.empty());
}

TEST_F(EntradasSinPantalla, LosEnlacesTerminanEnMiTableroYAvisanDeUnaTareaQueNoEsta) {
  const std::string chat = json::text(*controller_.chatsEnOrden().front(), "id");
  entradas_->abrirDestinoDelWidget(std::nullopt, std::nullopt);
  cuadro();
  EXPECT_EQ(nav_.seccion(), 1);
  EXPECT_TRUE(avisos_.empty());

  // A task is looked for only when its chat is named too; otherwise the link still ends on the
  // board, with no notice.
  entradas_->abrirDestinoDelWidget(std::string("t-que-no-existe"), std::nullopt);
  cuadro();
  EXPECT_TRUE(avisos_.empty()) << "without its chat the task is not looked for";

  entradas_->abrirDestinoDelWidget(std::string("t-que-no-existe"), chat);
  cuadro();
  EXPECT_EQ(avisos_, std::vector<std::string>{"Esa tarea ya no está"});
  EXPECT_TRUE(detalles_.empty());
  // One return to the first route for each of the three links, also when the task was missing.
  EXPECT_EQ(vueltas_, 3);
}

TEST_F(EntradasSinPantalla, LoCompartidoVaAlChatElegidoSinTextosEnBlanco) {
  const std::string id = json::text(*controller_.chatsEnOrden().back(), "id");
  // The demo chat already has messages, so the test counts from here.
  const std::size_t antes = json::list(*controller_.chatsEnOrden().back(), "messages").size();
  elegido_ = id;
  entradas_->onSharedFromSystem({{TipoCompartido::texto, "Hola desde afuera"},
                                 {TipoCompartido::archivo, "/tmp/acta.pdf"},
                                 {TipoCompartido::texto, "  \n"},
                                 {TipoCompartido::imagen, "/tmp/foto.png"}});
  cuadro();
  EXPECT_EQ(abierto(), id);
  EXPECT_EQ(vueltas_, 1);
  const Json& mensajes = json::list(controller_.activeChat(), "messages");
  // Only one message is added: the text of blanks is dropped.
  ASSERT_EQ(mensajes.size(), antes + 1);
  EXPECT_EQ(json::text(mensajes.back(), "text"), "Hola desde afuera");
  // Files take the composer's step, in order, once the chosen chat is open.
  using Entregado = std::pair<std::string, std::string>;
  EXPECT_EQ(archivos_, (std::vector<Entregado>{{id, "/tmp/acta.pdf"}, {id, "/tmp/foto.png"}}));
}

// elegido_ is left empty, so the second call acts as a page closed without a choice. An empty
// share stops even sooner, having nothing to offer.
TEST_F(EntradasSinPantalla, NadaCompartidoOUnaPaginaDejadaNoAbrenNada) {
  const std::string antes = abierto();
  entradas_->onSharedFromSystem({});
  entradas_->onSharedFromSystem({{TipoCompartido::texto, "hola"}});
  cuadro();
  EXPECT_EQ(abierto(), antes);
  EXPECT_EQ(vueltas_, 0);
}

}  // namespace
}  // namespace zavilo::pantalla
