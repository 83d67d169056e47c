// Voice notes played inside the chat: the playback state the bubbles show,
// the audio service driven for notes that have a server copy, a one-second
// count for those that do not (and for the demo workspace), the chain that
// goes on to the next note after a note ends by itself, and the grace after
// a change of playback speed.

#include "features/workspace/presentation/controllers/notas_de_voz.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/config/api_config.h"
#include "features/multimedia/services/velocidad_de_audio.h"

namespace zavilo {

namespace {

constexpr Millis kTicDeSimulacion{1000};
constexpr Millis kGraciaDeVelocidad{4500};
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

NotasDeVoz::NotasDeVoz(Entorno entorno, std::unique_ptr<SonidoDeTransicion> sonido, std::unique_ptr<AlOido> alOido)
    : entorno_(std::move(entorno)), cadena_(std::move(sonido)), alOido_(std::move(alOido)) {
  escuchaDeVelocidad_ = VelocidadDeAudio::instancia().addListener([this] { reiniciarGraciaDeVelocidad(); });
  alOido_->alPausar([this] { pauseChatAudio(); });
  alOido_->alRetroceder([this](Millis cantidad) { retroceder(cantidad); });
}

NotasDeVoz::~NotasDeVoz() {
  if (!disposed_) dispose();
}

void NotasDeVoz::dispose() {
  if (disposed_) return;
  disposed_ = true;
  alive_.dispose();
  gracia_.cancel();
  escuchaDeVelocidad_.disconnect();
  soltarReproduccion();
  cadena_.cortar();
  cadena_.dispose();
  spawn(alOido_->cerrar(), "[audio] ");
}

void NotasDeVoz::alElegirChat(const std::string& chatId) {
  cadena_.cambioDeChat(chatId);
  if (chatId != chatEnGracia_) empezarGraciaDeVelocidad();
}

void NotasDeVoz::salioDelChat() { alOido_->salioDelChat(); }

void NotasDeVoz::alCerrarChat() {
  alOido_->salioDelChat();
  cadena_.cortar();
  empezarGraciaDeVelocidad();
}

void NotasDeVoz::primerPlano(bool enPrimerPlano) { alOido_->primerPlano(enPrimerPlano); }

void NotasDeVoz::soltarReproduccion() {
  simulacion_.cancel();
  posiciones_.disconnect();
  estados_.disconnect();
}

std::optional<int> NotasDeVoz::audioEnPausaIndex() const {
  if (!enPausa_ || enPausa_->chatId != entorno_.chatActivo) return std::nullopt;
  return enPausa_->index;
}

std::optional<int> NotasDeVoz::velocidadEnGraciaIndex() const {
  if (!notaEnGracia_ || chatEnGracia_ != entorno_.chatActivo || entorno_.chatCerrado) return std::nullopt;
  const Json& messages = entorno_.mensajes();
  for (std::size_t i = 0; i < messages.size(); ++i) {
    if (json::optionalText(messages[i], "id") == notaEnGracia_) return static_cast<int>(i);
  }
  return std::nullopt;
}

void NotasDeVoz::playChatAudio(int index, std::int64_t duracionSegundos) {
  soltarReproduccion();
  const Json& messages = entorno_.mensajes();
  Json message;
  std::optional<std::string> url;
  std::optional<std::string> localPath;
  if (index >= 0 && static_cast<std::size_t>(index) < messages.size()) {
    message = messages[static_cast<std::size_t>(index)];
    url = ApiConfig::mediaUrl(json::optionalText(message, "mediaUrl"));
    localPath = json::optionalText(message, "localPath");
  }
  cadena_.empezo(entorno_.chatActivo, message);

  double desde = 0.0;
  if (enPausa_ && enPausa_->index == index && enPausa_->chatId == entorno_.chatActivo) {
    desde = enPausa_->progreso;
    enPausa_.reset();
  }
  sonando_ = index;
  duracion_ = duracionSegundos;
  segundos_ = static_cast<std::int64_t>(std::floor(static_cast<double>(duracionSegundos) * desde));
  progreso_ = desde;
  saltoPendiente_ = desde > 0 ? std::optional<double>(desde) : std::nullopt;
  real_ = url.has_value() && entorno_.conServidor;
  cargando_ = real_ ? std::optional<int>(index) : std::nullopt;
  empezarGraciaDeVelocidad();
  entorno_.avisar();
  avisarAlOido();

  if (!real_) {
    // A note without sound never chains: it only counts up and stops.
    simulacion_ = entorno_.reloj.startPeriodic(kTicDeSimulacion, [this] {
      if (segundos_ < duracion_) {
        ++segundos_;
        entorno_.avisoReproduccion.avisar();
      } else {
        stopChatAudio();
      }
    });
    return;
  }
  posiciones_ = entorno_.audio.smoothPositionStream([this](Millis posicion) { alAvanzar(posicion); });
  estados_ = entorno_.audio.playerStateStream([this](const PlayerState& estado) { alCambiarReproductor(estado); });
  spawn(tocar(*url, localPath, desde), "[audio] ");
}

Task<> NotasDeVoz::tocar(std::string url, std::optional<std::string> localPath, double desde) {
  const auto vivo = alive_.token();
  // Which start this is: a later note (or a stop) replaces this one's
  // player, and the late end of this play must not stop that note.
  const auto turno = ++turno_;
  bool suena = false;
  try {
    suena = co_await entorno_.audio.playUrl(std::move(url), std::move(localPath), desde);
  } catch (...) {
    suena = false;
  }
  if (!vivo || turno != turno_ || suena) co_return;
  stopChatAudio();
}

void NotasDeVoz::alAvanzar(Millis posicion) {
  const auto duracion = entorno_.audio.duration();
  if (!duracion || duracion->count() <= 0) return;
  const double nuevo = std::clamp(static_cast<double>(posicion.count()) / static_cast<double>(duracion->count()), 0.0, 1.0);
  if (saltoPendiente_) {
    if (std::abs(nuevo - *saltoPendiente_) > kToleranciaDeSalto) return;
    saltoPendiente_.reset();
    progreso_ = nuevo;
  } else if (nuevo >= progreso_ || nuevo < progreso_ - kTemblorHaciaAtras) {
    progreso_ = nuevo;
  }
  segundos_ = posicion.count() / 1000;
  entorno_.avisoReproduccion.avisar();
}

void NotasDeVoz::alCambiarReproductor(const PlayerState& estado) {
  const bool cargando =
      estado.processing == ProcessingState::loading || estado.processing == ProcessingState::buffering;
  const auto antes = cargando_;
  cargando_ = cargando ? sonando_ : std::nullopt;
  if (cargando_ != antes) entorno_.avisar();
  // A player that falls idle on its own after it was playing has failed
  // midway: the note stops rather than showing as playing forever. Idle
  // while loading is the player being replaced for this very note.
  if (estado.processing == ProcessingState::idle && !antes && sonando_) {
    stopChatAudio();
    return;
  }
  if (estado.processing != ProcessingState::completed) return;
  auto paso = cadena_.alTerminarSola(entorno_.chatActivo, entorno_.mensajes());
  stopChatAudio();
  if (!paso) empezarGraciaDeVelocidad();
  if (paso && !entorno_.chatCerrado) seguirCadena(std::move(*paso));
}

void NotasDeVoz::seguirCadena(PasoDeCadena paso) {
  spawn(cadena_.seguir(
            std::move(paso), [this]() -> const Json& { return entorno_.mensajes(); },
            [this](int posicion, const PasoDeCadena& siguiente) {
              if (enPausa_ && enPausa_->index == posicion) enPausa_.reset();
              playChatAudio(posicion, siguiente.duracion);
              if (siguiente.id && alEncadenarNota) alEncadenarNota(*siguiente.id);
            },
            [this](const std::string& chatId) { return !disposed_ && chatId == entorno_.chatActivo && !entorno_.chatCerrado; }),
        "[audio] ");
}

void NotasDeVoz::stopChatAudio() {
  cadena_.cortar();
  soltarReproduccion();
  ++turno_;
  spawn(sinFallos(entorno_.audio.stopPlayback()), "[audio] ");
  sonando_.reset();
  cargando_.reset();
  segundos_ = 0;
  progreso_ = 0.0;
  entorno_.avisar();
  avisarAlOido();
}

void NotasDeVoz::pauseChatAudio() {
  cadena_.cortar();
  simulacion_.cancel();
  if (sonando_) {
    double progreso = progreso_;
    if (!real_) {
      progreso = duracion_ < 1
                     ? 0.0
                     : std::clamp(static_cast<double>(segundos_) / static_cast<double>(duracion_), 0.0, 1.0);
    }
    enPausa_ = NotaEnPausa{*sonando_, entorno_.chatActivo, progreso};
  }
  spawn(sinFallos(entorno_.audio.pause()), "[audio] ");
  sonando_.reset();
  cargando_.reset();
  empezarGraciaDeVelocidad();
  entorno_.avisar();
  avisarAlOido();
}

void NotasDeVoz::seekChatAudio(int index, double fraccion, std::int64_t duracionSegundos) {
  fraccion = std::clamp(fraccion, 0.0, 1.0);
  if (index != sonando_) {
    enPausa_ = NotaEnPausa{index, entorno_.chatActivo, fraccion};
    entorno_.avisar();
    return;
  }
  progreso_ = fraccion;
  cadena_.salto(fraccion);
  if (real_) {
    const double base = entorno_.audio.duration() ? static_cast<double>(entorno_.audio.duration()->count())
                                           : static_cast<double>(duracionSegundos) * 1000.0;
    const Millis destino(static_cast<std::int64_t>(base * fraccion));
    segundos_ = destino.count() / 1000;
    saltoPendiente_ = fraccion;
    auto buscar = [](NotasDeVoz* self, AliveToken vivo, Millis destino, double fraccion) -> Task<> {
      co_await sinFallos(self->entorno_.audio.seek(destino));
      if (vivo && self->saltoPendiente_ == fraccion) self->saltoPendiente_.reset();
    };
    spawn(buscar(this, alive_.token(), destino, fraccion), "[audio] ");
  } else {
    segundos_ = static_cast<std::int64_t>(std::floor(fraccion * static_cast<double>(duracionSegundos)));
  }
  entorno_.avisoReproduccion.avisar();
}

void NotasDeVoz::retroceder(Millis cantidad) {
  const auto duracion = entorno_.audio.duration();
  if (!sonando_ || !real_ || !duracion || duracion->count() <= 0) return;
  const auto nueva = std::clamp(entorno_.audio.position() - cantidad, Millis(0), *duracion);
  seekChatAudio(*sonando_, static_cast<double>(nueva.count()) / static_cast<double>(duracion->count()),
                duracion_);
}

void NotasDeVoz::avisarAlOido() { alOido_->notaSonando(real_ && sonando_.has_value()); }

void NotasDeVoz::empezarGraciaDeVelocidad() {
  gracia_.cancel();
  notaEnGracia_.reset();
  chatEnGracia_.reset();
}

void NotasDeVoz::reiniciarGraciaDeVelocidad() {
  if (!notaEnGracia_ || !gracia_.isActive() || disposed_) return;
  gracia_ = entorno_.reloj.startTimer(kGraciaDeVelocidad, [this] {
    notaEnGracia_.reset();
    chatEnGracia_.reset();
    entorno_.avisar();
  });
}

}  // namespace zavilo
