#pragma once
// A file name shortened in its middle so that its end and extension stay
// readable: the start of the base, "…", the last characters of the base and
// the extension. Widths are measured by the function the caller hands in
// (Pango on screen, fixed widths in tests). Positions count characters.

#include <functional>
#include <string>
#include <string_view>

namespace zavilo::contenidos {

// The extension kept whole, dot included; empty without a dot, with the dot
// first or last, with 8 or more characters, or with a space.
std::string extensionParaRecorte(std::string_view nombre);

// The first `a` characters of the base, "…", the base's last `k` and the
// extension; the name itself when `a` is not before that tail.
std::string recortarNombre(std::string_view nombre, int a, int k);

// Whether a text fits, laid out on one line.
using Entra = std::function<bool(const std::string& texto)>;
// The name as shown: whole when it fits (or no finite width is given), else
// shortened in its middle.
std::string ajustarNombre(std::string_view nombre, const Entra& entra, bool anchoFinito = true);

}  // namespace zavilo::contenidos
