#pragma once
// The media services' notices (`Avisador`) shown as the application's toasts.

#include "core/widgets/toaster.h"
#include "features/multimedia/services/avisador.h"

namespace zavilo {

class AvisosDelToaster : public Avisador {
 public:
  explicit AvisosDelToaster(Toaster toaster) : toaster_(toaster) {}
  int mostrar(Aviso aviso) override;
  void ocultar(int id) override;

 private:
  Toaster toaster_;
  int ultimo_ = 0;
};

}  // namespace zavilo
