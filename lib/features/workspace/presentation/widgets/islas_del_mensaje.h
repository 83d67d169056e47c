#pragma once
// The message islands beside the one selected message on phones and
// tablets: the task island ("Crear tarea" / "Abrir tarea", its label only
// when there is room) and the quick reactions with the more-emoji button.
// The feed places them over itself and drives their appearance; the
// workspace screen builds them with the message's actions.

#include <functional>
#include <optional>
#include <string>

#include <gtkmm/box.h>
#include <gtkmm/button.h>

namespace zavilo {

struct EntradasDeIslas {
  bool isMe = false;
  bool arriba = true;  // above the message, else below
  std::function<void()> onTarea;  // none: no task island
  bool yaEsTarea = false;
  std::function<void(const std::string& emoji)> onReaccion;  // none: no reactions row
  std::function<void()> onMas;
  std::optional<std::string> myReaction;
};

class IslasDelMensaje : public Gtk::Box {
 public:
  explicit IslasDelMensaje(EntradasDeIslas entradas);

  // Neither island: nothing to show.
  bool vacia() const { return !tarea_ && !reacciones_; }
  bool arriba() const { return e_.arriba; }
  // The width the islands may take: the task island shows its label only
  // when that leaves it room, else it is a round icon with the label as its
  // tooltip.
  void ofrecerAncho(double ancho);
  // The appearance animation's value (0..1); each island follows its span.
  void ponerAvance(double animacion);

 private:
  Gtk::Widget& islaDeTarea();
  Gtk::Widget& filaDeReacciones();

  EntradasDeIslas e_;
  Gtk::Button* tarea_ = nullptr;
  Gtk::Widget* reacciones_ = nullptr;
  Gtk::Label* rotulo_ = nullptr;
  int anchoConRotulo_ = 0;
};

// Installs the islands' style rules (and the selected rows' bands) on the
// default screen, once.
void instalarEstiloDeIslas();

}  // namespace zavilo
