// The task card drawn as one surface: it takes the height its parts need at
// the width it gets (a title of any length in at most two lines), names
// itself and reads its drawn parts to screen readers, tells the tooltips of
// the question badge, the creator and the assignees where they are drawn,
// puts the cover photo and a photo avatar where its layout keeps their room,
// and reacts to a click anywhere on it; a column header's count is a pill
// of its own height in the middle of the header.

#include <gtest/gtest.h>

#include <gtkmm/box.h>

#include "features/tableros/presentation/widgets/task_card.h"
#include "widget_support/arnes.h"

namespace zavilo::testing {
namespace {

using Parte = ParteDeTarjeta;

class TarjetaDibujada : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(gtk_); }

  // The cards in a column 280 wide, shown and drawn.
  std::vector<TaskCard*> mostrar(const std::vector<TaskCardData>& datos, OpcionesDeTarjeta opciones = {}) {
    auto& columna = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
    columna.set_size_request(280, -1);
    columna.set_halign(Gtk::ALIGN_START);
    columna.set_valign(Gtk::ALIGN_START);
    std::vector<TaskCard*> tarjetas;
    for (const TaskCardData& d : datos) {
      tarjetas.push_back(Gtk::make_managed<TaskCard>(d, opciones));
      columna.pack_start(*tarjetas.back(), Gtk::PACK_SHRINK);
    }
    ventana_.mostrar(columna);
    EXPECT_TRUE(esperarCuadro(columna));
    return tarjetas;
  }

  static TaskCardData conTitulo(std::string titulo) {
    TaskCardData datos;
    datos.title = std::move(titulo);
    return datos;
  }

  static TaskCardData completa() {
    TaskCardData datos = conTitulo("Revisar el contrato");
    datos.isQuestion = true;
    datos.critical = true;
    datos.description = "Con el equipo legal";
    datos.dueText = "Vence hoy";
    datos.overdue = true;
    datos.creator = TaskCardPerson{"Ana"};
    datos.assignees = {{"Ana"}, {"Luis"}, {"Eva"}, {"Sol"}, {"Leo"}};
    datos.checklistTotal = 4;
    datos.checklistDone = 1;
    return datos;
  }

  // GTK before the window.
  bool gtk_ = iniciarGtk();
  VentanaDePrueba ventana_{400, 700};
};

TEST_F(TarjetaDibujada, TomaElAltoDeSusPartesYElTituloEnDosLineasALoSumo) {
  const std::vector<TaskCard*> tarjetas =
      mostrar({conTitulo("Corta"), conTitulo(std::string(80, 'm')), conTitulo(std::string(400, 'm')), completa()});
  for (TaskCard* tarjeta : tarjetas) {
    DibujoDeTarjeta& dibujo = tarjeta->dibujo();
    EXPECT_EQ(dibujo.get_allocated_height(), std::ceil(dibujo.disposicion().alto()));
  }
  EXPECT_EQ(tarjetas[0]->dibujo().get_allocated_height(), DisposicionDeTarjeta::kAltoMinimo);
  EXPECT_GT(tarjetas[1]->dibujo().get_allocated_height(), tarjetas[0]->dibujo().get_allocated_height());
  EXPECT_EQ(tarjetas[2]->dibujo().get_allocated_height(), tarjetas[1]->dibujo().get_allocated_height());
  EXPECT_GT(tarjetas[3]->dibujo().get_allocated_height(), tarjetas[1]->dibujo().get_allocated_height());
}

TEST_F(TarjetaDibujada, SeNombraYLeeSusPartes) {
  bool tocada = false;
  TaskCard& tarjeta = *mostrar({completa()}, {.onTap = [&] { tocada = true; }})[0];
  EXPECT_EQ(nombreAccesible(tarjeta), "Revisar el contrato");
  EXPECT_EQ(std::string(tarjeta.get_accessible()->get_description()),
            "Pregunta. Importante. Con el equipo legal. Vence hoy. Avance 0 por ciento. Creada por Ana. "
            "Responsables: Ana, Luis, Eva, Sol, Leo");
  // A click on a drawn part is a click on the card.
  const Rectangulo insignia = *tarjeta.dibujo().disposicion().rect(Parte::importante);
  int x = 0, y = 0;
  ASSERT_TRUE(tarjeta.dibujo().translate_coordinates(tarjeta, insignia.x + 4, insignia.y + 4, x, y));
  clicEn(tarjeta, x, y);
  EXPECT_TRUE(esperarHasta([&] { return tocada; }));
}

TEST_F(TarjetaDibujada, LasAyudasSalenDondeSeDibujaCadaParte) {
  DibujoDeTarjeta& dibujo = mostrar({completa()})[0]->dibujo();
  const DisposicionDeTarjeta& d = dibujo.disposicion();
  struct Caso {
    Parte parte;
    std::optional<std::string> ayuda;
  };
  for (const Caso& caso : std::vector<Caso>{{Parte::pregunta, "Pregunta"},
                                            {Parte::creador, "Creada por Ana"},
                                            {Parte::responsables, "Ana, Luis, Eva, Sol, Leo"},
                                            {Parte::titulo, std::nullopt},
                                            {Parte::barra, std::nullopt}}) {
    const Rectangulo r = *d.rect(caso.parte);
    EXPECT_EQ(dibujo.ayudaEn(r.x + r.ancho / 2, r.y + r.alto / 2), caso.ayuda) << static_cast<int>(caso.parte);
  }
  EXPECT_EQ(dibujo.ayudaEn(1, 1), std::nullopt);
}

TEST_F(TarjetaDibujada, LaPortadaVaArribaConElAltoQueSeLeGuarda) {
  TaskCardData datos = conTitulo("Con portada");
  datos.coverPhoto = Json{{"mediaUrl", "/media/portada.jpg"}};
  datos.photoCount = 3;
  TaskCard& tarjeta = *mostrar({datos})[0];
  Gtk::Widget* portada = buscar(tarjeta, "tarjeta-portada");
  ASSERT_NE(portada, nullptr);
  const Rectangulo lugar = *tarjeta.dibujo().disposicion().rect(Parte::portada);
  int x = 0, y = 0;
  ASSERT_TRUE(portada->translate_coordinates(tarjeta.dibujo(), 0, 0, x, y));
  EXPECT_EQ(x, lugar.x);
  EXPECT_EQ(y, lugar.y);
  EXPECT_EQ(portada->get_allocated_width(), lugar.ancho);
  EXPECT_EQ(portada->get_allocated_height(), DisposicionDeTarjeta::kAltoDePortada);
  EXPECT_GT(tarjeta.dibujo().disposicion().rect(Parte::titulo)->y, lugar.y + lugar.alto) << "the title under it";
}

TEST_F(TarjetaDibujada, UnAvatarConFotoVaSobreSuLetraYLosDemasSeDibujan) {
  TaskCardData datos = conTitulo("Con fotos");
  datos.assignees = {{"Ana"}, {"Luis", "http://127.0.0.1:1/avatar-luis.png"}};
  TaskCard& tarjeta = *mostrar({datos, conTitulo("Sin fotos")})[0];
  const std::vector<Gtk::Widget*> avatares = [&] {
    std::vector<Gtk::Widget*> hechos;
    for (Gtk::Widget* w : todos(tarjeta))
      if (w->get_name() == "user-avatar") hechos.push_back(w);
    return hechos;
  }();
  ASSERT_EQ(avatares.size(), 1u) << "only the photo is a widget";
  const Rectangulo fila = *tarjeta.dibujo().disposicion().rect(Parte::responsables);
  int x = 0, y = 0;
  ASSERT_TRUE(avatares[0]->translate_coordinates(tarjeta.dibujo(), 0, 0, x, y));
  EXPECT_EQ(x, static_cast<int>(fila.x + DisposicionDeTarjeta::pasoDeAvatar()));
  EXPECT_EQ(y, static_cast<int>(fila.y));
  EXPECT_EQ(avatares[0]->get_allocated_width(), 22);
}

TEST_F(TarjetaDibujada, ElContadorDelEncabezadoEsUnaPastillaEnSuMedio) {
  OpcionesDeEncabezado opciones;
  opciones.name = "Pendiente";
  opciones.color = 0xFFF7943B;
  opciones.count = 3;
  auto& encabezado = *Gtk::make_managed<TaskColumnHeader>(std::move(opciones));
  encabezado.set_size_request(280, -1);
  encabezado.set_halign(Gtk::ALIGN_START);
  encabezado.set_valign(Gtk::ALIGN_START);
  ventana_.mostrar(encabezado);
  ASSERT_TRUE(esperarCuadro(encabezado));
  Gtk::Widget* contador = buscar(encabezado, "encabezado-contador");
  ASSERT_NE(contador, nullptr);
  int x = 0, y = 0;
  ASSERT_TRUE(contador->translate_coordinates(encabezado, 0, 0, x, y));
  const int alto = contador->get_allocated_height(), altoDelEncabezado = encabezado.get_allocated_height();
  EXPECT_GE(altoDelEncabezado, 44);
  // It took the header's whole height before: a tall oval round one digit.
  EXPECT_LT(alto, altoDelEncabezado * 2 / 3);
  EXPECT_NEAR(y + alto / 2.0, altoDelEncabezado / 2.0, 1.5);
}

}  // namespace
}  // namespace zavilo::testing
