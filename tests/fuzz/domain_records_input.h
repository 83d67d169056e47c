#pragma once
// Runs every reader of the message and chat records over one JSON value and
// over each value nested in it. Shared by the libFuzzer target and by the
// unit test that feeds generated maps, so both exercise the same readers.
// None of these readers may throw or crash on any input.

#include <string>
#include <string_view>

#include "core/utils/json.h"
#include "features/workspace/domain/models/acuses_de_mensaje.h"
#include "features/workspace/domain/models/causa_de_fallo.h"
#include "features/workspace/domain/models/chat.h"
#include "features/workspace/domain/models/contacto_compartido.h"
#include "features/workspace/domain/models/member.h"
#include "features/workspace/domain/models/mensaje_destacado.h"
#include "features/workspace/domain/models/mensaje_fijado.h"
#include "features/workspace/domain/models/message.h"
#include "features/workspace/domain/models/nota_de_voz.h"
#include "features/workspace/domain/models/reacciones_de_mensaje.h"
#include "features/workspace/domain/models/vista_previa.h"
#include "features/workspace/domain/models/vista_previa_de_chat.h"

namespace zavilo::fuzzing {

inline void readAsLabel(std::string_view text) {
  vistaPreviaDeEtiqueta(text);
  textoBuscableDeEtiqueta(text);
  vistaPreviaDeMensaje("location", text);
  sinMarcaDeNotaDeVoz(text);
  causaDeMotivoDelServer(text);
  fraseDeFallo(CausaDeFallo::archivo, text);
}

inline void readAsRecord(const Json& value) {
  const Message message = Message::fromMap(value);
  message.toMap();
  message.pieDeFoto();
  Message::respaldo(value).toMap();
  ReaccionesDeMensaje::desde(message.reactions, message.myReaction, "u1", {{"u2", {"Beto", std::nullopt}}})
      .descripcion();

  const Chat chat = Chat::resumen(value);
  chat.toMap();
  Chat::firmaDeFila(value);
  Json copy = value;
  anotarTildeDeVistaPrevia(copy);
  aplicarBorradoAVistaPrevia(copy, value);
  aplicarEdicionAVistaPrevia(copy, value);

  etiquetaDeMensaje(value);
  fraseDeFalloDe(value);
  formatearDuracionDeAudio(value);
  ContactoCompartido::fromMap(value).toMap();
  Member::fromMap(value);
  AcusesDeMensaje::fromMap(value).pendientes();
  if (auto starred = MensajeDestacado::fromMap(value)) starred->vistaPrevia(), starred->autor();
  if (auto pin = MensajeFijado::fromMap(value)) pin->toMap();

  const ReaccionesDeMensaje reactions = ReaccionesDeMensaje::desde(value, "👍", "u1");
  reactions.personas();
  reactions.sinNombre("👍");
  ReaccionesDeMensaje::conMiToque(value, "👍", std::nullopt, "u1", "Yo", "❤️", 1);
  ReaccionesDeMensaje::sinLasDe(value, {"u1", "u2"});
  if (value.is_string()) readAsLabel(value.get_ref<const std::string&>());
}

// Reads the value and, to a bounded depth, every value nested in it.
inline void readDomainRecords(const Json& value, int depth = 0) {
  readAsRecord(value);
  if (depth >= 4 || !value.is_structured()) return;
  for (const Json& nested : value) readDomainRecords(nested, depth + 1);
}

// A fuzzer's input: JSON when it parses, otherwise a label text.
inline void feedDomainRecords(std::string_view input) {
  if (auto value = json::parse(input)) readDomainRecords(*value);
  else readAsLabel(input);
}

}  // namespace zavilo::fuzzing
