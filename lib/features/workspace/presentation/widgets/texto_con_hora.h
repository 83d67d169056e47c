#pragma once
// A message text and its footer (time, ticks): the footer sits at the end of
// the text's last line when it fits there, else on its own line below,
// always in the bottom-right corner. Height-for-width; the decision itself is
// `medirTextoConHora`, fed with Pango's measure of the label.

#include <array>
#include <optional>

#include <gtkmm/container.h>
#include <gtkmm/label.h>

#include "features/workspace/presentation/feed/disposicion_de_burbuja.h"
#include "features/workspace/presentation/widgets/alto_segun_ancho.h"

namespace zavilo {

class TextoConHora : public AltoSegunAncho<Gtk::Container> {
 public:
  // Both children are managed and owned from here on.
  TextoConHora(Gtk::Label& texto, Gtk::Widget& hora);
  ~TextoConHora() override;

  // Whether the last layout put the footer beside the text.
  bool horaAlLado() const { return alLado_; }

 protected:
  void anchos(int& minimo, int& natural) const override;
  int altoPara(int ancho) const override;
  void on_size_allocate(Gtk::Allocation& asignacion) override;
  void forall_vfunc(gboolean internos, GtkCallback callback, gpointer datos) override;
  void on_remove(Gtk::Widget* hijo) override;
  void on_style_updated() override;

 private:
  feed::TextoMedido medirTexto(double anchoMaximo) const;
  feed::Tamano tamanoDeHora() const;
  feed::TextoConHoraMedido medir(double anchoMaximo) const;

  Gtk::Label* texto_;
  Gtk::Widget* hora_;
  bool alLado_ = false;
  // GTK asks the same widths again and again (natural width, height for the
  // row's width, the allocation); shaping the text is the costly part, so
  // the last few answers are kept until the style changes. The text never
  // changes after building.
  struct MedidaGuardada {
    double ancho = 0;
    feed::TextoMedido medido;
  };
  mutable std::array<std::optional<MedidaGuardada>, 4> medidas_;
  mutable std::size_t proxima_ = 0;
  mutable std::optional<feed::Tamano> horaMedida_;
};

}  // namespace zavilo
