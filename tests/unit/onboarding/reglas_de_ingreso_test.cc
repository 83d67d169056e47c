/*
 * Checks three rules: taking a code out of pasted text, accepting a user name, and choosing how
 * long to wait before a renewal. Each has its own table of inputs and expected results, run by a
 * fixture without state, so the cases do not depend on one another or on their order. The current
 * time is passed in as an argument, which keeps the renewal cases off the real clock.
 */
#include "features/auth/domain/reglas_de_ingreso.h"

#include <gtest/gtest.h>

namespace zavilo {
namespace {

struct CasoDeCredencial {
  const char* nombre;
  const char* pegado;
  const char* codigo;
};

class ExtraerCredencial : public ::testing::TestWithParam<CasoDeCredencial> {};

TEST_P(ExtraerCredencial, DaElCodigo) { EXPECT_EQ(extraerCredencial(GetParam().pegado), GetParam().codigo); }

INSTANTIATE_TEST_SUITE_P(
    Pegados, ExtraerCredencial,
    ::testing::Values(CasoDeCredencial{"link_con_consulta", "https://zavilo.app/activar/ABC123?ref=mail", "ABC123"},
                      CasoDeCredencial{"link_con_barra_final", "https://zavilo.app/activar/ABC123/", "ABC123"},
                      CasoDeCredencial{"link_con_ancla", "zavilo://x/activar/ABC#top", "ABC"},
                      CasoDeCredencial{"dos_marcas_gana_la_ultima", "https://a/activar/VIEJO/activar/NUEVO", "NUEVO"},
                      CasoDeCredencial{"codigo_con_blancos_y_salto", "  BIEN VE\nNIDA \t", "BIENVENIDA"},
                      CasoDeCredencial{"marca_seguida_de_consulta", "https://zavilo.app/activar/?x=1", ""},
                      CasoDeCredencial{"link_con_texto_detras", " mirá https://z.app/activar/K9 chau", "K9"},
                      CasoDeCredencial{"solo_blancos", " \n ", ""},
                      // Chat apps and word processors paste these in place of plain blanks.
                      CasoDeCredencial{"espacio_duro_dentro", "BIEN\u00A0VENIDA", "BIENVENIDA"},
                      CasoDeCredencial{"espacio_de_cifra_dentro", "BIEN\u2007VENIDA", "BIENVENIDA"},
                      CasoDeCredencial{"espacio_duro_angosto_dentro", "BIEN\u202FVENIDA", "BIENVENIDA"},
                      CasoDeCredencial{"espacio_ideografico_y_salto_de_linea_unicode", "BIEN\u3000VE\u2028NIDA",
                                       "BIENVENIDA"},
                      CasoDeCredencial{"espacios_duros_alrededor", "\u00A0\u00A0BIENVENIDA\u202F", "BIENVENIDA"},
                      CasoDeCredencial{"link_cortado_por_espacio_duro", "https://z.app/activar/K9\u00A0chau", "K9"},
                      // Not white space: a zero-width space is kept, as the letters are.
                      CasoDeCredencial{"espacio_de_ancho_cero_no_es_blanco", "BIEN\u200BVENIDA",
                                       "BIEN\u200BVENIDA"}),
    [](const auto& info) { return std::string(info.param.nombre); });

struct CasoDeUsuario {
  const char* nombre;
  // A std::string and not a const char*, so that the cases at the length limit can be built by
  // repeating a character.
  std::string usuario;
  bool valido;
};

class UsuarioValido : public ::testing::TestWithParam<CasoDeUsuario> {};

TEST_P(UsuarioValido, SigueLaRegla) { EXPECT_EQ(usuarioValido(GetParam().usuario), GetParam().valido); }

// 2 and 32 characters pass, 1 and 33 do not. The last three are well within those lengths, so it
// is the character that rules them out: a dot, an accented letter or a blank. Letters of both
// cases, digits and the underscore pass in Cami_2024.
INSTANTIATE_TEST_SUITE_P(Usuarios, UsuarioValido,
                         ::testing::Values(CasoDeUsuario{"dos", "ab", true},
                                           CasoDeUsuario{"treinta_y_dos", std::string(32, 'x'), true},
                                           CasoDeUsuario{"mezcla", "Cami_2024", true},
                                           CasoDeUsuario{"uno", "a", false},
                                           CasoDeUsuario{"treinta_y_tres", std::string(33, 'x'), false},
                                           CasoDeUsuario{"punto", "cami.o", false},
                                           CasoDeUsuario{"acento", "camilá", false},
                                           CasoDeUsuario{"blanco", "cami o", false}),
                         [](const auto& info) { return std::string(info.param.nombre); });

struct CasoDeRenovacion {
  const char* nombre;
  // Time left until the expiry; negative when it has already passed.
  std::int64_t faltanMs;
  std::int64_t esperaMs;
};

class EsperaDeRenovacion : public ::testing::TestWithParam<CasoDeRenovacion> {};

TEST_P(EsperaDeRenovacion, CincoSegundosAntesEntreLimites) {
  constexpr std::int64_t ahora = 1'700'000'000'000;
  EXPECT_EQ(esperaDeRenovacion(ahora + GetParam().faltanMs, ahora), Millis(GetParam().esperaMs));
}

// The wait is the time left minus 5,000 ms, held between 5,000 and 600,000. 120,000 gives 115,000;
// 1,200,000 would give 1,195,000 and is cut to 600,000; 3,000 would give -2,000 and is raised to
// 5,000, as is the expired case. Without the lower limit an expired time would ask for a renewal
// with no pause at all.
INSTANTIATE_TEST_SUITE_P(Vencimientos, EsperaDeRenovacion,
                         ::testing::Values(CasoDeRenovacion{"dos_minutos", 120'000, 115'000},
                                           CasoDeRenovacion{"veinte_minutos", 1'200'000, 600'000},
                                           CasoDeRenovacion{"tres_segundos", 3'000, 5'000},
                                           CasoDeRenovacion{"vencido", -60'000, 5'000}),
                         [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace
}  // namespace zavilo
