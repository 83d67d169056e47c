#pragma once
// A message text and its footer (time, ticks): the footer sits at the end of
// the text's last line when it fits there, else on its own line below,
// always in the bottom-right corner. Height-for-width; the decision itself is
// `medirTextoConHora`, fed with Pango's measure of the label. A bubble that
// shows only its text (most do) is this widget itself, with the sender's
// line above the text: it paints the bubble's look from its style classes
// and keeps its padding, in place of a box around it.

#include <optional>

#include <gtkmm/container.h>

#include "features/workspace/presentation/feed/disposicion_de_burbuja.h"
#include "features/workspace/presentation/widgets/alto_segun_ancho.h"
#include "features/workspace/presentation/widgets/etiqueta_de_mensaje.h"

namespace zavilo {

class TextoConHora : public AltoSegunAncho<Gtk::Container> {
 public:
  // Both children are managed and owned from here on.
  TextoConHora(EtiquetaDeMensaje& texto, Gtk::Widget& hora);
  ~TextoConHora() override;

  // Whether the last layout put the footer beside the text.
  bool horaAlLado() const { return alLado_; }
  // The footer shows other values: its size is measured again.
  void horaCambiada();
  // A line above the text, `kSobreElTexto` over it (managed, owned from here on).
  void ponerArriba(Gtk::Widget& arriba);
  static constexpr int kSobreElTexto = 2;

 protected:
  void anchos(int& minimo, int& natural) const override;
  int altoPara(int ancho) const override;
  void on_size_allocate(Gtk::Allocation& asignacion) override;
  void forall_vfunc(gboolean internos, GtkCallback callback, gpointer datos) override;
  void on_remove(Gtk::Widget* hijo) override;
  void on_style_updated() override;
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  Tamano tamanoDeHora() const;
  feed::TextoConHoraMedido medir(double anchoMaximo) const;
  // The padding and border of the bubble's look (none without it).
  Gtk::Border marco() const;
  int altoDeArriba(int ancho) const;

  EtiquetaDeMensaje* texto_;
  Gtk::Widget* hora_;
  Gtk::Widget* arriba_ = nullptr;
  bool alLado_ = false;
  // The footer's size, kept until the style or the footer changes.
  mutable std::optional<Tamano> horaMedida_;
};

}  // namespace zavilo
