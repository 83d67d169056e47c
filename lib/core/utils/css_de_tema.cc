/*
 * Turns one theme's colour tokens into the complete text of a GTK style sheet. `cssDeTema` writes
 * each token as a named colour through `colorCss`, appends the fixed rules that refer to those
 * names, then adds the rules that depend on the theme's own values. Nothing is kept between calls.
 * `AplicadorDeTema` loads the result when it is built and again for each step of a theme switch,
 * so this code can run on many frames in a row.
 */
#include "core/utils/css_de_tema.h"

#include <cstdio>

namespace zavilo {
namespace {

// Rules in terms of the named colours; only the @define-color block changes
// between themes, so switching themes never reorders rules.
constexpr const char* kReglas = R"css(
window, .zavilo-fondo { background-color: @background; color: @ink; }
.zavilo-superficie { background-color: @surface; color: @ink; }
label.zavilo-apagado, .zavilo-apagado label { color: @inkMuted; }
separator { background-color: @outline; }
selection, *:selected { background-color: alpha(@primary, 0.3); }
entry { caret-color: @primary; border-radius: 28px; border: 1px solid @outline; padding: 12px 16px;
        background-color: transparent; color: @ink; }
entry:focus { border: 1.5px solid @primary; }
.zavilo-campo-multilinea { border-radius: 20px; border: 1px solid @outline; padding: 10px 16px;
                           background-color: alpha(@ink, 0.06); }
.zavilo-campo-multilinea.enfocado { border: 1.5px solid @primary; }
.zavilo-campo-multilinea textview, .zavilo-campo-multilinea textview text { background-color: transparent; color: @ink; caret-color: @primary; }
button.zavilo-lleno { background-image: none; background-color: @primary; color: @onPrimary; border-radius: 999px;
                      padding: 12px 16px; min-height: 20px; min-width: 12px; font-weight: 600; border: none; }
button.zavilo-lleno:disabled { background-color: alpha(@ink, 0.12); color: alpha(@ink, 0.38); }
button.zavilo-lleno:disabled label { color: alpha(@ink, 0.38); }
button.zavilo-texto { background-image: none; background-color: transparent; color: @primary; border: none;
                      box-shadow: none; text-shadow: none; }
button.zavilo-texto:hover { background-color: alpha(@primary, 0.08); }
.zavilo-hoja .zavilo-titulo { font-size: 17px; font-weight: 700; color: @ink; }
button.zavilo-texto.zavilo-destructivo, .zavilo-destructivo { color: @error; }
button.zavilo-borde { background-image: none; background-color: transparent; color: @ink;
                      border: 1px solid @outline; border-radius: 999px; }
button.zavilo-icono { min-width: 44px; min-height: 44px; }
button.zavilo-plano { background-image: none; background-color: transparent; color: @ink; border: none;
                      box-shadow: none; border-radius: 8px; }
button.zavilo-plano:hover { background-color: alpha(@ink, 0.06); }
button.zavilo-plano.zavilo-seleccionado { background-color: alpha(@primary, 0.14); }
#desktop-navigation button.zavilo-plano { padding: 0; }
.zavilo-scrim { background-color: rgba(0, 0, 0, 0.32); }
.zavilo-scrim-transparente { background-color: transparent; }
label.zavilo-tinta { color: @ink; }
.zavilo-dialogo { background-color: @surface; border: 1px solid @outline; border-radius: 28px; padding: 24px; }
.zavilo-dialogo .zavilo-titulo { font-size: 17px; font-weight: 700; color: @ink; }
.zavilo-dialogo .zavilo-mensaje { font-size: 14px; color: @inkMuted; }
.zavilo-hoja { background-color: @surface; border-radius: 20px 20px 0 0; }
.zavilo-hoja.zavilo-esquinas-16 { border-radius: 16px 16px 0 0; }
.zavilo-asa { background-color: @outline; border-radius: 2px; }
.zavilo-menu-anclado { background-color: @surface; border: 1px solid @outline; border-radius: 16px;
                       box-shadow: 0 4px 12px rgba(0, 0, 0, 0.3); }
.zavilo-toast { background-color: @snackbar; border: 1px solid @outline; border-radius: 10px;
                box-shadow: 0 4px 12px rgba(0, 0, 0, 0.3); }
.zavilo-toast .zavilo-titulo { font-size: 13px; font-weight: 600; color: @ink; }
.zavilo-toast .zavilo-descripcion { font-size: 12.5px; color: @inkMuted; }
.zavilo-toast .zavilo-icono-exito { color: @success; }
.zavilo-toast .zavilo-icono-error { color: @error; }
.zavilo-toast button { background-image: none; background-color: @primary; color: @onPrimary; font-size: 12.5px;
                       font-weight: 600; min-height: 30px; padding: 0 10px; border-radius: 6px; border: none; }
.zavilo-anillo-de-foco { border: 2px solid @primary; }
.zavilo-insignia { background-color: @primary; color: @onPrimary; font-size: 11px; font-weight: 700;
                   border-radius: 11px; min-width: 22px; min-height: 22px; padding: 0 6px; }
.zavilo-estado-vacio .zavilo-titulo { font-size: 17px; font-weight: 700; color: @ink; }
.zavilo-estado-vacio .zavilo-mensaje { font-size: 13px; color: @inkMuted; }
.zavilo-estado-vacio.zavilo-compacto .zavilo-titulo { font-size: 13px; font-weight: 600; color: @inkMuted; }
.zavilo-estado-vacio.zavilo-compacto .zavilo-mensaje { font-size: 12px; color: @inkMuted; }
.zavilo-circulo-de-icono { background-color: alpha(@primary, 0.12); border-radius: 36px; color: @primary; }
.zavilo-error-amable { font-size: 13px; color: @inkMuted; }
.zavilo-caja-compositor { background-color: @surface; border: 1px solid @outline; border-radius: 28px;
                          transition: border-color 150ms; }
.zavilo-caja-compositor.zavilo-grabando { border-color: @primary; }
.zavilo-caja-compositor textview, .zavilo-caja-compositor textview text { background-color: transparent;
                                                                         color: @ink; font-size: 14px; }
button.zavilo-boton-redondo, button.zavilo-circulo-acento { background-image: none; background-color: @primary;
                                                            color: @onPrimary; border: none; box-shadow: none; }
button.zavilo-boton-redondo { border-radius: 28px; min-width: 56px; min-height: 56px; transition: all 100ms; }
button.zavilo-boton-redondo.zavilo-cancelando { background-color: @error; }
.zavilo-pista-candado { background-color: @surface; border: 1px solid @outline; border-radius: 18px; color: @inkMuted;
                        transition: opacity 120ms; }
button.zavilo-reaccion-rapida { padding: 4px; min-width: 32px; font-size: 20px; }
.zavilo-pista-candado.zavilo-cerrado { border-color: @primary; color: @primary; }
button.zavilo-circulo-acento { border-radius: 22px; }
button.zavilo-boton-de-barra { background-image: none; background-color: transparent; border: none; box-shadow: none;
                               color: @inkMuted; }
button.zavilo-boton-de-barra.zavilo-error, label.zavilo-error { color: @error; }
label.zavilo-negrita { font-weight: 700; font-size: 13px; color: @ink; }
.zavilo-acento { color: @primary; }
.zavilo-cita { background-color: alpha(@primary, 0.08); border-left: 3px solid @primary; border-radius: 8px;
               padding: 4px 8px; }
.zavilo-resaltado { background-color: alpha(@primary, 0.14); }
.zavilo-zona-para-soltar { background-color: alpha(@background, 0.92); color: @primary; }
.zavilo-sin-chat .zavilo-zona-para-soltar { color: @inkMuted; }
.zavilo-zona-para-soltar .zavilo-titulo { font-size: 17px; font-weight: 700; color: @ink; }
)css";

}  // namespace

// For example, 0xFF336699 gives "#336699", while 0x80336699 has alpha 128 and gives
// "rgba(51,102,153,0.502)".
std::string colorCss(Argb color) {
  // The longest text is "rgba(255,255,255,0.996)", 23 characters and the closing null, so 40 bytes
  // leave room. A longer format needs this size checked again, because snprintf would cut the text
  // short without an error here.
  char texto[40];
  // The packed order is alpha, red, green, blue from the highest byte down. The three colour
  // channels are masked to 8 bits; alpha is whatever remains above bit 23, so it stays within
  // 0..255 only while nothing is set above bit 31.
  const unsigned r = (color >> 16) & 0xFF, g = (color >> 8) & 0xFF, b = color & 0xFF, a = color >> 24;
  // Two digits per channel keep the zeros in front: a channel of 5 must come out as "05", or the
  // colour would have too few digits. In the other form CSS wants alpha as a fraction, hence the
  // division by 255. Three decimals keep the extremes apart from fully clear and fully opaque:
  // alpha 1 becomes 0.004 and alpha 254 becomes 0.996.
  if (a == 0xFF) std::snprintf(texto, sizeof texto, "#%02x%02x%02x", r, g, b);
  else std::snprintf(texto, sizeof texto, "rgba(%u,%u,%u,%.3f)", r, g, b, a / 255.0);
  return texto;
}

// Returns the whole sheet, not just what changed, because loading text into a GTK CSS provider
// replaces what it held before. A sheet with only the new colours would lose the rules.
std::string cssDeTema(const ZaviloColors& colors) {
  std::string css;
  // The names from `porNombre` must match the ones the rules use, such as @inkMuted or @snackbar.
  // Renaming a token means changing it in the rules too, since this sheet defines named colours
  // nowhere else.
  for (const auto& [nombre, color] : colors.porNombre()) {
    // A token named primary with the value 0xFF336699 becomes "@define-color primary #336699;" on
    // a line of its own.
    css += "@define-color " + std::string(nombre) + " " + colorCss(color) + ";\n";
  }
  // What is appended after this text comes later in the sheet, so it wins over a fixed rule of
  // equal specificity. The destructive button's ink is computed from the error colour and written
  // as a literal, as it is not looked up by name.
  css += kReglas;
  // A destructive filled button writes in the ink that reads on the error colour.
  css += "button.zavilo-lleno.zavilo-destructivo { background-color: @error; color: " +
         colorCss(ZaviloColors::inkOn(colors.error)) + "; }\n";
  // The fixed rules say nothing about this class, so a theme without the border adds no rule for
  // it here. The rule uses the colour by name, which relies on `porNombre` listing
  // bubbleMineBorder whenever it is set.
  if (colors.bubbleMineBorder) css += ".zavilo-burbuja-propia { border: 1px solid @bubbleMineBorder; }\n";
  return css;
}

}  // namespace zavilo
