#include "app/presentation/espera_de_la_cache.h"

#include <utility>

namespace zavilo {

EsperaDeLaCache::EsperaDeLaCache(engine::View::ShowHold retencion, Clock& reloj, Millis limite)
    : retencion_(std::move(retencion)), limite_(reloj.startTimer(limite, [this] { retencion_.release(); })) {}

void EsperaDeLaCache::soltar() {
  limite_.cancel();
  retencion_.release();
}

}  // namespace zavilo
