#pragma once
// The layer over the chat pane while files are dragged over the window: the
// pane stays usable underneath (the card takes no pointer events), a card
// fades in asking to drop the files on the open chat or to open one first,
// and dropped local files are handed to the caller.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/revealer.h>

#include "core/runtime/notifier.h"

namespace zavilo {

class ZonaParaSoltar : public Gtk::Overlay {
 public:
  // `hijo` is the chat pane (managed); `arrastrando` is owned by the caller.
  ZonaParaSoltar(Gtk::Widget& hijo, ValueNotifier<bool>& arrastrando);

  // The open chat's name, or none when no chat is open.
  void ponerChat(std::optional<std::string> nombre);
  // Local paths of the dropped files; only called while a chat is open.
  std::function<void(std::vector<std::string> paths)> alSoltar;

  // What a drop of a "text/uri-list" does: the local paths to `alSoltar`.
  void recibirUris(const std::vector<std::string>& uris);

 private:
  void mostrarTextos();
  void seguirAlArrastre();

  ValueNotifier<bool>& arrastrando_;
  std::optional<std::string> chat_;
  Gtk::Revealer revelador_;
  Gtk::Image icono_;
  Gtk::Label titulo_;
  Gtk::Label detalle_;
  ScopedConnection escucha_;
};

}  // namespace zavilo
