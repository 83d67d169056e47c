/*
 * Checks the readers for delegated accesses, the codes and links that carry one, connection
 * requests and the chats that can be chosen. Each fromMap returns an empty result when a field it
 * needs is missing or has the wrong type, and fills in defaults for optional ones. The access
 * tests go on to the texts shown for its state and to copying it with changes.
 */
#include "features/workspace/domain/models/acceso_delegado.h"

#include <gtest/gtest.h>

#include "features/workspace/domain/models/chat_elegible.h"
#include "features/workspace/domain/models/solicitud_de_conexion.h"

namespace zavilo {
namespace {

Json parse(std::string_view text) { return *json::parse(text); }

// Dereferences the result unchecked, so it is only for maps that can be read; rejected maps go
// through fromMap directly.
AccesoDelegado acceso(std::string_view map) { return *AccesoDelegado::fromMap(parse(map)); }

TEST(AccesoDelegado, ReadsItsFieldsAndWhatTheServerOffers) {
  const AccesoDelegado a = acceso(R"({"id": 4, "alcance": ["tablero", 1], "creadoEn": 10.8, "chats": 0,
      "chatsTodos": false, "origen": "OAuth", "clienteHost": "pc"})");
  // Ids and scope entries are turned into text, not refused, so 4 becomes "4". A missing id
  // therefore becomes the text "null", as the empty map below shows.
  EXPECT_EQ(a.id, "4");
  EXPECT_EQ(a.alcance, (std::vector<std::string>{"tablero", "1"}));
  EXPECT_EQ(a.creadoEn, 10);
  EXPECT_EQ(a.chats, 0);
  // Records that the key was sent, whatever its value: a count of 0 or a false still counts as
  // available, which a default value alone could not tell from a missing key.
  EXPECT_TRUE(a.chatsDisponible);
  EXPECT_FALSE(a.chatsTodos);
  EXPECT_TRUE(a.chatsTodosDisponible);
  // The match is case-sensitive: "OAuth" falls back to "codigo", while "oauth" is kept.
  EXPECT_EQ(a.origen, "codigo");
  EXPECT_EQ(a.clienteHost, "pc");
  const AccesoDelegado vacio = acceso("{}");
  EXPECT_EQ(vacio.id, "null");
  EXPECT_FALSE(vacio.chatsDisponible);
  EXPECT_FALSE(vacio.chatsTodosDisponible);
  EXPECT_EQ(acceso(R"({"origen": "link"})").origen, "link");
  EXPECT_EQ(acceso(R"({"origen": "oauth"})").origen, "oauth");
  // One field of the wrong type rejects the whole map: there is no conversion from "1" to a number
  // or from true to a count.
  for (const char* map : {R"({"creadoEn": "1"})", R"({"chats": true})", R"({"motivo": 3})", R"({"alcance": "x"})",
                          R"({"ultimoUso": {}})"})
    EXPECT_FALSE(AccesoDelegado::fromMap(parse(map))) << map;
}

struct Texts {
  const char* map;
  const char* permiso;
  const char* estado;
  bool desconectable;
};

class AccesoTexts : public ::testing::TestWithParam<Texts> {};

TEST_P(AccesoTexts, ShowPermissionAndState) {
  const AccesoDelegado a = acceso(GetParam().map);
  EXPECT_EQ(a.permisoLegible(), GetParam().permiso);
  EXPECT_EQ(a.estadoLegible(), GetParam().estado);
  EXPECT_EQ(a.desconectable(), GetParam().desconectable);
}

// The "escritura" scope alone turns the permission into read and modify; without a scope it is
// read only. The reason refines the text of a revoked access. An unknown state is shown as it came
// and cannot be disconnected.
INSTANTIATE_TEST_SUITE_P(
    Cases, AccesoTexts,
    ::testing::Values(Texts{R"({"alcance": ["tablero"], "estado": "activo"})", "Solo lee", "Conectado", true},
                      Texts{R"({"alcance": ["tablero", "escritura"], "estado": "pendiente"})", "Lee y modifica tareas",
                            "Esperando el código", true},
                      Texts{R"({"estado": "revocado", "motivo": "sin_uso"})", "Solo lee",
                            "Desconectado por 90 días sin uso", false},
                      Texts{R"({"estado": "revocado"})", "Solo lee", "Desconectado", false},
                      Texts{R"({"estado": "vencido"})", "Solo lee", "Código vencido", false},
                      Texts{R"({"estado": "pausado"})", "Solo lee", "pausado", false}));

TEST(AccesoDelegado, CopyReplacesOnlyWhatIsGiven) {
  const AccesoDelegado a = acceso(R"({"id": "a", "estado": "activo", "chats": 2, "etiqueta": "Bot"})");
  const AccesoDelegado b = a.copyWith("revocado");
  EXPECT_EQ(b.estado, "revocado");
  EXPECT_EQ(b.chats, 2);
  // A nullopt means "keep the old value", so it cannot be used to clear a field. This copy starts
  // from a, not b, hence the state is still "activo".
  const AccesoDelegado c = a.copyWith(std::nullopt, 5, false);
  EXPECT_EQ(c.estado, "activo");
  EXPECT_EQ(c.chats, 5);
  EXPECT_FALSE(c.chatsDisponible);
  EXPECT_EQ(c.etiqueta, "Bot");
}

TEST(CodigoYLink, NeedTheirAccessAndExpiry) {
  auto codigo = CodigoDeAgente::fromMap(parse(R"({"acceso": {"id": "a"}, "codigo": "ABC-123", "venceEn": 99.5})"));
  // ASSERT stops the test here, because the next lines dereference the result.
  ASSERT_TRUE(codigo);
  EXPECT_EQ(codigo->codigo, "ABC-123");
  EXPECT_EQ(codigo->venceEn, 99);
  // A code without an expiry is refused, whereas a link below needs none.
  EXPECT_FALSE(CodigoDeAgente::fromMap(parse(R"({"acceso": {"id": "a"}, "codigo": "x"})")));
  EXPECT_FALSE(CodigoDeAgente::fromMap(parse(R"({"acceso": "a", "venceEn": 1})")));
  auto link = LinkDeAgente::fromMap(parse(R"({"acceso": {"id": "a"}, "link": "https://x/y"})"));
  ASSERT_TRUE(link);
  EXPECT_EQ(link->acceso.id, "a");
  EXPECT_FALSE(LinkDeAgente::fromMap(parse(R"({"link": "x"})")));
}

TEST(SolicitudDeConexion, DefaultsWithoutClient) {
  auto sin = SolicitudDeConexion::fromMap(Json::object());
  ASSERT_TRUE(sin);
  EXPECT_EQ(sin->nombre, "Agente");
  EXPECT_EQ(sin->host, "");
  auto con = SolicitudDeConexion::fromMap(parse(R"({"cliente": {"nombre": "Claude", "host": "pc"}, "pideEscritura": true})"));
  EXPECT_EQ(con->nombre, "Claude");
  EXPECT_TRUE(con->pideEscritura);
  // A missing client gets defaults, but one that is not a map rejects the request.
  EXPECT_FALSE(SolicitudDeConexion::fromMap(parse(R"({"cliente": "x"})")));
}

TEST(ChatElegible, ReadsTypeTeamAndPermission) {
  auto chat = ChatElegible::fromMap(parse(R"({"id": "c", "tipo": null, "permitido": null,
      "equipo": {"nombre": "Ventas"}, "ultimoMensajeAt": 5.5})"));
  ASSERT_TRUE(chat);
  // An explicit null acts like a missing key: the type becomes "grupo" and the chat is permitted.
  // Only false denies it.
  EXPECT_EQ(chat->tipo, "grupo");
  EXPECT_TRUE(chat->permitido);
  EXPECT_FALSE(chat->esDirecto());
  EXPECT_EQ(chat->equipoNombre, "Ventas");
  EXPECT_FALSE(chat->equipoColor);
  EXPECT_EQ(chat->ultimoMensajeAt, 5);
  EXPECT_FALSE(ChatElegible::fromMap(parse(R"({"permitido": false})"))->permitido);
  EXPECT_TRUE(ChatElegible::fromMap(parse(R"({"tipo": "directo"})"))->esDirecto());
  EXPECT_FALSE(ChatElegible::fromMap(parse(R"({"ultimoMensajeAt": "1"})")));
  // An error inside the nested team rejects the whole chat, not just the team.
  EXPECT_FALSE(ChatElegible::fromMap(parse(R"({"equipo": {"color": 1}})")));
}

}  // namespace
}  // namespace zavilo
