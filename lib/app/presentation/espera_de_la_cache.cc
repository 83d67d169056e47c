#include "app/presentation/espera_de_la_cache.h"

#include <memory>
#include <utility>

#include <glibmm/main.h>

namespace zavilo {

EsperaDeLaCache::EsperaDeLaCache(engine::View::ShowHold retencion, Clock& reloj, Millis limite)
    : retencion_(std::move(retencion)), limite_(reloj.startTimer(limite, [this] { retencion_.release(); })) {}

void EsperaDeLaCache::soltar() {
  limite_.cancel();
  // The cache's notices put their work off to the end of this turn (the
  // chat list takes the chats then): shown at once, the window would be laid
  // out without them and again with them before its first frame. The wait
  // itself may be gone by then; the hold lives until the end of the turn.
  auto retencion = std::make_shared<engine::View::ShowHold>(std::move(retencion_));
  Glib::signal_idle().connect_once([retencion] { retencion->release(); }, Glib::PRIORITY_HIGH);
}

}  // namespace zavilo
