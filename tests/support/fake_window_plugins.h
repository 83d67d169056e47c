#pragma once
// Window-management and display-list plugins whose state the test sets and
// reads, so window code runs without a window system. The window logs the
// steps asked of it that the desktop services take (show, focus, hide,
// prevent-close, destroy) and fires the window system's events on demand.

#include "plugins/display_list/display_list.h"
#include "plugins/window_manager/window_manager.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace zavilo::testing {

class FakeWindowManager : public plugins::WindowManager {
 public:
  void ensureInitialized() override { ++inicializaciones; }
  void setTitle(const std::string& t) override { titulo = t; }
  void setMinimumSize(double w, double h, double) override { minimo = {0, 0, w, h}; }
  double devicePixelRatio() const override { return 1; }
  plugins::Limites getBounds() const override { return limites; }
  void setBounds(const plugins::Limites& l) override {
    limites = l;
    ++limitesPuestos;
  }
  void show() override {
    pasos.push_back("show");
    visible = true;
  }
  void hide() override {
    pasos.push_back("hide");
    visible = enfocada = false;
  }
  void focus() override {
    pasos.push_back("focus");
    enfocada = true;
  }
  void maximize() override { maximizada = true; }
  void unmaximize() override { maximizada = false; }
  void minimize() override { minimizada = true; }
  void close() override { ++cierres; }
  void setPreventClose(bool p) override {
    pasos.push_back(p ? "preventClose:on" : "preventClose:off");
    impideCierre = p;
  }
  bool isPreventClose() const override { return impideCierre; }
  void destroy() override {
    pasos.push_back("destroy");
    destruida = true;
  }
  void startDragging() override { ++arrastres; }
  void popUpWindowMenu() override { ++menus; }
  bool isMaximized() const override { return maximizada; }
  bool isFullScreen() const override { return pantallaCompleta; }
  bool isFocused() const override {
    if (consultasFallan) throw std::runtime_error("ventana ausente");
    return enfocada;
  }
  bool isVisible() const override {
    if (consultasFallan) throw std::runtime_error("ventana ausente");
    return visible;
  }
  void addListener(plugins::OyenteDeVentana& o) override { oyentes.push_back(&o); }
  void removeListener(plugins::OyenteDeVentana& o) override { std::erase(oyentes, &o); }

  // Tells every listener, as the window system would.
  void avisar(void (plugins::OyenteDeVentana::*evento)()) {
    for (plugins::OyenteDeVentana* o : std::vector(oyentes)) (o->*evento)();
  }
  void ganarFoco() {
    enfocada = true;
    avisar(&plugins::OyenteDeVentana::onWindowFocus);
  }
  // The close button while closing is held back.
  void pulsarCerrar() { avisar(&plugins::OyenteDeVentana::onWindowClose); }

  int inicializaciones = 0;
  std::string titulo;
  plugins::Limites minimo;
  plugins::Limites limites{0, 0, 1280, 720};
  int limitesPuestos = 0;
  bool visible = false, enfocada = false, maximizada = false, minimizada = false, pantallaCompleta = false;
  bool impideCierre = false, destruida = false;
  int cierres = 0, arrastres = 0, menus = 0;
  // The queries throw, as on a window that is gone.
  bool consultasFallan = false;
  std::vector<std::string> pasos;
  std::vector<plugins::OyenteDeVentana*> oyentes;
};

class FakeDisplayList : public plugins::DisplayList {
 public:
  std::vector<plugins::Pantalla> getAllDisplays() const override { return pantallas; }
  std::vector<plugins::Pantalla> pantallas{{{0, 0, 1920, 1080}, plugins::Limites{0, 0, 1920, 1080}}};
};

}  // namespace zavilo::testing
