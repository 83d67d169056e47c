// The one running-time, media-length and weight texts as one table; every
// text stays the same under a locale that writes a decimal comma.

#include "core/utils/textos_de_medida.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <string>

namespace zavilo {
namespace {

struct CasoDeMedida {
  const char* nombre;
  // A plain function pointer lets one table drive three formatters that share this signature.
  std::string (*texto)(std::int64_t);
  std::int64_t valor;
  const char* esperado;
};

class TextosDeMedida : public ::testing::TestWithParam<CasoDeMedida> {
 protected:
  // The numeric locale belongs to the whole process, so it is put back even when an expectation
  // fails; otherwise later tests would inherit the comma.
  void TearDown() override { std::setlocale(LC_NUMERIC, "C"); }
};

// setlocale returns null when a locale is not installed, and then the next one is tried. If
// neither exists, only the first comparison runs and the test still passes.
TEST_P(TextosDeMedida, DicenLoMismoEnCualquierIdioma) {
  const CasoDeMedida& c = GetParam();
  EXPECT_EQ(c.texto(c.valor), c.esperado);
  // A desktop in Spanish writes decimals with a comma; these texts never do.
  if (std::setlocale(LC_NUMERIC, "es_AR.UTF-8") || std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
    EXPECT_EQ(c.texto(c.valor), c.esperado);
}

// 3725 seconds is 62:05 where minutes keep growing and 1:02:05 where hours split off; negative
// times read as zero. Weights divide by 1024, so 500 bytes is 0.488 and rounds to 0.5 KB. Exactly
// 1,048,576 bytes still reads 1024.0 KB, while 1,572,864 is already 1.5 MB.
INSTANTIATE_TEST_SUITE_P(
    Tabla, TextosDeMedida,
    ::testing::Values(CasoDeMedida{"mmss_cero", minutosYSegundos, 0, "00:00"},
                      CasoDeMedida{"mmss_negativo", minutosYSegundos, -4, "00:00"},
                      CasoDeMedida{"mmss_segundos", minutosYSegundos, 9, "00:09"},
                      CasoDeMedida{"mmss_minuto", minutosYSegundos, 65, "01:05"},
                      CasoDeMedida{"mmss_una_hora_sigue_en_minutos", minutosYSegundos, 3725, "62:05"},
                      CasoDeMedida{"mmss_cien_minutos", minutosYSegundos, 6000, "100:00"},
                      CasoDeMedida{"medio_cero", duracionDeMedio, 0, "0:00"},
                      CasoDeMedida{"medio_negativo", duracionDeMedio, -4, "0:00"},
                      CasoDeMedida{"medio_minuto", duracionDeMedio, 65, "1:05"},
                      CasoDeMedida{"medio_casi_hora", duracionDeMedio, 3599, "59:59"},
                      CasoDeMedida{"medio_hora", duracionDeMedio, 3600, "1:00:00"},
                      CasoDeMedida{"medio_hora_y_algo", duracionDeMedio, 3725, "1:02:05"},
                      CasoDeMedida{"peso_cero", formatoDePeso, 0, "0.0 KB"},
                      CasoDeMedida{"peso_medio_kb", formatoDePeso, 500, "0.5 KB"},
                      CasoDeMedida{"peso_kb_y_medio", formatoDePeso, 1536, "1.5 KB"},
                      CasoDeMedida{"peso_un_mib_sigue_en_kb", formatoDePeso, 1'048'576, "1024.0 KB"},
                      CasoDeMedida{"peso_mib_y_medio", formatoDePeso, 1'572'864, "1.5 MB"},
                      CasoDeMedida{"peso_limite_de_subida", formatoDePeso, 62'914'560, "60.0 MB"}),
    [](const ::testing::TestParamInfo<CasoDeMedida>& info) { return std::string(info.param.nombre); });

}  // namespace
}  // namespace zavilo
