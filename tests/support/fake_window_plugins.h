#pragma once
// Window-management and display-list plugins whose state the test sets and
// reads, so window code runs without a window system.

#include "plugins/display_list/display_list.h"
#include "plugins/window_manager/window_manager.h"

#include <algorithm>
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
  void show() override { visible = true; }
  void hide() override { visible = false; }
  void focus() override { enfocada = true; }
  void maximize() override { maximizada = true; }
  void unmaximize() override { maximizada = false; }
  void minimize() override { minimizada = true; }
  void close() override { ++cierres; }
  void setPreventClose(bool p) override { impideCierre = p; }
  void destroy() override { destruida = true; }
  void startDragging() override { ++arrastres; }
  void popUpWindowMenu() override { ++menus; }
  bool isMaximized() const override { return maximizada; }
  bool isFullScreen() const override { return pantallaCompleta; }
  bool isFocused() const override { return enfocada; }
  bool isVisible() const override { return visible; }
  void addListener(plugins::OyenteDeVentana& o) override { oyentes.push_back(&o); }
  void removeListener(plugins::OyenteDeVentana& o) override { std::erase(oyentes, &o); }

  // Tells every listener, as the window system would.
  void avisar(void (plugins::OyenteDeVentana::*evento)()) {
    for (plugins::OyenteDeVentana* o : std::vector(oyentes)) (o->*evento)();
  }

  int inicializaciones = 0;
  std::string titulo;
  plugins::Limites minimo;
  plugins::Limites limites{0, 0, 1280, 720};
  int limitesPuestos = 0;
  bool visible = false, enfocada = false, maximizada = false, minimizada = false, pantallaCompleta = false;
  bool impideCierre = false, destruida = false;
  int cierres = 0, arrastres = 0, menus = 0;
  std::vector<plugins::OyenteDeVentana*> oyentes;
};

class FakeDisplayList : public plugins::DisplayList {
 public:
  std::vector<plugins::Pantalla> getAllDisplays() const override { return pantallas; }
  std::vector<plugins::Pantalla> pantallas{{{0, 0, 1920, 1080}, plugins::Limites{0, 0, 1920, 1080}}};
};

}  // namespace zavilo::testing
