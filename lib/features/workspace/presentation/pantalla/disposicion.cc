/*
 * Computes the screen's layout and column widths from plain numbers, holding no state. The window
 * width and conditions choose the layout; espacioDeChats gives the room that anchosDeChats can
 * divide, and the remaining functions limit or switch widths that are dragged, saved or toggled.
 */
#include "features/workspace/presentation/pantalla/disposicion.h"

#include <algorithm>

namespace zavilo::pantalla {

bool esEscritorio(double ancho) { return ancho > 900; }
bool esTablet(double ancho) { return ancho >= 600 && ancho <= 900; }

Disposicion disposicionPara(double ancho, const CondicionesDeTablet& c) {
  if (esEscritorio(ancho)) return Disposicion::escritorio;
  // A tablet width alone is not enough: at 700 with another section, another left panel or level
  // 2, the phone layout is used.
  if (esTablet(ancho) && c.seccion == 0 && c.panelIzquierdoEsChats && c.nivelDeBanderas != 2)
    return Disposicion::tablet;
  return Disposicion::telefono;
}

AnchosDeChats anchosDeChats(double espacio, std::optional<double> listaElegida, double panelDerecho) {
  AnchosDeChats anchos;
  // In a narrow space the maximum stops at kListaMinima, which keeps the bounds of the clamp for
  // lista in order.
  anchos.listaMaxima = std::clamp(espacio - kColumnaMinima, kListaMinima, kListaMaxima);
  const double inicial = listaElegida.value_or(espacio >= 760 ? 340 : 280);
  anchos.lista = std::clamp(inicial, kListaMinima, anchos.listaMaxima);
  anchos.panelDerechoCabe = espacio >= panelDerecho + anchos.lista + kColumnaMinima;
  return anchos;
}

double espacioDeChats(double anchoDeVentana, double anchoDelRiel, bool panoramico) {
  return anchoDeVentana - (panoramico ? 0 : anchoDelRiel) - 8;
}

// At 800 wide the list gets 320; at 600 the 240 computed is raised to 280.
double anchoListaTablet(double anchoDeVentana) { return std::clamp(0.4 * anchoDeVentana, 280.0, 360.0); }

// A positive d narrows the panel and a negative one widens it.
double panelDerechoArrastrado(double ancho, double d) {
  return std::clamp(ancho - d, kPanelDerechoMinimo, kPanelDerechoMaximo);
}

double limitarRiel(double ancho) { return std::clamp(ancho, kRielMinimo, kRielMaximo); }
double limitarListaGuardada(double ancho) { return std::clamp(ancho, kListaMinima, kListaMaxima); }

// A fast release goes to an end of the range by its sign; a slower one keeps the width as it is.
double rielAlSoltar(double ancho, double velocidad) {
  if (velocidad <= -kVelocidadDeSalto) return kRielMinimo;
  if (velocidad >= kVelocidadDeSalto) return kRielMaximo;
  return ancho;
}

double rielAlternado(double ancho) { return rielExpandido(ancho) ? kRielMinimo : kRielMaximo; }
bool rielExpandido(double ancho) { return ancho >= kRielExpandido; }

// panelEnTelefono counts only with a chat open; the resulting 2 is the level that disposicionPara
// refuses for the tablet layout.
int nivelDeBanderas(bool chatEnTelefono, bool panelEnTelefono) {
  if (!chatEnTelefono) return 0;
  return panelEnTelefono ? 2 : 1;
}

}  // namespace zavilo::pantalla
