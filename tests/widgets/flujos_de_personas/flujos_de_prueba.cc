/*
 * Sets up and tears down what the flow tests run on, and gives them ways to find, click and wait
 * for widgets. The constructor redirects process-wide settings and shows the navigator; no
 * controller exists until enDemo() or conectado() passes through crear(), so a test calls one of
 * them before using the accessors. Widgets are looked up by name below the navigator. The
 * destructor puts the process-wide settings back for the next test.
 */
#include "widgets/flujos_de_personas/flujos_de_prueba.h"

#include <gtkmm/button.h>
#include <glibmm/main.h>

#include "core/runtime/debug_log.h"
#include "core/widgets/toaster.h"
#include "support/task_outcome.h"

namespace zavilo::testing {

FlujosDePrueba::FlujosDePrueba() {
  Preferences::useFileForTesting(dir_ / "preferences.json");
  server_.start();
  ApiConfig::useBaseUrlForTesting(server_.baseUrl());
  setDebugLogSink([](std::string_view) {});
  Toaster::usarReloj(&clock_);
  navegador_.ponerRaiz(*raiz_);
  ventana_.mostrar(navegador_);
}

FlujosDePrueba::~FlujosDePrueba() {
  // The people flows were built over the other three, so they go first and the controller last.
  // The controller is null when a test called neither enDemo() nor conectado().
  personas_.reset();
  agentes_.reset();
  navegacion_.reset();
  if (controller_) controller_->dispose();
  controller_.reset();
  Toaster::ocultar();
  Toaster::usarReloj(nullptr);
  setDebugLogSink(nullptr);
  // baseOriginal_ was read by its member initializer, before the constructor's body changed the
  // address.
  ApiConfig::useBaseUrlForTesting(baseOriginal_);
}

void FlujosDePrueba::crear(WorkspaceController::Opciones opciones) {
  opciones.clock = &clock_;
  opciones.elector = elector_;
  controller_ = std::make_unique<WorkspaceController>(std::move(opciones));
  navegacion_ = std::make_unique<pantalla::NavegacionDelWorkspace>(*controller_, Preferences::instance());
  // personas_ is still null here: the callback reads it when it runs, so it must not run before
  // the next assignment.
  agentes_ = std::make_unique<FlujosDeAgentes>(*raiz_, *controller_, [this](const std::string& nombre,
                                                                            const std::string& id) {
    personas_->abrirChatDirecto(nombre, id);
  });
  personas_ = std::make_unique<FlujosDePersonas>(*raiz_, *controller_, *navegacion_, *agentes_);
}

void FlujosDePrueba::enDemo() { crear({}); }

void FlujosDePrueba::conectado() {
  const std::string token = server_.workspace().issueToken(fake::FakeWorkspace::kMainUserId);
  // Saved before loading, because the repository's client is built on session_.
  auto guardar = watch(session_.save(token, fake::FakeWorkspace::kMainUserId));
  ASSERT_TRUE(pumpUntil([&] { return guardar->done; }));
  WorkspaceController::Opciones opciones;
  opciones.repository = repository_;
  opciones.deviceToken = token;
  crear(std::move(opciones));
  auto carga = watch(controller_->loadFromBackend());
  ASSERT_TRUE(pumpUntil([&] { return carga->done; }));
  ASSERT_FALSE(controller_->chatsEnOrden().empty());
}

bool FlujosDePrueba::aparece(std::string_view nombre) {
  return esperarHasta([&] { return buscar(navegador_, nombre) != nullptr; });
}

bool FlujosDePrueba::pulsar(std::string_view nombre) {
  return pulsarCuandoEste([&] { return buscar(navegador_, nombre); }, sinDeslizar);
}

std::string FlujosDePrueba::textoDe(std::string_view nombre) {
  auto* label = buscarComo<Gtk::Label>(navegador_, nombre);
  return label == nullptr ? "" : label->get_text().raw();
}

bool FlujosDePrueba::hayToast(const std::string& texto) {
  return esperarHasta([&] { return toastActual() == texto; });
}

std::string FlujosDePrueba::toastActual() { return textoDe("toast-titulo"); }

bool FlujosDePrueba::muestra(std::string_view texto) {
  for (Gtk::Widget* widget : todos(navegador_)) {
    auto* label = dynamic_cast<Gtk::Label*>(widget);
    // Compares the whole text and skips unmapped labels, such as those of a hidden page. It looks
    // once, without waiting.
    if (label && label->get_mapped() && label->get_text().raw() == texto) return true;
  }
  return false;
}

std::size_t FlujosDePrueba::pedidos(const std::string& metodo, const std::string& ruta) const {
  std::size_t cuantos = 0;
  for (const fake::FakeRequest& pedido : server_.requests())
    if (pedido.method == metodo && pedido.path == ruta) ++cuantos;
  return cuantos;
}

bool FlujosDePrueba::chatListado(const std::string& id) {
  for (const Json* chat : controller_->chatsEnOrden())
    if (json::text(*chat, "id") == id) return true;
  return false;
}

void FlujosDePrueba::asentar(int veces) {
  auto contexto = Glib::MainContext::get_default();
  // Drawing can queue more work, so each round empties the loop and then draws again.
  for (int i = 0; i < veces; ++i) {
    while (contexto->pending()) contexto->iteration(false);
    dejarDibujar();
  }
}

}  // namespace zavilo::testing
