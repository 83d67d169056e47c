/*
 * Classifies why a send failed, keeps that cause in the message's JSON and words it for the user.
 * A cause comes from the stored name if it is recognised, otherwise from the failure code, and for
 * a refusal from the server's text as well. fraseDeFalloDe runs the whole path: it settles the
 * cause, picks a reason and hands both to fraseDeFallo. The message map is the only state, changed
 * by anotarCausa and borrarCausa alone.
 */
#include "features/workspace/domain/models/causa_de_fallo.h"

#include <array>

#include "core/utils/utf16.h"
#include "features/workspace/domain/models/limite_de_texto.h"
#include "features/workspace/domain/models/tolerant_reading.h"

namespace zavilo {
namespace {

// Indexed by the enum's value in both directions, so the order must match CausaDeFallo: index 4 is
// "bloqueo" and also CausaDeFallo::bloqueo. Since the names are stored in messages, renaming one
// makes causes already stored under it unrecognised.
constexpr std::array<std::string_view, 8> kNombres{
    "sinInternet", "sinServidor", "textoMuyLargo", "yaNoEsMiembro",
    "bloqueo",     "archivo",     "rechazado",     "desconocido",
};

std::optional<CausaDeFallo> causaPorNombre(std::string_view nombre) {
  for (std::size_t i = 0; i < kNombres.size(); ++i)
    if (kNombres[i] == nombre) return static_cast<CausaDeFallo>(i);
  return std::nullopt;
}

// Without one final ".".
std::string_view sinPunto(std::string_view text) {
  return text.ends_with('.') ? text.substr(0, text.size() - 1) : text;
}

}  // namespace

std::string_view wireCode(CausaDeFallo causa) { return kNombres[static_cast<std::size_t>(causa)]; }

void anotarCausa(Json& message, CausaDeFallo causa, std::optional<std::string_view> motivo) {
  if (!message.is_object()) return;
  message["falloCausa"] = std::string(wireCode(causa));
  std::string_view trimmed = motivo ? trim(*motivo) : std::string_view();
  // Erasing matters when a message fails again: the reason of an earlier failure must not stay
  // beside the new cause.
  if (!trimmed.empty()) message["falloMotivo"] = std::string(trimmed);
  else message.erase("falloMotivo");
}

void borrarCausa(Json& message) {
  if (!message.is_object()) return;
  message.erase("falloCausa");
  message.erase("falloMotivo");
}

CausaDeFallo causaDeFalloDe(const Json& message) {
  // A stored name that is not in the table does not end the search; the cause is then worked out
  // from "falloCodigo" and "falloTexto".
  if (auto nombre = reading::stringAt(message, "falloCausa"))
    if (auto causa = causaPorNombre(*nombre)) return *causa;
  return causaDeCodigo(codigoDeFalloDesde(reading::stringAt(message, "falloCodigo")), reading::stringAt(message, "falloTexto"));
}

CausaDeFallo causaDeCodigo(std::optional<CodigoDeFallo> codigo, std::optional<std::string_view> texto) {
  if (!codigo) return CausaDeFallo::desconocido;
  switch (*codigo) {
    case CodigoDeFallo::desconocido:
    case CodigoDeFallo::cancelado:
      return CausaDeFallo::desconocido;
    case CodigoDeFallo::sinConexion:
    case CodigoDeFallo::servidor:
    case CodigoDeFallo::sinConfirmar:
      return CausaDeFallo::sinServidor;
    case CodigoDeFallo::muyGrande:
    case CodigoDeFallo::seCorto:
    case CodigoDeFallo::sinAvance:
    case CodigoDeFallo::sinFuente:
    case CodigoDeFallo::interrumpido:
      return CausaDeFallo::archivo;
    case CodigoDeFallo::sesionVencida:
    case CodigoDeFallo::sinPermiso:
      return CausaDeFallo::rechazado;
    case CodigoDeFallo::rechazado: {
      // A refusal is refined by its text, but never falls back to unknown: without a text
      // causaDeMotivoDelServer answers desconocido, and the code alone still proves a refusal, so
      // the result is rechazado.
      CausaDeFallo porMotivo = causaDeMotivoDelServer(texto);
      return porMotivo == CausaDeFallo::desconocido ? CausaDeFallo::rechazado : porMotivo;
    }
  }
  return CausaDeFallo::desconocido;
}

CausaDeFallo causaDeMotivoDelServer(std::optional<std::string_view> texto) {
  // The text is lowered once, so the needles below must be written in lower case. They are tried
  // in order and the first match wins: "Usuario bloqueado" contains "bloque" and gives bloqueo. A
  // text that matches none is still a refusal, whereas an empty one tells nothing.
  const std::string lower = texto ? reading::lowerCase(*texto) : std::string();
  if (lower.empty()) return CausaDeFallo::desconocido;
  auto contains = [&](std::string_view needle) { return lower.find(needle) != std::string::npos; };
  if (contains("demasiado largo")) return CausaDeFallo::textoMuyLargo;
  if (contains("no eres miembro") || contains("no sos miembro")) return CausaDeFallo::yaNoEsMiembro;
  if (contains("bloque")) return CausaDeFallo::bloqueo;
  return CausaDeFallo::rechazado;
}

std::string fraseDeFalloDe(const Json& message) {
  CausaDeFallo causa = causaDeFalloDe(message);
  std::optional<std::string_view> motivo;
  const Json* stored = json::find(message, "falloMotivo");
  // A non-null "falloMotivo" takes precedence over the raw failure text. That text is a fallback
  // just for archivo and rechazado, the two causes whose sentences can quote a reason.
  if (stored && !stored->is_null()) {
    motivo = reading::stringAt(message, "falloMotivo");
  } else if (causa == CausaDeFallo::archivo || causa == CausaDeFallo::rechazado) {
    motivo = reading::stringAt(message, "falloTexto");
  }
  // The reason is shown to people: a broken character must not reach the toast.
  if (!motivo) return fraseDeFallo(causa);
  // The repaired text only has to last for this call, because the sentence is built as a new
  // string.
  return fraseDeFallo(causa, utf16::sanearUtf16(*motivo));
}

std::string fraseDeFallo(CausaDeFallo causa, std::optional<std::string_view> motivo) {
  std::string_view reason = motivo ? trim(*motivo) : std::string_view();
  switch (causa) {
    case CausaDeFallo::sinInternet:
      return "No se pudo enviar: no tenés conexión a internet.";
    case CausaDeFallo::sinServidor:
      return "No se pudo enviar: no se pudo conectar con el servidor.";
    case CausaDeFallo::textoMuyLargo:
      return "No se pudo enviar: el texto es demasiado largo (máximo " + conMiles() + " caracteres).";
    case CausaDeFallo::yaNoEsMiembro:
      return "No se pudo enviar: ya no sos miembro de este chat.";
    case CausaDeFallo::bloqueo:
      return "No se pudo enviar: no podés escribirle a esta persona.";
    case CausaDeFallo::archivo:
      if (reason.empty()) return "No se pudo enviar: el archivo es demasiado grande o no se pudo subir.";
      return "No se pudo enviar el archivo: " + std::string(sinPunto(reading::lowerFirst(reason))) + ".";
    case CausaDeFallo::rechazado:
      if (reason.empty()) return "No se pudo enviar: el servidor lo rechazó.";
      // The reason loses its final dot because the sentence brings its own: "Sin cupo." ends as
      // "(Sin cupo)." and not "(Sin cupo.).".
      return "No se pudo enviar: el servidor lo rechazó (" + std::string(sinPunto(reason)) + ").";
    case CausaDeFallo::desconocido:
      break;
  }
  return "No se pudo enviar. Probá de nuevo.";
}

}  // namespace zavilo
