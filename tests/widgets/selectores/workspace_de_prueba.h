#pragma once
// What the picker tests share: the navigator in a test window of a given
// width, and a controller connected over loopback to the fake workspace
// server, its timers on a manual clock.

#include <gtest/gtest.h>
#include <gtkmm/label.h>

#include <memory>
#include <string>

#include "core/auth/session_store.h"
#include "core/config/api_config.h"
#include "core/navegacion/navegador.h"
#include "core/network/api_client.h"
#include "core/runtime/debug_log.h"
#include "fake_server/fake_workspace_server.h"
#include "features/workspace/data/workspace_repository.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"
#include "support/main_loop_pump.h"
#include "support/manual_clock.h"
#include "support/memory_token_storage.h"
#include "support/task_outcome.h"
#include "widget_support/arnes.h"

namespace zavilo::testing {

class WorkspaceDePrueba : public ConGtk {
 public:
  explicit WorkspaceDePrueba(int ancho = 1000, int alto = 700) : ventana_(ancho, alto) {
    server_->start();
    ApiConfig::useBaseUrlForTesting(server_->baseUrl());
    setDebugLogSink([](std::string_view) {});
    token_ = server_->workspace().issueToken(fake::FakeWorkspace::kMainUserId);
    auto guardar = watch(session_.save(token_, fake::FakeWorkspace::kMainUserId));
    pumpUntil([&] { return guardar->done; });
    navegador_.ponerRaiz(*raiz_);
    ventana_.mostrar(navegador_);
  }
  ~WorkspaceDePrueba() {
    if (controller_) controller_->dispose();
    controller_.reset();
    setDebugLogSink(nullptr);
    ApiConfig::useBaseUrlForTesting(baseOriginal_);
  }

  // A controller on the server, not loaded yet.
  WorkspaceController& controller() {
    if (!controller_) {
      WorkspaceController::Opciones opciones;
      opciones.repository = repository_;
      opciones.deviceToken = token_;
      opciones.clock = &clock_;
      controller_ = std::make_unique<WorkspaceController>(std::move(opciones));
    }
    return *controller_;
  }
  // The controller after its start-up load.
  WorkspaceController& cargado() {
    auto carga = watch(controller().loadFromBackend());
    EXPECT_TRUE(pumpUntil([&] { return carga->done; }));
    EXPECT_FALSE(controller_->chatsEnOrden().empty());
    return *controller_;
  }

  std::string baseOriginal_ = ApiConfig::baseUrl();
  ManualClock clock_;
  std::unique_ptr<fake::FakeWorkspaceServer> server_ = std::make_unique<fake::FakeWorkspaceServer>(clock_);
  SessionStore session_{std::make_unique<MemoryTokenStorage>()};
  ApiClient api_{session_, clock_};
  std::shared_ptr<WorkspaceRepository> repository_ = std::make_shared<WorkspaceRepository>(api_, clock_);
  std::string token_;
  VentanaDePrueba ventana_;
  Navegador& navegador_ = *Gtk::make_managed<Navegador>();
  Gtk::Label* raiz_ = Gtk::make_managed<Gtk::Label>("espacio de trabajo");
  std::unique_ptr<WorkspaceController> controller_;
};

// The text of the first label below `raiz` named `nombre`, or "".
std::string textoDe(Gtk::Widget& raiz, std::string_view nombre);
// Whether a visible label below `raiz` reads `texto`.
bool muestra(Gtk::Widget& raiz, std::string_view texto);
// Clicks the widget named `nombre`, waiting for it to show; false when none.
bool tocar(Gtk::Widget& raiz, std::string_view nombre);

}  // namespace zavilo::testing
