/*
 * Ties each send failure code to its wire text and retry flag through one table, and writes or
 * clears a failure on a message map. Lookups by code index the table directly, while the lookup by
 * text scans it. The too-large failure takes its sizes from the size formatter, which picks the
 * unit and leaves the rounding to a helper that works in whole numbers.
 */
#include "features/workspace/domain/models/fallo_de_envio.h"

#include <array>

namespace zavilo {
namespace {

struct CodigoRow {
  CodigoDeFallo codigo;
  std::string_view wire;
  bool reintento;
};

// Rows must stand in the enum's declaration order, because `row` uses the enum value as the index.
// A new code needs its row at the same position and a larger array size.
constexpr std::array<CodigoRow, 13> kCodigos{{
    {CodigoDeFallo::muyGrande, "muy_grande", false},
    {CodigoDeFallo::sinConexion, "sin_conexion", true},
    {CodigoDeFallo::seCorto, "se_corto", true},
    {CodigoDeFallo::sinAvance, "sin_avance", true},
    {CodigoDeFallo::sesionVencida, "sesion_vencida", true},
    {CodigoDeFallo::sinPermiso, "sin_permiso", true},
    {CodigoDeFallo::servidor, "servidor", true},
    {CodigoDeFallo::rechazado, "rechazado", true},
    {CodigoDeFallo::sinConfirmar, "sin_confirmar", true},
    {CodigoDeFallo::interrumpido, "interrumpido", true},
    {CodigoDeFallo::cancelado, "cancelado", true},
    {CodigoDeFallo::sinFuente, "sin_fuente", false},
    {CodigoDeFallo::desconocido, "desconocido", true},
}};

const CodigoRow& row(CodigoDeFallo codigo) { return kCodigos[static_cast<std::size_t>(codigo)]; }

// `bytes` / `unit` with one decimal, halves rounded up, written the way people
// here read it: no ".0", and a decimal comma otherwise.
std::string oneDecimal(std::int64_t bytes, std::int64_t unit) {
  using Wide = __int128;
  // Adding half a unit before the division rounds to the nearest tenth: 1536 bytes over 1024 gives
  // (30720 + 1024) / 2048 = 15, written "1,5". The 128-bit type keeps the multiplication by 20
  // from overflowing.
  Wide tenths = (static_cast<Wide>(bytes) * 20 + unit) / (2 * static_cast<Wide>(unit));
  std::string out = std::to_string(static_cast<long long>(tenths / 10));
  if (tenths % 10 != 0) out += "," + std::to_string(static_cast<int>(tenths % 10));
  return out;
}

}  // namespace

std::string_view wireCode(CodigoDeFallo codigo) { return row(codigo).wire; }

bool permiteReintento(CodigoDeFallo codigo) { return row(codigo).reintento; }

std::optional<CodigoDeFallo> codigoDeFalloDesde(std::optional<std::string_view> text) {
  if (!text) return std::nullopt;
  for (const CodigoRow& r : kCodigos)
    if (r.wire == *text) return r.codigo;
  return CodigoDeFallo::desconocido;
}

void FalloDeEnvio::anotarEn(Json& message) const {
  if (!message.is_object()) return;
  message["falloCodigo"] = std::string(wireCode(codigo));
  message["falloTexto"] = texto;
  // A detail left by an earlier failure has to go when this one has none, or it would be shown
  // with the wrong code.
  if (detalle) message["falloDetalle"] = *detalle;
  else message.erase("falloDetalle");
}

void FalloDeEnvio::borrarDe(Json& message) {
  if (!message.is_object()) return;
  message.erase("falloCodigo");
  message.erase("falloTexto");
  message.erase("falloDetalle");
}

FalloDeEnvio FalloDeEnvio::muyGrande(std::int64_t maximo, std::optional<std::int64_t> tamano) {
  const std::string limite = textoDeTamano(maximo);
  const std::string consejo = ". Probá comprimirlo o mandarlo en partes.";
  std::string detalle = tamano ? "Pesa " + textoDeTamano(*tamano) + " y el máximo por archivo es " + limite + consejo
                               : "El máximo por archivo es " + limite + consejo;
  return {CodigoDeFallo::muyGrande, "Supera el máximo de " + limite, std::move(detalle)};
}

std::string textoDeTamano(std::int64_t bytes) {
  constexpr std::int64_t kKb = 1024;
  constexpr std::int64_t kMb = 1048576;
  // The unit is picked before rounding, so 1048575 bytes is still in KB and reads "1024 KB".
  if (bytes >= kMb) return oneDecimal(bytes, kMb) + " MB";
  if (bytes < kKb) return std::to_string(bytes) + " B";
  return oneDecimal(bytes, kKb) + " KB";
}

}  // namespace zavilo
