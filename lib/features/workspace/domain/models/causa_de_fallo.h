#pragma once
// Why a send failed, as the user is told: the cause kept under "falloCausa"
// (with the server's own reason under "falloMotivo") and the sentence that
// explains it.

#include <optional>
#include <string>
#include <string_view>

#include "core/utils/json.h"
#include "features/workspace/domain/models/fallo_de_envio.h"

namespace zavilo {

// The causes, in their fixed order; stored as the member name.
enum class CausaDeFallo { sinInternet, sinServidor, textoMuyLargo, yaNoEsMiembro, bloqueo, archivo, rechazado, desconocido };

// The member name stored in "falloCausa".
std::string_view wireCode(CausaDeFallo causa);

// Writes "falloCausa"; writes the trimmed reason as "falloMotivo" when it is
// not blank, otherwise removes it.
void anotarCausa(Json& message, CausaDeFallo causa, std::optional<std::string_view> motivo);

// Removes "falloCausa" and "falloMotivo".
void borrarCausa(Json& message);

// The stored cause when it names one; otherwise the cause its code implies.
CausaDeFallo causaDeFalloDe(const Json& message);

// The cause a failure code implies; `texto` is the failure text, which
// decides for a refusal.
CausaDeFallo causaDeCodigo(std::optional<CodigoDeFallo> codigo, std::optional<std::string_view> texto);

// The cause a server's refusal text implies, in any letter case.
CausaDeFallo causaDeMotivoDelServer(std::optional<std::string_view> texto);

// The sentence that explains a failed message.
std::string fraseDeFalloDe(const Json& message);

// The sentence of a cause; a non-blank reason is quoted where the cause has
// a form for it.
std::string fraseDeFallo(CausaDeFallo causa, std::optional<std::string_view> motivo = std::nullopt);

}  // namespace zavilo
