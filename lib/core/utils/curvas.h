#pragma once
// The easing curves of every animation on screen: a progress from 0 to 1
// (clamped) to the eased progress, 0 at 0 and 1 at 1.

namespace zavilo {

// Cubic ease-out, 1 - (1 - t)^3: fast at first, slow at the end.
double salidaCubica(double t);

// Cubic ease-in, t^3: slow at first.
double entradaCubica(double t);

// Quadratic ease-out, 1 - (1 - t)^2: a gentler slow-down.
double salidaCuadratica(double t);

// A style sheet's cubic-bezier(x1, y1, x2, y2) timing curve: the point whose
// x is `t` is found by bisection, then its y is read.
double curvaBezier(double x1, double y1, double x2, double y2, double t);

// "ease-out", cubic-bezier(0, 0, 0.58, 1).
double curvaEaseOut(double t);

// "ease-in-out", cubic-bezier(0.42, 0, 0.58, 1).
double curvaEaseInOut(double t);

// The standard curve of moves between places, cubic-bezier(0.2, 0, 0, 1):
// quick to leave, long to settle.
double curvaEstandar(double t);

}  // namespace zavilo
