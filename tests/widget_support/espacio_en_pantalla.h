#pragma once
// The workspace on the fake server (`EspacioEnServidor`) on screen: a test
// window whose root navigator holds a plain page, a controller on the server
// (its picture picker a test double), toasts on the manual clock, and what
// the screens' tests ask of them (chats by name, the toast showing, widgets
// tapped by name).

#include <gtest/gtest.h>
#include <gtkmm/label.h>

#include <memory>
#include <string>
#include <string_view>

#include "core/navegacion/navegador.h"
#include "core/runtime/debug_log.h"
#include "core/widgets/toaster.h"
#include "support/espacio_en_servidor.h"
#include "support/fake_elector_de_imagenes.h"
#include "widget_support/arnes.h"

namespace zavilo::testing {

// The text of the first label (or button) below `raiz` named `nombre`, or "".
std::string textoDe(Gtk::Widget& raiz, std::string_view nombre);
// Whether a shown label below `raiz` reads `texto`.
bool muestra(Gtk::Widget& raiz, std::string_view texto);
// Clicks the widget named `nombre` below `raiz`, waiting for it to show;
// false when none does.
bool tocar(Gtk::Widget& raiz, std::string_view nombre);

// The workspace on screen, for fixtures of any width.
class EspacioEnPantalla : public ConGtk, public EspacioEnServidor {
 public:
  explicit EspacioEnPantalla(int ancho = 1200, int alto = 800) : ventana_(ancho, alto) {
    setDebugLogSink([](std::string_view) {});
    Toaster::usarReloj(&clock);
    navegador_.ponerRaiz(raiz_);
    ventana_.mostrar(navegador_);
  }
  ~EspacioEnPantalla() {
    Toaster::ocultar();
    Toaster::usarReloj(nullptr);
    if (controller_) controller_->dispose();
    setDebugLogSink(nullptr);
  }

  // A controller on the server, not loaded yet.
  WorkspaceController& controller() {
    if (!controller_) {
      WorkspaceController::Opciones opciones = opcionesDeController();
      opciones.elector = elector_;
      controller_ = std::make_unique<WorkspaceController>(std::move(opciones));
    }
    return *controller_;
  }
  // The controller after its start-up load, its chats listed.
  WorkspaceController& cargado() {
    auto carga = watch(controller().loadFromBackend());
    EXPECT_TRUE(pumpUntil([&] { return carga->done && controller_->chatsListos(); }));
    EXPECT_FALSE(controller_->chatsEnOrden().empty());
    return *controller_;
  }

  // The id of the first chat named `nombre`.
  std::string chatLlamado(const std::string& nombre);
  // Makes the chat named `nombre` the open one.
  void abrirChat(const std::string& nombre);

  // The text of the toast showing, or "" when none.
  std::string toast();
  bool esperarToast(const std::string& texto) {
    return esperarHasta([&] { return toast() == texto; });
  }
  bool toastDeError();

  // Waits for a widget named `nombre` in the window and clicks it.
  void tocar(const std::string& nombre) { ASSERT_TRUE(tocar(navegador_, nombre)) << nombre; }
  static bool tocar(Gtk::Widget& raiz, std::string_view nombre) { return testing::tocar(raiz, nombre); }

  // Renders the widget named `vista` to "<ZAVILO_CAPTURAS>/<nombre>.png"
  // for review by eye, when that folder is given.
  void foto(const std::string& nombre, const std::string& vista);

  std::shared_ptr<FakeElectorDeImagenes> elector_ = std::make_shared<FakeElectorDeImagenes>();
  // Before the window: the views go first, then what they were showing.
  std::unique_ptr<WorkspaceController> controller_;
  VentanaDePrueba ventana_;
  Navegador& navegador_ = *Gtk::make_managed<Navegador>();
  Gtk::Label& raiz_ = *Gtk::make_managed<Gtk::Label>("espacio de trabajo");
};

// A loaded workspace in a window of 1200 x 800, as a gtest fixture.
class EspacioCargado : public EspacioEnPantalla, public ::testing::Test {
 protected:
  EspacioCargado() { cargado(); }
};

}  // namespace zavilo::testing
