#pragma once
// The rules of the work registration form, without GTK: the limits of an
// entry, the texts it shows (sizes, the counter, failures) and the form's
// own state across a registration, so what the user typed or attached while
// an entry was on its way is never lost.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "features/workspace/presentation/controllers/tareas/seguimiento_de_tareas.h"

namespace zavilo {

// The text of an entry is counted in UTF-16 units, as the server counts it.
inline constexpr std::size_t kMaximoDeTextoDeTrabajo = 4000;
// Above this length the form shows its counter.
inline constexpr std::size_t kContadorDeTrabajoDesde = 3700;
inline constexpr std::size_t kMaximoDeAdjuntosDeTrabajo = 10;

// "1023 B", "2 KB" (halves away from zero), "1.5 MB".
std::string tamanoLegible(std::int64_t bytes);

// What a failed registration (or edit) says to the user: the server's own
// words for a 400, a text per refusal (403, 409, 413), else the generic one.
std::string mensajeDeFallaAlRegistrar(std::exception_ptr error);

// "foto", "video", "audio" or "archivo", by the file name's extension.
std::string tipoDeArchivo(std::string_view nombre);

// "3712 / 4000" above the counter's threshold; none below it.
std::optional<std::string> contadorDeTrabajo(std::string_view texto);

// The name of a pasted picture: "imagen_<epoch ms>.<extension>".
std::string nombreDeImagenPegada(std::int64_t ahoraMs, std::string_view extension);

// The form's state between the user and one registration at a time.
class FormularioDeTrabajo {
 public:
  using Adjunto = std::shared_ptr<AdjuntoParaSubir>;

  // What one registration sends: the trimmed text, the text as it was typed
  // and the very attachment objects pending then (a retry finds them
  // uploaded).
  struct Envio {
    std::string texto;
    std::string escrito;
    std::vector<Adjunto> adjuntos;
  };

  const std::string& texto() const { return texto_; }
  void ponerTexto(std::string texto) { texto_ = std::move(texto); }
  const std::vector<Adjunto>& pendientes() const { return pendientes_; }
  bool registrando() const { return registrando_; }
  const std::optional<double>& progreso() const { return progreso_; }
  const std::optional<std::string>& error() const { return error_; }

  // Some text that is not blank, or an attachment.
  bool hayAlgo() const;
  bool puedeRegistrar() const { return hayAlgo() && !registrando_; }

  // Appends the first ones that fit in 10; when some do not, says so.
  void sumar(std::vector<Adjunto> nuevos);
  // Leaves the error as it is; nothing while registering.
  void quitar(std::size_t indice);

  // Starts a registration; none when there is nothing to send or one runs.
  std::optional<Envio> empezar();
  // Kept within 0..1.
  void avanzar(double fraccion);
  // Only what was sent leaves: attachments added meanwhile stay, and the
  // text is emptied only while it still reads as it was sent.
  void terminoBien(const Envio& envio);
  // Everything stays for "Reintentar".
  void fallo(std::string mensaje);

 private:
  void terminar();

  std::string texto_;
  std::vector<Adjunto> pendientes_;
  bool registrando_ = false;
  std::optional<double> progreso_;
  std::optional<std::string> error_;
};

}  // namespace zavilo
