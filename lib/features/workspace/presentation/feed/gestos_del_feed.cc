#include "features/workspace/presentation/feed/gestos_del_feed.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <unordered_set>

namespace zavilo::feed {

bool DobleClicEnMensaje::apretar(std::int64_t ms, double x, double y, bool esRaton, unsigned boton) {
  if (!esRaton || boton != 1) return false;
  if (anterior_ && ms - anterior_->ms <= 300 && std::hypot(x - anterior_->x, y - anterior_->y) <= 100) {
    anterior_.reset();
    return true;
  }
  anterior_ = Apreton{ms, x, y};
  return false;
}

void DeslizarParaResponder::arrastrar(double dx) {
  desplazamiento_ = std::clamp(desplazamiento_ + dx, 0.0, kMaximo);
}

bool DeslizarParaResponder::soltar() {
  const bool responde = desplazamiento_ >= kUmbral;
  desplazamiento_ = 0;
  return responde;
}

double DeslizarParaResponder::opacidadDelIcono() const { return std::clamp(desplazamiento_ / kUmbral, 0.0, 1.0); }

void BotonAlFondo::alMover(double desplazamiento) {
  const bool lejos = desplazamiento > 300;
  if (lejos == visible_) return;
  visible_ = lejos;
  if (visible_) {
    if (!contados_) pendientes_ += noLeidos_.value_or(0);
  } else {
    pendientes_ = 0;
    contados_ = true;
  }
}

void BotonAlFondo::alReconstruir(const std::vector<std::string>& ids, int noLeidos) {
  if (noLeidos_ && *noLeidos_ != noLeidos) contados_ = false;
  noLeidos_ = noLeidos;
  if (visible_ && conocidos_) {
    // The new ones are those after the newest message already known. The
    // known ids are looked up only while the button shows: opening a chat,
    // where it never does, only copies them.
    const std::unordered_set<std::string_view> conocidos(conocidos_->begin(), conocidos_->end());
    int nuevos = 0;
    for (auto id = ids.rbegin(); id != ids.rend() && !conocidos.count(*id); ++id) ++nuevos;
    if (nuevos < static_cast<int>(ids.size())) pendientes_ += nuevos;
  }
  conocidos_ = ids;
}

}  // namespace zavilo::feed
