// The user's own profile and account: name and phone, the photo, the free
// info text and deleting the account.

#include <utility>

#include "core/config/api_config.h"
#include "core/utils/utf16.h"
#include "features/workspace/data/workspace_repository.h"
#include "features/workspace/presentation/controllers/fallos_de_accion.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"

namespace zavilo {

// Sends profile changes to the server and copies the user object it answers into the fields the
// screens read. Edits of name, phone and photo share _pedirPerfil, which raises guardandoPerfil
// around the request and passes the answer to _applyMeUpdate. Without a connection, a new name or
// phone and the removal of the photo change only the fields in memory, while choosing a photo does
// nothing. Deleting the account uses the same action runner but changes no profile field here.
void WorkspaceController::_applyMeUpdate(const Json& user) {
  if (!user.is_object()) return;
  // With neither name nor username in the answer the previous profileName stays, whereas a missing
  // phone empties profilePhone.
  if (auto nombre = json::optionalText(user, "name")) {
    profileName = *nombre;
  } else if (auto usuario = json::optionalText(user, "username")) {
    profileName = *usuario;
  }
  profilePhone = json::optionalText(user, "phone").value_or("");
  if (auto usuario = json::optionalText(user, "username")) profileUsername = *usuario;
  // An answer without a photo clears it.
  profileAvatarUrl = json::optionalText(user, "avatarUrl");
  // Must follow the name assignment above, as the letter is worked out from the new profileName.
  profileAvatarChar = _letraDeAvatar(user, profileName);
}

Task<std::optional<std::string>> WorkspaceController::_pedirPerfil(std::function<Task<Json>()> pedir,
                                                                   std::string textoBase) {
  guardandoPerfil = true;
  notifyListeners();
  PedidoDeAccion<Json> pedido;
  pedido.pedir = std::move(pedir);
  pedido.alConfirmar = [this](Json user) { _applyMeUpdate(user); };
  pedido.siFalla("[perfil] ", textoBase, textoBase, Redaccion::delServidor);
  // Taken before the wait: the controller may be gone when the request ends, and then no member
  // may be touched.
  auto vivo = _alive.token();
  std::optional<std::string> fallo = co_await _acciones.primeroElServidor(std::move(pedido), "");
  if (vivo) {
    // Lowered after success and failure alike, since a failure arrives here as text in fallo.
    guardandoPerfil = false;
    notifyListeners();
  }
  co_return fallo;
}

Task<std::optional<std::string>> WorkspaceController::updateProfileInfo(std::optional<std::string> name,
                                                                        std::optional<std::string> phone) {
  if (name) name = std::string(trim(*name));
  if (phone) phone = std::string(trim(*phone));
  if (!conectado()) {
    // Offline, an empty name is ignored so the profile keeps one, but an empty phone is stored and
    // clears the old number.
    if (name && !name->empty()) profileName = *name;
    if (phone) profilePhone = *phone;
    notifyListeners();
    co_return std::nullopt;
  }
  co_return co_await _pedirPerfil([repo = repository, name, phone] { return repo->patchMe(name, phone); },
                                  "No se pudo guardar el perfil");
}

Task<std::optional<std::string>> WorkspaceController::pickAndUploadAvatar(bool camera) {
  if (!conectado() || !_elector) co_return std::nullopt;
  auto elector = _elector;
  auto vivo = _alive.token();
  std::optional<ArchivoElegido> elegido = co_await elector->elegirImagen(
      {camera ? OrigenDeImagen::camara : OrigenDeImagen::galeria, 1024, 1024, 85});
  if (!vivo || !elegido || !elegido->ruta) co_return std::nullopt;
  // Upload and profile change form one request, so guardandoPerfil covers both and a failed upload
  // never reaches patchMe.
  co_return co_await _pedirPerfil(
      [repo = repository, ruta = *elegido->ruta, nombre = elegido->nombre]() -> Task<Json> {
        std::string url = co_await repo->uploadFile(ruta, nombre);
        // The profile keeps a path of this server, never the host.
        const std::string& base = ApiConfig::baseUrl();
        // With the base in front, "<base>/fotos/a.jpg" becomes "/fotos/a.jpg"; a URL that starts
        // otherwise is sent whole.
        if (url.starts_with(base)) url.erase(0, base.size());
        co_return co_await repo->patchMe(std::nullopt, std::nullopt, url);
      },
      "No se pudo subir la foto");
}

Task<std::optional<std::string>> WorkspaceController::removeAvatar() {
  if (!conectado()) {
    profileAvatarUrl.reset();
    notifyListeners();
    co_return std::nullopt;
  }
  co_return co_await _pedirPerfil(
      [repo = repository] { return repo->patchMe(std::nullopt, std::nullopt, std::string()); },
      "No se pudo quitar la foto");
}

Task<std::optional<std::string>> WorkspaceController::eliminarMiCuenta() {
  PedidoDeAccion<void> pedido;
  pedido.pedir = [repo = repository] { return repo->deleteAccount(); };
  pedido.siFalla("[perfil] ", "no se pudo eliminar la cuenta", "No se pudo eliminar la cuenta",
                 Redaccion::delServidor);
  co_return co_await _acciones.primeroElServidor(std::move(pedido), "Sin conexión con el servidor");
}

// A missing and an empty path both give nullopt, so callers need a single test for "no photo".
std::optional<std::string> WorkspaceController::profileAvatarFullUrl() const {
  if (!profileAvatarUrl || profileAvatarUrl->empty()) return std::nullopt;
  return ApiConfig::mediaUrl(*profileAvatarUrl);
}

}  // namespace zavilo
