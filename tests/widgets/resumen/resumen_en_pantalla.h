#pragma once
// The overview's screens on the fake server: the workspace on screen
// (`EspacioEnPantalla`) and an overview controller over the same session and
// manual clock, not loaded until the test asks.

#include <memory>

#include <gtest/gtest.h>

#include "core/preferences/preferences.h"
#include "features/resumen/presentation/controllers/mobile_workspace_controller.h"
#include "features/resumen/presentation/controllers/preferencias_de_mi_tablero.h"
#include "support/temp_dir.h"
#include "widget_support/espacio_en_pantalla.h"

namespace zavilo::testing {

class ResumenEnPantalla : public EspacioEnPantalla {
 public:
  explicit ResumenEnPantalla(int ancho = 1200, int alto = 800) : EspacioEnPantalla(ancho, alto) {
    // Preferences of this test's own, in a file and in the process-wide
    // values read from it: tests run one after another in one process too.
    Preferences::useFileForTesting(preferencias_ / "preferences.json");
    olvidarPreferenciasDeMiTablero();
    MobileWorkspaceController::Opciones opciones;
    opciones.repository = std::make_shared<MobileWorkspaceRepository>(api);
    opciones.miTableroRepository = std::make_shared<MiTableroRepository>(api);
    opciones.clock = &clock;
    resumen_ = std::make_unique<MobileWorkspaceController>(std::move(opciones));
  }
  ~ResumenEnPantalla() { resumen_->dispose(); }

  MobileWorkspaceController& resumen() { return *resumen_; }
  // The overview after one load run to its end.
  MobileWorkspaceController& resumenCargado() {
    auto carga = watch(resumen_->refresh());
    EXPECT_TRUE(pumpUntil([&] { return carga->done; }));
    return *resumen_;
  }
  Navegador& navegador() { return navegador_; }
  VentanaDePrueba& ventana() { return ventana_; }

 private:
  TempDir preferencias_;
  std::unique_ptr<MobileWorkspaceController> resumen_;
};

}  // namespace zavilo::testing
