// Clipping a straight segment to an upright rectangle, for drawers that must
// keep a line inside their box rather than let the canvas cut it at the page.
#pragma once

// The part of the segment (x1, y1)-(x2, y2) that lies inside the rectangle
// [izquierda, derecha] x [arriba, abajo] (edges included), by the
// Liang-Barsky parametric test. On true the four coordinates hold that part,
// in the segment's own direction; on false nothing of the segment is inside
// and the coordinates are left as they were. A segment of zero length counts
// as inside when its point is.
bool RecortarSegmento(double& x1, double& y1, double& x2, double& y2, double izquierda, double arriba,
                      double derecha, double abajo);
