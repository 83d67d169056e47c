/*
 * Holds one form's typed text and pending attachments across a registration, and words the sizes,
 * counters and failures around it. empezar takes a snapshot and raises registrando_; avanzar then
 * records progress until terminoBien or fallo closes the run through terminar. The same snapshot
 * goes back to terminoBien, which removes only what it contains, so the user can go on typing and
 * attaching in between.
 */
#include "features/tareas/domain/registro_de_trabajo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/media/extension_de_archivo.h"
#include "core/media/nombres_de_archivo.h"
#include "core/network/api_exception.h"
#include "core/utils/utf16.h"

namespace zavilo {
namespace {

constexpr const char* kFallaGenerica = "No se pudo registrar. Revisá la conexión e intentá de nuevo.";

}  // namespace

std::string tamanoLegible(std::int64_t bytes) {
  constexpr std::int64_t kKilo = 1024;
  constexpr std::int64_t kMega = kKilo * kKilo;
  if (bytes < kKilo) return std::to_string(bytes) + " B";
  if (bytes >= kMega) {
    char texto[32];
    std::snprintf(texto, sizeof texto, "%.1f MB", static_cast<double>(bytes) / static_cast<double>(kMega));
    return texto;
  }
  // 1536 bytes are 1.5 times kKilo, which llround takes up to "2 KB".
  return std::to_string(std::llround(static_cast<double>(bytes) / static_cast<double>(kKilo))) + " KB";
}

std::string mensajeDeFallaAlRegistrar(std::exception_ptr error) {
  try {
    // Rethrowing lets the catch clauses pick by type; a null pointer skips it and ends at the
    // generic text, as does an exception of another type.
    if (error) std::rethrow_exception(error);
  } catch (const ApiException& api) {
    // A missing status counts as 0 and falls to the default.
    switch (api.statusCode.value_or(0)) {
      case 400:
        if (!api.message.empty()) return api.message;
        break;
      case 403: return "No podés registrar trabajo en esta tarea.";
      case 409: return "La tarea está cerrada: ya no se puede registrar trabajo.";
      case 413: return "Un archivo es demasiado pesado para subirlo.";
      default: break;
    }
  } catch (...) {
  }
  return kFallaGenerica;
}

std::string tipoDeArchivo(std::string_view nombre) {
  if (esFotoVisible(nombre)) return "foto";
  if (esVideoPorNombre(nombre)) return "video";
  if (esAudioReproducible(nombre)) return "audio";
  return "archivo";
}

std::optional<std::string> contadorDeTrabajo(std::string_view texto) {
  const std::size_t largo = utf16::length(texto);
  if (largo <= kContadorDeTrabajoDesde) return std::nullopt;
  return std::to_string(largo) + " / " + std::to_string(kMaximoDeTextoDeTrabajo);
}

std::string nombreDeImagenPegada(std::int64_t ahoraMs, std::string_view extension) {
  return "imagen_" + std::to_string(ahoraMs) + "." + std::string(extension);
}

bool FormularioDeTrabajo::hayAlgo() const { return !trim(texto_).empty() || !pendientes_.empty(); }

void FormularioDeTrabajo::sumar(std::vector<Adjunto> nuevos) {
  // The sizes are unsigned, so the comparison keeps the subtraction from wrapping. With 8 pending
  // and 5 new ones, lugar is 2: two go in and error_ is set.
  const std::size_t lugar =
      pendientes_.size() < kMaximoDeAdjuntosDeTrabajo ? kMaximoDeAdjuntosDeTrabajo - pendientes_.size() : 0;
  const std::size_t entran = std::min(lugar, nuevos.size());
  pendientes_.insert(pendientes_.end(), nuevos.begin(), nuevos.begin() + static_cast<std::ptrdiff_t>(entran));
  if (entran < nuevos.size()) error_ = "Hasta 10 adjuntos por entrada.";
}

void FormularioDeTrabajo::quitar(std::size_t indice) {
  if (registrando_ || indice >= pendientes_.size()) return;
  pendientes_.erase(pendientes_.begin() + static_cast<std::ptrdiff_t>(indice));
}

std::optional<FormularioDeTrabajo::Envio> FormularioDeTrabajo::empezar() {
  if (!puedeRegistrar()) return std::nullopt;
  registrando_ = true;
  error_.reset();
  progreso_.reset();
  return Envio{std::string(trim(texto_)), texto_, pendientes_};
}

void FormularioDeTrabajo::avanzar(double fraccion) {
  // Progress that arrives after the end is dropped, and so is NaN, which clamp would let through.
  if (!registrando_ || !std::isfinite(fraccion)) return;
  progreso_ = std::clamp(fraccion, 0.0, 1.0);
}

void FormularioDeTrabajo::terminoBien(const Envio& envio) {
  // The pointers are compared, not the contents: a file attached again as another object stays
  // pending.
  std::erase_if(pendientes_, [&](const Adjunto& adjunto) {
    return std::find(envio.adjuntos.begin(), envio.adjuntos.end(), adjunto) != envio.adjuntos.end();
  });
  if (texto_ == envio.escrito) texto_.clear();
  terminar();
}

void FormularioDeTrabajo::fallo(std::string mensaje) {
  error_ = std::move(mensaje);
  terminar();
}

void FormularioDeTrabajo::terminar() {
  registrando_ = false;
  progreso_.reset();
}

}  // namespace zavilo
