/*
 * Tries the upload ring, the retry button and the failure detail as live widgets. The ring and the
 * button are shown in a small test window, while the failure detail opens its own and is looked up
 * among the toplevels. Each test reads what the control offers, through its accessible texts,
 * widget names or child widgets, and where it clicks it counts the calls that reach its callback.
 */
#include "features/workspace/presentation/widgets/controles_de_envio.h"

#include <gtest/gtest.h>

#include <memory>

#include "widget_support/arnes.h"

namespace zavilo {
namespace {

class ControlesDeEnvio : public testing::ConGtk, public ::testing::Test {
 protected:
  testing::VentanaDePrueba ventana_{200, 200};
};

// The ring's progress is read from its accessible description, apart from the name that says what
// a click does.
std::string valorAccesible(Gtk::Widget& widget) { return widget.get_accessible()->get_description(); }

TEST_F(ControlesDeEnvio, ElCirculoSigueLaSubidaYCancela) {
  auto progreso = std::make_shared<ValueNotifier<double>>(0.0);
  int cancelados = 0;
  auto& circulo = *Gtk::make_managed<CirculoDeSubida>(progreso, 0, [&] { ++cancelados; }, true, 64);
  ventana_.mostrar(circulo);
  EXPECT_EQ(testing::nombreAccesible(circulo), "Cancelar envío");
  EXPECT_EQ(valorAccesible(circulo), "");
  // Only a value between the ends is spoken: 0.5 reads "50 % subido", while 0 and 1 leave the
  // description empty.
  progreso->setValue(0.5);
  EXPECT_EQ(valorAccesible(circulo), "50 % subido");
  progreso->setValue(1);
  EXPECT_EQ(valorAccesible(circulo), "");
  // Over a picture it shows the stop square, and its touch area is the side.
  EXPECT_TRUE(testing::buscar(circulo, "detener-subida"));
  testing::clic(circulo);
  EXPECT_EQ(cancelados, 1);
}

TEST_F(ControlesDeEnvio, SinNotificadorMuestraElValorDado) {
  // With no notifier to follow, the second argument is the progress shown, so 0.25 reads as 25 %.
  auto& circulo = *Gtk::make_managed<CirculoDeSubida>(nullptr, 0.25, [] {}, false, 34);
  ventana_.mostrar(circulo);
  EXPECT_EQ(valorAccesible(circulo), "25 % subido");
  EXPECT_FALSE(testing::buscar(circulo, "detener-subida"));
  // A small ring still takes touches over 44 x 44.
  int minimo = 0, natural = 0;
  circulo.get_preferred_width(minimo, natural);
  EXPECT_GE(minimo, 44);
}

TEST_F(ControlesDeEnvio, ElBotonDeReintentoReintenta) {
  int reintentos = 0;
  auto& boton = *Gtk::make_managed<BotonReintentarEnvio>([&] { ++reintentos; }, false, 40);
  ventana_.mostrar(boton);
  EXPECT_EQ(testing::nombreAccesible(boton), "Reintentar envío");
  EXPECT_EQ(boton.get_name(), "reintentar-envio-circulo");
  testing::clic(boton);
  EXPECT_EQ(reintentos, 1);
}

TEST_F(ControlesDeEnvio, UnFalloSinReintentoSoloOfreceQuitar) {
  int quitados = 0;
  verDetalleDeFallo(nullptr, FalloDeEnvio{CodigoDeFallo::muyGrande, "El archivo es muy grande", std::nullopt}, [] {},
                    [&] { ++quitados; });
  Gtk::Window* detalle = nullptr;
  // The detail is found by its name among the visible toplevels, polling until it is on screen.
  ASSERT_TRUE(testing::esperarHasta([&] {
    for (Gtk::Window* ventana : Gtk::Window::list_toplevels()) {
      if (ventana->get_name() == "detalle-del-fallo" && ventana->get_visible()) detalle = ventana;
    }
    return detalle != nullptr;
  }));
  EXPECT_FALSE(testing::buscar(*detalle, "detalle-reintentar"));
  testing::clic(*testing::buscar(*detalle, "detalle-quitar"));
  EXPECT_TRUE(testing::esperarHasta([&] { return quitados == 1; }));
}

}  // namespace
}  // namespace zavilo
