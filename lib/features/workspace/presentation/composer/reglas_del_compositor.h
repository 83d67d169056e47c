#pragma once
// The composer's rules that need no widget: the time text of recordings, what the round button shows and
// does, the name an edited picture is sent under, and the drop layer's texts.

#include <cstddef>
#include <optional>
#include <string>

namespace zavilo {

// What the round button does when pressed.
enum class AccionDelBoton { grabar, enviarNota, enviarTexto, grabarConDialogo };

// The round button: its icon, label and what a tap does.
struct BotonRedondo {
  bool microfono = true;
  std::string etiqueta;
  AccionDelBoton accion = AccionDelBoton::grabar;
  bool operator==(const BotonRedondo&) const = default;
};

// `enBlanco`: the trimmed text is empty; `modoEscritorio`: Enter sends and
// the microphone works by clicks.
BotonRedondo botonRedondo(bool enBlanco, bool grabando, bool modoEscritorio);

// The lock hint above the held microphone: it climbs at half the finger's
// speed, grows opaque, and shows a closed lock a little before the take
// actually locks at 80 px.
struct PistaDeCandado {
  double desdeAbajo = 72;  // from the bottom of the input row
  double opacidad = 0.55;
  bool cerrado = false;
  bool operator==(const PistaDeCandado&) const = default;
};
PistaDeCandado pistaDeCandado(double dragY);
// How much of the recording row stays while the finger slides left: 1 at
// rest, 0 at the cancel distance.
double permanenciaAlDeslizar(double dragX);

// The name a picture is sent under: edited pictures become PNG, named
// `editadaComo` when given, else the name without its extension plus ".png".
std::string nombreDeImagenAEnviar(const std::string& nombre, bool editada,
                                  const std::optional<std::string>& editadaComo = std::nullopt);

// The drop layer's title and the line below it, for an open chat's name or
// none when no chat is open.
struct TextosDeSoltar {
  std::string titulo;
  std::string detalle;
};
TextosDeSoltar textosDeSoltar(const std::optional<std::string>& chatName);

}  // namespace zavilo
