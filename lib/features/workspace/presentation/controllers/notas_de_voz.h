#pragma once
// Voice notes played inside the active chat: the playing and the loading
// note, its position and progress, the paused note, the playback-speed
// grace, the chain that goes on to the next note and the near-ear detector.
// A note is named by its position in the active chat's messages. The
// workspace controller owns it and tells it when the active chat changes.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/runtime/alive.h"
#include "core/runtime/clock.h"
#include "core/runtime/notifier.h"
#include "core/runtime/task.h"
#include "core/utils/json.h"
#include "features/multimedia/services/al_oido.h"
#include "features/multimedia/services/audio_service.h"
#include "features/multimedia/services/sonido_de_transicion.h"
#include "features/workspace/presentation/controllers/aviso_fino.h"
#include "features/workspace/presentation/controllers/cadena_de_notas.h"

namespace zavilo {

class NotasDeVoz {
 public:
  // What playback reads and tells of the workspace around it; the
  // references outlive this object.
  struct Entorno {
    Clock& reloj;
    // Shared with the composer's recorder.
    AudioService& audio;
    // Notes with a server copy sound only against the server.
    bool conServidor;
    // The active chat's id, and whether it is only pre-selected.
    const std::string& chatActivo;
    const bool& chatCerrado;
    // The active chat's messages at the moment they are asked for.
    std::function<const Json&()> mensajes;
    // The workspace's full notification, and the one for playback ticks.
    std::function<void()> avisar;
    AvisoFino& avisoReproduccion;
  };

  NotasDeVoz(Entorno entorno, std::unique_ptr<SonidoDeTransicion> sonido, std::unique_ptr<AlOido> alOido);
  ~NotasDeVoz();
  NotasDeVoz(const NotasDeVoz&) = delete;
  NotasDeVoz& operator=(const NotasDeVoz&) = delete;

  // The note playing, and the one whose audio is loading or buffering.
  std::optional<int> audioSonandoIndex() const { return sonando_; }
  std::optional<int> audioCargandoIndex() const { return cargando_; }
  // Whole seconds and progress (0..1) of the playing note; 0 at rest.
  std::int64_t audioPosicionSegundos() const { return segundos_; }
  double audioProgreso() const { return progreso_; }
  // The length the caller gave for the playing note, in seconds.
  std::int64_t audioDuracionSegundos() const { return duracion_; }
  // Whether the note plays through the audio service (false: simulated).
  bool audioReal() const { return real_; }
  // The paused note's position while it was paused in the active chat.
  std::optional<int> audioEnPausaIndex() const;
  // The note whose speed change is still in its grace time, in the open
  // active chat.
  std::optional<int> velocidadEnGraciaIndex() const;
  // The screen scrolls to a note that the chain started (its message id).
  std::function<void(const std::string& messageId)> alEncadenarNota;

  // The user's controls on a note of the active chat.
  void playChatAudio(int index, std::int64_t duracionSegundos);
  void pauseChatAudio();
  void stopChatAudio();
  void seekChatAudio(int index, double fraccion, std::int64_t duracionSegundos);

  // What the controller tells of the active chat and the application: a
  // chat became active (a chain of another chat is cut), the chat shown was
  // left, it was closed, the window went to or came from the background.
  void alElegirChat(const std::string& chatId);
  void salioDelChat();
  void alCerrarChat();
  void primerPlano(bool enPrimerPlano);
  // Stops playback and the chain; nothing waits for the detector to switch off.
  void dispose();

 private:
  struct NotaEnPausa {
    int index;
    std::string chatId;
    double progreso;
  };

  void soltarReproduccion();
  void alAvanzar(Millis posicion);
  void alCambiarReproductor(const PlayerState& estado);
  void seguirCadena(PasoDeCadena paso);
  void retroceder(Millis cantidad);
  void avisarAlOido();
  void empezarGraciaDeVelocidad();
  void reiniciarGraciaDeVelocidad();
  Task<> tocar(std::string url, std::optional<std::string> localPath, double desde);

  // The workspace around, and the companions this owns.
  Entorno entorno_;
  CadenaDeNotas cadena_;
  std::unique_ptr<AlOido> alOido_;
  Alive alive_;
  bool disposed_ = false;

  // The playing note as the bubbles show it.
  std::optional<int> sonando_;
  std::optional<int> cargando_;
  std::int64_t segundos_ = 0;
  double progreso_ = 0.0;
  std::int64_t duracion_ = 0;
  bool real_ = false;
  std::optional<double> saltoPendiente_;
  std::optional<NotaEnPausa> enPausa_;
  // Which start is the latest: a late end of an older one stops nothing.
  std::uint64_t turno_ = 0;
  // The count of a note without sound, and the player's reports.
  Timer simulacion_;
  ScopedConnection posiciones_;
  ScopedConnection estados_;

  // The playback-speed grace: its timer, the note and chat it is for, and
  // the speed changes that restart it.
  Timer gracia_;
  std::optional<std::string> notaEnGracia_;
  std::optional<std::string> chatEnGracia_;
  ScopedConnection escuchaDeVelocidad_;
};

}  // namespace zavilo
