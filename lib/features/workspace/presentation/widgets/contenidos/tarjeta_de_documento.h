#pragma once
// The card of a file message and its one-line file name. The card shows the
// type icon, the name shortened in its middle, the detail line, the open
// and download actions (or the upload control while the file is not out),
// an audio file's player and the opening progress of its address.

#include <functional>
#include <limits>
#include <optional>
#include <string>

#include <gtkmm/box.h>
#include <gtkmm/label.h>

#include "core/runtime/notifier.h"
#include "features/workspace/presentation/contenidos/tarjetas.h"

namespace zavilo {

// A file name on one line, shortened in its middle to the width it gets;
// the whole name is its tooltip when shortened.
class NombreDeArchivo : public Gtk::Label {
 public:
  // `anchoMaximo` caps the width it asks for.
  explicit NombreDeArchivo(std::string nombre, int anchoMaximo = std::numeric_limits<int>::max());
  const std::string& nombre() const { return nombre_; }

 protected:
  void get_preferred_width_vfunc(int& minimo, int& natural) const override;
  void on_size_allocate(Gtk::Allocation& espacio) override;

 private:
  int anchoDe(const std::string& texto) const;
  std::string nombre_;
  int anchoMaximo_;
};

struct EntradasDeTarjeta {
  std::string fileName;
  std::optional<std::string> sizeText;
  std::optional<std::string> mediaUrl;
  Gtk::Widget* sendControl = nullptr;     // managed
  Gtk::Widget* downloadButton = nullptr;  // managed
  Gtk::Widget* voiceNote = nullptr;       // managed
  std::function<void(contenidos::AperturaDeArchivo como)> abrir;
};

class TarjetaDeDocumento : public Gtk::Box {
 public:
  explicit TarjetaDeDocumento(EntradasDeTarjeta entradas);

  bool sePuedeUsar() const;
  void abrir();

 private:
  void seguirApertura();

  EntradasDeTarjeta e_;
  ScopedConnection apertura_;
};

}  // namespace zavilo
