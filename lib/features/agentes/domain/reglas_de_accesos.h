#pragma once
// What the external-access screens read from a link map without GTK: the
// state of a chat's access row, the state and options of one of the user's
// own links, and the rows of a group's agents with their removal texts.

#include <optional>
#include <string>
#include <vector>

#include "core/utils/json.h"
#include "features/workspace/presentation/util/fechas.h"

namespace zavilo::agentes {

// --- a chat's external access row ---

// The row's title: the label, or "Acceso".
std::string tituloDeAcceso(const Json& link);
bool accesoCerrado(const Json& link);  // "status" is "closed"
bool enLinea(const Json& link);        // "online" is exactly true
// "Cerrado", "En línea", "No está del otro lado" and the last time seen.
std::string estadoDeAcceso(const Json& link, const ZonaHoraria& zona = ZonaHoraria::local());
// The chat's links that are not a personal assistant's, in list order.
std::vector<Json> accesosExternos(const std::vector<Json>& links);
// The revoke dialog's text.
std::string textoDeRevocarAcceso(const Json& link);

// --- the user's own links ---

bool enlaceActivo(const Json& link);    // "status" is "active"
bool enlaceHuerfano(const Json& link);  // its chat no longer exists
// "En línea", "Activo", "Revocado por vos", ... by state and closing reason.
std::string estadoDeEnlace(const Json& link);
// "<chat> · <state>", with " · movido <n>×" after a move.
std::string subtituloDeEnlace(const Json& link);
// The options menu's values in order: "rotar", then "mover" for an orphaned
// link, then "revocar" for an active one.
std::vector<std::string> opcionesDeEnlace(const Json& link);
// A pending claim's subtitle: "Sin canjear" and its chat.
std::string subtituloDePendiente(const Json& claim);
// The answer's "links" and "pendientes" lists; a missing one reads empty.
std::vector<Json> enlacesDe(const Json& respuesta);
std::vector<Json> pendientesDe(const Json& respuesta);

// --- a group's agents ---

// The links whose "status" is "active", in list order.
std::vector<Json> agentesActivos(const std::vector<Json>& links);
// "1 AGENTE", "3 AGENTES".
std::string encabezadoDeAgentes(std::size_t cantidad);
std::string rotuloDeAgente(const Json& link);  // the label, or "Agente"
bool esAsistente(const Json& link);            // "tipo" is "asistente"
bool esMio(const Json& link);                  // "mine" is exactly true
std::optional<std::string> duenoDeAgente(const Json& link);
std::string subtituloDeAgente(const Json& link);
// The removal confirmation's text, by kind and owner.
std::string textoDeSacarAgente(const Json& link);

// --- the agents hub's bots ---

// The active links of the answer's "links" list, copied.
std::vector<Json> botsActivos(const Json& respuesta);
std::string rotuloDeBot(const Json& bot);  // any label as text, "Bot" when absent
std::string letraDeBot(const Json& bot);   // its first character upper-cased, "?" when empty
std::string chatDeBot(const Json& bot);    // "en «<chat>»" or "su chat ya no existe"

}  // namespace zavilo::agentes
