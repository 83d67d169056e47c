#pragma once
// A slot that shows one of its widgets and keeps the others aside inside it,
// unmapped but realized and styled: a layout that comes back (the window
// narrowed and widened again) brings its widget back without realizing and
// restyling it, as taking it out of the window and putting it back would.
// The widgets kept aside are the slot's internal children, never among its
// children: screen readers and the focus chain do not reach them.

#include <gtkmm/container.h>

#include <sigc++/connection.h>

#include <vector>

namespace zavilo {

class RanuraConApartados : public Gtk::Container {
 public:
  RanuraConApartados();
  ~RanuraConApartados() override;
  RanuraConApartados(const RanuraConApartados&) = delete;
  RanuraConApartados& operator=(const RanuraConApartados&) = delete;

  // Shows `widget`, added the first time; the one shown before is kept aside.
  void mostrar(Gtk::Widget& widget);
  // Shows none: the one shown is kept aside.
  void apartar();
  // The widget shown, or nullptr.
  Gtk::Widget* mostrado() const { return mostrado_; }
  // Whether `widget` is kept aside here.
  bool apartado(const Gtk::Widget& widget) const;

 protected:
  // `add` shows the widget; `remove` takes it out, shown or kept aside.
  void on_add(Gtk::Widget* widget) override;
  void on_remove(Gtk::Widget* widget) override;
  void forall_vfunc(gboolean internos, GtkCallback callback, gpointer datos) override;
  GType child_type_vfunc() const override;
  Gtk::SizeRequestMode get_request_mode_vfunc() const override;
  void get_preferred_width_vfunc(int& minimo, int& natural) const override;
  void get_preferred_height_vfunc(int& minimo, int& natural) const override;
  void get_preferred_height_for_width_vfunc(int ancho, int& minimo, int& natural) const override;
  void get_preferred_width_for_height_vfunc(int alto, int& minimo, int& natural) const override;
  void on_size_allocate(Gtk::Allocation& asignacion) override;

 private:
  Gtk::Widget* visible() const;
  void apartarMostrado();
  // Screen readers are told that a widget left the slot's children or came back.
  void avisarAccesibilidad(Gtk::Widget& widget, bool entra);
  // Widgets kept aside leave with the slot: GTK destroys only its children.
  void soltarApartados();

  Gtk::Widget* mostrado_ = nullptr;
  std::vector<Gtk::Widget*> apartados_;
  gulong alDestruir_ = 0;
};

}  // namespace zavilo
