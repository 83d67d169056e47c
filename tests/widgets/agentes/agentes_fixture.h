#pragma once
// What the agent screens' tests share: a loaded workspace on the fake
// server, the agents repository over its REST client, a clipboard double
// that can refuse, and typing into a field by name.

#include <gtkmm/entry.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "core/desktop/portapapeles.h"
#include "features/workspace/data/http_agentes_repository.h"
#include "widget_support/espacio_en_pantalla.h"

namespace zavilo::testing {

// A clipboard whose last text the test reads; `falla` makes it refuse.
class PortapapelesDeAgentes : public Portapapeles {
 public:
  std::optional<std::string> texto;
  bool falla = false;
  void setText(const std::string& t) override {
    if (falla) throw std::runtime_error("sin portapapeles");
    texto = t;
  }
  Task<std::optional<std::string>> readText() override { co_return texto; }
  Task<std::optional<std::string>> readImage() override { co_return std::nullopt; }
};

class AgentesTest : public EspacioCargado {
 protected:
  AgentesTest() { usarPortapapeles(&portapapeles_); }
  ~AgentesTest() override { usarPortapapeles(nullptr); }

  Gtk::Widget& raiz() { return navegador_; }
  // Types `texto` into the entry named `nombre` once it shows.
  void escribir(const std::string& nombre, const std::string& texto) {
    ASSERT_TRUE(esperarHasta([&] { return buscarComo<Gtk::Entry>(navegador_, nombre) != nullptr; })) << nombre;
    buscarComo<Gtk::Entry>(navegador_, nombre)->set_text(texto);
  }
  bool aparece(const std::string& nombre) {
    return esperarHasta([&] {
      Gtk::Widget* w = buscar(navegador_, nombre);
      return w && w->is_visible();
    });
  }
  bool seFue(const std::string& nombre) {
    return esperarHasta([&] { return buscar(navegador_, nombre) == nullptr; });
  }
  bool sensible(const std::string& nombre) {
    Gtk::Widget* w = buscar(navegador_, nombre);
    return w && w->is_sensitive();
  }
  // Clicks a control of a long sheet once the focus brought it into view.
  void tocarAbajo(const std::string& nombre) {
    ASSERT_TRUE(aparece(nombre)) << nombre;
    buscar(navegador_, nombre)->grab_focus();
    dejarDibujar();
    tocar(nombre);
  }
  const fake::FakeRequest* ultimo(const std::string& metodo, const std::string& ruta) {
    return server.lastRequest(metodo, ruta);
  }

  std::shared_ptr<HttpAgentesRepository> agentes_ = std::make_shared<HttpAgentesRepository>(api);
  PortapapelesDeAgentes portapapeles_;
};

}  // namespace zavilo::testing
