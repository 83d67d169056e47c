#pragma once
// What the right panel and the workspace's small action dialogs decide, kept
// apart from their widgets: which view the panel shows, its counts and
// texts, the message-information summary and when a receipt concerns it, the
// report reasons, the wallpaper swatches and values, the member choice of a
// new group, the new-contact check and the keyboard shortcuts of the help.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/utils/json.h"

namespace zavilo {

// --- right panel ---

// What the panel shows for the active chat.
enum class VistaDelPanel { contacto, infoDelGrupo, detalleDeTarea, listaDeTareas };
VistaDelPanel vistaDelPanel(const Json& chat, const std::string& modo, bool hayTareaElegida);

std::string tituloDeTareas(std::size_t visibles);  // "TAREAS · 3" or "TAREAS"
std::string textoDeMiembros(std::size_t cantidad);  // "1 miembro" or "<n> miembros"
// The contact of a direct chat's other person: the one whose "id" is the
// person's user id when that is known (two contacts may share a name), else
// the first whose "name" is the chat's `nombre`; null when none is.
const Json* contactoDelChat(const std::vector<Json>& contactos, const std::optional<std::string>& idDelOtro,
                            const std::string& nombre);
// Where a tapped visible task sits among all the chat's tasks (equal "id"),
// else its place among the visible ones.
int indiceDeTarea(const std::vector<Json>& todas, const std::vector<Json>& visibles, std::size_t visible);
// The toast title of a failed close: "deleted", "completed" or reopening.
std::string tituloDeFalloAlCerrar(const std::optional<std::string>& estado);
// "Bloquear a <name>" or "Desbloquear a <name>".
std::string textoDeBloqueo(bool bloqueado, const std::string& nombre);

// --- message information ---

// Only the user's own, sent, living, non-system messages with an id.
bool puedeVerInfoDeMensaje(const Json& message);
struct ResumenDeMensaje {
  std::optional<std::string> icono;  // an icon name, none for plain text
  std::string texto;                 // never empty: "Mensaje" stands in
};
ResumenDeMensaje resumenDeMensaje(const Json& message);
// Whether the last receipt event asks the sheet of (chat, message) to reload.
bool acuseLeConcierne(const std::optional<Json>& evento, const std::string& chatId, const std::string& messageId);
std::string textoSinEntregados(bool alguienLeyo);

// --- report ---

struct MotivoDeDenuncia {
  std::string codigo;
  std::string etiqueta;
};
const std::vector<MotivoDeDenuncia>& motivosDeDenuncia();
// The message's non-blank "sender", else "esta persona".
std::string nombreParaDenuncia(const Json& message);

// --- chat wallpaper ---

struct MuestraDeFondo {
  std::string clave;
  std::optional<std::uint32_t> color;  // none: the theme's page background
  std::string etiqueta;                // the key, first letter upper-cased
};
const std::vector<MuestraDeFondo>& muestrasDeFondo();
// What a swatch stores: none for "predeterminado", else the colour's key.
std::optional<Json> valorDeFondo(const std::string& clave);
std::string tituloDeFondo(bool general);
std::string explicacionDeFondo(bool general);

// --- new group and new contact ---

// The members ticked in the new-group dialog by contact key (the contact's
// id, its name only when it has none), in the order they were ticked: two
// contacts who share a name are two people, ticked apart.
class EleccionDeMiembros {
 public:
  void alternar(const std::string& clave);
  bool elegido(const std::string& clave) const;
  const std::vector<std::string>& claves() const { return claves_; }

 private:
  std::vector<std::string> claves_;
};
// The group's trimmed name, or none when blank.
std::optional<std::string> nombreDeGrupo(const std::string& escrito);
std::string avisoDeGrupoCreado(const std::string& nombre);
// The new contact's three trimmed texts, or none when the name or phone is blank.
struct NuevoContacto {
  std::string nombre;
  std::string telefono;
  std::string bio;
};
std::optional<NuevoContacto> nuevoContacto(const std::string& nombre, const std::string& telefono,
                                           const std::string& bio);

// --- help ---


}  // namespace zavilo
