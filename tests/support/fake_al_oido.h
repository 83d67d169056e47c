#pragma once
// A proximity sensor and an audio output for the near-ear detector, driven by
// the test: it decides what they answer, sends readings and failures, and
// reads back what the detector asked of them. Their records outlive them.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sigc++/sigc++.h>

#include "core/runtime/task.h"
#include "features/multimedia/services/al_oido.h"

namespace zavilo::testing {

class FakeSensorDeCercania : public SensorDeCercania {
 public:
  struct Registro {
    bool disponible = true;
    int preguntas = 0;
    int suscripciones = 0;
    // `disponible` waits for `responder()`.
    bool retener = false;
    std::optional<Completion<bool>> pregunta;
    // A reading (near or not) or, without one, a failure with its text.
    sigc::signal<void(std::optional<bool>, const std::string&)> eventos;

    bool escuchando() const { return !eventos.empty(); }
    void leer(bool cerca) { eventos.emit(cerca, ""); }
    void fallar(const std::string& error) { eventos.emit(std::nullopt, error); }
    void responder() {
      if (pregunta) std::exchange(pregunta, std::nullopt)->resolve(disponible);
    }
  };

  explicit FakeSensorDeCercania(std::shared_ptr<Registro> registro) : registro_(std::move(registro)) {}

  Task<bool> disponible() override {
    ++registro_->preguntas;
    if (!registro_->retener) co_return registro_->disponible;
    Completion<bool> respuesta;
    registro_->pregunta = respuesta;
    co_return co_await respuesta.task();
  }

  ScopedConnection cercania(std::function<void(bool)> alCambiar,
                            std::function<void(const std::string&)> alFallar) override {
    ++registro_->suscripciones;
    auto alEvento = [alCambiar = std::move(alCambiar), alFallar = std::move(alFallar)](
                        std::optional<bool> cerca, const std::string& error) {
      if (cerca) {
        alCambiar(*cerca);
      } else {
        alFallar(error);
      }
    };
    return ScopedConnection(sigc::connection(registro_->eventos.connect(std::move(alEvento))));
  }

 private:
  std::shared_ptr<Registro> registro_;
};

class FakeSalidaDeAudio : public SalidaDeAudio {
 public:
  struct Registro {
    bool auriculares = false;
    // "altavoz" and "auricular", in the order asked.
    std::vector<std::string> cambios;
  };

  explicit FakeSalidaDeAudio(std::shared_ptr<Registro> registro) : registro_(std::move(registro)) {}

  Task<bool> hayAuricularesConectados() override { co_return registro_->auriculares; }
  Task<> usarAltavoz() override {
    registro_->cambios.push_back("altavoz");
    co_return;
  }
  Task<> usarAuricular() override {
    registro_->cambios.push_back("auricular");
    co_return;
  }

 private:
  std::shared_ptr<Registro> registro_;
};

}  // namespace zavilo::testing
