#pragma once
// The pieces a task's page is built from: the page route with its fades,
// the header with the breadcrumb and the edit and close controls, the card,
// the section label, the side column's sections and the data rows. They hold
// no state; every action is a callback of the layout.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/label.h>

#include "core/runtime/task.h"

namespace zavilo {

// Pushes the ticket page made by `construir` (fade in 180 ms, out 140 ms,
// none when the desktop asks for no animations); ends when it is closed.
Task<> abrirTicket(Gtk::Widget& contexto, const std::function<Gtk::Widget&()>& construir);

// The page's frame: the page background and the key "detalle-de-tarea".
class RutaDeTicket : public Gtk::Box {
 public:
  explicit RutaDeTicket(Gtk::Widget& contenido);
};

// The header bar of a task's page.
class CabeceraDeTicket : public Gtk::Box {
 public:
  struct Opciones {
    bool editando = false;
    std::optional<std::string> nombreDelTablero;
    std::function<void()> alVolver;
    std::function<void()> alAlternarEdicion;
    std::function<void()> alCerrar;
    Gtk::Widget* menu = nullptr;
  };
  explicit CabeceraDeTicket(Opciones opciones);

 protected:
  void on_size_allocate(Gtk::Allocation& espacio) override;

 private:
  Gtk::Widget* editando_ = nullptr;
};

// A card as wide as its parent; 16 inside unless `relleno` says otherwise.
Gtk::Box& tarjetaDeTicket(Gtk::Widget& hijo, std::optional<int> relleno = std::nullopt);
// "SUBTAREAS", or "FOTOS DE LA TAREA  3".
Gtk::Label& rotuloDeTicket(const std::string& texto, std::optional<int> cantidad = std::nullopt);
// A section of the side column; a divider below unless it is the last.
Gtk::Box& seccionLateralDeTicket(const std::optional<std::string>& titulo, std::optional<int> cantidad,
                                 Gtk::Widget& hijo, bool ultima = false);
// The assignees as pills, or "Sin responsables todavía".
Gtk::Widget& responsablesEnLectura(const std::vector<std::string>& nombres,
                                   const std::function<std::optional<std::string>(const std::string&)>& fotoDe);
// An icon and a content.
Gtk::Box& datoDeTicket(const std::string& icono, Gtk::Widget& hijo);
// An icon, a 104-wide label and a value; all in the overdue colour when `vencida`.
Gtk::Box& filaDeDatoDeTicket(const std::string& icono, const std::string& etiqueta, Gtk::Widget& valor,
                             bool vencida = false, bool ultima = false);
// Italic muted text.
Gtk::Label& textoVacioDeTicket(const std::string& texto);
// "DESCRIPCIÓN": a section label of the detail.
Gtk::Label& etiquetaDeSeccion(const std::string& texto);
// An avatar of `radio` for a member name; `foto` is a path or URL.
Gtk::Widget& avatarDeMiembro(const std::string& nombre, const std::optional<std::string>& foto, double radio);

// A row that wraps its items onto more lines, `entre` apart both ways; its
// items take no focus of their own (their controls do).
Gtk::FlowBox& filaQueEnvuelve(int entre, int entreLineas);
void agregarEnFila(Gtk::FlowBox& fila, Gtk::Widget& item);

// Installs the style rules of the task's page once.
void instalarEstiloDelTicket();

}  // namespace zavilo
