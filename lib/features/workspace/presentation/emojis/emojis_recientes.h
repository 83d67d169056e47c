#pragma once
// The recently picked emoji: the rule that keeps them (newest first, no
// repeats, at most 28) and where they are kept. On a desktop with GTK's
// settings schema they are GTK's own list, so the composer's GTK popover and
// our picker show the same recents; elsewhere they live for the process.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gio/gio.h>

namespace zavilo {

inline constexpr std::size_t kMaxRecientes = 28;

// One recent pick: the emoji's code points as the catalogue has them (0 where
// a tone goes), its English name and the tone picked (0 for none).
struct Reciente {
  std::vector<char32_t> puntos;
  std::string nombre;
  char32_t tono = 0;

  std::string texto() const;
  bool operator==(const Reciente&) const = default;
};

// `lista` with `nuevo` first, an earlier copy of it (same emoji and tone)
// removed, cut to kMaxRecientes.
std::vector<Reciente> agregarReciente(std::vector<Reciente> lista, Reciente nuevo);

// GTK's "recent-emoji" value ("a((auss)u)") read tolerantly: a value of
// another type, or entries without code points, give nothing.
std::vector<Reciente> recientesDeVariant(GVariant* valor);
// The floating "a((auss)u)" value of `lista`.
GVariant* variantDeRecientes(const std::vector<Reciente>& lista);

// Where the recents are kept; injected so tests never touch the user's.
class AlmacenDeRecientes {
 public:
  virtual ~AlmacenDeRecientes() = default;
  virtual std::vector<Reciente> leer() const = 0;
  virtual void guardar(const std::vector<Reciente>& lista) = 0;
};

class RecientesEnMemoria : public AlmacenDeRecientes {
 public:
  std::vector<Reciente> leer() const override { return lista_; }
  void guardar(const std::vector<Reciente>& lista) override { lista_ = lista; }

 private:
  std::vector<Reciente> lista_;
};

// GTK's key "recent-emoji" of "org.gtk.Settings.EmojiChooser".
class RecientesDeGtk : public AlmacenDeRecientes {
 public:
  // Nothing when the schema is not installed.
  static std::unique_ptr<RecientesDeGtk> abrir();
  ~RecientesDeGtk() override;
  RecientesDeGtk(const RecientesDeGtk&) = delete;
  RecientesDeGtk& operator=(const RecientesDeGtk&) = delete;

  std::vector<Reciente> leer() const override;
  void guardar(const std::vector<Reciente>& lista) override;

 private:
  explicit RecientesDeGtk(GSettings* ajustes) : ajustes_(ajustes) {}
  GSettings* ajustes_;
};

// The process's store: GTK's list when its schema is installed, else memory.
AlmacenDeRecientes& recientesDelSistema();

}  // namespace zavilo
