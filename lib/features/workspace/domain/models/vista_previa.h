#pragma once
// The one-line preview of a chat's last message. A chat keeps it as a label
// ("lastMessage") whose prefix tells the message's kind; these routines write
// the label of a message map and read a label back into a kind and a text.

#include <optional>
#include <string>
#include <string_view>

#include "core/utils/json.h"

namespace zavilo {

// The kind a preview shows (an icon in the chat list).
enum class TipoDeVistaPrevia { texto, notaDeVoz, encuesta, contacto, evento, ubicacion, sticker, foto, video, archivo };

// A preview: its kind and its readable text.
struct ResumenDeMensaje {
  TipoDeVistaPrevia tipo = TipoDeVistaPrevia::texto;
  std::string texto;

  bool operator==(const ResumenDeMensaje&) const = default;
};

// The label of a message map: "[Imagen] caption", "📊 Encuesta: question",
// the plain text of a text message, ...
std::string etiquetaDeMensaje(const Json& message);

// The kind and readable text of a stored label.
ResumenDeMensaje vistaPreviaDeEtiqueta(std::string_view label);

// What the chat search matches: a plain label as it is; any other label,
// a line break and its readable text.
std::string textoBuscableDeEtiqueta(std::string_view label);

// The preview of a message known by its type text and its text (the reply
// bar and the quote inside a bubble).
ResumenDeMensaje vistaPreviaDeMensaje(std::optional<std::string_view> type, std::string_view text);

}  // namespace zavilo
