#pragma once
// The floor of a screen benchmark: a plain GTK widget tree showing the same
// visible rows as the screen measured (labels of the same texts, in a column,
// no logic) in a window of the same size. The texts are read from the
// screen's own labels on screen; the times are to the floor's frame drawn,
// as the screens' are. Start GTK first (gtk_en_bench.h or the widget
// harness). The ratio is reported with `ComparacionConSuelo` (suelo.h).
//
// Only one of the two windows is shown while either is timed: a window
// covered by another is not drawn again, and its frame would never come.

#include <gtk/gtk.h>
#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/main.h>
#include <gtkmm/window.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "support/suelo.h"

namespace zavilo::bench {

// The texts of the labels under `raiz` that are on screen now: mapped, with
// text, and inside their window. In the order of the widget tree. A screen
// that draws texts itself names them through `dibujados`: the texts a
// widget draws, empty for a widget that draws none.
inline std::vector<std::string> textosVisibles(
    Gtk::Widget& raiz, std::function<std::vector<std::string>(GtkWidget*)> dibujados = nullptr) {
  std::vector<std::string> textos;
  GtkWidget* ventana = gtk_widget_get_toplevel(raiz.gobj());
  const int ancho = gtk_widget_get_allocated_width(ventana);
  const int alto = gtk_widget_get_allocated_height(ventana);
  struct Recorrido {
    std::vector<std::string>* textos;
    GtkWidget* ventana;
    int ancho, alto;
    const std::function<std::vector<std::string>(GtkWidget*)>* dibujados;
    bool enVentana(GtkWidget* widget) const {
      int x = 0, y = 0;
      const int w = gtk_widget_get_allocated_width(widget), h = gtk_widget_get_allocated_height(widget);
      return gtk_widget_translate_coordinates(widget, ventana, 0, 0, &x, &y) && x + w > 0 && y + h > 0 && x < ancho &&
             y < alto;
    }
    static void visitar(GtkWidget* widget, gpointer datos) {
      auto* r = static_cast<Recorrido*>(datos);
      if (!gtk_widget_get_mapped(widget)) return;
      if (GTK_IS_LABEL(widget)) {
        const char* texto = gtk_label_get_text(GTK_LABEL(widget));
        if (texto && *texto && r->enVentana(widget)) r->textos->emplace_back(texto);
        return;
      }
      if (*r->dibujados) {
        std::vector<std::string> propios = (*r->dibujados)(widget);
        if (!propios.empty()) {
          if (r->enVentana(widget))
            for (std::string& texto : propios) r->textos->push_back(std::move(texto));
          return;
        }
      }
      if (GTK_IS_CONTAINER(widget)) gtk_container_forall(GTK_CONTAINER(widget), &Recorrido::visitar, datos);
    }
  } recorrido{&textos, ventana, ancho, alto, &dibujados};
  Recorrido::visitar(raiz.gobj(), &recorrido);
  return textos;
}

// The floor's window: a column of wrapping labels.
class PantallaDeSuelo {
 public:
  PantallaDeSuelo(int ancho, int alto) {
    ventana_.set_default_size(ancho, alto);
    ventana_.resize(ancho, alto);
    ventana_.add(columna_);
    columna_.signal_draw().connect(
        [this](const Cairo::RefPtr<Cairo::Context>&) {
          ++dibujos_;
          return false;
        },
        true);
  }
  ~PantallaDeSuelo() { ocultar(); }
  PantallaDeSuelo(const PantallaDeSuelo&) = delete;
  PantallaDeSuelo& operator=(const PantallaDeSuelo&) = delete;

  // Shows `textos`, one label each (labels are made when more are needed,
  // their texts changed otherwise), and answers the milliseconds to the
  // frame drawn; `cpuMs` is this thread's CPU time over them.
  double mostrar(const std::vector<std::string>& textos) {
    const int antes = dibujos_;
    const auto inicio = RelojDeSuelo::now();
    cpuInicio_ = msDeCpu();
    while (etiquetas_.size() < textos.size()) {
      auto* etiqueta = Gtk::make_managed<Gtk::Label>();
      etiqueta->set_xalign(0);
      etiqueta->set_line_wrap(true);
      columna_.pack_start(*etiqueta, false, false);
      etiquetas_.push_back(etiqueta);
    }
    for (std::size_t i = 0; i < etiquetas_.size(); ++i) {
      if (i < textos.size()) {
        etiquetas_[i]->set_text(textos[i]);
        etiquetas_[i]->show();
      } else {
        etiquetas_[i]->hide();
      }
    }
    columna_.show();
    ventana_.show();
    return esperarDibujo(antes, inicio);
  }

  // Resizes the window; the milliseconds to its frame drawn at the new size.
  double redimensionar(int ancho, int alto) {
    const int antes = dibujos_;
    const auto inicio = RelojDeSuelo::now();
    cpuInicio_ = msDeCpu();
    ventana_.resize(ancho, alto);
    const auto limite = inicio + std::chrono::seconds(5);
    while ((dibujos_ == antes || ventana_.get_allocated_width() != ancho) && RelojDeSuelo::now() < limite)
      gtk_main_iteration_do(false);
    cpuMs_ = msDeCpu() - cpuInicio_;
    return msDesdeInicio(inicio);
  }
  double cpuMs() const { return cpuMs_; }

  void ocultar() {
    ventana_.hide();
    while (gtk_events_pending()) gtk_main_iteration_do(false);
  }

 private:
  double esperarDibujo(int antes, RelojDeSuelo::time_point inicio) {
    const auto limite = inicio + std::chrono::seconds(5);
    while (dibujos_ == antes && RelojDeSuelo::now() < limite) gtk_main_iteration_do(false);
    cpuMs_ = msDeCpu() - cpuInicio_;
    return msDesdeInicio(inicio);
  }

  double cpuInicio_ = 0, cpuMs_ = 0;
  Gtk::Window ventana_;
  Gtk::Box columna_{Gtk::ORIENTATION_VERTICAL};
  std::vector<Gtk::Label*> etiquetas_;
  int dibujos_ = 0;
};

}  // namespace zavilo::bench
