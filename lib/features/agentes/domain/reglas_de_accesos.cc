#include "features/agentes/domain/reglas_de_accesos.h"

#include <glib.h>

#include "core/utils/utf16.h"

namespace zavilo::agentes {
namespace {

bool verdadero(const Json& map, std::string_view clave) {
  const Json* valor = json::find(map, clave);
  return valor && valor->is_boolean() && valor->get<bool>();
}

std::optional<std::string> textoSiHay(const Json& map, std::string_view clave) {
  const Json* valor = json::find(map, clave);
  if (!valor || valor->is_null()) return std::nullopt;
  return json::asText(*valor);
}

std::vector<Json> listaDe(const Json& map, std::string_view clave) {
  std::vector<Json> lista;
  for (const Json& item : json::list(map, clave)) {
    if (item.is_object()) lista.push_back(item);
  }
  return lista;
}

}  // namespace

std::string tituloDeAcceso(const Json& link) {
  const std::string label = json::text(link, "label");
  return label.empty() ? "Acceso" : label;
}

bool accesoCerrado(const Json& link) { return json::text(link, "status") == "closed"; }

bool enLinea(const Json& link) { return verdadero(link, "online"); }

std::string estadoDeAcceso(const Json& link, const ZonaHoraria& zona) {
  if (accesoCerrado(link)) return "Cerrado";
  if (enLinea(link)) return "En línea";
  const std::int64_t visto = json::integer(link, "lastSeenAt");
  if (visto == 0) return "No está del otro lado";
  return "No está del otro lado · últ. vez " + clockLabel(visto, {}, zona);
}

std::vector<Json> accesosExternos(const std::vector<Json>& links) {
  std::vector<Json> externos;
  for (const Json& link : links) {
    if (!esAsistente(link)) externos.push_back(link);
  }
  return externos;
}

std::string textoDeRevocarAcceso(const Json& link) {
  return "\"" + tituloDeAcceso(link) + "\" dejará de poder leer y escribir en este chat, en el acto. El historial no se borra.";
}

bool enlaceActivo(const Json& link) { return json::text(link, "status") == "active"; }

bool enlaceHuerfano(const Json& link) { return verdadero(link, "huerfano"); }

std::string estadoDeEnlace(const Json& link) {
  if (enlaceActivo(link)) return enLinea(link) ? "En línea" : "Activo";
  const std::string motivo = json::text(link, "closedReason");
  if (motivo == "revoked") return "Revocado por vos";
  if (motivo == "expelled") return "Te lo sacaron del chat";
  if (motivo == "chat_deleted") return "Cerrado al borrarse el chat";
  if (motivo == "deleted_local") return "Cerrado desde el extremo";
  return "Cerrado";
}

std::string subtituloDeEnlace(const Json& link) {
  std::string chat = enlaceHuerfano(link) ? "Chat eliminado" : textoSiHay(link, "chatName").value_or("Chat");
  std::string texto = chat + " · " + estadoDeEnlace(link);
  const std::int64_t movimientos = json::integer(link, "movimientos");
  if (movimientos > 0) texto += " · movido " + std::to_string(movimientos) + "×";
  return texto;
}

std::vector<std::string> opcionesDeEnlace(const Json& link) {
  std::vector<std::string> opciones{"rotar"};
  if (enlaceHuerfano(link)) opciones.push_back("mover");
  if (enlaceActivo(link)) opciones.push_back("revocar");
  return opciones;
}

std::string subtituloDePendiente(const Json& claim) {
  const auto chat = textoSiHay(claim, "chatName");
  return chat ? "Sin canjear · " + *chat : "Sin canjear";
}

std::vector<Json> enlacesDe(const Json& respuesta) { return listaDe(respuesta, "links"); }

std::vector<Json> pendientesDe(const Json& respuesta) { return listaDe(respuesta, "pendientes"); }

std::vector<Json> agentesActivos(const std::vector<Json>& links) {
  std::vector<Json> activos;
  for (const Json& link : links) {
    if (enlaceActivo(link)) activos.push_back(link);
  }
  return activos;
}

std::string encabezadoDeAgentes(std::size_t cantidad) {
  return cantidad == 1 ? "1 AGENTE" : std::to_string(cantidad) + " AGENTES";
}

std::string rotuloDeAgente(const Json& link) { return textoSiHay(link, "label").value_or("Agente"); }

bool esAsistente(const Json& link) { return json::text(link, "tipo") == "asistente"; }

bool esMio(const Json& link) { return verdadero(link, "mine"); }

std::optional<std::string> duenoDeAgente(const Json& link) {
  const Json* dueno = json::find(link, "owner");
  if (!dueno || !dueno->is_object()) return std::nullopt;
  return textoSiHay(*dueno, "name");
}

std::string subtituloDeAgente(const Json& link) {
  if (esAsistente(link)) {
    if (esMio(link)) return "Tu asistente · lee este chat";
    return "Asistente de " + duenoDeAgente(link).value_or("un miembro") + " · lee este chat";
  }
  std::string quien = esMio(link) ? "Tuyo" : (duenoDeAgente(link) ? "De " + *duenoDeAgente(link) : "Agente externo");
  return quien + " · " + (enLinea(link) ? "En línea" : "No está del otro lado");
}

std::string textoDeSacarAgente(const Json& link) {
  if (esAsistente(link)) {
    if (esMio(link))
      return "Deja de leer y escribir en este chat. Sigue conectado a tu cuenta y lo podés volver a elegir desde Agentes.";
    return "Deja de leer y escribir en este chat. Es de " + duenoDeAgente(link).value_or("otro miembro") +
           ": el grupo recibe un aviso de que lo sacaste.";
  }
  const std::string comienzo = "Se desconecta ahora y deja de leer y escribir en este grupo. ";
  if (esMio(link)) return comienzo + "Para volver a sumarlo hay que generar otro acceso.";
  return comienzo + "Es de " + duenoDeAgente(link).value_or("otra persona") +
         ": lo va a ver como \"expulsado\" en sus accesos.";
}

std::vector<Json> botsActivos(const Json& respuesta) {
  std::vector<Json> bots;
  for (const Json& link : enlacesDe(respuesta)) {
    if (enlaceActivo(link)) bots.push_back(link);
  }
  return bots;
}

std::string rotuloDeBot(const Json& bot) { return textoSiHay(bot, "label").value_or("Bot"); }

std::string letraDeBot(const Json& bot) {
  const std::string rotulo = rotuloDeBot(bot);
  const std::string_view primera = utf16::firstGrapheme(rotulo);
  if (primera.empty()) return "?";
  char* mayuscula = g_utf8_strup(primera.data(), static_cast<gssize>(primera.size()));
  std::string letra = mayuscula ? mayuscula : std::string(primera);
  g_free(mayuscula);
  return letra;
}

std::string chatDeBot(const Json& bot) {
  const auto chat = textoSiHay(bot, "chatName");
  return chat ? "en «" + *chat + "»" : "su chat ya no existe";
}

}  // namespace zavilo::agentes
