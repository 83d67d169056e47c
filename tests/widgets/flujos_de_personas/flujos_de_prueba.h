#pragma once
// What the flow tests share: the people and agents flows over a navigator in
// a test window, with their own navigation state, and a controller that is
// either the demo workspace or connected over loopback to the fake
// workspace server, every timer on one manual clock.

#include <gtest/gtest.h>
#include <gtkmm/label.h>

#include <memory>
#include <string>

#include "core/auth/session_store.h"
#include "core/config/api_config.h"
#include "core/navegacion/navegador.h"
#include "core/network/api_client.h"
#include "core/preferences/preferences.h"
#include "fake_server/fake_workspace_server.h"
#include "features/workspace/data/workspace_repository.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"
#include "features/workspace/presentation/pantalla/navegacion_del_workspace.h"
#include "features/workspace/presentation/views/flujos_de_agentes.h"
#include "features/workspace/presentation/views/flujos_de_personas.h"
#include "support/fake_elector_de_imagenes.h"
#include "support/manual_clock.h"
#include "support/memory_token_storage.h"
#include "support/temp_dir.h"
#include "widget_support/arnes.h"

namespace zavilo::testing {

class FlujosDePrueba : public ConGtk, public ::testing::Test {
 protected:
  FlujosDePrueba();
  ~FlujosDePrueba() override;

  // The demo workspace.
  void enDemo();
  // A workspace on the fake server, loaded.
  void conectado();
  // The phone layout (level changes show there).
  void enTelefono() { navegacion().aplicarDisposicion(400); }

  WorkspaceController& controller() { return *controller_; }
  pantalla::NavegacionDelWorkspace& navegacion() { return *navegacion_; }
  FlujosDePersonas& personas() { return *personas_; }
  FlujosDeAgentes& agentes() { return *agentes_; }
  Gtk::Widget& raiz() { return navegador_; }

  // Waits for a widget named `nombre` to show.
  bool aparece(std::string_view nombre);
  // Clicks the widget named `nombre` once it shows; false when it never does.
  bool pulsar(std::string_view nombre);
  // The text of the label named `nombre`, or "".
  std::string textoDe(std::string_view nombre);
  // Waits for the toast titled `texto`.
  bool hayToast(const std::string& texto);
  // The toast's title now, or "".
  std::string toastActual();
  // Whether a visible label below the root reads `texto`.
  bool muestra(std::string_view texto);
  // Requests with that method and path so far.
  std::size_t pedidos(const std::string& metodo, const std::string& ruta) const;
  bool chatListado(const std::string& id);
  // Lets every pending step run: the main loop until idle, `veces` times.
  void asentar(int veces = 20);

  TempDir dir_;
  std::string baseOriginal_ = ApiConfig::baseUrl();
  ManualClock clock_;
  fake::FakeWorkspaceServer server_{clock_};
  SessionStore session_{std::make_unique<MemoryTokenStorage>()};
  ApiClient api_{session_, clock_};
  std::shared_ptr<WorkspaceRepository> repository_ = std::make_shared<WorkspaceRepository>(api_, clock_);
  std::shared_ptr<FakeElectorDeImagenes> elector_ = std::make_shared<FakeElectorDeImagenes>();
  VentanaDePrueba ventana_{1000, 760};
  Navegador& navegador_ = *Gtk::make_managed<Navegador>();
  Gtk::Label* raiz_ = Gtk::make_managed<Gtk::Label>("espacio de trabajo");

 private:
  void crear(WorkspaceController::Opciones opciones);

  std::unique_ptr<WorkspaceController> controller_;
  std::unique_ptr<pantalla::NavegacionDelWorkspace> navegacion_;
  std::unique_ptr<FlujosDeAgentes> agentes_;
  std::unique_ptr<FlujosDePersonas> personas_;
};

}  // namespace zavilo::testing
