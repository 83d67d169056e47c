#pragma once
// The user's own corner of the left panel: the settings sub-panel (profile
// card, four settings tiles, the version and the way to the licences) and the
// profile sub-panel (photo,
// name, info, phone, user name, account deletion), and the tiles they are
// made of.

#include <functional>
#include <string>

#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include "core/runtime/alive.h"
#include "core/runtime/notifier.h"
#include "core/runtime/task.h"
#include "features/workspace/presentation/widgets/sidebar/contexto_del_panel.h"
#include "features/workspace/presentation/widgets/sidebar/piezas_del_panel.h"

namespace zavilo {

// A settings entry: tinted icon, title, optional subtitle and a chevron.
class SettingsTile : public sidebar::TeselaDelPanel {
 public:
  SettingsTile(const std::string& icon, const std::string& title, const std::string& subtitle,
               std::function<void()> onTap)
      : TeselaDelPanel({icon, title, subtitle, /*conChevron=*/true, std::move(onTap)}) {}
};

// A profile value with its label; a tap opens its edit dialog.
class ProfileEditCard : public Gtk::Button {
 public:
  // With `value` empty the card reads `siNoHay` (the hint when that is empty
  // too), while its dialog opens on an empty field: what the card says of a
  // missing value is never saved as the value.
  ProfileEditCard(std::string label, std::string dialogTitle, std::string value, std::string hint,
                  std::function<void(const std::string&)> onSave, std::string siNoHay = {});

 private:
  Task<> abrirDialogo();

  std::string dialogTitle_, value_, hint_;
  std::function<void(const std::string&)> onSave_;
  Alive vida_;
};

// "Zavilo" and, once known, "v<version> (<build>)"; under them "Licencias",
// which runs `verLicencias`.
class AppVersionFooter : public Gtk::Box {
 public:
  AppVersionFooter(const std::optional<std::pair<std::string, std::string>>& version,
                   std::function<void()> verLicencias);
};

class PanelDeAjustes : public SubPanelDelPanel {
 public:
  explicit PanelDeAjustes(ContextoDelPanel& contexto);
  void actualizar() override;

 private:
  // Opens the licence page over everything.
  void verLicencias();

  Gtk::Box contenido_{Gtk::ORIENTATION_VERTICAL, 4};
  std::vector<std::string> mostrado_;
  ScopedConnection escuchaDelTema_;  // the theme tile names the theme in use
};

class PanelDePerfil : public SubPanelDelPanel {
 public:
  explicit PanelDePerfil(ContextoDelPanel& contexto);
  ~PanelDePerfil() override { vida_.dispose(); }
  void actualizar() override;

 private:
  Task<> eliminarMiCuenta();

  Gtk::Box contenido_{Gtk::ORIENTATION_VERTICAL, 0};
  std::vector<std::string> mostrado_;
  Alive vida_;
};

}  // namespace zavilo
