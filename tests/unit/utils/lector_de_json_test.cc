/*
 * Runs one table of texts through json::leer and through the parser of the JSON library, and
 * demands the same answer from both. A row states beforehand whether its text is valid, so two
 * parsers that were wrong in the same way would still fail. A separate test checks number kinds
 * through the type predicates.
 */
#include "core/utils/lector_de_json.h"

#include <gtest/gtest.h>

#include <string>

namespace zavilo {
namespace {

// A text and whether it is JSON.
struct Caso {
  const char* nombre;
  std::string texto;
  bool esJson;
};

// Builds nested containers around the number 1, maps at even levels and lists at odd ones. The
// second loop runs backwards so the closers mirror the openers: profundo(2) gives {"k":[1]}.
std::string profundo(int niveles) {
  std::string texto;
  for (int i = 0; i < niveles; ++i) texto += i % 2 ? "[" : "{\"k\":";
  texto += "1";
  for (int i = niveles - 1; i >= 0; --i) texto += i % 2 ? "]" : "}";
  return texto;
}

const Caso kCasos[] = {
    {"marco_de_tiempo_real",
     R"({"type":"message.new","chatId":"c1","payload":{"id":"m1","text":"Hola \"tú\" \u00e9\n","createdAtMs":1700000000000,)"
     R"("isMe":false,"reactions":[],"replyTo":null,"attachments":[{"name":"a.pdf","size":18446744073709551615}]}})",
     true},
    {"clave_repetida_toma_el_ultimo_valor_en_su_primer_lugar", R"({"a":1,"b":2,"a":{"x":[1,2]},"c":3,"b":null})", true},
    {"numeros_de_cada_clase", R"([0,-1,9223372036854775807,-9223372036854775808,18446744073709551615,1.5,-2e-3,1E10,0.0])",
     true},
    {"mapas_y_listas_vacios_anidados", R"({"a":{},"b":[],"c":[{},[],[[{}]]],"":""})", true},
    {"escalares_solos", "  \"texto\"  ", true},
    {"nulo", "null", true},
    {"verdadero_con_espacios", "\n\ttrue\r\n", true},
    {"anidado_hondo", profundo(200), true},
    {"mapas_iguales_seguidos", R"([{"id":"1","n":1},{"id":"2","n":2},{"n":3,"id":"3","extra":true},{"id":"4"}])", true},
    {"vacio", "", false},
    {"sin_cerrar", R"({"a":[1,2)", false},
    {"algo_despues_del_valor", R"({"a":1} x)", false},
    {"coma_final", R"({"a":1,})", false},
    {"comentario", "{/* no */\"a\":1}", false},
    {"clave_sin_comillas", "{a:1}", false},
    {"utf8_invalido", "\"a\xFF\"", false},
};

class LectorDeJson : public testing::TestWithParam<Caso> {};

// The reader agrees with the library's own parser on every text: the same
// value with its key order and kinds of numbers, or the same refusal.
TEST_P(LectorDeJson, DaLoQueDaElAnalizadorDeLaBiblioteca) {
  const Caso& caso = GetParam();
  // The false turns exceptions off, so a refused text comes back as a discarded value that can be
  // checked below.
  const Json esperado = Json::parse(caso.texto, nullptr, false);
  const std::optional<Json> leido = json::leer(caso.texto);
  ASSERT_EQ(leido.has_value(), caso.esJson);
  ASSERT_EQ(!esperado.is_discarded(), caso.esJson);
  // A refused text leaves leido empty, and dereferencing it would be undefined.
  if (!caso.esJson) return;
  // The dump shows what equality passes over: the library holds 1 and 1.0 equal, yet prints them
  // differently.
  EXPECT_EQ(leido->dump(), esperado.dump());
  EXPECT_EQ(*leido, esperado);
}

INSTANTIATE_TEST_SUITE_P(Casos, LectorDeJson, testing::ValuesIn(kCasos),
                         [](const testing::TestParamInfo<Caso>& info) { return std::string(info.param.nombre); });

// Kinds of numbers are kept apart, as the library keeps them.
TEST(LectorDeJsonNumeros, CadaNumeroConservaSuClase) {
  const Json valor = *json::leer(R"([1,-1,18446744073709551615,1.0])");
  EXPECT_TRUE(valor[0].is_number_unsigned());
  // is_number_integer is also true for unsigned values, so the second half is what proves the
  // signed kind.
  EXPECT_TRUE(valor[1].is_number_integer() && !valor[1].is_number_unsigned());
  EXPECT_TRUE(valor[2].is_number_unsigned());
  EXPECT_TRUE(valor[3].is_number_float());
}

}  // namespace
}  // namespace zavilo
