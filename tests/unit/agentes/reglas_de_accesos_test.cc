// External accesses read from their maps: a chat's access rows, the user's
// own links with their state table and options, the agents of a group and
// the hub's bots; and the group panel's rights, closed while the user's own
// id is unknown.

#include "features/agentes/domain/reglas_de_accesos.h"
#include "features/agentes/domain/reglas_del_grupo.h"

#include <gtest/gtest.h>

namespace zavilo::agentes {
namespace {

// Gives JSON maps to plain functions and checks the texts, lists and options that come back, with
// no controller or server involved. Many maps lack fields or hold the wrong type, because the
// functions must then fall back to a general word such as "Chat" or "Bot" instead of failing. The
// panel part works on rights and members: it combines what the user may do, who the member is and
// the user's own id into the options offered. Texts are compared whole, so a change of wording has
// to be made here too.
struct CasoDeEnlace {
  const char* nombre;
  Json link;
  std::string subtitulo;
  std::vector<std::string> opciones;
};

class Enlace : public ::testing::TestWithParam<CasoDeEnlace> {};

TEST_P(Enlace, SubtituloYOpcionesSiguenLaTabla) {
  EXPECT_EQ(subtituloDeEnlace(GetParam().link), GetParam().subtitulo);
  EXPECT_EQ(opcionesDeEnlace(GetParam().link), GetParam().opciones);
}

// A closed link can only be rotated, while an active one can be revoked too. mover is left out of
// both lists because only the orphaned link offers it.
const std::vector<std::string> kSoloRotar{"rotar"};
const std::vector<std::string> kRotarYRevocar{"rotar", "revocar"};

// online counts only as a real boolean: the text "true" gives "Activo", not "En línea". An unknown
// closing reason ends in plain "Cerrado". For the orphaned link "Chat eliminado" takes the place
// of the name "Viejo", and two moves add "movido 2×", while zero moves add nothing.
INSTANTIATE_TEST_SUITE_P(
    Casos, Enlace,
    ::testing::Values(
        CasoDeEnlace{"enLinea", {{"status", "active"}, {"online", true}, {"chatName", "Ventas"}}, "Ventas · En línea",
                     kRotarYRevocar},
        CasoDeEnlace{"activo", {{"status", "active"}, {"online", "true"}}, "Chat · Activo", kRotarYRevocar},
        CasoDeEnlace{"revocado", {{"status", "closed"}, {"closedReason", "revoked"}, {"chatName", "A"}},
                     "A · Revocado por vos", kSoloRotar},
        CasoDeEnlace{"expulsado", {{"status", "closed"}, {"closedReason", "expelled"}}, "Chat · Te lo sacaron del chat",
                     kSoloRotar},
        CasoDeEnlace{"chatBorrado", {{"status", "closed"}, {"closedReason", "chat_deleted"}},
                     "Chat · Cerrado al borrarse el chat", kSoloRotar},
        CasoDeEnlace{"extremo", {{"status", "closed"}, {"closedReason", "deleted_local"}},
                     "Chat · Cerrado desde el extremo", kSoloRotar},
        CasoDeEnlace{"otroMotivo", {{"status", "gone"}, {"closedReason", "x"}}, "Chat · Cerrado", kSoloRotar},
        CasoDeEnlace{"huerfanoActivo",
                     {{"status", "active"}, {"huerfano", true}, {"chatName", "Viejo"}, {"movimientos", 2}},
                     "Chat eliminado · Activo · movido 2×", {"rotar", "mover", "revocar"}},
        CasoDeEnlace{"sinMovimientos", {{"status", "active"}, {"movimientos", 0}}, "Chat · Activo", kRotarYRevocar}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(Enlaces, LaRespuestaSinListasEstaVacia) {
  EXPECT_TRUE(enlacesDe(Json::object()).empty());
  // A text where a list belongs is treated like a missing list.
  EXPECT_TRUE(pendientesDe(Json{{"pendientes", "no"}}).empty());
  EXPECT_EQ(subtituloDePendiente(Json{{"chatName", "Ventas"}}), "Sin canjear · Ventas");
  EXPECT_EQ(subtituloDePendiente(Json::object()), "Sin canjear");
}

TEST(AccesoDelChat, EstadoTituloYTexto) {
  // A fixed zone keeps the hour expected below from depending on the machine.
  const ZonaHoraria utc = ZonaHoraria::de("UTC");
  // Closed wins over online, so a leftover online mark does not bring an access back.
  EXPECT_EQ(estadoDeAcceso({{"status", "closed"}, {"online", true}}, utc), "Cerrado");
  EXPECT_EQ(estadoDeAcceso({{"online", true}}, utc), "En línea");
  // Zero means no last visit is known, so no time is added.
  EXPECT_EQ(estadoDeAcceso({{"lastSeenAt", 0}}, utc), "No está del otro lado");
  // 1,700,000,000 seconds are 19,675 whole days and 80,000 seconds, and those are 22 h 13 min 20
  // s, shown as 22:13.
  EXPECT_EQ(estadoDeAcceso({{"lastSeenAt", 1700000000000LL + 0}}, utc), "No está del otro lado · últ. vez 22:13");
  EXPECT_EQ(tituloDeAcceso(Json::object()), "Acceso");
  EXPECT_EQ(textoDeRevocarAcceso(Json::object()),
            "\"Acceso\" dejará de poder leer y escribir en este chat, en el acto. El historial no se borra.");
  // Only the tipo "asistente" is left out; a row without a tipo counts as external.
  const std::vector<Json> links{{{"id", "a"}, {"tipo", "asistente"}}, {{"id", "b"}}};
  ASSERT_EQ(accesosExternos(links).size(), 1u);
  EXPECT_EQ(json::text(accesosExternos(links)[0], "id"), "b");
}

// sacar is the confirmation text shown before the agent is taken out of the chat.
struct CasoDeAgente {
  const char* nombre;
  Json link;
  std::string subtitulo;
  std::string sacar;
};

class Agente : public ::testing::TestWithParam<CasoDeAgente> {};

TEST_P(Agente, SubtituloYConfirmacionSegunTipoYDueno) {
  EXPECT_EQ(subtituloDeAgente(GetParam().link), GetParam().subtitulo);
  EXPECT_EQ(textoDeSacarAgente(GetParam().link), GetParam().sacar);
}

// Assistants always read "lee este chat", even when online; presence is shown for external agents
// only. A missing mine means the agent is someone else's. An owner that is a text and not a map
// counts as unknown, which gives "Agente externo" and "otra persona".
INSTANTIATE_TEST_SUITE_P(
    Casos, Agente,
    ::testing::Values(
        CasoDeAgente{"asistenteMio", {{"tipo", "asistente"}, {"mine", true}, {"online", true}},
                     "Tu asistente · lee este chat",
                     "Deja de leer y escribir en este chat. Sigue conectado a tu cuenta y lo podés volver a elegir desde "
                     "Agentes."},
        CasoDeAgente{"asistenteAjeno", {{"tipo", "asistente"}, {"owner", {{"name", "Ana"}}}},
                     "Asistente de Ana · lee este chat",
                     "Deja de leer y escribir en este chat. Es de Ana: el grupo recibe un aviso de que lo sacaste."},
        CasoDeAgente{"asistenteSinDueno", {{"tipo", "asistente"}}, "Asistente de un miembro · lee este chat",
                     "Deja de leer y escribir en este chat. Es de otro miembro: el grupo recibe un aviso de que lo "
                     "sacaste."},
        CasoDeAgente{"externoMio", {{"mine", true}, {"online", true}}, "Tuyo · En línea",
                     "Se desconecta ahora y deja de leer y escribir en este grupo. Para volver a sumarlo hay que generar "
                     "otro acceso."},
        CasoDeAgente{"externoAjeno", {{"owner", {{"name", "Leo"}}}}, "De Leo · No está del otro lado",
                     "Se desconecta ahora y deja de leer y escribir en este grupo. Es de Leo: lo va a ver como "
                     "\"expulsado\" en sus accesos."},
        CasoDeAgente{"externoSinDueno", {{"owner", "?"}}, "Agente externo · No está del otro lado",
                     "Se desconecta ahora y deja de leer y escribir en este grupo. Es de otra persona: lo va a ver "
                     "como \"expulsado\" en sus accesos."}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(Agentes, SoloLosActivosConSuEncabezado) {
  // A pending link is not active yet, so one of the three remains.
  const std::vector<Json> links{{{"status", "active"}}, {{"status", "closed"}}, {{"status", "pending"}}};
  EXPECT_EQ(agentesActivos(links).size(), 1u);
  EXPECT_EQ(encabezadoDeAgentes(1), "1 AGENTE");
  EXPECT_EQ(encabezadoDeAgentes(3), "3 AGENTES");
  EXPECT_EQ(rotuloDeAgente(Json::object()), "Agente");
}

TEST(Bots, RotuloLetraYChat) {
  EXPECT_EQ(rotuloDeBot(Json::object()), "Bot");
  EXPECT_EQ(letraDeBot(Json::object()), "B");
  // A missing label becomes "Bot" and gives B, but a label that is present and empty has no letter
  // and gives a question mark.
  EXPECT_EQ(letraDeBot({{"label", ""}}), "?");
  // The capital must work beyond ASCII.
  EXPECT_EQ(letraDeBot({{"label", "ñandú"}}), "Ñ");
  EXPECT_EQ(rotuloDeBot({{"label", 7}}), "7");
  EXPECT_EQ(chatDeBot(Json::object()), "su chat ya no existe");
  EXPECT_EQ(chatDeBot({{"chatName", "Ventas"}}), "en «Ventas»");
  // The closed bot is left out, and the bare 3 is skipped instead of breaking the reading of the
  // list.
  const Json respuesta{{"links", {{{"id", "1"}, {"status", "active"}}, {{"id", "2"}, {"status", "closed"}}, 3}}};
  ASSERT_EQ(botsActivos(respuesta).size(), 1u);
  EXPECT_TRUE(botsActivos(Json::object()).empty());
}

// --- the group panel ---

struct CasoDeMiembro {
  const char* nombre;
  DerechosEnElGrupo derechos;
  Member miembro;
  // Handed to the function apart from the member, so the caller decides who is protected.
  bool protegido;
  // Empty while the user's own id is unknown.
  std::optional<std::string> miId;
  bool propia;
  // The label of the offered action; empty when it is not offered.
  std::optional<std::string> admin;
  bool quitar;
};

class Miembro : public ::testing::TestWithParam<CasoDeMiembro> {};

TEST_P(Miembro, OpcionesSegunDerechos) {
  const auto& c = GetParam();
  const OpcionesDeMiembro o = opcionesDeMiembro(c.derechos, c.miembro, c.protegido, c.miId);
  EXPECT_EQ(o.propia, c.propia);
  EXPECT_EQ(o.admin, c.admin);
  EXPECT_EQ(o.quitar, c.quitar);
}

// The flags go by position. kGestor differs from kNada only in the third, which is what lets it
// remove members; it lacks the second and fourth of kAdmin and is not offered "Hacer admin".
const DerechosEnElGrupo kAdmin{true, true, true, true};
const DerechosEnElGrupo kGestor{true, false, true, false};
const DerechosEnElGrupo kNada{true, false, false, false};
// The default value, used for a user whose profile is not known yet; it must open nothing.
const DerechosEnElGrupo kSinPerfil{};
const Member kAna{"u-ana", "Ana", false, false, std::nullopt};
const Member kDueno{"u-dueno", "Dueño", true, false, std::nullopt};
const Member kResponsable{"u-resp", "Resp", false, true, std::nullopt};

// One's own row offers nothing, even with every right, because the ids match. Protection blocks
// removal for the owner and the responsible member alike, but the latter can still be made admin.
// With neither rights nor an id, everything stays closed.
INSTANTIATE_TEST_SUITE_P(
    Casos, Miembro,
    ::testing::Values(
        CasoDeMiembro{"adminSobreMiembro", kAdmin, kAna, false, "u-yo", false, "Hacer admin", true},
        CasoDeMiembro{"propia", kAdmin, kAna, false, "u-ana", true, std::nullopt, false},
        CasoDeMiembro{"duenoAdmin", kAdmin, kDueno, true, "u-yo", false, std::nullopt, false},
        CasoDeMiembro{"responsableNoAdmin", kAdmin, kResponsable, true, "u-yo", false, "Hacer admin", false},
        CasoDeMiembro{"gestorSinAdmin", kGestor, kAna, false, "u-yo", false, std::nullopt, true},
        CasoDeMiembro{"sinDerechos", kNada, kAna, false, "u-yo", false, std::nullopt, false},
        CasoDeMiembro{"sinPerfilTodoCerrado", kSinPerfil, kAna, false, std::nullopt, false, std::nullopt, false}),
    [](const auto& info) { return std::string(info.param.nombre); });

// The task texts have special wording for zero and one, while the member heading prints the zero.
TEST(Grupo, TextosDeTareasYMiembros) {
  EXPECT_EQ(abiertasDeTareas(0), "Sin tareas abiertas");
  EXPECT_EQ(abiertasDeTareas(1), "1 abierta");
  EXPECT_EQ(abiertasDeTareas(5), "5 abiertas");
  EXPECT_EQ(abiertasDelTablero(0), "Sin tareas abiertas");
  EXPECT_EQ(abiertasDelTablero(1), "1 tarea abierta");
  EXPECT_EQ(abiertasDelTablero(5), "5 tareas abiertas");
  EXPECT_EQ(encabezadoDeMiembros(0), "0 MIEMBROS");
}

TEST(Grupo, NombreNuevoYBusqueda) {
  EXPECT_EQ(nombreNuevo(std::nullopt), std::nullopt);
  // Blank text counts as no new name, so a name made of spaces alone cannot be taken.
  EXPECT_EQ(nombreNuevo(std::string("   ")), std::nullopt);
  EXPECT_EQ(nombreNuevo(std::string("  Ventas ")), "Ventas");
  // Length is measured after trimming and two units are needed: " a " leaves one and " an" leaves
  // two.
  EXPECT_FALSE(buscaUsuarios(" a "));
  EXPECT_TRUE(buscaUsuarios(" an"));
  EXPECT_TRUE(buscaUsuarios("🤖"));  // two UTF-16 units
}

}  // namespace
}  // namespace zavilo::agentes
