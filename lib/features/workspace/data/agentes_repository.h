#pragma once
// What the agent screens need of the server to give personal AI agents
// delegated access: by a one-time code, by a connection link, or by
// approving a request an agent started with a code. The screens depend on
// this interface; `HttpAgentesRepository` is its REST implementation.

#include <optional>
#include <string>
#include <vector>

#include "core/runtime/task.h"
#include "features/workspace/domain/models/acceso_delegado.h"
#include "features/workspace/domain/models/chat_elegible.h"
#include "features/workspace/domain/models/solicitud_de_conexion.h"

namespace zavilo {

class AgentesRepository {
 public:
  virtual ~AgentesRepository() = default;

  virtual Task<std::vector<AccesoDelegado>> listar() = 0;
  // A new access and the one-time code the agent redeems.
  virtual Task<CodigoDeAgente> crear(std::string etiqueta, bool escritura) = 0;
  // A new access with a connection link, always with board scope.
  virtual Task<LinkDeAgente> crearConLink(std::string etiqueta, bool escritura) = 0;
  virtual Task<LinkDeAgente> rotarLink(std::string id) = 0;
  virtual Task<AccesoDelegado> revocar(std::string id) = 0;
  virtual Task<AccesoDelegado> cambiarPermiso(std::string id, bool escritura) = 0;
  // Each flag only when given.
  virtual Task<AccesoDelegado> cambiarChats(std::string id, std::optional<bool> chatsTodos,
                                            std::optional<bool> chatsDirectos = std::nullopt) = 0;
  virtual Task<std::vector<ChatElegible>> chatsDelAgente(std::string id) = 0;
  virtual Task<> guardarChatsDelAgente(std::string id, std::vector<std::string> chatIds) = 0;
  virtual Task<SolicitudDeConexion> verSolicitud(std::string codigo) = 0;
  virtual Task<AccesoDelegado> aprobarConexion(std::string codigo, bool escritura) = 0;
  virtual Task<> rechazarConexion(std::string codigo) = 0;
  // Redeems a code on the user's side: the credential to hand to the agent.
  virtual Task<std::string> canjear(std::string codigo) = 0;
  // Whether the server publishes OAuth authorization server metadata; false
  // for any failure.
  virtual Task<bool> conexionPorUrlDisponible() = 0;
};

}  // namespace zavilo
