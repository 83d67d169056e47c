#include "features/agentes/domain/cuenta_del_codigo.h"

#include "features/agentes/domain/reglas_de_agentes.h"

namespace zavilo::agentes {

void CuentaDelCodigo::empezar(std::int64_t venceEn, std::function<void()> alTic) {
  timer_.cancel();
  venceEn_ = venceEn;
  timer_ = reloj_.startPeriodic(Millis(1000), [this, alTic = std::move(alTic)] {
    if (vencido()) timer_.cancel();
    if (alTic) alTic();
  });
}

std::int64_t CuentaDelCodigo::restante() const { return agentes::restante(venceEn_, reloj_.nowMs()); }

std::string CuentaDelCodigo::texto() const { return cuentaRegresiva(restante()); }

}  // namespace zavilo::agentes
