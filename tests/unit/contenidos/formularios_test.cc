/*
 * Checks the rules behind the poll and event forms, apart from the widgets: the growing list of
 * poll options, the limits on what may be sent, and the dates proposed or accepted. The option
 * tests drive one OpcionesDeEncuesta through writing, leaving, removing and reordering, then
 * compare its texts, whose last field stays empty while there is room. The date tests run in a
 * fixed time zone and pass the current time as an argument, so they do not depend on the clock.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/utils/utf16.h"
#include "features/workspace/domain/models/encuesta.h"
#include "features/workspace/domain/models/evento.h"
#include "features/workspace/presentation/formularios/fechas_de_formulario.h"
#include "features/workspace/presentation/formularios/opciones_de_encuesta.h"
#include "unit/domain_tasks/scoped_time_zone.h"

namespace zavilo::formularios {
namespace {

std::vector<std::string> textos(const OpcionesDeEncuesta& o) { return o.textos(); }

// Writes `texto` in the field at `posicion`.
void escribirEn(OpcionesDeEncuesta& o, std::size_t posicion, std::string texto) {
  // Fields are addressed by serial because positions shift when a field is added, removed or
  // moved. The position must exist at the time of the call.
  o.escribir(o.campos()[posicion].serial, std::move(texto));
}

// Writes the texts in the fields from the first on, as a person fills the list.
void llenar(OpcionesDeEncuesta& o, std::initializer_list<const char*> lista) {
  // Writing in the last field adds an empty one, so the next index exists by the time it is used:
  // three texts end up in four fields.
  std::size_t i = 0;
  for (const char* t : lista) escribirEn(o, i++, t);
}

TEST(OpcionesDeEncuesta, EmpiezaConDosVaciasYElPrimerCampoSeMueve) {
  OpcionesDeEncuesta o;
  EXPECT_EQ(textos(o), (std::vector<std::string>{"", ""}));
  EXPECT_EQ(o.campos()[0].clave(), "encuesta-opcion-0");
  // An empty first field is offered for moving, not removal, while there are only two; among three
  // it can be removed.
  EXPECT_EQ(o.controlEn(0), ControlDeOpcion::mover);
  EXPECT_EQ(o.controlEn(1), ControlDeOpcion::ninguno);
}

TEST(OpcionesDeEncuesta, EscribirEnElUltimoSumaUnoHastaDoce) {
  OpcionesDeEncuesta o;
  // Each write goes to the current last field and adds another until the limit is reached. From
  // then on the writes replace the text of the last field, which is why it does not end empty.
  for (std::size_t i = 0; i < 20; ++i) escribirEn(o, o.campos().size() - 1, "op " + std::to_string(i));
  EXPECT_EQ(o.campos().size(), OpcionesDeEncuesta::kMaximo);
  EXPECT_FALSE(o.campos().back().vacio());
  // Blanks are no text: no field is offered for them.
  OpcionesDeEncuesta blancos;
  escribirEn(blancos, 1, "   ");
  EXPECT_EQ(blancos.campos().size(), 2u);
}

TEST(OpcionesDeEncuesta, SalirDeUnCampoVaciadoLoQuitaSoloConMasDeDos) {
  struct Caso {
    const char* nombre;
    std::vector<std::string> escritos;  // in the fields, in order
    std::size_t vaciado;
    bool sale;
    std::vector<std::string> quedan;
  };
  // Writing "a" and "b" gives three fields, so emptying and leaving the first removes it and "b"
  // moves up. Writing only "a" leaves two, the minimum, so nothing goes. Index 2 in the last case
  // is the empty field kept for the next option.
  const Caso casos[] = {
      {"del medio con tres", {"a", "b"}, 0, true, {"b", ""}},
      {"con dos nada", {"a"}, 0, false, {"", ""}},
      {"el último nunca", {"a", "b"}, 2, false, {"a", "b", ""}},
  };
  for (const auto& caso : casos) {
    OpcionesDeEncuesta o;
    for (std::size_t i = 0; i < caso.escritos.size(); ++i) escribirEn(o, i, caso.escritos[i]);
    // Emptying a field does not remove it; that happens on leaving it, so the two steps are
    // separate.
    escribirEn(o, caso.vaciado, "");
    EXPECT_EQ(o.salir(o.campos()[caso.vaciado].serial), caso.sale) << caso.nombre;
    EXPECT_EQ(textos(o), caso.quedan) << caso.nombre;
  }
}

TEST(OpcionesDeEncuesta, QuitarDejaDosYUnoVacioAlFinal) {
  OpcionesDeEncuesta o;
  escribirEn(o, 0, "a");
  escribirEn(o, 1, "b");
  o.quitar(o.campos()[2].serial);  // the empty one: the new last one has text
  EXPECT_EQ(textos(o), (std::vector<std::string>{"a", "b", ""}));
  // Position 0 is "a" the first time and "b" the second, as the rest moves up. One empty field
  // would remain, so another is added to keep two.
  o.quitar(o.campos()[0].serial);
  o.quitar(o.campos()[0].serial);
  EXPECT_EQ(textos(o), (std::vector<std::string>{"", ""}));
}

TEST(OpcionesDeEncuesta, ReordenarDejaElVacioAlFinal) {
  struct Caso {
    const char* nombre;
    // The target is counted before the field leaves its place: moving "a" from 0 to 2 puts it
    // before "c" and gives b, a, c. An index taken after the removal would give another order.
    std::size_t desde, hasta;
    std::vector<std::string> quedan;
  };
  const Caso casos[] = {
      {"baja uno", 0, 2, {"b", "a", "c", ""}},
      {"sube el último lleno", 2, 0, {"c", "a", "b", ""}},
      {"el vacío arriba vuelve al final", 3, 0, {"a", "b", "c", ""}},
      {"a su propio lugar", 1, 1, {"a", "b", "c", ""}},
  };
  for (const auto& caso : casos) {
    OpcionesDeEncuesta o;
    llenar(o, {"a", "b", "c"});
    o.reordenar(caso.desde, caso.hasta);
    EXPECT_EQ(textos(o), caso.quedan) << caso.nombre;
  }
}

TEST(OpcionesDeEncuesta, ControlesSegunTextoYCantidad) {
  OpcionesDeEncuesta o;
  llenar(o, {"a", "b"});
  // Three fields are needed here: with two, the emptied one could not be removed.
  escribirEn(o, 0, "");  // an emptied field among three
  EXPECT_EQ(o.controlEn(0), ControlDeOpcion::quitar);
  EXPECT_EQ(o.controlEn(1), ControlDeOpcion::mover);
  EXPECT_EQ(o.controlEn(2), ControlDeOpcion::ninguno);
}

// What the form sends is counted where the field limits it: in UTF-16 units.
TEST(ValidezDeEncuesta, LimitesEnUnidadesUtf16) {
  const std::string emoji = "😀";  // two units
  auto repetir = [](const std::string& s, int n) {
    std::string r;
    for (int i = 0; i < n; ++i) r += s;
    return r;
  };
  struct Caso {
    const char* nombre;
    std::string pregunta;
    std::vector<std::string> opciones;
    bool valida;
  };
  // Blank options do not count, so "a" with two blank ones is a single option. A question may have
  // 255 units: 200 emoji are 400 and fail, while the cut text has room for 127 whole emoji, or 254
  // units, and passes. An option may have 100 units, and 51 emoji are 102.
  const std::vector<Caso> casos = {
      {"dos opciones", "¿Qué?", {"a", "b", ""}, true},
      {"una sola", "¿Qué?", {"a", "  ", ""}, false},
      {"pregunta en blanco", "   ", {"a", "b"}, false},
      {"doce", "¿Qué?", std::vector<std::string>(12, "x"), true},
      {"trece", "¿Qué?", std::vector<std::string>(13, "x"), false},
      {"pregunta de 255", std::string(255, 'q'), {"a", "b"}, true},
      {"pregunta de 256", std::string(256, 'q'), {"a", "b"}, false},
      {"200 emoji son 400 unidades", repetir(emoji, 200), {"a", "b"}, false},
      {"el corte del campo a 255 unidades envía", std::string(utf16::cutAt(repetir(emoji, 200), 255)), {"a", "b"},
       true},
      {"opción de 100", "¿Qué?", {std::string(100, 'o'), "b"}, true},
      {"opción de 51 emoji", "¿Qué?", {repetir(emoji, 51), "b"}, false},
  };
  for (const auto& caso : casos)
    EXPECT_EQ(NuevaEncuesta(caso.pregunta, caso.opciones, true, false).valida(), caso.valida) << caso.nombre;
}

TEST(ValidezDeEvento, TituloEnUnidadesUtf16) {
  std::string emoji150;
  // The 150 emoji make 300 units, over the limit, although they are fewer than 200 characters; cut
  // at 200 units the title is valid.
  for (int i = 0; i < 150; ++i) emoji150 += "🎉";
  const CivilDate dia{2026, 3, 4};
  EXPECT_FALSE(Evento::desdeLocal(emoji150, dia, 18, 30, "", "")->valido());
  EXPECT_TRUE(Evento::desdeLocal(std::string(utf16::cutAt(emoji150, 200)), dia, 18, 30, "", "")->valido());
  // A blank title may be refused by returning no event or an invalid one, and both satisfy this.
  // The has_value check comes first so that an empty result is not dereferenced.
  EXPECT_FALSE(Evento::desdeLocal("   ", dia, 18, 30, "", "").has_value() &&
               Evento::desdeLocal("   ", dia, 18, 30, "", "")->valido());
}

class FechasDeFormulario : public ::testing::Test {
 protected:
  // A fixed zone makes each local date and time below mean the same instant on whatever machine
  // runs the tests.
  zavilo::testing::ScopedTimeZone zona_{"America/Argentina/Buenos_Aires"};
  static std::int64_t local(int y, int mo, int d, int h, int mi) { return *localInstant(y, mo, d, h, mi); }
};

TEST_F(FechasDeFormulario, CierreElegido) {
  const std::int64_t ahora = local(2026, 3, 4, 10, 15);
  // With no closing time chosen yet, the proposal is the same time tomorrow; one already chosen is
  // kept as it is.
  const std::int64_t propuesta = propuestaDeCierre(std::nullopt, ahora);
  EXPECT_EQ(propuesta, local(2026, 3, 5, 10, 15));
  EXPECT_EQ(propuestaDeCierre(local(2026, 4, 1, 8, 0), ahora), local(2026, 4, 1, 8, 0));
  struct Caso {
    const char* nombre;
    CivilDate dia;
    std::optional<HoraYMinuto> hora;
    std::int64_t esperado;
  };
  // A day picked without an hour takes the 10:15 of the proposal. A result that is not later than
  // now, even one equal to it, becomes now plus 3600000 milliseconds, one hour.
  const Caso casos[] = {
      {"día y hora", {2026, 3, 5}, HoraYMinuto{9, 0}, local(2026, 3, 5, 9, 0)},
      {"sin hora: la de la propuesta", {2026, 3, 7}, std::nullopt, local(2026, 3, 7, 10, 15)},
      {"pasado: una hora desde ahora", {2026, 3, 4}, HoraYMinuto{9, 0}, ahora + 3600000},
      {"igual a ahora: una hora desde ahora", {2026, 3, 4}, HoraYMinuto{10, 15}, ahora + 3600000},
  };
  for (const auto& caso : casos)
    EXPECT_EQ(cierreElegido(caso.dia, caso.hora, propuesta, ahora), caso.esperado) << caso.nombre;
  EXPECT_EQ(textoDeFecha(local(2026, 3, 5, 9, 0)), "05/03 a las 09:00");
  // The range runs from today to the same day a year later, 4 March 2026 to 4 March 2027.
  const RangoDeDias rango = diasDeCierre(ahora);
  EXPECT_EQ(rango.primero.day, 4);
  EXPECT_EQ(rango.ultimo.year, 2027);
  EXPECT_EQ(rango.ultimo.month, 3);
  EXPECT_EQ(rango.ultimo.day, 4);
}

TEST_F(FechasDeFormulario, PropuestaDeEvento) {
  struct Caso {
    std::int64_t ahora;
    CivilDate dia;
    HoraYMinuto hora;
  };
  // The day is tomorrow and the hour is the next whole one, each worked out on its own: 23:40 on 4
  // March gives 00:00 on the 5th, not the 6th. An exact 8:00 still moves on to 9:00, and the last
  // day of December passes into the new year.
  const Caso casos[] = {
      {local(2026, 3, 4, 23, 40), {2026, 3, 5}, {0, 0}},
      {local(2026, 3, 4, 10, 15), {2026, 3, 5}, {11, 0}},
      {local(2026, 12, 31, 8, 0), {2027, 1, 1}, {9, 0}},
  };
  for (const auto& caso : casos) {
    const DiaYHora p = propuestaDeEvento(caso.ahora);
    EXPECT_EQ(std::tie(p.dia.year, p.dia.month, p.dia.day),
              std::tie(caso.dia.year, caso.dia.month, caso.dia.day));
    EXPECT_EQ(p.hora, caso.hora);
  }
  const RangoDeDias rango = diasDeEvento(local(2026, 3, 4, 10, 0));
  // Events may be dated from the year before the current one up to five years after it.
  EXPECT_EQ(rango.primero.year, 2025);
  EXPECT_EQ(rango.ultimo.year, 2031);
}

TEST(PrimeraMayuscula, SoloElPrimerCaracter) {
  EXPECT_EQ(primeraMayuscula("martes 4 de marzo de 2025"), "Martes 4 de marzo de 2025");
  // The first letter takes two bytes in UTF-8, so changing only the first byte would not do.
  EXPECT_EQ(primeraMayuscula("ñandú"), "Ñandú");
  EXPECT_EQ(primeraMayuscula(""), "");
  EXPECT_EQ(primeraMayuscula("4 de marzo"), "4 de marzo");
}

}  // namespace
}  // namespace zavilo::formularios
