#pragma once
// The application's root on a test window, over the fake server on loopback:
// the session in memory, the client and the pairing renewals on one manual
// clock, preferences in a temp file.

#include "app/presentation/my_app.h"
#include "core/auth/session_store.h"
#include "core/config/api_config.h"
#include "core/network/api_client.h"
#include "core/preferences/preferences.h"
#include "fake_server/fake_workspace_server.h"
#include "features/auth/data/auth_repository.h"
#include "features/workspace/data/workspace_repository.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"
#include "features/workspace/presentation/views/workspace_view.h"
#include "support/manual_clock.h"
#include "support/memory_token_storage.h"
#include "support/temp_dir.h"
#include "widget_support/arnes.h"

#include <gtest/gtest.h>

#include <memory>
#include <gtkmm/entry.h>
#include <gtkmm/stack.h>

namespace zavilo::testing {

class RaizFixture : public ConGtk, public ::testing::Test {
 protected:
  RaizFixture() : base_(ApiConfig::baseUrl()) {
    Preferences::useFileForTesting(dir_ / "preferences.json");
    server_.start();
    ApiConfig::useBaseUrlForTesting(server_.baseUrl());
  }
  ~RaizFixture() override {
    ApiConfig::useBaseUrlForTesting(base_);
    ApiConfig::setMediaToken(std::nullopt);
  }
  // Whatever a test did, GTK was never misused on the way.
  void TearDown() override { EXPECT_TRUE(quejas_.quejas().empty()) << quejas_.texto(); }

  // Saves a session of the seeded main user, as a finished activation does.
  bool iniciarSesion() {
    auto guardada = std::make_shared<bool>(false);
    spawn(guardarSesion(server_.workspace().issueToken(fake::FakeWorkspace::kMainUserId), guardada), "[prueba] ");
    return esperarHasta([&] { return *guardada; });
  }

  // Builds the root (with the session as it is now) and shows it.
  MyApp& abrir() {
    app_ = Gtk::make_managed<MyApp>(session_, auth_, workspace_, ConectarEscritorio(), clock_);
    ventana_.mostrar(*app_);
    return *app_;
  }
  Gtk::Widget& raiz() { return *app_; }
  // Signs in, opens the root at `ancho` px and waits for the workspace with
  // its chats.
  WorkspaceView& entrarAlWorkspace(int ancho) {
    EXPECT_TRUE(iniciarSesion());
    abrir();
    ventana_.redimensionar(ancho, 760);
    EXPECT_TRUE(aparece("vista-workspace"));
    auto* vista = buscarComo<WorkspaceView>(raiz(), "vista-workspace");
    EXPECT_TRUE(esperarHasta([&] { return vista && !vista->controller().chatsVisibles().empty(); }));
    return *vista;
  }
  Task<> guardarSesion(std::string token, std::shared_ptr<bool> guardada) {
    co_await session_.save(std::move(token), fake::FakeWorkspace::kMainUserId);
    *guardada = true;
  }
  bool aparece(std::string_view nombre) {
    return esperarHasta([&] { return buscar(raiz(), nombre) != nullptr; });
  }
  void escribir(std::string_view campo, const std::string& texto) {
    auto* entrada = buscarComo<Gtk::Entry>(raiz(), campo);
    ASSERT_NE(entrada, nullptr) << campo;
    entrada->set_text(texto);
  }
  // Clicks once the button is on screen and no page is still sliding in.
  void pulsar(std::string_view boton) {
    ASSERT_TRUE(pulsarCuandoEste([&] { return buscar(raiz(), boton); }, sinDeslizar)) << boton;
  }
  std::string textoDe(std::string_view nombre) {
    auto* label = buscarComo<Gtk::Label>(raiz(), nombre);
    return label == nullptr ? "" : label->get_text().raw();
  }
  std::size_t pedidos(const std::string& metodo, const std::string& ruta) const {
    std::size_t cuantos = 0;
    for (const fake::FakeRequest& pedido : server_.requests())
      if (pedido.method == metodo && pedido.path == ruta) ++cuantos;
    return cuantos;
  }

  QuejasDeGtk quejas_;
  TempDir dir_;
  std::string base_;
  ManualClock clock_;
  fake::FakeWorkspaceServer server_{clock_};
  SessionStore session_{std::make_unique<MemoryTokenStorage>()};
  ApiClient api_{session_, clock_};
  AuthRepository auth_{api_, session_, []() -> Task<std::optional<std::string>> { co_return "America/Montevideo"; },
                       clock_};
  std::shared_ptr<WorkspaceRepository> workspace_ = std::make_shared<WorkspaceRepository>(api_, clock_);
  VentanaDePrueba ventana_{900, 760};
  MyApp* app_ = nullptr;
};

}  // namespace zavilo::testing
