#pragma once
// `AgentesRepository` over REST, under "/api/me/agentes". Failures become
// `ApiException` (the probe of connection by URL never fails); an answer of
// the wrong shape fails with `MalformedAnswer`.

#include "features/workspace/data/agentes_repository.h"

namespace zavilo {

class ApiClient;

class HttpAgentesRepository : public AgentesRepository {
 public:
  explicit HttpAgentesRepository(ApiClient& api) : api_(api) {}

  Task<std::vector<AccesoDelegado>> listar() override;
  // "etiqueta"; "alcance": ["escritura"] only with write access.
  Task<CodigoDeAgente> crear(std::string etiqueta, bool escritura) override;
  // "etiqueta", "alcance" (["tablero"] or ["tablero", "escritura"]), "modo": "link".
  Task<LinkDeAgente> crearConLink(std::string etiqueta, bool escritura) override;
  Task<LinkDeAgente> rotarLink(std::string id) override;
  Task<AccesoDelegado> revocar(std::string id) override;
  Task<AccesoDelegado> cambiarPermiso(std::string id, bool escritura) override;
  Task<AccesoDelegado> cambiarChats(std::string id, std::optional<bool> chatsTodos,
                                    std::optional<bool> chatsDirectos = std::nullopt) override;
  Task<std::vector<ChatElegible>> chatsDelAgente(std::string id) override;
  Task<> guardarChatsDelAgente(std::string id, std::vector<std::string> chatIds) override;
  Task<SolicitudDeConexion> verSolicitud(std::string codigo) override;
  Task<AccesoDelegado> aprobarConexion(std::string codigo, bool escritura) override;
  Task<> rechazarConexion(std::string codigo) override;
  Task<std::string> canjear(std::string codigo) override;
  Task<bool> conexionPorUrlDisponible() override;

 private:
  ApiClient& api_;
};

}  // namespace zavilo
