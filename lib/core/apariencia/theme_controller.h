#pragma once
// The user's theme choice (light, dark, dark high contrast or following the
// system), kept in the preferences store under "zavilo_theme_mode", and which
// colour tokens follow from it.

#include <optional>
#include <string_view>

#include "core/preferences/preferences.h"
#include "core/runtime/notifier.h"
#include "core/utils/zavilo_colors.h"

namespace zavilo {

// The four choices, in the order the settings list them.
enum class TemaZavilo { claro, oscuro, altoContraste, sistema };

std::string_view clave(TemaZavilo tema);    // "light", "dark", "high_contrast", "system"
std::string_view etiqueta(TemaZavilo tema);  // "Claro", ...
std::string_view icono(TemaZavilo tema);     // a themed icon name
// The choice stored under `clave`, matched exactly; none for anything else.
std::optional<TemaZavilo> deClave(std::optional<std::string_view> clave);

// The toolkit-level mode: which of the light and dark themes shows.
enum class ModoDeTema { claro, oscuro, sistema };

// Holds the choice; notifies when it changes. One per process.
class ThemeController : public Notifier {
 public:
  explicit ThemeController(Preferences& preferencias) : preferencias_(preferencias) {}

  TemaZavilo tema() const { return tema_; }
  // Reads the stored choice; anything unreadable gives `sistema`. No notice.
  void load();
  // Changes the choice, notifies, then stores it; the same choice does nothing.
  void setTema(TemaZavilo tema);
  ModoDeTema mode() const;

  // The tokens to draw with, given whether the system prefers dark. Following
  // a dark system shows the ordinary dark theme, never high contrast.
  const ZaviloColors& colores(bool sistemaOscuro) const;

  // The process's one controller, once start-up made it; none before (tests).
  static ThemeController* delProceso() { return delProceso_; }
  static void usarDelProceso(ThemeController* tema) { delProceso_ = tema; }

 private:
  static inline ThemeController* delProceso_ = nullptr;
  Preferences& preferencias_;
  TemaZavilo tema_ = TemaZavilo::sistema;
};

}  // namespace zavilo
