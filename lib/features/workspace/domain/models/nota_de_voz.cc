/*
 * Turns voice note durations into text, builds the chat-list label from them and strips the
 * microphone mark from such a label.
 */
#include "features/workspace/domain/models/nota_de_voz.h"

#include "core/utils/textos_de_medida.h"
#include "core/utils/utf16.h"
#include "features/workspace/domain/models/tolerant_reading.h"

namespace zavilo {
namespace {

constexpr std::string_view kMarca = "🎤";

}  // namespace

std::optional<std::string> formatearDuracionDeAudio(const Json& value) {
  std::optional<double> number;
  if (value.is_number()) number = json::asReal(value);
  else if (value.is_string()) number = reading::parseNumber(value.get_ref<const std::string&>());
  // The sign is tested after rounding, so a positive value that rounds to 0 gives nothing.
  if (!number) return std::nullopt;
  std::optional<std::int64_t> total = reading::roundToInteger(*number);
  if (!total || *total <= 0) return std::nullopt;
  return duracionDeMedio(*total);
}

std::string vistaPreviaDeNotaDeVoz(const Json& duration) {
  std::optional<std::string> text = formatearDuracionDeAudio(duration);
  if (!text) return "🎤 Nota de voz";
  return "🎤 Nota de voz (" + *text + ")";
}

std::optional<std::string> sinMarcaDeNotaDeVoz(std::string_view label) {
  if (!label.starts_with(kMarca)) return std::nullopt;
  std::string_view rest = label.substr(kMarca.size());
  // Only the leading blanks go: the rest's end is kept as written.
  std::string_view trimmed = trim(rest);
  // The pointer difference is the number of leading blanks, which works because trimmed is a view
  // into rest. If only blanks follow the mark, the result is an empty text, not nothing.
  return std::string(rest.substr(trimmed.empty() ? rest.size() : trimmed.data() - rest.data()));
}

}  // namespace zavilo
