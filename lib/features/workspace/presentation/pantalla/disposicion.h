#pragma once
// The workspace screen's layout arithmetic, apart from any widget: which
// layout a window width gets, the desktop pane widths, the rail's snaps and
// the phone level the controller's two flags give.

#include <optional>
#include <string>

namespace zavilo::pantalla {

enum class Disposicion { escritorio, tablet, telefono };

inline constexpr double kColumnaMinima = 366;  // chat column kept beside the panes
inline constexpr double kListaMinima = 280;
inline constexpr double kListaMaxima = 560;
inline constexpr double kPanelDerechoInicial = 380;
inline constexpr double kPanelDerechoMinimo = 280;
inline constexpr double kPanelDerechoMaximo = 600;
inline constexpr double kRielMinimo = 64;
inline constexpr double kRielMaximo = 216;
inline constexpr double kRielExpandido = 136;  // labels shown from this width
inline constexpr double kVelocidadDeSalto = 400;  // px/s that snaps the rail
inline constexpr double kPasoDelDivisor = 16;
inline constexpr double kAnchoDelDivisor = 8;

// Desktop above 900; tablet from 600 to 900 inclusive; phone below.
bool esEscritorio(double ancho);
bool esTablet(double ancho);

// What the screen's state tells the layout choice beyond the width.
struct CondicionesDeTablet {
  int seccion = 0;
  bool panelIzquierdoEsChats = true;
  int nivelDeBanderas = 0;
};
Disposicion disposicionPara(double ancho, const CondicionesDeTablet& condiciones);

// The desktop chats section's widths for a room (window − rail − 8).
struct AnchosDeChats {
  double listaMaxima = 0;
  double lista = 0;
  bool panelDerechoCabe = false;
};
AnchosDeChats anchosDeChats(double espacio, std::optional<double> listaElegida, double panelDerecho);
double espacioDeChats(double anchoDeVentana, double anchoDelRiel, bool panoramico);
double anchoListaTablet(double anchoDeVentana);
// A drag of the right panel's divider by `d` (to the left widens it).
double panelDerechoArrastrado(double ancho, double d);

double limitarRiel(double ancho);
double limitarListaGuardada(double ancho);
// Where a released rail drag leaves the rail, by the release velocity.
double rielAlSoltar(double ancho, double velocidad);
// The rail's toggle: collapse from 136 up, else expand.
double rielAlternado(double ancho);
bool rielExpandido(double ancho);

// 0 list, 1 chat, 2 right panel, from the controller's two phone flags.
int nivelDeBanderas(bool chatEnTelefono, bool panelEnTelefono);

}  // namespace zavilo::pantalla
