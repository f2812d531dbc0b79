#pragma once
// The Qibla window's artwork, drawn with QPainter in logical pixels so that it
// stays sharp at every device pixel ratio: the blank compass rose (150 x 150,
// north up, centre at (75, 75)), the Kaaba and Sun icons (16 x 16) and the
// arrows whose geometry the core computes.

#include <QColor>

class QPainter;
class QPixmap;
class QPointF;

namespace duskwheel {
struct CompassArrow;
}

namespace duskwheel::ui {

enum class CompassIcon { Kaaba, Sun };

// The Sun arrow's yellow and the Qibla arrow's black.
inline const QColor kSunArrowColour(255, 255, 0);
inline const QColor kQiblaArrowColour(0, 0, 0);

// The rose with its letters N, E, S, W, filling (0, 0)-(150, 150).
void PaintCompassRose(QPainter& painter);

// An icon in the 16 x 16 box whose top-left corner is given.
void PaintCompassIcon(QPainter& painter, CompassIcon icon, const QPointF& topLeft);

// An arrow from the centre to its tip with its two barbs, pen width 2, over
// a faint halo that keeps it readable on the rose and on the other arrow.
void PaintCompassArrow(QPainter& painter, const CompassArrow& arrow, const QColor& colour);

// An icon alone, at a device pixel ratio (the window's legends, the window
// icon).
QPixmap CompassIconPixmap(CompassIcon icon, qreal devicePixelRatio);

} // namespace duskwheel::ui
