#include "features/workspace/presentation/feed/gestos_del_feed.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <unordered_set>

#include "core/utils/json.h"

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

void BotonAlFondo::alReconstruir(MensajesDeChat mensajes, int noLeidos) {
  if (noLeidos_ && *noLeidos_ != noLeidos) contados_ = false;
  noLeidos_ = noLeidos;
  if (mensajes && visible_ && conocidos_) {
    // The new ones are those after the newest message already known. The
    // known ids are looked up only while the button shows: opening a chat,
    // where it never does, only keeps the list. Views into it hold while
    // `conocidos_` keeps it alive.
    const auto idDe = [](const Json& mensaje) -> const std::string* {
      const Json* valor = mensaje.is_object() ? json::find(mensaje, "id") : nullptr;
      return valor && valor->is_string() ? &valor->get_ref<const std::string&>() : nullptr;
    };
    std::unordered_set<std::string_view> conocidos;
    for (const Json& mensaje : conocidos_->mensajes) {
      if (const std::string* id = idDe(mensaje)) conocidos.insert(*id);
    }
    int nuevos = 0, conId = 0;
    bool corto = false;
    const Json& lista = mensajes->mensajes;
    for (auto mensaje = lista.rbegin(); mensaje != lista.rend(); ++mensaje) {
      const std::string* id = idDe(*mensaje);
      if (!id) continue;
      ++conId;
      if (!corto && conocidos.count(*id)) corto = true;
      if (!corto) ++nuevos;
    }
    if (nuevos < conId) pendientes_ += nuevos;
  }
  conocidos_ = std::move(mensajes);
}

}  // namespace zavilo::feed
