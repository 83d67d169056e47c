/*
 * Turns every operation on delegated agents into one HTTP request through the shared ApiClient and
 * reads the JSON answer into typed records. Arguments become a JSON body or fill a path, an expect
 * helper awaits the request, and the answer readers pick out the named field and convert it. The
 * object holds only a reference to the client, so the client must outlive the tasks started here.
 * Strings and lists are taken by value because a coroutine may resume after its caller's own
 * copies are gone.
 */
#include "features/workspace/data/http_agentes_repository.h"

#include "core/network/api_client.h"
#include "features/workspace/data/answer_reading.h"
#include "features/workspace/data/rest_calls.h"
#include "features/workspace/data/rest_path.h"

namespace zavilo {
namespace {

// Shared by the listing (GET) and both ways of creating (POST). Paths that carry an id are written
// out as templates for restPath.
constexpr const char* kAgentes = "/api/me/agentes";

// The "acceso" map of an answer, read as an access.
Task<AccesoDelegado> expectAcceso(Task<Json> request) {
  // Revoking, both patches and the approval end here, so each returns the access as the server
  // answered it, not one pieced together from the arguments.
  Json answer = co_await expectAny(std::move(request));
  co_return answer::requireRecord(AccesoDelegado::fromMap(answer::requireMapAt(answer, "acceso")), "el acceso");
}

// Reads the record from the top level of the answer, where expectAcceso looks under a key.
// Creating and rotating a link share it.
Task<LinkDeAgente> expectLink(Task<Json> request) {
  Json answer = co_await expectMap(std::move(request));
  co_return answer::requireRecord(LinkDeAgente::fromMap(answer), "el link del agente");
}

}  // namespace

Task<std::vector<AccesoDelegado>> HttpAgentesRepository::listar() {
  Json answer = co_await expectAny(api_.get(kAgentes));
  co_return answer::recordsOf(answer::requireMapListAt(answer, "accesos"), &AccesoDelegado::fromMap, "un acceso");
}

Task<CodigoDeAgente> HttpAgentesRepository::crear(std::string etiqueta, bool escritura) {
  Json body{{"etiqueta", std::move(etiqueta)}};
  // Without write access the key is left out, not sent as an empty list: the body is then just
  // {"etiqueta": ...}.
  if (escritura) body["alcance"] = Json::array({"escritura"});
  Json answer = co_await expectMap(api_.post(kAgentes, std::move(body)));
  co_return answer::requireRecord(CodigoDeAgente::fromMap(answer), "el código del agente");
}

// Posts to the same path as crear; "modo" tells the two requests apart, and here "alcance" is
// always sent.
Task<LinkDeAgente> HttpAgentesRepository::crearConLink(std::string etiqueta, bool escritura) {
  Json alcance = Json::array({"tablero"});
  if (escritura) alcance.push_back("escritura");
  Json body{{"etiqueta", std::move(etiqueta)}, {"alcance", std::move(alcance)}, {"modo", "link"}};
  co_return co_await expectLink(api_.post(kAgentes, std::move(body)));
}

Task<LinkDeAgente> HttpAgentesRepository::rotarLink(std::string id) {
  co_return co_await expectLink(api_.post(restPath("/api/me/agentes/{}/link", id)));
}

Task<AccesoDelegado> HttpAgentesRepository::revocar(std::string id) {
  co_return co_await expectAcceso(api_.delete_(restPath("/api/me/agentes/{}", id)));
}

Task<AccesoDelegado> HttpAgentesRepository::cambiarPermiso(std::string id, bool escritura) {
  Json body{{"escritura", escritura}};
  co_return co_await expectAcceso(api_.patch(restPath("/api/me/agentes/{}", id), std::move(body)));
}

Task<AccesoDelegado> HttpAgentesRepository::cambiarChats(std::string id, std::optional<bool> chatsTodos,
                                                         std::optional<bool> chatsDirectos) {
  // Starts as an empty object because a default Json is null: with neither flag given, the body is
  // still {}.
  Json body = Json::object();
  // Tests whether the flag was given, not its value: chatsTodos = false with no chatsDirectos
  // sends {"chatsTodos": false}.
  if (chatsTodos) body["chatsTodos"] = *chatsTodos;
  if (chatsDirectos) body["chatsDirectos"] = *chatsDirectos;
  co_return co_await expectAcceso(api_.patch(restPath("/api/me/agentes/{}", id), std::move(body)));
}

Task<std::vector<ChatElegible>> HttpAgentesRepository::chatsDelAgente(std::string id) {
  Json answer = co_await expectAny(api_.get(restPath("/api/me/agentes/{}/chats", id)));
  co_return answer::recordsOf(answer::requireMapListAt(answer, "chats"), &ChatElegible::fromMap, "un chat");
}

Task<> HttpAgentesRepository::guardarChatsDelAgente(std::string id, std::vector<std::string> chatIds) {
  // An empty list is sent too, as "chatIds": [].
  Json body{{"chatIds", std::move(chatIds)}};
  co_await expectSuccess(api_.put(restPath("/api/me/agentes/{}/chats", id), std::move(body)));
}

// The code travels in the body of a POST, although this only asks for data, and so stays out of
// the URL.
Task<SolicitudDeConexion> HttpAgentesRepository::verSolicitud(std::string codigo) {
  Json body{{"codigo", std::move(codigo)}};
  Json answer = co_await expectAny(api_.post("/api/me/agentes/solicitud", std::move(body)));
  co_return answer::requireRecord(SolicitudDeConexion::fromMap(answer::requireMapAt(answer, "solicitud")),
                                  "la solicitud");
}

Task<AccesoDelegado> HttpAgentesRepository::aprobarConexion(std::string codigo, bool escritura) {
  // Unlike in crear, "escritura" is sent as a boolean whether true or false.
  Json body{{"codigo", std::move(codigo)}, {"escritura", escritura}};
  co_return co_await expectAcceso(api_.post("/api/me/agentes/aprobar", std::move(body)));
}

Task<> HttpAgentesRepository::rechazarConexion(std::string codigo) {
  Json body{{"codigo", std::move(codigo)}};
  co_await expectSuccess(api_.post("/api/me/agentes/rechazar", std::move(body)));
}

Task<std::string> HttpAgentesRepository::canjear(std::string codigo) {
  Json body{{"codigo", std::move(codigo)}};
  Json answer = co_await expectAny(api_.post("/api/agente-delegado/canjear", std::move(body)));
  co_return answer::requireTextForm(answer, "llave");
}

Task<bool> HttpAgentesRepository::conexionPorUrlDisponible() {
  Json answer;
  try {
    answer = co_await api_.get("/.well-known/oauth-authorization-server");
  } catch (...) {
    // Connection by URL is only offered where the probe plainly succeeds.
    co_return false;
  }
  // A successful answer is not enough: a missing or null "authorization_endpoint" also gives
  // false.
  const Json* endpoint = json::find(answer, "authorization_endpoint");
  co_return endpoint && !endpoint->is_null();
}

}  // namespace zavilo
