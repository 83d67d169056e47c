// Delegated access of personal AI agents: accesses by code or by link, the
// approval of an agent's request, the chats an agent may read, redeeming a
// code, and the OAuth authorization server metadata at the well-known path.

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "fake_server/fake_workspace_server.h"
#include "fake_server/route_helpers.h"
#include "fake_server/routes.h"

namespace zavilo::fake {
namespace {

// Ten minutes, or 600,000 ms, added to the clock's time to give `codigoVenceEn`.
constexpr std::int64_t kCodeLifetimeMs = 10 * 60 * 1000;

// Keeps the accesses in memory and answers the routes from them. An access starts as `pendiente`,
// becomes `activo` when its code is redeemed or a pending request is approved, and is marked
// `revocado` rather than removed, so the list also serves as a history. Codes and pending requests
// live in their own maps and are erased once used.
class AgentRoutes {
 public:
  explicit AgentRoutes(FakeWorkspaceServer& server)
      : server_(server), workspace_(server.workspace()), clock_(server.clock()) {
    const std::int64_t now = clock_.nowMs();
    // 86'400'000 ms is one day: this access was made twenty days ago, redeemed a minute later and
    // last used an hour ago.
    accesses_ = Json::array({{{"id", "ag-1"},
                              {"etiqueta", "Claude en la notebook"},
                              {"alcance", {"tablero", "escritura"}},
                              {"estado", "activo"},
                              {"creadoEn", now - 20 * 86'400'000LL},
                              {"canjeadoEn", now - 20 * 86'400'000LL + 60'000},
                              {"ultimoUso", now - 3'600'000},
                              {"clienteHost", "notebook-ana"},
                              {"origen", "link"},
                              {"chats", 1},
                              {"chatsTodos", false},
                              {"chatsDirectos", false}}});
    // A history: one disconnected for lack of use, one whose code expired.
    accesses_.push_back({{"id", "ag-viejo"},
                         {"etiqueta", "Cursor de la oficina"},
                         {"alcance", {"tablero"}},
                         {"estado", "revocado"},
                         {"motivo", "sin_uso"},
                         {"creadoEn", now - 200 * 86'400'000LL},
                         {"canjeadoEn", now - 199 * 86'400'000LL},
                         {"revocadoEn", now - 90 * 86'400'000LL},
                         {"origen", "codigo"}});
    // No handler sets `vencido`, so this seeded record is what lets a client meet that status.
    accesses_.push_back({{"id", "ag-vencido"},
                         {"etiqueta", "Prueba de código"},
                         {"alcance", {"tablero"}},
                         {"estado", "vencido"},
                         {"creadoEn", now - 3 * 86'400'000LL},
                         {"origen", "codigo"}});
    // One chat, in step with the `chats` count of 1 seeded above; saveChats later writes both
    // together.
    chosenChats_["ag-1"] = {"c-producto"};
    // A code made a moment ago for an access still waiting for its agent.
    const std::string waiting = json::text(newAccess("Agente de resúmenes", Json::array({"tablero"}), "codigo"), "id");
    (*accessById(waiting))["codigoVenceEn"] = now + kCodeLifetimeMs;
    // A fixed code, redeemable once and only until the clock has advanced ten minutes.
    codes_["AG-LISTO-1"] = waiting;
    pendingRequests_["PIDE-42"] =
        Json{{"cliente", {{"nombre", "Asistente de escritorio"}, {"host", "pc-oficina"}}}, {"pideEscritura", true}};
    // The form of code a service's page shows: two groups of four.
    pendingRequests_["WXYZ-2345"] = Json{{"cliente", {{"nombre", "ChatGPT"}, {"host", "chatgpt.com"}}}};
    server.kept().keep("agentes", {KeptState::field("accesos", accesses_), KeptState::field("chats", chosenChats_),
                                   KeptState::field("codigos", codes_), KeptState::field("pedidos", pendingRequests_)});
  }

  // Returns the whole array, revoked and expired records included.
  FakeResponse list(const FakeRequest&) { return FakeResponse::ok(Json{{"accesos", accesses_}}); }

  FakeResponse create(const FakeRequest& request) {
    const std::string etiqueta = json::text(request.json, "etiqueta");
    if (etiqueta.empty()) return FakeResponse::error(422, "Falta el nombre del agente");
    // Exactly `link` picks the link way, which answers with an address at once; another value
    // makes a one-time code.
    const bool link = json::text(request.json, "modo") == "link";
    Json access = newAccess(etiqueta, request.json.contains("alcance") ? request.json["alcance"] : Json::array(),
                            link ? "link" : "codigo");
    if (link) return FakeResponse::ok(Json{{"acceso", access}, {"link", linkOf(access)}});
    // The suffix is the clock's last four digits without padding: 1'700'000'012'345 ms gives 2345,
    // while a time ending in 0007 gives just 7.
    const std::string code = "AG-" + workspace_.newId("") + "-" + std::to_string(clock_.nowMs() % 10'000);
    // `access` is a copy, so the stored record is fetched to receive the expiry; the answer is
    // then built from that record and includes it.
    Json* stored = accessById(json::text(access, "id"));
    (*stored)["codigoVenceEn"] = clock_.nowMs() + kCodeLifetimeMs;
    codes_[code] = json::text(access, "id");
    return FakeResponse::ok(Json{{"acceso", *stored}, {"codigo", code}, {"venceEn", (*stored)["codigoVenceEn"]}});
  }

  // The version is part of the address linkOf builds, so raising it yields a new link: `ag-7` at
  // version 2 goes from an ending of `ag-7-2` to `ag-7-3`. Accesses made by code or approval have
  // no link and get a 409.
  FakeResponse rotate(const FakeRequest& request) {
    Json* access = accessById(request.params.at("id"));
    if (!access) return notFound("ese agente");
    if (json::text(*access, "origen") != "link") return FakeResponse::error(409, "Ese agente no se conectó por link");
    (*access)["linkVersion"] = json::integer(*access, "linkVersion") + 1;
    return FakeResponse::ok(Json{{"acceso", *access}, {"link", linkOf(*access)}});
  }

  // Marks the record and leaves it in the list. Repeating the call succeeds and moves `revocadoEn`
  // to the later time.
  FakeResponse revoke(const FakeRequest& request) {
    Json* access = accessById(request.params.at("id"));
    if (!access) return notFound("ese agente");
    (*access)["estado"] = "revocado";
    (*access)["revocadoEn"] = clock_.nowMs();
    return FakeResponse::ok(Json{{"acceso", *access}});
  }

  // A partial update: keys missing from the body leave their fields as they were.
  FakeResponse change(const FakeRequest& request) {
    Json* access = accessById(request.params.at("id"));
    if (!access) return notFound("ese agente");
    if (request.json.contains("escritura")) {
      // The scope is rebuilt rather than edited, so `tablero` is always in it: with `escritura`
      // false, a scope of both words shrinks to `tablero` alone.
      Json alcance = Json::array({"tablero"});
      if (json::flag(request.json, "escritura")) alcance.push_back("escritura");
      (*access)["alcance"] = alcance;
    }
    for (const char* key : {"chatsTodos", "chatsDirectos"}) {
      if (request.json.contains(key)) (*access)[key] = json::flag(request.json, key);
    }
    return FakeResponse::ok(Json{{"acceso", *access}});
  }

  FakeResponse chats(const FakeRequest& request) {
    const std::string id = request.params.at("id");
    if (!accessById(id)) return notFound("ese agente");
    // Indexing creates an empty list for an access with no choice yet, which then shows no chat as
    // chosen. The check above keeps unknown ids from gaining an entry.
    const auto& chosen = chosenChats_[id];
    Json list = Json::array();
    for (const Json& chat : workspace_.chats) {
      // The list is built from the chats of the user asking; the access itself only decides what
      // is marked as chosen.
      if (!isMemberOf(chat, request.userId)) continue;
      const std::string chatId = json::text(chat, "id");
      // A chat without `agentesPermitidos` counts as allowed. `permitido` and `elegido` are worked
      // out separately, so a chosen chat can still show as not allowed. A chat without a last
      // message time gets null.
      Json entry{{"id", chatId},
                 {"nombre", chat["name"]},
                 {"tipo", json::flag(chat, "isGroup") ? "grupo" : "directo"},
                 {"fijado", chat.contains("pinnedAt") && !chat["pinnedAt"].is_null()},
                 {"ultimoMensajeAt", chat.contains("lastMessageAtMs") ? chat["lastMessageAtMs"] : Json()},
                 {"permitido", !chat.contains("agentesPermitidos") || json::flag(chat, "agentesPermitidos")},
                 {"elegido", std::find(chosen.begin(), chosen.end(), chatId) != chosen.end()}};
      list.push_back(std::move(entry));
    }
    return FakeResponse::ok(Json{{"chats", std::move(list)}});
  }

  FakeResponse saveChats(const FakeRequest& request) {
    Json* access = accessById(request.params.at("id"));
    if (!access) return notFound("ese agente");
    const Json* ids = json::find(request.json, "chatIds");
    // Checked before anything is written, so a bad body leaves the earlier choice intact. An empty
    // array is valid: it clears the choice and sets the count to 0.
    if (!ids || !ids->is_array()) return FakeResponse::error(422, "Faltan los chats");
    chosenChats_[request.params.at("id")] = json::textList(request.json, "chatIds");
    (*access)["chats"] = ids->size();
    return FakeResponse::ok();
  }

  // Looking leaves the request pending, so approve or reject can follow with the same code.
  FakeResponse seeRequest(const FakeRequest& request) {
    auto pending = pendingRequests_.find(json::text(request.json, "codigo"));
    if (pending == pendingRequests_.end()) return notFound("ese pedido de conexión");
    return FakeResponse::ok(Json{{"solicitud", pending->second}});
  }

  FakeResponse approve(const FakeRequest& request) {
    auto pending = pendingRequests_.find(json::text(request.json, "codigo"));
    if (pending == pendingRequests_.end()) return notFound("ese pedido de conexión");
    // The scope comes from the approval's own body, not from what the agent asked for: `PIDE-42`
    // wants to write, yet approving it with `escritura` false grants `tablero` alone.
    Json alcance = Json::array({"tablero"});
    if (json::flag(request.json, "escritura")) alcance.push_back("escritura");
    Json access = newAccess(json::text(pending->second["cliente"], "nombre"), alcance, "oauth");
    // Looked up after newAccess, which stores the record as `pendiente`; approval makes it active
    // directly, with no code to redeem.
    Json* stored = accessById(json::text(access, "id"));
    (*stored)["estado"] = "activo";
    (*stored)["clienteHost"] = pending->second["cliente"]["host"];
    // Erased only after the client's name and host were read, since erasing invalidates `pending`.
    // A second approval with the same code then finds nothing.
    pendingRequests_.erase(pending);
    return FakeResponse::ok(Json{{"acceso", *stored}});
  }

  FakeResponse reject(const FakeRequest& request) {
    // The map's erase returns how many entries went, so 0 means an unknown code. No access record
    // is made for a rejected request.
    if (!pendingRequests_.erase(json::text(request.json, "codigo"))) return notFound("ese pedido de conexión");
    return FakeResponse::ok();
  }

  FakeResponse redeem(const FakeRequest& request) {
    auto code = codes_.find(json::text(request.json, "codigo"));
    if (code == codes_.end()) return FakeResponse::error(410, "El código no existe o ya se usó");
    // Read through the iterator before the next line erases the entry.
    Json* access = accessById(code->second);
    // Erased before the expiry test, so a late attempt uses the code up too: the first answer says
    // it expired, the next that it does not exist or was used.
    codes_.erase(code);
    // The expiry instant itself is too late: a code made at 1'000'000 ms expires at 1'600'000, so
    // 1'599'999 still works and 1'600'000 does not.
    if (!access || json::integer(*access, "codigoVenceEn") <= clock_.nowMs())
      return FakeResponse::error(410, "El código venció");
    (*access)["estado"] = "activo";
    (*access)["canjeadoEn"] = clock_.nowMs();
    return FakeResponse::ok(Json{{"llave", "zk_" + json::text(*access, "id") + "_" + workspace_.newId("k")}});
  }

  FakeResponse metadata(const FakeRequest&) {
    // Endpoints are built on the server's own base address, so a client that follows them comes
    // back to this server.
    const std::string base = server_.baseUrl();
    return FakeResponse::ok(Json{{"issuer", base},
                                 {"authorization_endpoint", base + "/oauth/authorize"},
                                 {"token_endpoint", base + "/oauth/token"},
                                 {"response_types_supported", {"code"}}});
  }

 private:
  // Stores one copy and returns another, so edits to the returned value do not reach `accesses_`;
  // callers that go on editing fetch the record by id. A scope that is not an array becomes an
  // empty one.
  Json newAccess(const std::string& etiqueta, const Json& alcance, const char* origen) {
    Json access{{"id", workspace_.newId("ag-")},
                {"etiqueta", etiqueta},
                {"alcance", alcance.is_array() ? alcance : Json::array()},
                {"estado", "pendiente"},
                {"creadoEn", clock_.nowMs()},
                {"origen", origen},
                {"chats", 0},
                {"chatsTodos", false},
                {"chatsDirectos", false}};
    accesses_.push_back(access);
    return access;
  }

  std::string linkOf(const Json& access) const {
    return server_.baseUrl() + "/agente/" + json::text(access, "id") + "-" +
           std::to_string(json::integer(access, "linkVersion"));
  }

  // The pointer leads into `accesses_`, so writing through it changes the stored record. Adding an
  // access may move the elements, so fetch it after newAccess, not before.
  Json* accessById(const std::string& id) {
    for (Json& access : accesses_) {
      if (json::text(access, "id") == id) return &access;
    }
    return nullptr;
  }

  FakeWorkspaceServer& server_;
  FakeWorkspace& workspace_;
  Clock& clock_;
  Json accesses_;
  std::map<std::string, std::vector<std::string>> chosenChats_;  // access id → chat ids
  std::map<std::string, std::string> codes_;                     // one-time code → access id
  std::map<std::string, Json> pendingRequests_;                  // code typed by the user → request
};

}  // namespace

void registerAgentRoutes(FakeWorkspaceServer& server) {
  // The routes share one instance, so a code issued by create is found by redeem.
  auto agents = std::make_shared<AgentRoutes>(server);
  auto add = routesOf(server.routes(), agents);
  add("GET", "/api/me/agentes", &AgentRoutes::list);
  add("POST", "/api/me/agentes", &AgentRoutes::create);
  add("POST", "/api/me/agentes/{id}/link", &AgentRoutes::rotate);
  add("DELETE", "/api/me/agentes/{id}", &AgentRoutes::revoke);
  add("PATCH", "/api/me/agentes/{id}", &AgentRoutes::change);
  add("GET", "/api/me/agentes/{id}/chats", &AgentRoutes::chats);
  add("PUT", "/api/me/agentes/{id}/chats", &AgentRoutes::saveChats);
  add("POST", "/api/me/agentes/solicitud", &AgentRoutes::seeRequest);
  add("POST", "/api/me/agentes/aprobar", &AgentRoutes::approve);
  add("POST", "/api/me/agentes/rechazar", &AgentRoutes::reject);
  add("POST", "/api/agente-delegado/canjear", &AgentRoutes::redeem);
  // Open, as a client reads this metadata before it holds a credential.
  add("GET", "/.well-known/oauth-authorization-server", &AgentRoutes::metadata, Access::open);
  // What an external link's program sends through the desktop's agent bridge,
  // with the link's credential as the bearer; tests read the requests back.
  for (const char* path : {"/api/links/typing", "/api/links/messages", "/api/links/read"}) {
    // A non-empty bearer is enough for an OK and is not matched to an access; a missing or empty
    // one gets 401.
    server.routes().add("POST", path, Access::open, [](FakeRequest& request) {
      return request.bearer && !request.bearer->empty() ? FakeResponse::ok()
                                                         : FakeResponse::error(401, "Falta la credencial del enlace");
    });
  }
}

}  // namespace zavilo::fake
