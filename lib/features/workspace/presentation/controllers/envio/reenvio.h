#pragma once
// Forwarding: what a copy of an existing message carries to another chat.
// Nothing is uploaded again; media keep the path they have on the server.

#include <string>

#include "core/utils/json.h"

namespace zavilo {

// The content of a forwarded message, by the source's kind: a poll becomes
// a fresh poll (same question and options, no votes, no closing time), an
// event, location or contact its own payload and text, anything else its
// text and, with media, its path and dimensions.
Json contenidoReenviado(const Json& message);

// Whether a content has nothing to send: blank text and no media path.
bool reenvioVacio(const Json& contenido);

// The pending copy in the target chat: the content, then "id", "sender",
// "time", "isMe", "status" "pending" and "forwarded" true.
Json copiaReenviada(const Json& contenido, const std::string& id);

// The envelope's payload: the content with "forwarded" true.
Json payloadReenviado(const Json& contenido);

// The target chat's preview of a forwarded content.
std::string vistaPreviaDeReenvio(const Json& contenido);

}  // namespace zavilo
