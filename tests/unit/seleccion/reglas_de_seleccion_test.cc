/*
 * Checks the rules behind a bar that acts on selected chat messages: which buttons it offers, what
 * text is copied and how notices are worded. The button rules are tested as a table that pairs a
 * selection with the full set of expected flags, so a button that appears unexpectedly fails a
 * case just as a lacking one does. The remaining tests call text functions directly with the
 * smallest JSON that shows each rule, and end with the search for the last message that can be
 * selected.
 */
#include "features/workspace/presentation/seleccion/reglas_de_seleccion.h"

#include <gtest/gtest.h>

namespace zavilo {
namespace {

Json mensaje(std::string id, Json extra = Json::object()) {
  Json m = {{"id", id}, {"type", "user"}, {"text", "hola " + id}, {"isMe", false}, {"status", "sent"}};
  // Extra fields overwrite the defaults, so a case names only what sets its message apart from a
  // sent text by someone else.
  for (auto& [k, v] : extra.items()) m[k] = v;
  return m;
}

struct CasoDeBotones {
  const char* nombre;
  SeleccionParaLaBarra seleccion;
  BotonesDeSeleccion esperado;
};

class BotonesTest : public ::testing::TestWithParam<CasoDeBotones> {};

TEST_P(BotonesTest, OfreceLoQueLaSeleccionPermite) {
  EXPECT_EQ(botonesDeSeleccion(GetParam().seleccion), GetParam().esperado) << GetParam().nombre;
}

const Json kPendienteMio = mensaje("p", {{"isMe", true}, {"status", "pending"}});
const Json kBorrado = mensaje("b", {{"deleted", true}, {"text", ""}});
const Json kFotoConTexto = mensaje("f", {{"type", "image"}, {"mediaUrl", "/m/f.jpg"}});
const Json kDestacado = mensaje("d", {{"starred", true}});

// The leading number is how many ids are selected, kept apart from the messages found: "id sin
// mensaje" has one id, no message and so no buttons. With several selected, a photo removes
// copying but leaves forwarding, while an unsent message does the reverse and also removes
// starring. The all-starred flag needs every message starred, so one starred and one plain message
// leave it off.
INSTANTIATE_TEST_SUITE_P(
    Seleccion, BotonesTest,
    ::testing::Values(
        CasoDeBotones{"uno editable", {1, {mensaje("a")}, true, false},
                      {.responder = true, .editar = true, .reenviar = true, .mas = true}},
        CasoDeBotones{"uno mio sin enviar", {1, {kPendienteMio}, false, false}, {.mas = true}},
        CasoDeBotones{"uno borrado sin tarea", {1, {kBorrado}, false, false}, {}},
        CasoDeBotones{"uno borrado con tarea", {1, {kBorrado}, false, true}, {.mas = true}},
        CasoDeBotones{"id sin mensaje", {1, {}, false, false}, {}},
        CasoDeBotones{"varios con foto", {2, {mensaje("a"), kFotoConTexto}, false, false},
                      {.destacar = true, .reenviar = true}},
        CasoDeBotones{"varios con pendiente", {2, {mensaje("a"), kPendienteMio}, false, false}, {.copiar = true}},
        CasoDeBotones{"varios destacados", {2, {kDestacado, mensaje("e", {{"starred", true}})}, false, false},
                      {.destacar = true, .todosDestacados = true, .copiar = true, .reenviar = true}},
        CasoDeBotones{"destacado y sin destacar", {2, {kDestacado, mensaje("a")}, false, false},
                      {.destacar = true, .copiar = true, .reenviar = true}}),
    [](const auto& info) {
      // GoogleTest does not accept spaces in the names of parameterised tests, so they become
      // underscores.
      std::string n = info.param.nombre;
      for (char& c : n)
        if (c == ' ') c = '_';
      return n;
    });

TEST(TextoParaCopiar, UnoTalCualYVariosConHoraYRemitente) {
  // A single message is copied exactly as written, leading spaces included. The time and sender
  // prefixes are expected only when several are joined.
  EXPECT_EQ(textoParaCopiar({Json{{"text", "  con espacios"}}}), "  con espacios");
  EXPECT_EQ(textoParaCopiar({Json::object()}), "");
  EXPECT_EQ(textoParaCopiar({Json{{"text", "a"}}, Json{{"text", "b"}}}), "a\nb");
  EXPECT_EQ(textoParaCopiar({Json{{"time", "10:02"}, {"sender", "Soporte"}, {"text", "hola"}},
                             Json{{"time", "10:05"}, {"text", "chau"}}}),
            "[10:02] Soporte: hola\n[10:05] chau");
  // A blank time is dropped together with its brackets, and the sender is trimmed, which leaves
  // "Ana: x".
  EXPECT_EQ(textoParaCopiar({Json{{"time", "   "}, {"sender", " Ana "}, {"text", "x"}}, Json{{"text", "y"}}}),
            "Ana: x\ny");
}

TEST(TextosDeSeleccion, EtiquetasYAvisos) {
  EXPECT_EQ(etiquetaDeSeleccion(1), "1 mensaje seleccionado");
  EXPECT_EQ(etiquetaDeSeleccion(12), "12 mensajes seleccionados");
  EXPECT_EQ(destinoDeReenvio({Json{{"name", "Lucía"}}}), "Lucía");
  // One destination is given by name, several by their number, so chats without a name still
  // produce a text.
  EXPECT_EQ(destinoDeReenvio({Json::object(), Json::object(), Json::object()}), "3 chats");
  EXPECT_EQ(avisoDeReenvio(1, "3 chats"), "Reenviado a 3 chats");
  EXPECT_EQ(avisoDeReenvio(4, "2 chats"), "4 mensajes reenviados a 2 chats");
  // With no unsent messages among those being deleted there is nothing to explain, hence no body.
  EXPECT_EQ(cuerpoDeEliminarVarios(0), std::nullopt);
  EXPECT_EQ(cuerpoDeEliminarVarios(1), "El que no se envió se borra solo de este dispositivo.");
  EXPECT_EQ(cuerpoDeEliminarVarios(2), "Los 2 que no se enviaron se borran solo de este dispositivo.");
}

TEST(TextosDeSeleccion, AvisoDeDestacados) {
  const std::vector<std::string> dos{"x", "y"};
  // The flag marks a failure. Two errors out of 5 messages are reported as a count, while a single
  // message shows its own error text.
  EXPECT_EQ(avisoDeDestacados(false, 5, dos), (AvisoDeSeleccion{"No se pudo con 2 de los 5 mensajes", true}));
  EXPECT_EQ(avisoDeDestacados(false, 1, {"Sin conexión"}), (AvisoDeSeleccion{"Sin conexión", true}));
  EXPECT_EQ(avisoDeDestacados(false, 1, {}), (AvisoDeSeleccion{"Mensaje destacado", false}));
  EXPECT_EQ(avisoDeDestacados(false, 3, {}), (AvisoDeSeleccion{"3 mensajes destacados", false}));
  EXPECT_EQ(avisoDeDestacados(true, 1, {}), (AvisoDeSeleccion{"Se quitó el destacado", false}));
  EXPECT_EQ(avisoDeDestacados(true, 3, {}), (AvisoDeSeleccion{"Se quitó el destacado a 3 mensajes", false}));
}

TEST(UltimoSeleccionable, SaltaLosAvisosDelSistemaDelFinal) {
  // Searching from the end, the user message with an empty id and the system notice are both
  // passed over, so "b" is the answer.
  const Json chat{{"messages", Json::array({mensaje("a"), mensaje("b"), Json{{"id", "s1"}, {"type", "system"}},
                                            Json{{"id", ""}, {"type", "user"}}})}};
  EXPECT_EQ(ultimoMensajeSeleccionable(chat), "b");
  EXPECT_EQ(ultimoMensajeSeleccionable(Json{{"messages", Json::array({Json{{"type", "system"}, {"id", "s"}}})}}),
            std::nullopt);
}

}  // namespace
}  // namespace zavilo
