#pragma once
// The workspace these screens are tried on: the fake server on loopback, a
// session on it, a connected controller loaded from it (its timers on a
// manual clock), and a window whose root navigator holds a plain page.

#include <gtest/gtest.h>
#include <gtkmm/label.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/auth/session_store.h"
#include "core/config/api_config.h"
#include "core/navegacion/navegador.h"
#include "core/network/api_client.h"
#include "core/runtime/debug_log.h"
#include "core/widgets/toaster.h"
#include "fake_server/fake_workspace_server.h"
#include "features/workspace/data/workspace_repository.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"
#include "support/fake_elector_de_imagenes.h"
#include "support/main_loop_pump.h"
#include "support/manual_clock.h"
#include "support/memory_token_storage.h"
#include "support/task_outcome.h"
#include "widget_support/arnes.h"

namespace zavilo::testing {

// Whether a shown label below `raiz` reads `texto`.
inline bool dice(Gtk::Widget& raiz, const std::string& texto) {
  for (Gtk::Widget* w : todos(raiz)) {
    auto* label = dynamic_cast<Gtk::Label*>(w);
    if (label && label->get_text() == texto && w->get_mapped()) return true;
  }
  return false;
}

class EspacioDePrueba : public ConGtk, public ::testing::Test {
 protected:
  EspacioDePrueba() : baseOriginal_(ApiConfig::baseUrl()) {
    server_.start();
    ApiConfig::useBaseUrlForTesting(server_.baseUrl());
    setDebugLogSink([](std::string_view) {});
    const std::string token = server_.workspace().issueToken(fake::FakeWorkspace::kMainUserId);
    auto guardar = watch(session_.save(token, fake::FakeWorkspace::kMainUserId));
    EXPECT_TRUE(pumpUntil([&] { return guardar->done; }));
    WorkspaceController::Opciones opciones;
    opciones.repository = repository_;
    opciones.deviceToken = token;
    opciones.clock = &clock_;
    opciones.elector = elector_;
    controller_ = std::make_unique<WorkspaceController>(std::move(opciones));
    auto carga = watch(controller_->loadFromBackend());
    EXPECT_TRUE(pumpUntil([&] { return carga->done && controller_->chatsListos(); }));
    Toaster::usarReloj(&clock_);
    navegador_.ponerRaiz(raiz_);
    ventana_.mostrar(navegador_);
  }
  ~EspacioDePrueba() override {
    Toaster::ocultar();
    Toaster::usarReloj(nullptr);
    controller_->dispose();
    setDebugLogSink(nullptr);
    ApiConfig::useBaseUrlForTesting(baseOriginal_);
  }

  // The id of the first chat named `nombre`.
  std::string chatLlamado(const std::string& nombre) {
    for (const Json* chat : controller_->chatsEnOrden()) {
      if (json::text(*chat, "name") == nombre) return json::text(*chat, "id");
    }
    ADD_FAILURE() << "no chat named " << nombre;
    return {};
  }
  void abrirChat(const std::string& nombre) {
    controller_->activeChatId = chatLlamado(nombre);
    controller_->notifyListeners();
  }

  // The text of the toast showing, or "" when none.
  std::string toast() {
    auto* titulo = buscarComo<Gtk::Label>(navegador_, "toast-titulo");
    return titulo ? std::string(titulo->get_text()) : "";
  }
  bool esperarToast(const std::string& texto) {
    return esperarHasta([&] { return toast() == texto; });
  }
  bool toastDeError() {
    auto* icono = buscar(navegador_, "toast-icono");
    return icono && icono->get_style_context()->has_class("zavilo-icono-error");
  }
  // Waits for a widget named `nombre` and clicks it.
  void tocar(const std::string& nombre) {
    Gtk::Widget* w = nullptr;
    ASSERT_TRUE(esperarHasta([&] { return (w = buscar(navegador_, nombre)) && w->get_mapped(); })) << nombre;
    esperarVisible(*w);
    clic(*w);
  }
  const fake::FakeRequest* pedido(const std::string& metodo, const std::string& ruta) {
    return server_.lastRequest(metodo, ruta);
  }
  // Renders the widget named `vista` to "<ZAVILO_CAPTURAS>/<nombre>.png"
  // for review by eye, when that folder is given.
  void foto(const std::string& nombre, const std::string& vista) {
    const char* dir = std::getenv("ZAVILO_CAPTURAS");
    Gtk::Widget* w = buscar(navegador_, vista);
    if (!dir || !w) return;
    esperarVisible(*w);
    dejarDibujar();
    guardarPng(*w, std::filesystem::path(dir) / (nombre + ".png"));
  }

  std::string baseOriginal_;
  ManualClock clock_;
  fake::FakeWorkspaceServer server_;
  SessionStore session_{std::make_unique<MemoryTokenStorage>()};
  ApiClient api_{session_, clock_};
  std::shared_ptr<WorkspaceRepository> repository_ = std::make_shared<WorkspaceRepository>(api_, clock_);
  std::shared_ptr<FakeElectorDeImagenes> elector_ = std::make_shared<FakeElectorDeImagenes>();
  std::unique_ptr<WorkspaceController> controller_;
  VentanaDePrueba ventana_{1200, 800};
  Navegador navegador_;
  Gtk::Label raiz_{"espacio"};
};

}  // namespace zavilo::testing
