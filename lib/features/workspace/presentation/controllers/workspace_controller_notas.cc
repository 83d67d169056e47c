// Voice notes played inside the chat: the playback state the bubbles show,
// the audio service driven for notes that have a server copy, a one-second
// count for those that do not (and for the demo workspace), and the chain
// that goes on to the next note after a note ends by itself.

#include <algorithm>
#include <cmath>

#include "core/config/api_config.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"

namespace zavilo {

namespace {

constexpr Millis kTicDeSimulacion{1000};
// A position this far from a pending seek's target is from before the seek.
constexpr double kToleranciaDeSalto = 0.05;
// Steps back up to this much are the player's jitter, not a rewind.
constexpr double kTemblorHaciaAtras = 0.1;

// Pausing, stopping and seeking are best effort: the state the bubbles show
// is already right, whatever the player says.
Task<> sinFallos(Task<> tarea) {
  try {
    co_await tarea;
  } catch (...) {
  }
}

}  // namespace

void WorkspaceController::_iniciarNotas() {
  _alOido->alPausar([this] { pauseChatAudio(); });
  _alOido->alRetroceder([this](Millis cantidad) { _retrocederNota(cantidad); });
}

void WorkspaceController::_cerrarNotas() { _soltarReproduccion(); }

void WorkspaceController::_soltarReproduccion() {
  _simulacionDeNota.cancel();
  _posicionesDeNota.disconnect();
  _estadosDeNota.disconnect();
}

std::optional<int> WorkspaceController::audioEnPausaIndex() const {
  if (!_notaEnPausa || _notaEnPausa->chatId != activeChatId) return std::nullopt;
  return _notaEnPausa->index;
}

std::optional<int> WorkspaceController::velocidadEnGraciaIndex() const {
  if (!_notaEnGracia || _chatEnGracia != activeChatId || chatCerrado) return std::nullopt;
  const Json& messages = json::list(activeChat(), "messages");
  for (std::size_t i = 0; i < messages.size(); ++i) {
    if (json::optionalText(messages[i], "id") == _notaEnGracia) return static_cast<int>(i);
  }
  return std::nullopt;
}

void WorkspaceController::playChatAudio(int index, std::int64_t duracionSegundos) {
  _soltarReproduccion();
  const Json& messages = json::list(activeChat(), "messages");
  Json message;
  std::optional<std::string> url;
  std::optional<std::string> localPath;
  if (index >= 0 && static_cast<std::size_t>(index) < messages.size()) {
    message = messages[static_cast<std::size_t>(index)];
    url = ApiConfig::mediaUrl(json::optionalText(message, "mediaUrl"));
    localPath = json::optionalText(message, "localPath");
  }
  _cadena.empezo(activeChatId, message);

  double desde = 0.0;
  if (_notaEnPausa && _notaEnPausa->index == index && _notaEnPausa->chatId == activeChatId) {
    desde = _notaEnPausa->progreso;
    _notaEnPausa.reset();
  }
  _notaSonando = index;
  _duracionDeNota = duracionSegundos;
  _segundosDeNota = static_cast<std::int64_t>(std::floor(static_cast<double>(duracionSegundos) * desde));
  _progresoDeNota = desde;
  _saltoPendiente = desde > 0 ? std::optional<double>(desde) : std::nullopt;
  _notaReal = url.has_value() && conectado();
  _notaCargando = _notaReal ? std::optional<int>(index) : std::nullopt;
  _empezarGraciaDeVelocidad();
  notifyListeners();
  _avisarAlOido();

  if (!_notaReal) {
    // A note without sound never chains: it only counts up and stops.
    _simulacionDeNota = _clock.startPeriodic(kTicDeSimulacion, [this] {
      if (_segundosDeNota < _duracionDeNota) {
        ++_segundosDeNota;
        avisoReproduccion.avisar();
      } else {
        stopChatAudio();
      }
    });
    return;
  }
  _posicionesDeNota = _audio->smoothPositionStream([this](Millis posicion) { _alAvanzarNota(posicion); });
  _estadosDeNota = _audio->playerStateStream([this](const PlayerState& estado) { _alCambiarReproductor(estado); });
  spawn(_tocarNota(*url, localPath, desde), "[audio] ");
}

Task<> WorkspaceController::_tocarNota(std::string url, std::optional<std::string> localPath, double desde) {
  const auto vivo = _alive.token();
  // Which start this is: a later note (or a stop) replaces this one's
  // player, and the late end of this play must not stop that note.
  const auto turno = ++_turnoDeNota;
  bool suena = false;
  try {
    suena = co_await _audio->playUrl(std::move(url), std::move(localPath), desde);
  } catch (...) {
    suena = false;
  }
  if (!vivo || turno != _turnoDeNota || suena) co_return;
  stopChatAudio();
}

void WorkspaceController::_alAvanzarNota(Millis posicion) {
  const auto duracion = _audio->duration();
  if (!duracion || duracion->count() <= 0) return;
  const double nuevo = std::clamp(static_cast<double>(posicion.count()) / static_cast<double>(duracion->count()), 0.0, 1.0);
  if (_saltoPendiente) {
    if (std::abs(nuevo - *_saltoPendiente) > kToleranciaDeSalto) return;
    _saltoPendiente.reset();
    _progresoDeNota = nuevo;
  } else if (nuevo >= _progresoDeNota || nuevo < _progresoDeNota - kTemblorHaciaAtras) {
    _progresoDeNota = nuevo;
  }
  _segundosDeNota = posicion.count() / 1000;
  avisoReproduccion.avisar();
}

void WorkspaceController::_alCambiarReproductor(const PlayerState& estado) {
  const bool cargando =
      estado.processing == ProcessingState::loading || estado.processing == ProcessingState::buffering;
  const auto antes = _notaCargando;
  _notaCargando = cargando ? _notaSonando : std::nullopt;
  if (_notaCargando != antes) notifyListeners();
  // A player that falls idle on its own after it was playing has failed
  // midway: the note stops rather than showing as playing forever. Idle
  // while loading is the player being replaced for this very note.
  if (estado.processing == ProcessingState::idle && !antes && _notaSonando) {
    stopChatAudio();
    return;
  }
  if (estado.processing != ProcessingState::completed) return;
  auto paso = _cadena.alTerminarSola(activeChatId, json::list(activeChat(), "messages"));
  stopChatAudio();
  if (!paso) _empezarGraciaDeVelocidad();
  if (paso && !chatCerrado) _seguirCadena(std::move(*paso));
}

void WorkspaceController::_seguirCadena(PasoDeCadena paso) {
  spawn(_cadena.seguir(
            std::move(paso), [this]() -> const Json& { return json::list(activeChat(), "messages"); },
            [this](int posicion, const PasoDeCadena& siguiente) {
              if (_notaEnPausa && _notaEnPausa->index == posicion) _notaEnPausa.reset();
              playChatAudio(posicion, siguiente.duracion);
              if (siguiente.id && alEncadenarNota) alEncadenarNota(*siguiente.id);
            },
            [this](const std::string& chatId) { return !_disposed && chatId == activeChatId && !chatCerrado; }),
        "[audio] ");
}

void WorkspaceController::stopChatAudio() {
  _cadena.cortar();
  _soltarReproduccion();
  ++_turnoDeNota;
  spawn(sinFallos(_audio->stopPlayback()), "[audio] ");
  _notaSonando.reset();
  _notaCargando.reset();
  _segundosDeNota = 0;
  _progresoDeNota = 0.0;
  notifyListeners();
  _avisarAlOido();
}

void WorkspaceController::pauseChatAudio() {
  _cadena.cortar();
  _simulacionDeNota.cancel();
  if (_notaSonando) {
    double progreso = _progresoDeNota;
    if (!_notaReal) {
      progreso = _duracionDeNota < 1
                     ? 0.0
                     : std::clamp(static_cast<double>(_segundosDeNota) / static_cast<double>(_duracionDeNota), 0.0, 1.0);
    }
    _notaEnPausa = NotaEnPausa{*_notaSonando, activeChatId, progreso};
  }
  spawn(sinFallos(_audio->pause()), "[audio] ");
  _notaSonando.reset();
  _notaCargando.reset();
  _empezarGraciaDeVelocidad();
  notifyListeners();
  _avisarAlOido();
}

void WorkspaceController::seekChatAudio(int index, double fraccion, std::int64_t duracionSegundos) {
  fraccion = std::clamp(fraccion, 0.0, 1.0);
  if (index != _notaSonando) {
    _notaEnPausa = NotaEnPausa{index, activeChatId, fraccion};
    notifyListeners();
    return;
  }
  _progresoDeNota = fraccion;
  _cadena.salto(fraccion);
  if (_notaReal) {
    const double base = _audio->duration() ? static_cast<double>(_audio->duration()->count())
                                           : static_cast<double>(duracionSegundos) * 1000.0;
    const Millis destino(static_cast<std::int64_t>(base * fraccion));
    _segundosDeNota = destino.count() / 1000;
    _saltoPendiente = fraccion;
    auto buscar = [](WorkspaceController* self, AliveToken vivo, Millis destino, double fraccion) -> Task<> {
      co_await sinFallos(self->_audio->seek(destino));
      if (vivo && self->_saltoPendiente == fraccion) self->_saltoPendiente.reset();
    };
    spawn(buscar(this, _alive.token(), destino, fraccion), "[audio] ");
  } else {
    _segundosDeNota = static_cast<std::int64_t>(std::floor(fraccion * static_cast<double>(duracionSegundos)));
  }
  avisoReproduccion.avisar();
}

void WorkspaceController::_retrocederNota(Millis cantidad) {
  const auto duracion = _audio->duration();
  if (!_notaSonando || !_notaReal || !duracion || duracion->count() <= 0) return;
  const auto nueva = std::clamp(_audio->position() - cantidad, Millis(0), *duracion);
  seekChatAudio(*_notaSonando, static_cast<double>(nueva.count()) / static_cast<double>(duracion->count()),
                _duracionDeNota);
}

void WorkspaceController::_avisarAlOido() { _alOido->notaSonando(_notaReal && _notaSonando.has_value()); }

}  // namespace zavilo
