// Creating, reusing and removing chats, and administering a group: rights,
// confirmed changes undone when refused, the photo and the member lists.

#include <gtest/gtest.h>

#include "unit/acciones/acciones_fixture.h"

namespace zavilo::testing {
namespace {

using Texto = std::optional<std::string>;

class ChatsTest : public AccionesFixture {
 protected:
  void SetUp() override { armar(); }
  // Ids in list order, so a chat added twice or moved shows up as well as a missing one.
  std::vector<std::string> idsDeLaLista() {
    std::vector<std::string> ids;
    for (const Json& chat : Access::chats(*controller_)) ids.push_back(json::text(chat, "id"));
    return ids;
  }
};

// A null chatListado adds nothing. The field activo is the chat expected to be active at the end,
// and creaciones is how many createChat requests may go out.
struct CasoDeDirecto {
  const char* nombre;
  Json chatListado;  // added to the workspace before the call
  bool conectado;
  bool abierto;
  const char* activo;
  int creaciones;
};

class DirectoTest : public ChatsTest, public ::testing::WithParamInterface<CasoDeDirecto> {};

TEST_P(DirectoTest, ReusesTheListedChatWithThePersonElseAsksTheServer) {
  const CasoDeDirecto& caso = GetParam();
  // SetUp has already built a connected controller; this one replaces it, because the demo cases
  // need a controller without the server.
  armar(caso.conectado);
  if (!caso.chatListado.is_null()) Access::chats(*controller_).push_back(caso.chatListado);
  // Scripted for every case, including those that must not ask, so an unwanted request would
  // succeed and be caught by the count and the active chat.
  repo_->responderSiempre("createChat", Json{{"id", "nuevo"}, {"name", "Mara"}, {"peerUserId", "u9"}});
  // An error left from an earlier attempt must be gone afterwards, even in demo_sin_chat, where no
  // chat opens.
  controller_->errorDeChatDirecto = "viejo";
  auto abierto = terminar(controller_->openDirectChatWith("Mara", "u9"));
  EXPECT_EQ(*abierto->value, caso.abierto);
  EXPECT_EQ(controller_->activeChatId, caso.activo);
  EXPECT_EQ(repo_->cuantas("createChat"), caso.creaciones);
  EXPECT_EQ(controller_->errorDeChatDirecto, std::nullopt);
  if (caso.creaciones) {
    // A direct chat sends false as its first flag and true as its last; a group sends them the
    // other way round.
    EXPECT_EQ(repo_->llamadas.front()->args, (std::vector<std::string>{"false", "[\"u9\"]", "Mara", "true"}));
    // The reply carries no messages key, so the empty list has to come from the controller.
    EXPECT_EQ(json::list(*Access::chat(*controller_, "nuevo"), "messages"), Json::array());
  }
}

// The person's id decides first, so "Otro nombre" with u9 is reused. The name counts just for a
// direct chat that has no peerUserId: with u8 recorded, the same "Mara" is somebody else and a new
// chat is asked for.
INSTANTIATE_TEST_SUITE_P(
    Casos, DirectoTest,
    ::testing::Values(
        CasoDeDirecto{"por_persona", Json{{"id", "m"}, {"name", "Otro nombre"}, {"peerUserId", "u9"}}, true, true, "m", 0},
        CasoDeDirecto{"antiguo_por_nombre", Json{{"id", "m"}, {"name", "Mara"}}, true, true, "m", 0},
        CasoDeDirecto{"mismo_nombre_otra_persona", Json{{"id", "m"}, {"name", "Mara"}, {"peerUserId", "u8"}}, true, true,
                      "nuevo", 1},
        CasoDeDirecto{"un_grupo_no_cuenta", Json{{"id", "m"}, {"name", "Mara"}, {"isGroup", true}}, true, true, "nuevo", 1},
        CasoDeDirecto{"demo_sin_chat", nullptr, false, false, "d", 0},
        CasoDeDirecto{"demo_con_chat", Json{{"id", "m"}, {"name", "Mara"}, {"peerUserId", "u9"}}, false, true, "m", 0}),
    [](const ::testing::TestParamInfo<CasoDeDirecto>& info) { return std::string(info.param.nombre); });

TEST_F(ChatsTest, AKeptChatPointerIsKnownStaleOnceTheListIsReplaced) {
  const Json* g = controller_->chatsEnOrden().back();
  // The id is copied out now, because the pointer cannot be read once the list is replaced.
  const std::string id = json::text(*g, "id");
  EXPECT_TRUE(controller_->sigueSiendo(g, id));
  EXPECT_FALSE(controller_->sigueSiendo(g, "otro"));
  const Json copia = *g;
  // An equal copy is refused, so what is compared is the address and not the content.
  EXPECT_FALSE(controller_->sigueSiendo(&copia, id));
  // The new list may sit where the old one was: what counts is that the
  // pointer no longer leads to that chat's map.
  Access::chats(*controller_) = {Json{{"id", id}}, Json{{"id", "nuevo"}}};
  // The id is still listed, now at the front, so finding the id is not enough: the kept pointer
  // itself has to lead to that map.
  EXPECT_FALSE(controller_->sigueSiendo(g, id)) << "the old list's map is gone";
  EXPECT_TRUE(controller_->sigueSiendo(&Access::chats(*controller_).front(), id));
  // A stale pointer that falls between two maps of the new list.
  const auto* entreDos = reinterpret_cast<const Json*>(reinterpret_cast<const char*>(Access::chats(*controller_).data()) +
                                                       sizeof(Json) / 2);
  // This address lies inside the list's memory but half a map past its start, so a test of the
  // bounds alone would accept it. The pointer must match the exact start of a map.
  EXPECT_FALSE(controller_->sigueSiendo(entreDos, id));
}

TEST_F(ChatsTest, AFailedDirectChatShowsTheReasonInBothPlaces) {
  // The server's own message is expected word for word in both error fields, with no chat added to
  // the list.
  repo_->fallarSiempre("createChat", 404, "No existe esa persona");
  auto abierto = terminar(controller_->openDirectChatWith("Mara", "u9"));
  EXPECT_FALSE(*abierto->value);
  EXPECT_EQ(controller_->errorDeChatDirecto, "No existe esa persona");
  EXPECT_EQ(controller_->loadError, "No existe esa persona");
  EXPECT_EQ(idsDeLaLista(), (std::vector<std::string>{"d", "g"}));
}

TEST_F(ChatsTest, AGroupIsCreatedWithTheIdsOfTheContactsFound) {
  // Two people share a name: only the one chosen joins.
  Access::contacts(*controller_) = {{{"id", "u1"}, {"name", "Lucía"}}, {{"id", ""}, {"name", "Sin id"}},
                                    {{"id", "u3"}, {"name", "Pablo"}}, {{"id", "u4"}, {"name", "Lucía"}}};
  // The reply has no milestones or messages, so the check on milestones below covers what the
  // controller fills in.
  repo_->responderSiempre("createChat", Json{{"id", "nuevo"}, {"name", "Diseño"}, {"isGroup", true}});
  // Closing the chat first makes the check on chatCerrado mean something: creating the group has
  // to open it again.
  controller_->cerrarChat();
  EXPECT_EQ(resultado(terminar(controller_->createGroup("Diseño", {"u3", "Nadie", "Sin id", "u1"}, "Yo"))),
            std::nullopt);
  // "Nadie" is no contact and "Sin id" names one whose id is empty, so neither gives an id to
  // send. The rest keep the order of the request, u3 before u1, and not that of the contact list.
  EXPECT_EQ(repo_->llamadas.front()->args, (std::vector<std::string>{"true", "[\"u3\",\"u1\"]", "Diseño", "false"}));
  EXPECT_EQ(controller_->activeChatId, "nuevo");
  EXPECT_FALSE(controller_->chatCerrado);
  EXPECT_EQ(json::list(*Access::chat(*controller_, "nuevo"), "milestones"), Json::array());
}

TEST_F(ChatsTest, AGroupTheServerAlreadyHadIsUpdatedNotListedTwice) {
  // The reply repeats the id of a listed group, so it has to be merged into that entry: the name
  // changes, the position stays and the group becomes the active chat.
  repo_->responderSiempre("createChat", Json{{"id", "g"}, {"name", "Equipo nuevo"}, {"isGroup", true}});
  EXPECT_EQ(resultado(terminar(controller_->createGroup("Equipo nuevo", {}, "Yo"))), std::nullopt);
  EXPECT_EQ(idsDeLaLista(), (std::vector<std::string>{"d", "g"}));
  EXPECT_EQ(json::text(*Access::chat(*controller_, "g"), "name"), "Equipo nuevo");
  // The messages already loaded stay.
  EXPECT_EQ(idsDe("g"), (std::vector<std::string>{"g1", "g2", "g3"}));
  EXPECT_EQ(controller_->activeChatId, "g");
}

// A status of nullopt stands for a request that got no answer, which is worded differently from a
// refusal.
struct CasoDeFalloDeCreacion {
  const char* nombre;
  std::optional<int> status;
  const char* mensaje;
  const char* esperado;
};

class FalloDeCreacionTest : public ChatsTest, public ::testing::WithParamInterface<CasoDeFalloDeCreacion> {};

TEST_P(FalloDeCreacionTest, WordsTheFailureAndLeavesTheListAlone) {
  const CasoDeFalloDeCreacion& caso = GetParam();
  // The exception is built here so that its status can be absent.
  repo_->respuestas["createChat"] = [caso]() -> Json { throw ApiException(caso.status, caso.mensaje); };
  // With a status, the server's message is passed on as it is, even when empty: "" is still a
  // failure, because success is nullopt. Without a status, "Error de red" is replaced by the
  // advice to check the connection.
  EXPECT_EQ(resultado(terminar(controller_->createGroup("Diseño", {}, "Yo"))), caso.esperado);
  EXPECT_EQ(idsDeLaLista(), (std::vector<std::string>{"d", "g"}));
  // Compared as a prefix, since what follows depends on the status and message of each case.
  EXPECT_EQ(lineas_.back().rfind("[chat] no se pudo crear \"Diseño\": ApiException(", 0), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, FalloDeCreacionTest,
    ::testing::Values(
        CasoDeFalloDeCreacion{"mensaje_del_servidor", 422, "Ya existe", "Ya existe"},
        CasoDeFalloDeCreacion{"estado_sin_mensaje", 500, "", ""},
        CasoDeFalloDeCreacion{"sin_respuesta", std::nullopt, "Error de red",
                              "No se pudo crear el grupo. Revisá la conexión y probá de nuevo."}),
    [](const ::testing::TestParamInfo<CasoDeFalloDeCreacion>& info) { return std::string(info.param.nombre); });

TEST_F(ChatsTest, AnAnswerWithoutTheChatsIdAddsNothing) {
  // The two replies lack the id in different ways, one with no key and the other with an empty
  // text. Both must count as no chat, or an entry that no id can reach would enter the list.
  repo_->responderSiempre("createChat", Json{{"name", "Diseño"}});
  repo_->responderSiempre("openSelfChat", Json{{"id", ""}});
  EXPECT_EQ(resultado(terminar(controller_->createGroup("Diseño", {}, "Yo"))),
            "No se pudo crear el grupo. Revisá la conexión y probá de nuevo.");
  EXPECT_FALSE(*terminar(controller_->openDirectChatWith("Mara", "u9"))->value);
  EXPECT_EQ(controller_->errorDeChatDirecto, "No se pudo abrir el chat");
  terminar(controller_->openSelfChat());
  EXPECT_EQ(controller_->loadError, "No se pudo abrir tu chat");
  EXPECT_EQ(idsDeLaLista(), (std::vector<std::string>{"d", "g"}));
  // The failed attempts must not move the user away from the chat that was open.
  EXPECT_EQ(controller_->activeChatId, "d");
}

TEST_F(ChatsTest, TheGroupPhotoIsRemovedByTheServerAndAFailureIsOnlyLogged) {
  controller_->activeChatId = "g";
  (*Access::chat(*controller_, "g"))["avatarUrl"] = "/g.png";
  repo_->responderSiempre("patchChat", Json{{"id", "g"}, {"avatarUrl", nullptr}});
  terminar(controller_->removeGroupAvatar());
  // The null is sent as an explicit value: leaving the key out would not tell the server to remove
  // the photo.
  EXPECT_EQ(repo_->llamadas.back()->args, (std::vector<std::string>{"g", R"({"avatarUrl":null})"}));
  EXPECT_TRUE((*Access::chat(*controller_, "g"))["avatarUrl"].is_null());
  // This second removal fails, and its reason is looked for in the log.
  repo_->fallarSiempre("patchChat", 500, "caído");
  terminar(controller_->removeGroupAvatar());
  EXPECT_EQ(lineas_.back(), "[chat] no se pudo quitar la foto del grupo: ApiException(500): caído");
}

TEST_F(ChatsTest, TheDemoGroupTellsWhoCreatedItAndWhoWasInvited) {
  armar(false);
  // With nobody invited the list of names is empty, which is why the welcome text below ends in ":
  // .".
  EXPECT_EQ(resultado(terminar(controller_->createGroup("Diseño", {}, "Ana"))), std::nullopt);
  const Json& grupo = Access::chats(*controller_).back();
  EXPECT_EQ(controller_->activeChatId, json::text(grupo, "id"));
  EXPECT_EQ(json::text(grupo, "lastMessage"), "Grupo de trabajo creado hoy por Ana");
  EXPECT_EQ(json::text(grupo["messages"][0], "text"), "Ana creó este espacio de trabajo e invitó a: .");
  // The demo creates the group by itself, so not one request may reach the repository.
  EXPECT_EQ(repo_->llamadas.size(), 0u);
}

TEST_F(ChatsTest, RemovingTheLastChatLeavesNoActiveChatAndTheChatClosed) {
  // Drops the group and leaves "d" as the last chat in the list.
  Access::chats(*controller_).pop_back();
  // Switched on beforehand, so that finding it off later shows that the removal did it.
  controller_->setShowChatOnMobile(true);
  EXPECT_EQ(resultado(terminar(controller_->deleteChatFromList("d"))), std::nullopt);
  EXPECT_EQ(repo_->llamadas.front()->metodo, "hideChat");
  EXPECT_TRUE(Access::chats(*controller_).empty());
  EXPECT_EQ(controller_->activeChatId, "");
  EXPECT_TRUE(controller_->chatCerrado);
  EXPECT_FALSE(controller_->showChatOnMobile());
  // The stored messages may be erased after the action has already answered, so the file is polled
  // instead of read once.
  EXPECT_TRUE(pumpUntil([&] { return idsGuardados("d").empty(); }));
  // Nothing is left to leave or delete: no request goes out for no chat.
  repo_->llamadas.clear();
  // There is no active chat now, so each action has to answer with its own failure text and send
  // nothing, since a request would carry an empty chat id.
  EXPECT_EQ(resultado(terminar(controller_->deleteWorkspace())), "No se pudo eliminar el grupo de trabajo");
  EXPECT_EQ(resultado(terminar(controller_->leaveWorkspace())), "No se pudo salir del grupo de trabajo");
  EXPECT_TRUE(repo_->llamadas.empty());
}

// A nullopt in resultado means the removal succeeded. When falla is set the chat must stay listed,
// because it may leave the list just after the server has agreed.
struct CasoDeSalida {
  const char* nombre;
  const char* chatId;
  bool miIdConocido;
  const char* metodo;  // "" when nothing is sent
  std::vector<std::string> args;
  bool falla;
  Texto resultado;
  bool sigueEnLaLista;
};

class SalidaTest : public ChatsTest, public ::testing::WithParamInterface<CasoDeSalida> {};

TEST_P(SalidaTest, LeavesAGroupHidesAnyOtherChatAndNeverSendsAnEmptyId) {
  const CasoDeSalida& caso = GetParam();
  // Leaving a group means asking the server to remove my own id from it. With that id unknown
  // there is nothing valid to send, so the action must stop before the request.
  if (!caso.miIdConocido) Access::perfilId(*controller_).reset();
  // Both methods are made to fail, and the kind of chat decides which refusal comes back.
  if (caso.falla) {
    repo_->fallarSiempre("removeMember", 403, "No podés salir");
    repo_->fallarSiempre("hideChat", 404, "No existe");
  }
  EXPECT_EQ(resultado(terminar(controller_->deleteChatFromList(caso.chatId))), caso.resultado);
  if (std::string(caso.metodo).empty()) {
    EXPECT_TRUE(repo_->llamadas.empty());
  } else {
    // Exactly one request, so a refused removeMember must not be followed by an attempt to hide
    // the group instead.
    ASSERT_EQ(repo_->llamadas.size(), 1u);
    EXPECT_EQ(repo_->llamadas.front()->metodo, caso.metodo);
    EXPECT_EQ(repo_->llamadas.front()->args, caso.args);
  }
  // For "x", which was not listed to begin with, this just confirms that hiding it did not add it.
  EXPECT_EQ(Access::chat(*controller_, caso.chatId) != nullptr, caso.sigueEnLaLista);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, SalidaTest,
    ::testing::Values(
        CasoDeSalida{"sale_del_grupo", "g", true, "removeMember", {"g", "yo"}, false, std::nullopt, false},
        CasoDeSalida{"oculta_el_directo", "d", true, "hideChat", {"d"}, false, std::nullopt, false},
        CasoDeSalida{"uno_que_no_esta_se_oculta", "x", true, "hideChat", {"x"}, false, std::nullopt, false},
        CasoDeSalida{"grupo_sin_mi_id", "g", false, "", {}, false, "No se pudo salir del grupo", true},
        CasoDeSalida{"rechazo_del_grupo", "g", true, "removeMember", {"g", "yo"}, true, "No podés salir", true},
        CasoDeSalida{"rechazo_del_directo", "d", true, "hideChat", {"d"}, true, "No existe", true}),
    [](const ::testing::TestParamInfo<CasoDeSalida>& info) { return std::string(info.param.nombre); });

TEST_F(ChatsTest, TheOwnChatKeepsItsLoadedMessagesAndOpens) {
  // The own chat is listed beforehand with a message and without a name. The reply brings a name
  // and no messages, so the merge has to keep "s1" and take "Yo (vos)".
  Access::chats(*controller_).push_back(Json{{"id", "yo-chat"}, {"isSelf", true}, {"messages", Json::array({mensaje("s1", "yo", "nota")})}});
  repo_->responderSiempre("openSelfChat", Json{{"id", "yo-chat"}, {"isSelf", true}, {"name", "Yo (vos)"}});
  terminar(controller_->openSelfChat());
  EXPECT_EQ(controller_->activeChatId, "yo-chat");
  EXPECT_EQ(json::text(*Access::chat(*controller_, "yo-chat"), "name"), "Yo (vos)");
  EXPECT_EQ(idsDe("yo-chat"), (std::vector<std::string>{"s1"}));
  repo_->fallarSiempre("openSelfChat", 500, "caído");
  terminar(controller_->openSelfChat());
  // Here the text shown is fixed: the server's "caído" does not reach loadError.
  EXPECT_EQ(controller_->loadError, "No se pudo abrir tu chat");
}

// --- rights ---

struct CasoDeDerechos {
  const char* nombre;
  std::optional<std::string> yo;
  Json grupo;  // keys set on the group
  bool admin;
  bool gestiona;
  bool elimina;
};

class DerechosTest : public ChatsTest, public ::testing::WithParamInterface<CasoDeDerechos> {};

// The three rights are checked apart because they do not imply each other: a member may manage
// without being an admin, and an admin may manage without being able to delete.
TEST_P(DerechosTest, FollowTheRolesOfTheActiveGroup) {
  const CasoDeDerechos& caso = GetParam();
  Access::perfilId(*controller_) = caso.yo;
  Json& grupo = *Access::chat(*controller_, "g");
  // The case's keys are laid over the group from the fixture, so whatever a case does not set
  // stays, such as u2 as the owner.
  for (auto it = caso.grupo.begin(); it != caso.grupo.end(); ++it) grupo[it.key()] = it.value();
  controller_->activeChatId = "g";
  EXPECT_EQ(controller_->isActiveChatAdmin(), caso.admin);
  EXPECT_EQ(controller_->canManageActiveChat(), caso.gestiona);
  EXPECT_EQ(controller_->puedoEliminarGrupo(), caso.elimina);
}

// One plain member, one admin and the fixture's owner, who carries no flag here.
const Json kMiembros = Json::array({{{"id", "yo"}}, {{"id", "u1"}, {"isAdmin", true}}, {{"id", "u2"}}});

// With adminsOnlyManage false a plain member manages but still cannot delete. Once a member has
// isResponsable, deletion passes to that member and u1 loses it despite being an admin. In the
// last case the owner and a member have an empty id, and an unknown own id must not match them.
INSTANTIATE_TEST_SUITE_P(
    Casos, DerechosTest,
    ::testing::Values(
        CasoDeDerechos{"miembro_comun", "yo", Json{{"members", kMiembros}}, false, false, false},
        CasoDeDerechos{"dueno", "yo", Json{{"ownerId", "yo"}, {"members", kMiembros}}, true, true, true},
        CasoDeDerechos{"admin", "u1", Json{{"members", kMiembros}}, true, true, true},
        CasoDeDerechos{"todos_gestionan", "yo", Json{{"adminsOnlyManage", false}, {"members", kMiembros}}, false,
                       true, false},
        CasoDeDerechos{"solo_admins", "yo", Json{{"adminsOnlyManage", true}, {"members", kMiembros}}, false, false,
                       false},
        CasoDeDerechos{"responsable_elimina", "u3",
                       Json{{"members", Json::array({{{"id", "u3"}, {"isResponsable", true}}, {{"id", "u1"}, {"isAdmin", true}}})}},
                       false, false, true},
        CasoDeDerechos{"admin_no_elimina_si_hay_responsable", "u1",
                       Json{{"members", Json::array({{{"id", "u3"}, {"isResponsable", true}}, {{"id", "u1"}, {"isAdmin", true}}})}},
                       true, true, false},
        CasoDeDerechos{"sin_mi_id_nada", std::nullopt,
                       Json{{"ownerId", ""}, {"adminsOnlyManage", false}, {"members", Json::array({{{"id", ""}, {"isAdmin", true}}})}},
                       false, false, false}),
    [](const ::testing::TestParamInfo<CasoDeDerechos>& info) { return std::string(info.param.nombre); });

TEST_F(ChatsTest, TheOwnerAndResponsibleMembersAreProtected) {
  controller_->activeChatId = "g";
  // Both flags are false for u2, so the protection comes from being the group's ownerId. In the
  // next two, the second flag protects u5, while the first one alone does not protect u1.
  EXPECT_TRUE(controller_->esMiembroProtegido(Member{"u2", "Dueño", false, false, std::nullopt}));
  EXPECT_TRUE(controller_->esMiembroProtegido(Member{"u5", "", false, true, std::nullopt}));
  EXPECT_FALSE(controller_->esMiembroProtegido(Member{"u1", "", true, false, std::nullopt}));
}

// --- confirmed group changes ---

using AccionDeGrupo = std::function<Task<std::optional<std::string>>(WorkspaceController&)>;

// The value in alInstante is compared while the request is still held, and fallo is the opening of
// the text shown when a refusal brings no usable message.
struct CasoDeCambio {
  const char* nombre;
  AccionDeGrupo accion;
  const char* metodo;
  std::vector<std::string> args;
  const char* clave;  // the key of the group it changes at once
  Json alInstante;    // its value then
  const char* fallo;  // the text of a refusal without a message
};

class CambioDeGrupoTest : public ChatsTest, public ::testing::WithParamInterface<CasoDeCambio> {
 protected:
  void SetUp() override {
    armar();
    // The group actions take no chat id and work on the active chat, so the group has to be active
    // first.
    controller_->activeChatId = "g";
  }
};

TEST_P(CambioDeGrupoTest, ShowsAtOnceAndAnswersWithTheServersCopy) {
  const CasoDeCambio& caso = GetParam();
  // With the answer held back, the checks that follow see the change the action made by itself,
  // before any word from the server.
  repo_->retenidos = {caso.metodo};
  auto outcome = watch(caso.accion(*controller_));
  EXPECT_EQ((*Access::chat(*controller_, "g"))[caso.clave], caso.alInstante);
  // One action gives one notice, also when adding u1, who is already a member, leaves the list as
  // it was.
  EXPECT_EQ(avisos_, 1);
  auto llamada = repo_->esperando(caso.metodo).at(0);
  EXPECT_EQ(llamada->args, caso.args);
  // The server's copy wins, nulls included; keys it does not own stay.
  llamada->responder(Json{{"id", "g"}, {"name", "Del servidor"}, {"avatarUrl", nullptr}, {"lastMessage", "no"}});
  EXPECT_TRUE(pumpUntil([&] { return outcome->done; }));
  EXPECT_EQ(*outcome->value, std::nullopt);
  const Json& grupo = *Access::chat(*controller_, "g");
  // For removeMember nothing is asserted about the name and photo in the reply. For the others a
  // null photo must arrive as a key holding null, which differs from a missing key.
  if (std::string(caso.metodo) != "removeMember") {
    EXPECT_EQ(grupo["name"], "Del servidor");
    EXPECT_TRUE(grupo.contains("avatarUrl") && grupo["avatarUrl"].is_null());
  }
  // The reply does carry lastMessage, but that key must not be taken from it.
  EXPECT_FALSE(grupo.contains("lastMessage"));
}

TEST_P(CambioDeGrupoTest, ARefusalPutsBackWhatItChanged) {
  const CasoDeCambio& caso = GetParam();
  const Json antes = *Access::chat(*controller_, "g");
  // A message of blanks counts as none, so the action's own wording is expected even though the
  // server did answer with a status.
  repo_->fallarSiempre(caso.metodo, 503, " ");
  controller_->activeChatId = "g";
  EXPECT_EQ(resultado(terminar(caso.accion(*controller_))),
            std::string(caso.fallo) + ". Revisá la conexión y probá de nuevo.");
  // The whole group is compared, so a key that was absent before, such as adminsOnlyManage, has to
  // disappear again and not stay behind as null or false.
  EXPECT_EQ(*Access::chat(*controller_, "g"), antes);
}

// The name is trimmed before it is shown and sent: "  Diseño  " becomes "Diseño" in both. Adding
// u1 again must not list the person twice, though the request still goes out. Taking the role from
// u2 leaves isAdmin as false and does not drop the key, which the comparison would notice.
INSTANTIATE_TEST_SUITE_P(
    Casos, CambioDeGrupoTest,
    ::testing::Values(
        CasoDeCambio{"renombrar", [](WorkspaceController& c) { return c.renameGroup("  Diseño  "); }, "patchChat",
                     {"g", R"({"name":"Diseño"})"}, "name", "Diseño", "No se pudo cambiar el nombre del grupo"},
        CasoDeCambio{"politica", [](WorkspaceController& c) { return c.setManagePolicy(false); }, "patchChat",
                     {"g", R"({"adminsOnlyManage":false})"}, "adminsOnlyManage", false,
                     "No se pudo cambiar quién administra el grupo"},
        CasoDeCambio{"agregar", [](WorkspaceController& c) { return c.addMember("u7", "Mara"); }, "addMember",
                     {"g", "u7"}, "members",
                     Json::array({{{"id", "yo"}}, {{"id", "u1"}}, {{"id", "u2"}, {"isAdmin", true}},
                                  {{"id", "u7"}, {"name", "Mara"}, {"isAdmin", false}}}),
                     "No se pudo agregar a Mara"},
        CasoDeCambio{"agregar_sin_nombre", [](WorkspaceController& c) { return c.addMember("u1", ""); }, "addMember",
                     {"g", "u1"}, "members", Json::array({{{"id", "yo"}}, {{"id", "u1"}}, {{"id", "u2"}, {"isAdmin", true}}}),
                     "No se pudo agregar a la persona"},
        CasoDeCambio{"quitar", [](WorkspaceController& c) { return c.removeMember("u1"); }, "removeMember",
                     {"g", "u1"}, "members", Json::array({{{"id", "yo"}}, {{"id", "u2"}, {"isAdmin", true}}}),
                     "No se pudo quitar a la persona del grupo"},
        CasoDeCambio{"hacer_admin", [](WorkspaceController& c) { return c.setMemberAdmin("u1", true); },
                     "setMemberAdmin", {"g", "u1", "true"}, "members",
                     Json::array({{{"id", "yo"}}, {{"id", "u1"}, {"isAdmin", true}}, {{"id", "u2"}, {"isAdmin", true}}}),
                     "No se pudo hacer administrador"},
        CasoDeCambio{"quitar_admin", [](WorkspaceController& c) { return c.setMemberAdmin("u2", false); },
                     "setMemberAdmin", {"g", "u2", "false"}, "members",
                     Json::array({{{"id", "yo"}}, {{"id", "u1"}}, {{"id", "u2"}, {"isAdmin", false}}}),
                     "No se pudo quitar el rol de administrador"}),
    [](const ::testing::TestParamInfo<CasoDeCambio>& info) { return std::string(info.param.nombre); });

TEST_F(ChatsTest, AdminOfSomeoneNotListedChangesNothingHereButAsksTheServer) {
  controller_->activeChatId = "g";
  const Json antes = *Access::chat(*controller_, "g");
  // The local list may be behind the server's, so an unknown member is no reason to refuse. With
  // no entry to change there is nothing to show, hence no notice.
  EXPECT_EQ(resultado(terminar(controller_->setMemberAdmin("u9", true))), std::nullopt);
  EXPECT_EQ(repo_->cuantas("setMemberAdmin"), 1);
  EXPECT_EQ(*Access::chat(*controller_, "g"), antes);
  EXPECT_EQ(avisos_, 0);
}

TEST_F(ChatsTest, ABlankNameRenamesNothing) {
  controller_->activeChatId = "g";
  // Three blanks trim down to nothing. That ends as nullopt, the same as success, so no error is
  // shown and the old name stays.
  EXPECT_EQ(resultado(terminar(controller_->renameGroup("   "))), std::nullopt);
  EXPECT_TRUE(repo_->llamadas.empty());
  EXPECT_EQ(json::text(*Access::chat(*controller_, "g"), "name"), "Equipo");
}

TEST_F(ChatsTest, AnAnswerForAChatNotListedIsIgnored) {
  // An update may tell of a chat that this list does not have; it must pass without a notice.
  Access::applyChatUpdate(*controller_, Json{{"id", "otro"}, {"name", "x"}});
  EXPECT_EQ(avisos_, 0);
}

// --- the group's photo ---

struct CasoDeFoto {
  const char* nombre;
  std::optional<ArchivoElegido> elegido;
  bool desdeArchivo;
  Texto resultado;
  int subidas;
};

class FotoDeGrupoTest : public ChatsTest, public ::testing::WithParamInterface<CasoDeFoto> {};

TEST_P(FotoDeGrupoTest, UploadsWhatWasPickedAndTheServerSetsIt) {
  const CasoDeFoto& caso = GetParam();
  controller_->activeChatId = "g";
  // What the picker will hand back; nullopt is a cancelled pick.
  elector_->respuesta = caso.elegido;
  // The photo takes two requests: the upload answers with a path, and that path is then sent in
  // patchChat. This is why the last call recorded is the patch and not the upload.
  repo_->responderSiempre("uploadFileRelative", "/media/g.png");
  repo_->responderSiempre("patchChat", Json{{"id", "g"}, {"avatarUrl", "/media/g.png"}});
  auto accion = caso.desdeArchivo ? controller_->pickGroupAvatarFile() : controller_->pickGroupAvatar();
  // A cancelled pick ends as nullopt like a success, so the count of uploads is what tells them
  // apart.
  EXPECT_EQ(resultado(terminar(std::move(accion))), caso.resultado);
  EXPECT_EQ(repo_->cuantas("uploadFileRelative"), caso.subidas);
  if (caso.subidas) {
    EXPECT_EQ(repo_->llamadas.back()->args, (std::vector<std::string>{"g", R"({"avatarUrl":"/media/g.png"})"}));
    EXPECT_EQ(json::text(*Access::chat(*controller_, "g"), "avatarUrl"), "/media/g.png");
  }
}

// A file without a path cannot be read and gives an error text, unlike a cancelled pick, but
// neither uploads anything.
INSTANTIATE_TEST_SUITE_P(
    Casos, FotoDeGrupoTest,
    ::testing::Values(CasoDeFoto{"galeria", ArchivoElegido{"g.png", "/tmp/g.png"}, false, std::nullopt, 1},
                      CasoDeFoto{"cancelada", std::nullopt, false, std::nullopt, 0},
                      CasoDeFoto{"archivo", ArchivoElegido{"g.png", "/tmp/g.png"}, true, std::nullopt, 1},
                      CasoDeFoto{"archivo_sin_ruta", ArchivoElegido{"g.png", std::nullopt}, true,
                                 "No se pudo leer el archivo", 0}),
    [](const ::testing::TestParamInfo<CasoDeFoto>& info) { return std::string(info.param.nombre); });

TEST_F(ChatsTest, APickAsksForTheSizeOfAGroupPhoto) {
  // With no answer from the picker the action ends there, which leaves just the request made to it
  // to examine.
  elector_->respuesta.reset();
  terminar(controller_->pickGroupAvatar(OrigenDeImagen::camara));
  ASSERT_EQ(elector_->imagenesPedidas.size(), 1u);
  EXPECT_EQ(elector_->imagenesPedidas[0].origen, OrigenDeImagen::camara);
  // The width is limited to 720 and the height is left open, so the picker is not asked to fit the
  // photo into a square.
  EXPECT_EQ(elector_->imagenesPedidas[0].anchoMaximo, 720);
  EXPECT_EQ(elector_->imagenesPedidas[0].altoMaximo, std::nullopt);
  terminar(controller_->pickGroupAvatarFile());
  EXPECT_EQ(elector_->archivosPedidos.at(0), (std::vector<std::string>{"svg", "png", "jpg", "jpeg", "webp", "gif"}));
}

// --- member lists ---

TEST_F(ChatsTest, MemberNamesAndPhotosAreTrimmedAndTheLaterNamesakeWins) {
  Json& grupo = *Access::chat(*controller_, "g");
  grupo["members"] = Json::array({{{"id", "a"}, {"name", " Ana "}, {"avatarUrl", "/a1.png"}},
                                  {{"id", "b"}, {"name", "Ana"}, {"avatarUrl", "/a2.png"}},
                                  {{"id", "c"}, {"name", "  "}, {"avatarUrl", "/c.png"}},
                                  {{"id", "d"}, {"name", "Beto"}, {"avatarUrl", ""}},
                                  "no es un miembro"});
  // Names are trimmed and the blank one is dropped, but the two Anas both stay because this is a
  // list of people and not of distinct names.
  EXPECT_EQ(controller_->nombresDeMiembros("g"), (std::vector<std::string>{"Ana", "Ana", "Beto"}));
  // Photos are kept by trimmed name, so the second Ana replaces "/a1.png" with "/a2.png". The
  // member without a name has no key to be stored under, and Beto's empty address is left out.
  EXPECT_EQ(controller_->avataresDeMiembros("g"), (std::map<std::string, std::string>{{"Ana", "/a2.png"}}));
  EXPECT_TRUE(controller_->nombresDeMiembros("falta").empty());
  controller_->activeChatId = "g";
  // Four of the five entries: the bare text is skipped, while the member with a blank name still
  // counts here.
  EXPECT_EQ(controller_->activeMembers().size(), 4u);
  EXPECT_EQ(controller_->activeMembersTyped()[1].id, "b");
  // The direct chat is not counted, which leaves the one group.
  EXPECT_EQ(controller_->gruposDelUsuario().size(), 1u);
}

TEST_F(ChatsTest, SearchingPeopleGivesNothingOnAFailureOrInTheDemo) {
  repo_->fallarSiempre("searchUsers", 500, "caído");
  EXPECT_TRUE(terminar(controller_->searchUsers("ana"))->value->empty());
  // Building the demo also clears the recorded calls, so the last check concerns the demo's search
  // and not the failed one before it.
  armar(false);
  EXPECT_TRUE(terminar(controller_->searchUsers("ana"))->value->empty());
  EXPECT_TRUE(repo_->llamadas.empty());
}

TEST_F(ChatsTest, ShowingAHiddenChatIgnoresAFailureAndReloads) {
  // The refusal must not stop the second step: the chats are fetched once all the same.
  repo_->fallarSiempre("mostrarChat", 404, "No existe");
  terminar(controller_->mostrarChatYRecargar("x"));
  EXPECT_EQ(repo_->cuantas("mostrarChat"), 1);
  EXPECT_EQ(repo_->cuantas("fetchChats"), 1);
}

}  // namespace
}  // namespace zavilo::testing
