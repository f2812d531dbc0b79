#include "reports/compass_art.h"

#include "astro/qibla.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>
#include <QRadialGradient>

#include <cmath>
#include <numbers>

namespace duskwheel::ui {

namespace {

constexpr double kCentre = kCompassRadius; // 75: the picture is square
const QPointF kCentrePoint(kCentre, kCentre);

// The point at `radius` from the centre on a bearing (degrees from north,
// clockwise), in picture pixels (y down).
QPointF OnBearing(double bearingDeg, double radius) {
    const double b = bearingDeg * std::numbers::pi / 180.0;
    return {kCentre + radius * std::sin(b), kCentre - radius * std::cos(b)};
}

// One point of the star as two half-kites, one light and one dark, as on a
// mariner's compass card: the light half on the clockwise side.
void StarPoint(QPainter& p, double bearingDeg, double length, double waist, const QColor& light,
               const QColor& dark) {
    const QPointF tip = OnBearing(bearingDeg, length);
    const QPointF left = OnBearing(bearingDeg - 45, waist);
    const QPointF right = OnBearing(bearingDeg + 45, waist);
    p.setBrush(dark);
    p.drawPolygon(QPolygonF({kCentrePoint, left, tip}));
    p.setBrush(light);
    p.drawPolygon(QPolygonF({kCentrePoint, tip, right}));
}

} // namespace

void PaintCompassRose(QPainter& p) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.fillRect(QRectF(0, 0, kCompassSize, kCompassSize), Qt::white);

    // The dial: a light face in a slate ring.
    QRadialGradient face(kCentrePoint, 74);
    face.setColorAt(0.0, QColor(255, 255, 255));
    face.setColorAt(1.0, QColor(236, 240, 245));
    p.setPen(QPen(QColor(84, 98, 114), 1.5));
    p.setBrush(face);
    p.drawEllipse(kCentrePoint, 73.5, 73.5);
    p.setPen(QPen(QColor(170, 180, 192), 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(kCentrePoint, 64.5, 64.5);

    // Graduations: every 10 degrees, longer every 30, longest on the four
    // cardinal points.
    for (int deg = 0; deg < 360; deg += 10) {
        const bool cardinal = deg % 90 == 0;
        const bool major = deg % 30 == 0;
        const double inner = cardinal ? 64.5 : (major ? 67.0 : 69.5);
        p.setPen(QPen(QColor(84, 98, 114), cardinal ? 1.6 : (major ? 1.2 : 0.8), Qt::SolidLine,
                      Qt::FlatCap));
        p.drawLine(OnBearing(deg, inner), OnBearing(deg, 73));
    }

    // The star: four short intercardinal points under four long cardinal
    // ones, north in red.
    p.setPen(QPen(QColor(60, 72, 86), 0.6));
    const QColor light(214, 221, 229);
    const QColor dark(92, 106, 122);
    for (int deg = 45; deg < 360; deg += 90) {
        StarPoint(p, deg, 30, 6, light, dark);
    }
    for (int deg = 90; deg < 360; deg += 90) {
        StarPoint(p, deg, 46, 8, QColor(236, 240, 245), QColor(44, 56, 70));
    }
    StarPoint(p, 0, 46, 8, QColor(232, 120, 104), QColor(170, 40, 30));
    p.setBrush(QColor(44, 56, 70));
    p.setPen(Qt::NoPen);
    p.drawEllipse(kCentrePoint, 2.5, 2.5);

    // The letters between the star and the graduations.
    QFont letters(QStringLiteral("DejaVu Sans"));
    letters.setStyleHint(QFont::SansSerif);
    letters.setPixelSize(11);
    letters.setBold(true);
    p.setFont(letters);
    const struct {
        const char* letter;
        double bearing;
        QColor colour;
    } cardinals[] = {{"N", 0, QColor(170, 40, 30)},
                     {"E", 90, QColor(44, 56, 70)},
                     {"S", 180, QColor(44, 56, 70)},
                     {"W", 270, QColor(44, 56, 70)}};
    for (const auto& c : cardinals) {
        const QPointF at = OnBearing(c.bearing, 56);
        p.setPen(c.colour);
        p.drawText(QRectF(at.x() - 8, at.y() - 8, 16, 16), Qt::AlignCenter,
                   QString::fromLatin1(c.letter));
    }
    p.restore();
}

void PaintCompassIcon(QPainter& p, CompassIcon icon, const QPointF& topLeft) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.translate(topLeft);
    if (icon == CompassIcon::Kaaba) {
        // A black cube seen from above one corner, its gold band (the
        // hizam) around the two faces in view.
        const QPointF top(8, 1), right(15, 4.5), front(8, 8), left(1, 4.5);
        const QPointF rightLow(15, 12), frontLow(8, 15.5), leftLow(1, 12);
        p.setPen(QPen(QColor(0, 0, 0), 0.6));
        p.setBrush(QColor(58, 58, 58));
        p.drawPolygon(QPolygonF({top, right, front, left}));
        p.setBrush(QColor(14, 14, 14));
        p.drawPolygon(QPolygonF({left, front, frontLow, leftLow}));
        p.setBrush(QColor(30, 30, 30));
        p.drawPolygon(QPolygonF({front, right, rightLow, frontLow}));
        const QPointF band(0, 2.2), width(0, 1.6);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(212, 160, 23));
        p.drawPolygon(
            QPolygonF({left + band, front + band, front + band + width, left + band + width}));
        p.setBrush(QColor(236, 190, 60));
        p.drawPolygon(
            QPolygonF({front + band, right + band, right + band + width, front + band + width}));
        // The door, gold, on the right face.
        p.setBrush(QColor(212, 160, 23));
        p.drawPolygon(
            QPolygonF({QPointF(10, 10.5), QPointF(12, 9.5), QPointF(12, 12.5), QPointF(10, 13.5)}));
    } else {
        // An orange sun: a warm disc and eight rays.
        const QPointF c(8, 8);
        p.setPen(QPen(QColor(245, 124, 0), 1.4, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 8; ++i) {
            const double a = i * std::numbers::pi / 4;
            const QPointF dir(std::sin(a), -std::cos(a));
            p.drawLine(c + dir * 5.6, c + dir * 7.3);
        }
        QRadialGradient disc(c - QPointF(1.2, 1.2), 5.5);
        disc.setColorAt(0.0, QColor(255, 214, 64));
        disc.setColorAt(1.0, QColor(245, 124, 0));
        p.setPen(QPen(QColor(214, 96, 0), 0.6));
        p.setBrush(disc);
        p.drawEllipse(c, 4.3, 4.3);
    }
    p.restore();
}

void PaintCompassArrow(QPainter& p, const CompassArrow& arrow, const QColor& colour) {
    const auto at = [](const CompassPoint& pt) { return QPointF(pt.x, pt.y); };
    QPainterPath path;
    path.moveTo(at(arrow.centre));
    path.lineTo(at(arrow.tip));
    path.lineTo(at(arrow.barb1));
    path.moveTo(at(arrow.tip));
    path.lineTo(at(arrow.barb2));
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setBrush(Qt::NoBrush);
    // A yellow line needs a dark edge on the light dial, a black one a light
    // edge over the dark star.
    const bool darkLine = colour.lightness() < 128;
    const QColor halo = darkLine ? QColor(255, 255, 255, 170) : QColor(120, 80, 0, 190);
    p.setPen(QPen(halo, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.setPen(QPen(colour, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.restore();
}

QPixmap CompassIconPixmap(CompassIcon icon, qreal devicePixelRatio) {
    const int side = static_cast<int>(std::ceil(kCompassIconSize * devicePixelRatio));
    QPixmap pixmap(side, side);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    PaintCompassIcon(p, icon, QPointF(0, 0));
    return pixmap;
}

} // namespace duskwheel::ui
