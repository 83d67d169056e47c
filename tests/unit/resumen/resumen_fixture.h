#pragma once
// An overview controller over repositories whose answers the test orders,
// the workspace's change counter and a manual clock. Calls answer at once
// unless their method is held; nothing reaches a network.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/auth/session_store.h"
#include "core/network/api_client.h"
#include "features/resumen/presentation/controllers/mobile_workspace_controller.h"
#include "support/manual_clock.h"
#include "support/memory_token_storage.h"
#include "support/task_outcome.h"
#include "unit/resumen/repositorios_de_prueba.h"

namespace zavilo::testing {

class ResumenTest : public ::testing::Test {
 protected:
  // The controller goes first; the calls it left waiting end afterwards, as
  // a client's cut requests do, and find it gone.
  ~ResumenTest() override {
    c_.reset();
    for (const auto& llamada : l_.todas) llamada->fin.cancel();
  }

  MobileWorkspaceController& crear(bool conTablero = true) {
    MobileWorkspaceController::Opciones opciones;
    opciones.repository = movil_;
    opciones.cambios = &cambios_;
    if (conTablero) opciones.miTableroRepository = tablero_;
    opciones.onPeopleLoaded = [this](const std::vector<AvailabilityPerson>& personas) {
      personasAvisadas_.push_back(personas.size());
    };
    opciones.clock = &clock_;
    c_ = std::make_unique<MobileWorkspaceController>(std::move(opciones));
    escucha_ = c_->addListener([this] { ++avisos_; });
    return *c_;
  }

  // A task map of the overview: `estado` is its workflow state.
  static Json tarea(const std::string& id, const std::string& estado = "active", Json extra = Json::object()) {
    Json mapa{{"id", id}, {"title", "Tarea " + id}, {"chatId", "c-1"}, {"workflowState", estado}};
    for (auto& [clave, valor] : extra.items()) mapa[clave] = valor;
    return mapa;
  }
  static Json persona(const std::string& id, bool yo = false) {
    return Json{{"userId", id},
                {"name", id},
                {"isSelf", yo},
                {"availability", {{"id", "libre"}, {"name", "Libre"}, {"color", "#00AA00"}}}};
  }
  static MobileTask tareaDe(const Json& mapa) { return *MobileTask::fromJson(mapa); }

  // The controller's copy's state, or "-" when it holds none.
  std::string estadoDe(const std::string& id) const {
    auto copia = c_->currentTask(id);
    return copia ? std::string(wireCode(copia->workflowState)) : "-";
  }

  // One load run to its end with the answers set now.
  void cargar() {
    auto fin = watch(c_->refresh());
    ASSERT_TRUE(fin->done);
  }

  ManualClock clock_;
  SessionStore session_{std::make_unique<MemoryTokenStorage>()};
  ApiClient api_{session_, clock_};
  Llamadas l_;
  std::shared_ptr<MobileDePrueba> movil_ = std::make_shared<MobileDePrueba>(api_, l_);
  std::shared_ptr<MiTableroDePrueba> tablero_ = std::make_shared<MiTableroDePrueba>(api_, l_);
  ValueNotifier<std::int64_t> cambios_{0};
  std::unique_ptr<MobileWorkspaceController> c_;
  ScopedConnection escucha_;
  int avisos_ = 0;
  std::vector<std::size_t> personasAvisadas_;
};

}  // namespace zavilo::testing
