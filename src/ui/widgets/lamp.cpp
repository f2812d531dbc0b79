#include "widgets/lamp.h"

#include <QPainter>
#include <QRadialGradient>

#include <algorithm>

namespace duskwheel::ui {

Lamp::Lamp(const QColor& litColour, QWidget* parent) : QWidget(parent), colour_(litColour) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void Lamp::SetLit(bool lit) {
    if (lit == lit_) {
        return;
    }
    lit_ = lit;
    update();
    emit LitChanged(lit);
}

void Lamp::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal side = std::min(width(), height()) - 2;
    const QRectF disc((width() - side) / 2, (height() - side) / 2, side, side);
    // A dark lamp keeps a trace of its colour, so the two lamps stay told
    // apart when both are off.
    const QColor body = lit_ ? colour_ : colour_.darker(400);
    QRadialGradient shine(disc.center() - QPointF(side / 5, side / 5), side / 1.5);
    shine.setColorAt(0, lit_ ? body.lighter(170) : body.lighter(130));
    shine.setColorAt(1, body);
    p.setPen(QPen(palette().color(QPalette::Shadow), 1));
    p.setBrush(shine);
    p.drawEllipse(disc);
}

} // namespace duskwheel::ui
