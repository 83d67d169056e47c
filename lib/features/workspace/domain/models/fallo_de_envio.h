#pragma once
// Why a send failed, technically: the code, the short text on the failed
// bubble and an optional explanation, kept on the message map under
// "falloCodigo", "falloTexto" and "falloDetalle".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/utils/json.h"

namespace zavilo {

// The failure codes, in their fixed order. The code decides whether sending
// the message again makes sense.
enum class CodigoDeFallo {
  muyGrande,
  sinConexion,
  seCorto,
  sinAvance,
  sesionVencida,
  sinPermiso,
  servidor,
  rechazado,
  sinConfirmar,
  interrumpido,
  cancelado,
  sinFuente,
  desconocido,
};

// The value of "falloCodigo" ("muy_grande", "sin_conexion", ...).
std::string_view wireCode(CodigoDeFallo codigo);

// Whether a plain retry may succeed (false for `muyGrande` and `sinFuente`).
bool permiteReintento(CodigoDeFallo codigo);

// Nothing for an absent text; the code with that exact wire code; otherwise
// `desconocido`.
std::optional<CodigoDeFallo> codigoDeFalloDesde(std::optional<std::string_view> text);

// The technical failure of one send.
struct FalloDeEnvio {
  CodigoDeFallo codigo = CodigoDeFallo::desconocido;
  std::string texto;
  std::optional<std::string> detalle;

  // Writes "falloCodigo" and "falloTexto"; writes or removes "falloDetalle".
  void anotarEn(Json& message) const;
  // Removes the three failure keys.
  static void borrarDe(Json& message);
  // A file above the server's maximum (`maximo` bytes); `tamano` is the
  // file's own size when known.
  static FalloDeEnvio muyGrande(std::int64_t maximo, std::optional<std::int64_t> tamano = std::nullopt);

  bool operator==(const FalloDeEnvio&) const = default;
};

// A size for people: "1023 B", "1 KB", "1,5 KB", "60 MB".
std::string textoDeTamano(std::int64_t bytes);

}  // namespace zavilo
