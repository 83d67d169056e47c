// Rows of the personal board and agents repositories.

#include "unit/repositories/endpoint_table.h"

namespace zavilo::testing {
namespace {

// Builds a table of rows, one per case, for the personal board and the delegated agents. A row
// ties a repository call to the verb, path, query and body written beside it, then to a check on
// the JSON that the call's result was turned into. The helpers below flatten domain objects into
// small JSON values so that a check can compare them directly. Names in braces within a path match
// the members of Ids that the call reads. The checks here judge the returned value alone and leave
// the workspace argument unnamed.
constexpr std::int64_t kNow = 1'700'000'000'000;

// Shared check for rows whose call has no value to show, where the result must be JSON null. It
// proves nothing about stored state, so in those rows the request text carries the weight.
void nothingReturned(const Json& result, fake::FakeWorkspace&) { EXPECT_TRUE(result.is_null()); }

// The task is taken by value so that it lives in the coroutine frame. The rows pass a temporary,
// and a reference to it would dangle if this coroutine were still suspended when the row's lambda
// returned. The other coroutine helpers below follow the same rule.
Task<Json> columna(Task<ColumnaPropia> task) {
  ColumnaPropia read = co_await task;
  co_return Json{{"id", read.id}, {"nombre", read.nombre}, {"color", read.color}};
}

// The "escribe" key comes from puedeEscribir() rather than from the raw scope list, so rows using
// this helper also exercise how the model derives the write permission.
Task<Json> acceso(Task<AccesoDelegado> task) {
  AccesoDelegado read = co_await task;
  co_return Json{{"id", read.id}, {"estado", read.estado}, {"escribe", read.puedeEscribir()}};
}

// The id and origin sit in the nested acceso, while the link is a field beside it. Flattening them
// puts the three under one level for the checks.
Task<Json> link(Task<LinkDeAgente> task) {
  LinkDeAgente read = co_await task;
  co_return Json{{"id", read.acceso.id}, {"origen", read.acceso.origen}, {"link", read.link}};
}

// Reduces the code to whether it is non-empty. The other values are predictable, so a row can
// compare the whole object without knowing which code was issued.
Task<Json> codigo(Task<CodigoDeAgente> task) {
  CodigoDeAgente read = co_await task;
  co_return Json{{"estado", read.acceso.estado},
                 {"alcance", read.acceso.alcance},
                 {"venceEn", read.venceEn},
                 {"conCodigo", !read.codigo.empty()}};
}

}  // namespace

// Row order is name, call, verb, path, query, body, check. A body of std::nullopt and a body of
// "{}" are different expectations: deleting a column has no body, while editing one with no
// changes still sends an empty object.
std::vector<Endpoint> boardAndAgentEndpoints() {
  return {
      {"cargarMiTablero",
       [](Repositories& r, const Ids&) {
         // An empty optional becomes JSON null, so a missing board fails the comparison below
         // instead of being dereferenced. Columns shrink to a count and the states to a presence
         // flag, while both placement maps are kept whole.
         return rendered(r.miTablero.cargar(), [](const std::optional<MiTablero>& tablero) {
           if (!tablero) return Json();
           return Json{{"columnas", tablero->columnas.size()},
                       {"ubicaciones", tablero->ubicaciones},
                       {"colocacion", tablero->colocacion},
                       {"porEstado", tablero->estados.has_value()}};
         });
       },
       "GET", "/api/me/tablero", "", std::nullopt,
       [](const Json& tablero, fake::FakeWorkspace&) {
         // The comparison covers the whole object, so one extra placement would fail it as surely
         // as a missing one. The inner pair {"t-102", "mt-hoy"} starts with a string, which makes
         // the JSON library build an object with one key instead of a nested array.
         EXPECT_EQ(tablero, (Json{{"columnas", 2},
                                  {"ubicaciones", {{"t-102", "mt-hoy"}}},
                                  {"colocacion", {{"t-101", "me activa"}}},
                                  {"porEstado", true}}));
       }},
      {"crearColumnaPropia",
       [](Repositories& r, const Ids&) { return columna(r.miTablero.crear("Próxima semana", "#43A047")); }, "POST",
       "/api/me/tablero/columnas", "", R"({"nombre":"Próxima semana","color":"#43A047"})",
       [](const Json& read, fake::FakeWorkspace&) {
         EXPECT_EQ(read["nombre"], "Próxima semana");
         EXPECT_EQ(read["color"], "#43A047");
       }},
      {"crearEnEstado",
       [](Repositories& r, const Ids&) {
         // Uses the same path as the row above; the body tells the two apart. Here "estado" is
         // sent and no "color" key appears, even though the column read back still has a color
         // field.
         return columna(r.miTablero.crearEnEstado("Bloqueadas", TaskWorkflow::active));
       },
       "POST", "/api/me/tablero/columnas", "", R"({"nombre":"Bloqueadas","estado":"active"})",
       [](const Json& read, fake::FakeWorkspace&) { EXPECT_EQ(read["nombre"], "Bloqueadas"); }},
      {"editarWithNothing", [](Repositories& r, const Ids& id) { return asJson(r.miTablero.editar(id.ownColumn.raw)); },
       "PATCH", "/api/me/tablero/columnas/{ownColumn}", "", "{}", nothingReturned},
      {"editarTheName",
       [](Repositories& r, const Ids& id) { return asJson(r.miTablero.editar(id.ownColumn.raw, "Hoy mismo")); },
       "PATCH", "/api/me/tablero/columnas/{ownColumn}", "", R"({"nombre":"Hoy mismo"})", nothingReturned},
      {"pasarAEstado",
       [](Repositories& r, const Ids& id) {
         // Shares its verb and path shape with the edit rows but targets the state column and
         // sends "estado" alone, without a name.
         return asJson(r.miTablero.pasarAEstado(id.stateColumn.raw, TaskWorkflow::pending));
       },
       "PATCH", "/api/me/tablero/columnas/{stateColumn}", "", R"({"estado":"pending"})", nothingReturned},
      {"borrar", [](Repositories& r, const Ids& id) { return asJson(r.miTablero.borrar(id.ownColumn.raw)); }, "DELETE",
       "/api/me/tablero/columnas/{ownColumn}", "", std::nullopt, nothingReturned},
      {"borrarHaciaNowhere",
       [](Repositories& r, const Ids& id) { return asJson(r.miTablero.borrarHacia(id.stateColumn.raw, std::nullopt)); },
       "DELETE", "/api/me/tablero/columnas/{stateColumn}", "", std::nullopt, nothingReturned},
      {"borrarHaciaADestinoWithASpace",
       [](Repositories& r, const Ids& id) { return asJson(r.miTablero.borrarHacia(id.stateColumn.raw, "me activa")); },
       "DELETE", "/api/me/tablero/columnas/{stateColumn}", "destino=me%20activa", std::nullopt, nothingReturned},
      {"ordenar",
       [](Repositories& r, const Ids&) {
         // The ids travel in argument order, since that order is the whole message. With no
         // "estado" key the request is about the person's own columns.
         return asJson(r.miTablero.ordenar({"mt-semana", "mt-hoy"}));
       },
       "PUT", "/api/me/tablero/columnas/orden", "", R"({"ids":["mt-semana","mt-hoy"]})", nothingReturned},
      {"ordenarEstado",
       [](Repositories& r, const Ids&) {
         // Same path as ordenar, narrowed by "estado". The space in "me activa" stays as it is
         // inside a JSON body, whereas the borrarHacia row above needs it as %20 in the query.
         return asJson(r.miTablero.ordenarEstado(TaskWorkflow::active, {"me-esperando", "me activa"}));
       },
       "PUT", "/api/me/tablero/columnas/orden", "", R"({"estado":"active","ids":["me-esperando","me activa"]})",
       nothingReturned},
      {"ubicarOutOfOwnColumns",
       [](Repositories& r, const Ids& id) { return asJson(r.miTablero.ubicar(id.tarea.raw, std::nullopt)); }, "PUT",
       "/api/me/tablero/ubicaciones/{tarea}", "", R"({"columnaId":null})", nothingReturned},
      {"ubicar", [](Repositories& r, const Ids& id) { return asJson(r.miTablero.ubicar(id.tarea.raw, "mt-semana")); },
       "PUT", "/api/me/tablero/ubicaciones/{tarea}", "", R"({"columnaId":"mt-semana"})", nothingReturned},
      {"moverAReadsTheColumn",
       [](Repositories& r, const Ids& id) { return asJson(r.miTablero.moverA(id.tarea.raw, "mt-semana")); }, "PUT",
       "/api/me/tablero/ubicaciones/{tarea}", "", R"({"columnaId":"mt-semana"})",
       [](const Json& answer, fake::FakeWorkspace&) {
         // Where the task stands on its group's board.
         EXPECT_EQ(answer["columna"]["nombre"], "En revisión");
         // The request is the same as in the ubicar row, but here the reply is read. It names a
         // column of the chat's board, not the personal "mt-semana" that was sent.
         EXPECT_EQ(answer["columna"]["tablero"]["chatId"], "c-producto");
       }},

      {"listar",
       [](Repositories& r, const Ids&) {
         // Each access is turned into its readable state, in list order, so the check covers the
         // wording that the model derives as well as the parsing.
         return rendered(r.agentes.listar(), [](const std::vector<AccesoDelegado>& accesos) {
           Json out = Json::array();
           for (const auto& read : accesos) out.push_back(read.estadoLegible());
           return out;
         });
       },
       "GET", "/api/me/agentes", "", std::nullopt,
       [](const Json& estados, fake::FakeWorkspace&) {
         // Arrays compare by position, so the order of the four accesses matters too. Adding or
         // moving a seeded access means changing this list.
         EXPECT_EQ(estados, (Json{"Conectado", "Desconectado por 90 días sin uso", "Código vencido",
                                  "Esperando el código"}));
       }},
      {"crearWithoutWriting", [](Repositories& r, const Ids&) { return codigo(r.agentes.crear("Resumidor", false)); },
       "POST", "/api/me/agentes", "", R"({"etiqueta":"Resumidor"})",
       [](const Json& read, fake::FakeWorkspace&) {
         // Expiry is 600'000 ms after kNow, ten minutes, giving 1'700'000'600'000. Asking without
         // write permission leaves "alcance" out of the request, and the reply then shows an empty
         // array rather than null.
         EXPECT_EQ(read, (Json{{"estado", "pendiente"},
                               {"alcance", Json::array()},
                               {"venceEn", kNow + 600'000},
                               {"conCodigo", true}}));
       }},
      {"crearWithWriting", [](Repositories& r, const Ids&) { return codigo(r.agentes.crear("Resumidor", true)); },
       "POST", "/api/me/agentes", "", R"({"etiqueta":"Resumidor","alcance":["escritura"]})",
       [](const Json& read, fake::FakeWorkspace&) { EXPECT_EQ(read["alcance"], Json::array({"escritura"})); }},
      {"crearConLink", [](Repositories& r, const Ids&) { return link(r.agentes.crearConLink("Claude", false)); },
       "POST", "/api/me/agentes", "", R"({"etiqueta":"Claude","alcance":["tablero"],"modo":"link"})",
       [](const Json& read, fake::FakeWorkspace&) {
         EXPECT_EQ(read["origen"], "link");
         // Only presence is required, because the link's text is not fixed by this row. Unlike
         // crear, the link variant sends "tablero" in the scope even without write permission,
         // plus "modo".
         EXPECT_FALSE(read["link"].get<std::string>().empty());
       }},
      {"crearConLinkWithWriting",
       [](Repositories& r, const Ids&) { return link(r.agentes.crearConLink("Claude", true)); }, "POST",
       "/api/me/agentes", "", R"({"etiqueta":"Claude","alcance":["tablero","escritura"],"modo":"link"})",
       [](const Json& read, fake::FakeWorkspace&) { EXPECT_EQ(read["origen"], "link"); }},
      {"rotarLink", [](Repositories& r, const Ids& id) { return link(r.agentes.rotarLink(id.agent.raw)); }, "POST",
       "/api/me/agentes/{agent}/link", "", std::nullopt,
       [](const Json& read, fake::FakeWorkspace&) {
         // Pins the ending alone, so the part of the link before it may change without breaking
         // the row.
         EXPECT_TRUE(read["link"].get<std::string>().ends_with("ag-1-1"));
       }},
      {"revocar", [](Repositories& r, const Ids& id) { return acceso(r.agentes.revocar(id.agent.raw)); }, "DELETE",
       "/api/me/agentes/{agent}", "", std::nullopt,
       [](const Json& read, fake::FakeWorkspace&) { EXPECT_EQ(read["estado"], "revocado"); }},
      {"cambiarPermiso",
       [](Repositories& r, const Ids& id) { return acceso(r.agentes.cambiarPermiso(id.agent.raw, false)); }, "PATCH",
       "/api/me/agentes/{agent}", "", R"({"escritura":false})",
       [](const Json& read, fake::FakeWorkspace&) { EXPECT_EQ(read["escribe"], false); }},
      {"cambiarChatsOnlyDirect",
       [](Repositories& r, const Ids& id) { return acceso(r.agentes.cambiarChats(id.agent.raw, std::nullopt, true)); },
       "PATCH", "/api/me/agentes/{agent}", "", R"({"chatsDirectos":true})",
       [](const Json& read, fake::FakeWorkspace&) { EXPECT_EQ(read["id"], "ag-1"); }},
      {"cambiarChatsWithNothing",
       [](Repositories& r, const Ids& id) { return acceso(r.agentes.cambiarChats(id.agent.raw, std::nullopt)); },
       "PATCH", "/api/me/agentes/{agent}", "", "{}",
       [](const Json& read, fake::FakeWorkspace&) { EXPECT_EQ(read["id"], "ag-1"); }},
      {"chatsDelAgente",
       [](Repositories& r, const Ids& id) {
         // Keeps the total beside the chosen ids, so the row shows that unchosen chats are
         // returned too: 6 listed, with "c-producto" the single one marked.
         return rendered(r.agentes.chatsDelAgente(id.agent.raw), [](const std::vector<ChatElegible>& chats) {
           Json chosen = Json::array();
           for (const auto& chat : chats) {
             if (chat.elegido) chosen.push_back(chat.id);
           }
           return Json{{"chats", chats.size()}, {"elegidos", chosen}};
         });
       },
       "GET", "/api/me/agentes/{agent}/chats", "", std::nullopt,
       [](const Json& read, fake::FakeWorkspace&) {
         EXPECT_EQ(read, (Json{{"chats", 6}, {"elegidos", Json::array({"c-producto"})}}));
       }},
      {"guardarChatsDelAgente",
       [](Repositories& r, const Ids& id) {
         // Sends the complete selection under "chatIds" in argument order. The check sees just the
         // null result, so the body text is what guards the list.
         return asJson(r.agentes.guardarChatsDelAgente(id.agent.raw, {"c-producto", "c-lucia"}));
       },
       "PUT", "/api/me/agentes/{agent}/chats", "", R"({"chatIds":["c-producto","c-lucia"]})", nothingReturned},
      {"verSolicitud",
       [](Repositories& r, const Ids&) {
         // The code goes in the body of a POST, not in the path or query, although the call merely
         // looks up a request.
         return rendered(r.agentes.verSolicitud("PIDE-42"), [](const SolicitudDeConexion& solicitud) {
           return Json{{"nombre", solicitud.nombre}, {"host", solicitud.host}, {"escritura", solicitud.pideEscritura}};
         });
       },
       "POST", "/api/me/agentes/solicitud", "", R"({"codigo":"PIDE-42"})",
       [](const Json& read, fake::FakeWorkspace&) {
         EXPECT_EQ(read, (Json{{"nombre", "Asistente de escritorio"}, {"host", "pc-oficina"}, {"escritura", true}}));
       }},
      {"aprobarConexion",
       [](Repositories& r, const Ids&) { return acceso(r.agentes.aprobarConexion("PIDE-42", true)); }, "POST",
       "/api/me/agentes/aprobar", "", R"({"codigo":"PIDE-42","escritura":true})",
       [](const Json& read, fake::FakeWorkspace&) {
         // Approval passes true for writing, so the resulting access must be both active and able
         // to write; the second value goes through puedeEscribir() in the helper.
         EXPECT_EQ(read["estado"], "activo");
         EXPECT_EQ(read["escribe"], true);
       }},
      {"rechazarConexion", [](Repositories& r, const Ids&) { return asJson(r.agentes.rechazarConexion("PIDE-42")); },
       "POST", "/api/me/agentes/rechazar", "", R"({"codigo":"PIDE-42"})", nothingReturned},
      {"canjearReadsTheKey", [](Repositories& r, const Ids&) { return asJson(r.agentes.canjear("AG-LISTO-1")); },
       "POST", "/api/agente-delegado/canjear", "", R"({"codigo":"AG-LISTO-1"})",
       [](const Json& llave, fake::FakeWorkspace&) { EXPECT_TRUE(llave.get<std::string>().starts_with("zk_")); }},
      {"conexionPorUrlDisponible",
       [](Repositories& r, const Ids&) { return asJson(r.agentes.conexionPorUrlDisponible()); }, "GET",
       "/.well-known/oauth-authorization-server", "", std::nullopt,
       [](const Json& available, fake::FakeWorkspace&) { EXPECT_EQ(available, true); }},
  };
}

}  // namespace zavilo::testing
