/*
 * Checks where the card layout puts each part by comparing its rectangles with sums worked out by
 * hand. disponer runs DisposicionDeTarjeta::de over data built by con, with medir in place of real
 * text measurement, and the tests read the result through rect, alto and parteEn. The sums share a
 * few distances: a card 260 px wide, 12 px of side padding, 10 px above and below the body and 6
 * px between neighbours. A change to one of them in the layout shifts the expectations of several
 * tests.
 */
#include <gtest/gtest.h>

#include "features/tableros/domain/disposicion_de_tarjeta.h"

namespace zavilo {
namespace {

using Parte = ParteDeTarjeta;

// Texts 8 px a character and 18 px a line, wrapped at most into 2 lines;
// badges and pills of fixed sizes.
Tamano medir(const TaskCardData& datos, Parte parte, double ancho) {
  // Width counts bytes, not letters, so "Mañana" in UTF-8 measures 7 times 8, 56 px. Wrapped text
  // reports at most the width offered, while unwrapped text ignores it and leaves any narrowing to
  // the layout.
  const auto texto = [&](const std::string& t, bool envuelve) {
    const double natural = 8.0 * t.size();
    if (!envuelve) return Tamano{natural, 18};
    const int lineas = natural > ancho ? 2 : 1;
    return Tamano{std::min(natural, ancho), 18.0 * lineas};
  };
  switch (parte) {
    case Parte::titulo: return texto(datos.title, true);
    case Parte::descripcion: return texto(datos.description, true);
    case Parte::pregunta: return {26, 16};
    case Parte::importante: return {100, 20};
    case Parte::equipo: return {120, 22};
    // Dereferenced without a check, so the layout may ask for this part only when originLabel is
    // set.
    case Parte::origen: return texto(*datos.originLabel, false);
    case Parte::fecha: return texto(datos.dueText, false);
    case Parte::avance: return texto(datos.progressLabel(), false);
    case Parte::estado: return {90, 24};
    // Avatars and the bar get a zero size here, yet the tests expect 22 px circles and a 6 px bar:
    // those sizes belong to the layout, not to the measurer.
    default: return {};
  }
}

DisposicionDeTarjeta disponer(const TaskCardData& datos, double ancho = 260, bool conEstado = false) {
  // The measurer borrows datos, and some tests pass a temporary and keep reading the layout after
  // it is gone, so measuring has to be finished when de returns.
  return DisposicionDeTarjeta::de(datos, ancho, [&](Parte p, double a) { return medir(datos, p, a); }, conEstado);
}

TaskCardData con(std::function<void(TaskCardData&)> cambio) {
  TaskCardData datos;
  datos.title = "Una";
  cambio(datos);
  return datos;
}

TEST(DisposicionDeTarjeta, LasPartesQueSeMuestranYLasQueNo) {
  struct Caso {
    const char* nombre;
    TaskCardData datos;
    std::vector<Parte> estan;
    std::vector<Parte> faltan;
  };
  // A part left out has an empty rect, not one of zero size. A description of blanks counts as
  // none, a date alone brings its icon but no bar, and progress without a checklist has bar and
  // text but no list icon. A checklist with nothing done still draws the bar.
  const std::vector<Caso> casos{
      {"soloTitulo", con([](auto&) {}), {Parte::titulo},
       {Parte::descripcion, Parte::barra, Parte::responsables, Parte::creador, Parte::fecha, Parte::portada}},
      {"descripcionEnBlanco", con([](auto& d) { d.description = "   "; }), {}, {Parte::descripcion}},
      {"sinAvanceNiPersonasNoHayPie", con([](auto& d) { d.dueText = "Mañana"; }), {Parte::fecha, Parte::iconoDeFecha},
       {Parte::barra, Parte::avance, Parte::origen, Parte::iconoDeOrigen}},
      {"avanceSinLista", con([](auto& d) { d.progress = 0.375; }), {Parte::barra, Parte::avance}, {Parte::iconoDeLista}},
      {"conLista", con([](auto& d) { d.checklistTotal = 5; }), {Parte::barra, Parte::iconoDeLista, Parte::avance}, {}},
      {"pregunta", con([](auto& d) { d.isQuestion = true; }), {Parte::pregunta}, {Parte::importante}},
      {"portadaEquipoYOrigen",
       con([](auto& d) {
         d.coverPhoto = Json::object();
         d.desdeEquipo = EquipoRef{"e", "Ventas"};
         d.originLabel = "Grupo";
       }),
       {Parte::portada, Parte::equipo, Parte::origen, Parte::iconoDeOrigen}, {Parte::fecha}},
  };
  for (const Caso& caso : casos) {
    const DisposicionDeTarjeta d = disponer(caso.datos);
    for (Parte p : caso.estan) EXPECT_TRUE(d.rect(p)) << caso.nombre << " " << static_cast<int>(p);
    for (Parte p : caso.faltan) EXPECT_FALSE(d.rect(p)) << caso.nombre << " " << static_cast<int>(p);
  }
}

TEST(DisposicionDeTarjeta, AltoMinimoYFilasApiladas) {
  // The title alone needs 10 + 18 + 10 = 38 px, and the card still has to come out at the minimum
  // height.
  EXPECT_EQ(disponer(con([](auto&) {})).alto(), DisposicionDeTarjeta::kAltoMinimo);
  const TaskCardData datos = con([](auto& d) {
    d.title = std::string(60, 'x');  // two lines at this width
    d.description = "Notas";
    d.assignees = {{"Ana"}};
  });
  // The title's 480 px do not fit in the 236 between the side paddings, so it takes two lines, 36
  // px. That puts the description at 52, the avatars at 76 and the card's end at 108.
  const DisposicionDeTarjeta d = disponer(datos);
  EXPECT_EQ(d.rect(Parte::titulo)->alto, 36);
  EXPECT_EQ(d.rect(Parte::descripcion)->y, 10 + 36 + 6);
  EXPECT_EQ(d.rect(Parte::responsables)->y, 10 + 36 + 6 + 18 + 6);
  EXPECT_EQ(d.alto(), 10 + 36 + 6 + 18 + 6 + 22 + 10);
}

TEST(DisposicionDeTarjeta, LasInsigniasVanAlFinalDelTituloArriba) {
  const DisposicionDeTarjeta d = disponer(con([](auto& d) {
    d.title = std::string(60, 'x');
    d.isQuestion = true;
    d.critical = true;
  }));
  const Rectangulo titulo = *d.rect(Parte::titulo), pregunta = *d.rect(Parte::pregunta),
                   importante = *d.rect(Parte::importante);
  // Placed from the right edge inwards: the 100 px pill covers 148 to 248, the 26 px badge 116 to
  // 142, and the title has to end at 110.
  EXPECT_EQ(importante.x + importante.ancho, 260 - 12);
  EXPECT_EQ(pregunta.x + pregunta.ancho, importante.x - 6);
  EXPECT_EQ(titulo.x + titulo.ancho, pregunta.x - 6);
  EXPECT_EQ(pregunta.y, titulo.y);
  EXPECT_EQ(importante.y, titulo.y);
}

TEST(DisposicionDeTarjeta, ResponsablesAlFinalYElCirculoDeLosQueNoSeVen) {
  struct Caso {
    int personas;
    double ancho;  // 22 each, 18 apart; the "+n" circle takes the next step
  };
  // Three people take 22 + 2 * 18 = 58 px. Five would take 94, but the row stops at four circles,
  // 22 + 3 * 18 = 76, the last being the "+n" one.
  for (const Caso& caso : std::vector<Caso>{{1, 22}, {3, 58}, {5, 76}}) {
    TaskCardData datos = con([&](auto& d) {
      for (int i = 0; i < caso.personas; ++i) d.assignees.push_back({"P" + std::to_string(i)});
    });
    const Rectangulo r = *disponer(datos).rect(Parte::responsables);
    EXPECT_EQ(r.ancho, caso.ancho) << caso.personas;
    EXPECT_EQ(r.x + r.ancho, 260 - 12) << "at the right end";
  }
}

TEST(DisposicionDeTarjeta, LaBarraTomaElAnchoLibreDelPie) {
  const DisposicionDeTarjeta d = disponer(con([](auto& d) {
    d.creator = TaskCardPerson{"Ana"};
    d.assignees = {{"Luis"}};
    d.checklistTotal = 5;
    d.checklistDone = 2;
  }));
  const Rectangulo creador = *d.rect(Parte::creador), barra = *d.rect(Parte::barra),
                   lista = *d.rect(Parte::iconoDeLista), avance = *d.rect(Parte::avance),
                   responsables = *d.rect(Parte::responsables);
  // The bar has no width of its own; it fills what its neighbours leave. From the right, the
  // avatar starts at 226 and "2/5", 24 px wide, covers 196 to 220, so the list icon ends at 190
  // and the bar 6 px before that icon.
  EXPECT_EQ(barra.x, creador.x + 22 + 6);
  EXPECT_EQ(barra.x + barra.ancho, lista.x - 6);
  EXPECT_EQ(lista.x + lista.ancho, avance.x - 6);
  EXPECT_EQ(avance.x + avance.ancho, responsables.x - 6);
  EXPECT_EQ(barra.alto, 6);
  EXPECT_EQ(barra.y + 3, creador.y + 11) << "centred in the row";
}

TEST(DisposicionDeTarjeta, ElOrigenCedeAnchoALaFecha) {
  const DisposicionDeTarjeta d = disponer(con([](auto& d) {
    d.originLabel = std::string(40, 'o');
    d.dueText = "Vence hoy";
  }));
  const Rectangulo origen = *d.rect(Parte::origen), fecha = *d.rect(Parte::fecha);
  EXPECT_EQ(fecha.ancho, 8 * 9);
  EXPECT_EQ(fecha.x + fecha.ancho, 260 - 12);
  // medir gives the full 320 px whatever width it is offered, so a smaller result shows that the
  // layout itself narrowed the origin.
  EXPECT_LT(origen.ancho, 8 * 40);
}

TEST(DisposicionDeTarjeta, LaParteBajoElPunteroYElChipDeEstado) {
  const TaskCardData datos = con([](auto& d) {
    d.isQuestion = true;
    d.creator = TaskCardPerson{"Ana"};
    d.assignees = {{"Luis"}, {"Eva"}};
  });
  const DisposicionDeTarjeta d = disponer(datos, 260, true);
  const Rectangulo pregunta = *d.rect(Parte::pregunta), creador = *d.rect(Parte::creador),
                   estado = *d.rect(Parte::estado);
  // Points are taken inside each rectangle, the creator's at the centre of its 22 px circle. The
  // chip hangs below the body's 10 px bottom padding and adds its own 12 px under it to the card's
  // height.
  EXPECT_EQ(d.parteEn(pregunta.x + 2, pregunta.y + 2), Parte::pregunta);
  EXPECT_EQ(d.parteEn(creador.x + 11, creador.y + 11), Parte::creador);
  EXPECT_EQ(d.parteEn(estado.x + 5, estado.y + 5), Parte::estado);
  EXPECT_EQ(d.parteEn(1, 1), std::nullopt) << "the padding is no part";
  EXPECT_EQ(estado.x, 12);
  EXPECT_GE(estado.y, creador.y + 22 + 10) << "under the card's body";
  EXPECT_EQ(d.alto(), estado.y + estado.alto + 12);
}

}  // namespace
}  // namespace zavilo
