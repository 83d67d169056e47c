#pragma once
// What the personal-agent screens decide without GTK: the agent's name and
// the approval code as the forms accept them, the one-time code's countdown,
// the terminal command that carries a key, and the texts of an access's
// chats and usage.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "features/workspace/domain/models/acceso_delegado.h"
#include "features/workspace/presentation/util/fechas.h"

namespace zavilo::agentes {

// The agents guide page, opened in the browser.
inline constexpr const char* kGuiaDeAgentes = "https://zavilo.app/guia/agentes";

// The longest name, in UTF-16 units.
inline constexpr std::size_t kLargoDeEtiqueta = 60;

// The name without surrounding white space.
std::string etiquetaLimpia(std::string_view texto);
// 1 to 60 UTF-16 units once trimmed.
bool etiquetaValida(std::string_view texto);

// Exactly 8 ASCII letters or digits once everything else is left out.
bool codigoCompleto(std::string_view texto);
// What is sent: the field's text, trimmed and otherwise as typed.
std::string codigoParaEnviar(std::string_view texto);

// Milliseconds left until `venceEn`; 0 once under one.
std::int64_t restante(std::int64_t venceEn, std::int64_t ahora);
// "Vence en 9:59" (seconds rounded up, minutes unpadded), or "Venció".
std::string cuentaRegresiva(std::int64_t restanteMs);

// The MCP endpoint under the API base URL.
std::string direccionMcp(std::string_view baseUrl);
// Whether a key may go into a shell line as it is: [A-Za-z0-9._~-] only.
bool llaveSegura(std::string_view llave);
// The command that registers the endpoint with the key in Claude Code;
// none when the key holds anything outside the safe set, so nothing the
// server sends can turn into more shell than a header.
std::optional<std::string> comandoClaudeCode(std::string_view llave, std::string_view baseUrl);

// The detail's chats row: "Leer 2 chats elegidos y escribir ahí", ...
std::string textoDeChats(const AccesoDelegado& acceso);
// The hub's chats chip: "Todos los chats", "Sin chats · Elegir", "1 chat", ...
std::string etiquetaDeChats(const AccesoDelegado& acceso);
// The hub card's usage text: "<host> · " and the moment of last use, or
// "sin usar todavía".
std::string textoDeUso(const AccesoDelegado& acceso, Instante ahora,
                       const ZonaHoraria& zona = ZonaHoraria::local());
// A connect-sheet row's subtitle: state, host, permission and last use.
std::string subtituloDeFila(const AccesoDelegado& acceso, Instante ahora,
                            const ZonaHoraria& zona = ZonaHoraria::local());
// «Ana (Claude)», with "Tu nombre" for an empty name.
std::string ejemploDeFirma(std::string_view nombreDelUsuario);
// The toast after choosing chats: "No lee ningún chat", "Lee 1 chat", ...
std::string avisoDeChatsElegidos(std::int64_t cantidad);

// "No se pudo ..." texts are the error toasts of these screens.
bool esAvisoDeError(std::string_view texto);

}  // namespace zavilo::agentes
