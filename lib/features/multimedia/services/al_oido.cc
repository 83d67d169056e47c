/*
 * Moves a voice note between loudspeaker and earpiece by running each change of listening state as
 * a step in cola_, drained by one coroutine so that steps never interleave. Playback and
 * foreground changes queue reevaluar, which starts or ends the sensor subscription; readings queue
 * cambioDeCercania, which switches the output and calls the controller's hooks. Flags can change
 * while a step awaits, so steps test them again afterwards. The native detector uses a sensor that
 * reports itself unavailable, so it never subscribes.
 */
#include "features/multimedia/services/al_oido.h"

#include <exception>

#include "core/runtime/debug_log.h"

namespace zavilo {

namespace {

class SensorInexistente : public SensorDeCercania {
 public:
  Task<bool> disponible() override { co_return false; }
  ScopedConnection cercania(std::function<void(bool)>, std::function<void(const std::string&)>) override {
    return {};
  }
};

class SalidaSinCambios : public SalidaDeAudio {
 public:
  Task<bool> hayAuricularesConectados() override { co_return false; }
  Task<> usarAltavoz() override { co_return; }
  Task<> usarAuricular() override { co_return; }
};

// Resolves the completion when the step that holds it is done with, or is
// dropped unrun because the detector went away.
struct AvisoAlTerminar {
  Completion<> hecho;
  ~AvisoAlTerminar() { hecho.resolve(); }
};

}  // namespace

AlOido::AlOido(std::unique_ptr<SensorDeCercania> sensor, std::unique_ptr<SalidaDeAudio> salida)
    : sensor_(std::move(sensor)), salida_(std::move(salida)) {}

AlOido::~AlOido() { alive_.dispose(); }

std::unique_ptr<AlOido> AlOido::apagado() {
  return std::make_unique<AlOido>(std::make_unique<SensorInexistente>(), std::make_unique<SalidaSinCambios>());
}

std::unique_ptr<AlOido> AlOidoNativo::crear() { return AlOido::apagado(); }

void AlOido::alPausar(std::function<void()> pausar) {
  // An empty function becomes one that does nothing, since calling an empty std::function throws.
  pausar_ = pausar ? std::move(pausar) : [] {};
}

void AlOido::alRetroceder(std::function<void(Millis)> retroceder) {
  retroceder_ = retroceder ? std::move(retroceder) : [](Millis) {};
}

void AlOido::notaSonando(bool suena) {
  if (suena == sonando_) return;
  sonando_ = suena;
  encolar([this] { return reevaluar(); });
}

void AlOido::primerPlano(bool enPrimerPlano) {
  if (enPrimerPlano == enPrimerPlano_) return;
  enPrimerPlano_ = enPrimerPlano;
  // The pause is immediate and does not wait for the queue; the queued step then returns the sound
  // to the loudspeaker.
  if (!enPrimerPlano && auricular_) pausar_();
  encolar([this] { return reevaluar(); });
}

void AlOido::salioDelChat() {
  if (auricular_) pausar_();
}

Task<> AlOido::cerrar() {
  // Set before queueing, so steps already waiting find puedeEscuchar() false and do not start
  // listening.
  cerrado_ = true;
  auto aviso = std::make_shared<AvisoAlTerminar>();
  Task<> terminado = aviso->hecho.task();
  // The capture of aviso ties it to the step's life: destroying the step resolves the task, even
  // when the step threw.
  encolar([this, aviso] { return apagar(); });
  return terminado;
}

void AlOido::encolar(Paso paso) {
  cola_.push_back(std::move(paso));
  // While a drain is running, its loop picks up the new step.
  if (!vaciando_) spawn(vaciarCola(), "[al oído] ");
}

Task<> AlOido::vaciarCola() {
  const auto vivo = alive_.token();
  vaciando_ = true;
  while (true) {
    // The object may have been destroyed during the last await, so the token is checked before any
    // member is read.
    if (!vivo) co_return;
    if (cola_.empty()) break;
    {
      // Taken out of the queue but kept alive until its task ends; a failure is logged and the
      // next step still runs.
      Paso paso = std::move(cola_.front());
      cola_.pop_front();
      try {
        co_await paso();
      } catch (const std::exception& error) {
        debugLog("[al oído] ", error.what());
      } catch (...) {
        debugLog("[al oído] ", "error desconocido");
      }
    }
  }
  vaciando_ = false;
}

Task<> AlOido::reevaluar() {
  if (!puedeEscuchar()) {
    co_await apagar();
    co_return;
  }
  if (escucha_) co_return;
  const auto vivo = alive_.token();
  const bool hay = co_await sensor_->disponible();
  if (!vivo || !hay) co_return;
  const bool auriculares = co_await salida_->hayAuricularesConectados();
  // Playback may have stopped or the application left the foreground during the awaits, hence the
  // second look.
  if (!vivo || auriculares || !puedeEscuchar() || escucha_) co_return;
  escuchar();
}

void AlOido::escuchar() {
  const auto vivo = alive_.token();
  escucha_.emplace(sensor_->cercania(
      [this, vivo](bool cerca) {
        // Readings are queued, not handled here, so they keep their order with the other changes.
        if (vivo) encolar([this, cerca] { return cambioDeCercania(cerca); });
      },
      [this, vivo](const std::string& error) {
        if (!vivo) return;
        debugLog("[al oído] ", "el sensor falló: " + error);
        encolar([this] { return apagar(); });
      }));
}

Task<> AlOido::apagar() {
  // The subscription goes first so that no new readings arrive. A second call finds auricular_
  // false and leaves the output alone.
  escucha_.reset();
  if (!auricular_) co_return;
  auricular_ = false;
  co_await salida_->usarAltavoz();
}

Task<> AlOido::cambioDeCercania(bool cerca) {
  // Drops readings that were queued before the sensor was switched off.
  if (!escucha_ || !puedeEscuchar()) co_return;
  const auto vivo = alive_.token();
  if (cerca && !auricular_) {
    const bool auriculares = co_await salida_->hayAuricularesConectados();
    if (!vivo || auriculares || !escucha_ || !puedeEscuchar() || auricular_) co_return;
    // Set before the switch is awaited, so leaving the chat or the foreground meanwhile still
    // pauses the note.
    auricular_ = true;
    co_await salida_->usarAuricular();
    if (!vivo) co_return;
    retroceder_(Millis(1000));
  } else if (!cerca && auricular_) {
    auricular_ = false;
    // Pausing comes before the switch so that the note does not go on aloud from the loudspeaker.
    pausar_();
    co_await salida_->usarAltavoz();
  }
}

}  // namespace zavilo
