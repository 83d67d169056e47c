/*
 * Decides what the workspace's side panels and dialogs show, from the JSON of chats, contacts,
 * tasks and messages, and checks what is typed in their forms. `EleccionDeMiembros` is the one
 * part that keeps state between calls; the functions answer from their arguments or return fixed
 * lists. Optional results mean there is nothing to use, such as a blank group name or the default
 * background.
 */
#include "features/workspace/presentation/reglas_de_paneles/reglas_de_paneles.h"

#include <algorithm>

#include "core/utils/utf16.h"

namespace zavilo {

VistaDelPanel vistaDelPanel(const Json& chat, const std::string& modo, bool hayTareaElegida) {
  // The chat's kind comes before the mode, so a 1:1 chat shows the contact whatever `modo` says.
  // In a group, "details" with no chosen task and any unknown mode both fall through to the task
  // list.
  if (!json::flag(chat, "isGroup")) return VistaDelPanel::contacto;
  if (modo == "info") return VistaDelPanel::infoDelGrupo;
  if (modo == "details" && hayTareaElegida) return VistaDelPanel::detalleDeTarea;
  return VistaDelPanel::listaDeTareas;
}

std::string tituloDeTareas(std::size_t visibles) {
  return visibles > 0 ? "TAREAS · " + std::to_string(visibles) : "TAREAS";
}

std::string textoDeMiembros(std::size_t cantidad) {
  return cantidad == 1 ? "1 miembro" : std::to_string(cantidad) + " miembros";
}

const Json* contactoDelChat(const std::vector<Json>& contactos, const std::optional<std::string>& idDelOtro,
                            const std::string& nombre) {
  for (const Json& contacto : contactos) {
    // A known id decides alone: if no contact has it, the name is not tried, so a namesake is
    // never taken for the other person. Without an id the first contact of that name wins. The
    // pointer leads into `contactos`.
    const bool esEl = idDelOtro ? json::text(contacto, "id") == *idDelOtro : json::optionalText(contacto, "name") == nombre;
    if (esEl) return &contacto;
  }
  return nullptr;
}

// Translates a row of the filtered list into its place in the full one by id. With ids a, b, c in
// `todas` and b, c in `visibles`, row 1 is c and gives 2.
int indiceDeTarea(const std::vector<Json>& todas, const std::vector<Json>& visibles, std::size_t visible) {
  if (visible < visibles.size()) {
    const Json* id = json::find(visibles[visible], "id");
    for (std::size_t i = 0; id && i < todas.size(); ++i) {
      const Json* otro = json::find(todas[i], "id");
      // Compared as JSON values, so a number 7 and a text "7" are different ids.
      if (otro && *otro == *id) return static_cast<int>(i);
    }
  }
  // Reached when the row is out of range, has no id or is not in `todas`. The row number comes
  // back unchanged, so callers cannot take the result as a proven index.
  return static_cast<int>(visible);
}

std::string tituloDeFalloAlCerrar(const std::optional<std::string>& estado) {
  if (estado == "deleted") return "No se eliminó la tarea";
  if (estado == "completed") return "No se completó la tarea";
  // Also the answer when there is no `estado` at all.
  return "No se reabrió la tarea";
}

std::string textoDeBloqueo(bool bloqueado, const std::string& nombre) {
  return (bloqueado ? "Desbloquear a " : "Bloquear a ") + nombre;
}

// Only one's own, undeleted, non-system message qualifies, and only once it is neither pending nor
// failed. Its id must be non-empty text. A message without a status passes, since only those two
// values are refused.
bool puedeVerInfoDeMensaje(const Json& message) {
  const std::string estado = json::text(message, "status");
  const Json* id = json::find(message, "id");
  const auto idDeTexto = id ? json::asString(*id) : std::nullopt;
  return json::flag(message, "isMe") && json::text(message, "type") != "system" && !json::flag(message, "deleted") &&
         idDeTexto && !idDeTexto->empty() && estado != "pending" && estado != "failed";
}

ResumenDeMensaje resumenDeMensaje(const Json& message) {
  const std::string texto(trim(json::text(message, "text")));
  const std::string tipo = json::text(message, "type");
  // Gives the caption when there is one, else the type's own word: an image without text reads
  // "Imagen". Audio and stickers do not use it, so their text is never shown.
  auto o = [&](std::string vacio) { return texto.empty() ? vacio : texto; };
  ResumenDeMensaje resumen;
  if (tipo == "image") resumen = {"image-x-generic-symbolic", o("Imagen")};
  else if (tipo == "audio") resumen = {"audio-input-microphone-symbolic", "Nota de voz"};
  else if (tipo == "video") resumen = {"camera-video-symbolic", o("Video")};
  else if (tipo == "sticker") resumen = {"face-smile-symbolic", "Sticker"};
  else if (tipo == "file") resumen = {"text-x-generic-symbolic", texto.empty() ? "Archivo" : "Archivo: " + texto};
  else resumen = {std::nullopt, texto};
  // Catches a plain or unknown type with blank text, so the summary is never empty.
  if (resumen.texto.empty()) resumen.texto = "Mensaje";
  return resumen;
}

bool acuseLeConcierne(const std::optional<Json>& evento, const std::string& chatId, const std::string& messageId) {
  if (!evento || !evento->is_object()) return false;
  if (json::optionalText(*evento, "chatId") != chatId) return false;
  const Json* ids = json::find(*evento, "messageIds");
  // Without a list of ids the receipt counts for every message of the chat. An empty list is
  // different: it names no message and gives false.
  if (!ids || !ids->is_array()) return true;
  return std::any_of(ids->begin(), ids->end(), [&](const Json& id) { return json::asString(id) == messageId; });
}

std::string textoSinEntregados(bool alguienLeyo) {
  return alguienLeyo ? "Nadie lo recibió sin leerlo." : "Todavía no le llegó a nadie.";
}

const std::vector<MotivoDeDenuncia>& motivosDeDenuncia() {
  static const std::vector<MotivoDeDenuncia> motivos = {{"spam", "Spam o publicidad"},
                                                        {"acoso", "Acoso o insultos"},
                                                        {"inapropiado", "Contenido inapropiado"},
                                                        {"otro", "Otro motivo"}};
  return motivos;
}

std::string nombreParaDenuncia(const Json& message) {
  const std::string sender = json::text(message, "sender");
  // Trimming is only for the blank test; a real name is returned as it was written.
  return trim(sender).empty() ? "esta persona" : sender;
}

const std::vector<MuestraDeFondo>& muestrasDeFondo() {
  // The key "predeterminado" has no colour and must stay equal to the one `valorDeFondo` compares
  // against.
  static const std::vector<MuestraDeFondo> muestras = {{"predeterminado", std::nullopt, "Predeterminado"},
                                                       {"verde", 0xFF0F2615, "Verde"},
                                                       {"azul", 0xFF0F1E26, "Azul"},
                                                       {"violeta", 0xFF1A0F26, "Violeta"},
                                                       {"oscuro", 0xFF090B09, "Oscuro"}};
  return muestras;
}

std::optional<Json> valorDeFondo(const std::string& clave) {
  // No value stands for the default background. Other keys are stored by name, not by colour, and
  // are not checked against the samples: "verde" gives type "color" and value "verde".
  if (clave == "predeterminado") return std::nullopt;
  return Json{{"type", "color"}, {"value", clave}};
}

std::string tituloDeFondo(bool general) { return general ? "Fondo de chat (general)" : "Fondo de este chat"; }

std::string explicacionDeFondo(bool general) {
  return general ? "Se aplica a todos los chats que no tengan un fondo propio."
                 : "Se aplica solo a este chat (tiene prioridad sobre el fondo general).";
}

void EleccionDeMiembros::alternar(const std::string& clave) {
  // Each key is held at most once, in the order chosen; one removed and chosen again goes to the
  // end.
  auto it = std::find(claves_.begin(), claves_.end(), clave);
  if (it == claves_.end()) claves_.push_back(clave);
  else claves_.erase(it);
}

bool EleccionDeMiembros::elegido(const std::string& clave) const {
  return std::find(claves_.begin(), claves_.end(), clave) != claves_.end();
}

std::optional<std::string> nombreDeGrupo(const std::string& escrito) {
  std::string nombre(trim(escrito));
  if (nombre.empty()) return std::nullopt;
  return nombre;
}

std::string avisoDeGrupoCreado(const std::string& nombre) { return "Grupo de trabajo \"" + nombre + "\" creado."; }

std::optional<NuevoContacto> nuevoContacto(const std::string& nombre, const std::string& telefono,
                                           const std::string& bio) {
  // The checks run on the trimmed texts, so a phone of only spaces counts as missing. Name and
  // phone are required, while `bio` may be empty.
  NuevoContacto contacto{std::string(trim(nombre)), std::string(trim(telefono)), std::string(trim(bio))};
  if (contacto.nombre.empty() || contacto.telefono.empty()) return std::nullopt;
  return contacto;
}

}  // namespace zavilo
