#pragma once
// A video of the chat, handed to the desktop's default player: the dialog
// fetches it into the media cache, opens it outside and closes itself; when
// that fails it says so and offers to download it. The player is started only
// while the dialog is still open.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/spinner.h>

#include "core/runtime/alive.h"
#include "core/runtime/task.h"

namespace zavilo {

class VideoPlayerDialog : public Gtk::Box {
 public:
  // The outside effects, process-wide and replaceable; set on first use.
  struct Servicios {
    // The cached copy of the URL, downloading it when missing.
    std::function<Task<std::optional<std::filesystem::path>>(std::string url)> bajar;
    // Opens a file URI in the default application; true when it worked.
    std::function<bool(const std::string& uri)> abrirConElSistema;
  };
  static Servicios& servicios();

  VideoPlayerDialog(std::string url, std::optional<std::string> texto);
  ~VideoPlayerDialog() override;

  bool fallo() const { return fallo_; }
  bool abriendoAfuera() const { return abriendo_; }

 protected:
  void on_map() override;

 private:
  Task<> abrirAfuera();
  void descargar();
  void actualizar();

  std::string url_;
  std::optional<std::string> texto_;
  bool fallo_ = false;
  bool abriendo_ = false;
  bool empezo_ = false;
  Gtk::Box abriendoCaja_{Gtk::ORIENTATION_VERTICAL, 16};
  Gtk::Box falloCaja_{Gtk::ORIENTATION_VERTICAL, 16};
  Gtk::Spinner spinner_;
  Gtk::Button descargar_, cerrar_;
  Alive vida_;
};

// Shows the dialog over `contexto`'s navigator; completes when it closes.
Task<> mostrarVideo(const Gtk::Widget& contexto, std::string url, std::optional<std::string> texto);

}  // namespace zavilo
