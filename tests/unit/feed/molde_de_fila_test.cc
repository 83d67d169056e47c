/*
 * Checks which message rows can be refilled from a mold and which are built anew. moldeDeFila
 * takes the message, the facts of its row and some outside data, and returns the parts the row
 * has, or nothing when it does not fit a mold. The cases start from the same text by Ana and
 * change one thing or two, so a different result comes from that change alone.
 */
#include "features/workspace/presentation/feed/molde_de_fila.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace zavilo::feed {
namespace {

Json textoDeAna() {
  // A read text from someone else, with a name and a date: with the facts set in the test it fits
  // a mold, and each case departs from it.
  return {{"id", "m1"},       {"type", "text"},  {"text", "Paso mañana por la obra"}, {"sender", "Ana"},
          {"senderId", "ana"}, {"isMe", false}, {"createdAtMs", 1'741'600'000'000},  {"status", "read"}};
}

struct CasoDeMolde {
  const char* nombre;
  std::function<void(Json&, FilaDeMensaje&, DatosDelMolde&)> cambiar;
  // None: the row is always built anew.
  std::optional<MoldeDeFila> molde;
};

class Moldes : public ::testing::TestWithParam<CasoDeMolde> {};

TEST_P(Moldes, SoloElTextoComunSeRellena) {
  // The case edits the map before Message::fromMap reads it, so the message is parsed with the
  // change in place. The row starts a group and has a menu unless the case says otherwise.
  Json mapa = textoDeAna();
  FilaDeMensaje hechos;
  hechos.empiezaGrupo = true;
  DatosDelMolde datos{.conMenu = true};
  GetParam().cambiar(mapa, hechos, datos);
  EXPECT_EQ(moldeDeFila(Message::fromMap(mapa), hechos, datos), GetParam().molde);
}

// The mold of the unchanged message. Parts not named here, such as the day, the divider and the
// quote, keep their defaults.
constexpr MoldeDeFila kDeAna{.propio = false, .empiezaGrupo = true, .conRemitente = true, .conMenu = true};

// Works on a copy of kDeAna, so an expected mold names just the parts that differ.
MoldeDeFila con(std::function<void(MoldeDeFila&)> cambiar) {
  MoldeDeFila molde = kDeAna;
  cambiar(molde);
  return molde;
}

void nada(Json&, FilaDeMensaje&, DatosDelMolde&) {}

// The sender shows only on someone else's message that starts a group and has a name. A quote fits
// the mold, and can be tapped only if it carries an id. Links, reactions, a failed send,
// forwarded, task, deleted, system and image messages, blank text, the conHuella flag and a block
// row all give no mold.
INSTANTIATE_TEST_SUITE_P(
    Reglas, Moldes,
    ::testing::Values(
        CasoDeMolde{"texto_ajeno_que_empieza_grupo", nada, kDeAna},
        CasoDeMolde{"propio_sin_remitente",
                    [](Json& m, FilaDeMensaje&, DatosDelMolde&) { m["isMe"] = true; },
                    con([](MoldeDeFila& f) { f.propio = true, f.conRemitente = false; })},
        CasoDeMolde{"dentro_del_grupo_sin_remitente",
                    [](Json&, FilaDeMensaje& h, DatosDelMolde&) { h.empiezaGrupo = false; },
                    con([](MoldeDeFila& f) { f.empiezaGrupo = false, f.conRemitente = false; })},
        CasoDeMolde{"sin_nombre_sin_remitente", [](Json& m, FilaDeMensaje&, DatosDelMolde&) { m["sender"] = ""; },
                    con([](MoldeDeFila& f) { f.conRemitente = false; })},
        CasoDeMolde{"con_dia_y_divisor",
                    [](Json&, FilaDeMensaje& h, DatosDelMolde&) { h.nuevoDia = h.divisor = true; },
                    con([](MoldeDeFila& f) { f.conDia = f.conDivisor = true; })},
        CasoDeMolde{"dia_sin_fecha_no_lleva_chip",
                    [](Json& m, FilaDeMensaje& h, DatosDelMolde&) {
                      h.nuevoDia = true;
                      // A new day needs a date to show, so without one the mold equals that of a
                      // row with no new day.
                      m.erase("createdAtMs");
                    },
                    kDeAna},
        CasoDeMolde{"sin_menu", [](Json&, FilaDeMensaje&, DatosDelMolde& d) { d.conMenu = false; },
                    con([](MoldeDeFila& f) { f.conMenu = false; })},
        // Values a refill changes leave the mold as it is.
        CasoDeMolde{"editado_destacado_y_pendiente",
                    [](Json& m, FilaDeMensaje&, DatosDelMolde&) {
                      // These change what the row shows but not which parts it has, so the mold
                      // stays equal.
                      m["edited"] = m["starred"] = true;
                      m["status"] = "pending";
                    },
                    kDeAna},
        CasoDeMolde{"texto_largo_abierto",
                    [](Json& m, FilaDeMensaje&, DatosDelMolde& d) {
                      // The 30 line breaks make this long although it has just 73 characters.
                      // Opened, it is shown whole and fits the mold; the next case leaves it
                      // closed, and the cut text gets none.
                      m["text"] = std::string(40, 'a') + std::string(30, '\n') + "fin";
                      d.textoAbierto = true;
                    },
                    kDeAna},
        CasoDeMolde{"texto_largo_cortado",
                    [](Json& m, FilaDeMensaje&, DatosDelMolde&) {
                      m["text"] = std::string(40, 'a') + std::string(30, '\n') + "fin";
                    },
                    std::nullopt},
        CasoDeMolde{"con_link", [](Json& m, FilaDeMensaje&, DatosDelMolde&) { m["text"] = "mirá https://zavilo.app"; },
                    std::nullopt},
        CasoDeMolde{"fallido", [](Json& m, FilaDeMensaje&, DatosDelMolde&) { m["isMe"] = true, m["status"] = "failed"; },
                    std::nullopt},
        CasoDeMolde{"con_reacciones",
                    [](Json& m, FilaDeMensaje&, DatosDelMolde&) {
                      // One reaction is enough to leave the row without a mold.
                      m["reactions"] = Json::array({{{"emoji", "👍"}, {"count", 1}, {"userIds", {"beto"}}}});
                    },
                    std::nullopt},
        CasoDeMolde{"respuesta",
                    [](Json& m, FilaDeMensaje&, DatosDelMolde&) { m["replyTo"] = {{"id", "m0"}, {"text", "¿Y?"}}; },
                    con([](MoldeDeFila& f) { f.conCita = f.citaTocable = true; })},
        CasoDeMolde{"respuesta_sin_id",
                    [](Json& m, FilaDeMensaje&, DatosDelMolde&) { m["replyTo"] = {{"text", "¿Y?"}}; },
                    con([](MoldeDeFila& f) { f.conCita = true; })},
        CasoDeMolde{"reenviado", [](Json& m, FilaDeMensaje&, DatosDelMolde&) { m["forwarded"] = true; }, std::nullopt},
        CasoDeMolde{"tarea", [](Json& m, FilaDeMensaje&, DatosDelMolde&) { m["isMilestone"] = true; }, std::nullopt},
        CasoDeMolde{"borrado", [](Json& m, FilaDeMensaje&, DatosDelMolde&) { m["deleted"] = true; }, std::nullopt},
        CasoDeMolde{"aviso", [](Json& m, FilaDeMensaje&, DatosDelMolde&) { m["type"] = "system"; }, std::nullopt},
        CasoDeMolde{"foto",
                    [](Json& m, FilaDeMensaje&, DatosDelMolde&) {
                      m["type"] = "image";
                      m["mediaUrl"] = "/media/obra.jpg";
                    },
                    std::nullopt},
        CasoDeMolde{"texto_vacio", [](Json& m, FilaDeMensaje&, DatosDelMolde&) { m["text"] = " "; }, std::nullopt},
        CasoDeMolde{"con_huella", [](Json&, FilaDeMensaje&, DatosDelMolde& d) { d.conHuella = true; }, std::nullopt},
        CasoDeMolde{"bloque_de_avisos",
                    [](Json&, FilaDeMensaje& h, DatosDelMolde&) { h.forma = FormaDeFila::bloque; }, std::nullopt}),
    [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace
}  // namespace zavilo::feed
