#pragma once
// The card every board draws a task with (its body one drawn surface), and
// the pieces boards also use on their own: the column header, the
// "Importante" and question badges, the progress bar, the pulse of a card
// that lands after a move and the notice of a move that failed.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/overlay.h>

#include "core/runtime/clock.h"
#include "core/utils/zavilo_colors.h"
#include "core/widgets/boton_accesible.h"
#include "core/widgets/lienzo.h"
#include "core/widgets/toaster.h"
#include "features/tableros/domain/estado_de_tablero.h"
#include "features/tableros/domain/tarjeta_de_tarea.h"
#include "features/tableros/presentation/widgets/dibujo_de_tarjeta.h"

namespace zavilo {

class PresionLarga;

// The error toast of every failed move, 2500 ms.
void showTaskErrorNotice(const Toaster& toaster, std::string texto);

// Wraps a card whose task's moved mark was fresh (under a second) as the
// card was first built: a border in the accent colour fades out over 450 ms.
// Only such a card has one: boards build many cards at once.
class TaskMovedPulse : public Gtk::Overlay {
 public:
  // `edadMs`: how old the mark was.
  TaskMovedPulse(Gtk::Widget& contenido, std::int64_t edadMs);
  ~TaskMovedPulse() override;

 private:
  class Borde;
  Borde* borde_ = nullptr;
  std::unique_ptr<class Cuadros> cuadros_;
  Timer cuadro_;
  std::optional<std::int64_t> inicio_;
};

struct OpcionesDeTarjeta {
  std::function<void()> onTap;
  std::function<void()> onLongPress;
  bool dimmed = false;
  std::optional<Argb> background;
  std::optional<std::string> id;  // links the card to the moved mark
  std::string lugar;              // the column it stands in
  // The chip of the task's state, drawn under it (label columns show it).
  std::optional<MilestoneState> estado;
};

class TaskCard : public ZonaActivable {
 public:
  TaskCard(const TaskCardData& data, OpcionesDeTarjeta opciones);
  ~TaskCard() override;
  // The card's pulse when it took a fresh moved mark as it was built, else nullptr.
  TaskMovedPulse* pulso() { return pulso_; }
  DibujoDeTarjeta& dibujo() { return *dibujo_; }

 protected:
  bool on_key_press_event(GdkEventKey* evento) override;
  bool on_button_press_event(GdkEventButton* evento) override;
  // Its height is its drawing's, from the drawing's kept layout: what sits
  // over the drawing never makes the card taller.
  Gtk::SizeRequestMode get_request_mode_vfunc() const override;
  void get_preferred_height_for_width_vfunc(int ancho, int& minimo, int& natural) const override;

 private:
  OpcionesDeTarjeta opciones_;
  DibujoDeTarjeta* dibujo_ = nullptr;
  std::unique_ptr<PresionLarga> presion_;
  TaskMovedPulse* pulso_ = nullptr;
};

struct OpcionesDeEncabezado {
  std::string name;
  Argb color;
  int count = 0;
  std::optional<std::string> icon;
  std::optional<std::string> surfaceKey;
  std::function<Gtk::Widget*(Argb tinta)> leading;
  std::function<Gtk::Widget*(Argb tinta)> trailing;
  double topRadius = 16;
};

// A column's coloured header: dot or icon, name, count pill; a heading for
// screen readers.
class TaskColumnHeader : public Gtk::EventBox {
 public:
  explicit TaskColumnHeader(OpcionesDeEncabezado opciones);

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  class NombreDeEncabezado;
  OpcionesDeEncabezado opciones_;
};

Gtk::Widget& taskPriorityBadge();
Gtk::Widget& taskQuestionBadge(bool answered, bool compact);
// `value` clamped to 0..1 on the outline track; read "Avance n por ciento".
Gtk::Widget& taskProgressBar(double value, int height);

}  // namespace zavilo
