/*
 * The Qibla window. A fixed-size compass view draws the rose and, once arrows are set, the Sun's
 * and the Kaaba's icons and arrows. Small icon views sit beside the labels for the date, Qibla,
 * Sun and angle texts. SetFieldsFromView stores the view, fills the labels, hands both arrows to
 * the compass and lays the window out again. Clear puts "Non calculé" back and leaves the bare
 * rose. ShowBeside places the window next to the main window until the user moves it, which
 * hideEvent detects by comparing the position with the one it set.
 */
#include "reports/qibla_window.h"

#include "app/creation_log.h"
#include "dialogs/dialog_support.h"
#include "reports/compass_art.h"
#include "text.h"

#include <QEvent>
#include <QHideEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <array>

namespace duskwheel::ui {

// The compass picture: the rose, then the Sun's icon and yellow arrow, then
// the Kaaba's icon and black arrow over them, each where the core's geometry
// puts it. Painted at the screen's own resolution, so it is sharp at any
// scale.
class CompassView : public QWidget {
  public:
    explicit CompassView(QWidget* parent) : QWidget(parent) {
        setFixedSize(kCompassSize, kCompassSize);
        // With this attribute Qt erases no background before paintEvent; the rose is painted first
        // at every paint.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    void SetArrows(const CompassArrow& sun, const CompassArrow& kaaba) {
        // Both arrows are replaced together, so the compass never shows one new arrow with one old
        // one; update only schedules the repaint.
        arrows_ = {sun, kaaba};
        update();
    }
    void ClearArrows() {
        arrows_.reset();
        update();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        PaintCompassRose(p);
        // Without arrows only the rose is drawn, as after construction or ClearArrows.
        if (!arrows_) {
            return;
        }
        const auto& [sun, kaaba] = *arrows_;
        // The Sun goes first and the Kaaba second, so where they overlap the Qibla icon and arrow
        // lie on top.
        PaintCompassIcon(p, CompassIcon::Sun, QPointF(sun.icon.left, sun.icon.top));
        PaintCompassArrow(p, sun, kSunArrowColour);
        PaintCompassIcon(p, CompassIcon::Kaaba, QPointF(kaaba.icon.left, kaaba.icon.top));
        PaintCompassArrow(p, kaaba, kQiblaArrowColour);
    }

  private:
    // Empty before SetArrows and after ClearArrows; first is the Sun, second the Kaaba.
    std::optional<std::pair<CompassArrow, CompassArrow>> arrows_;
};

// A 16 x 16 legend beside its text.
class CompassIconView : public QWidget {
  public:
    CompassIconView(CompassIcon icon, QWidget* parent) : QWidget(parent), icon_(icon) {
        setFixedSize(kCompassIconSize, kCompassIconSize);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        PaintCompassIcon(p, icon_, QPointF(0, 0));
    }

  private:
    CompassIcon icon_;
};

namespace {

// The accent is written as an escape, so the text does not depend on the source file's encoding.
const QString kNotComputed = QStringLiteral("Non calcul\u00E9");

QLabel* MakeLabel(const char* name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    // Plain text, so the computed figures are never read as rich-text markup.
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse); // the figures can be copied
    return label;
}

} // namespace

TFormKibla::TFormKibla(QWidget* parent) : QWidget(parent, Qt::Window) {
    NoteWindowCreated("TFormKibla");
    setObjectName(QStringLiteral("FormKibla"));
    setWindowTitle(QStringLiteral("Qibla"));
    setWindowIcon(QIcon(CompassIconPixmap(CompassIcon::Kaaba, 2.0)));
    // Closing this window never ends the application, even when it is the last one visible.
    setAttribute(Qt::WA_QuitOnClose, false);
    setAutoFillBackground(true);

    compass_ = new CompassView(this);
    compass_->setObjectName(QStringLiteral("Compass"));
    labelDate_ = MakeLabel("LabelDate", kNotComputed, this);
    imageKaaba_ = new CompassIconView(CompassIcon::Kaaba, this);
    imageKaaba_->setObjectName(QStringLiteral("ImageKaaba"));
    imageKaaba_->setToolTip(QStringLiteral("Qibla"));
    imageSoleil_ = new CompassIconView(CompassIcon::Sun, this);
    imageSoleil_->setObjectName(QStringLiteral("ImageSoleil"));
    imageSoleil_->setToolTip(QStringLiteral("Soleil"));
    labelKibla_ = MakeLabel("LabelKibla", kNotComputed, this);
    labelSoleil_ = MakeLabel("LabelSoleil", kNotComputed, this);
    labelAngle_ = MakeLabel("LabelAngle", kNotComputed, this);
    label4_ =
        MakeLabel("Label4", QStringLiteral("(dans le sens des aiguilles d'une montre)"), this);
    // Runs after every label exists, since LayOut reads their size hints.
    LayOut();
}

TFormKibla::~TFormKibla() = default;

// The designed places (a 380 x 247 client area for an 8-point font); rows
// move down and the window grows where this font or these texts need more.
void TFormKibla::LayOut() {
    // The style's font must be in place before fontMetrics is read, or the rows would be spaced
    // for the wrong height.
    ensurePolished();
    const int line = fontMetrics().height();
    const int iconRow = std::max(line, kCompassIconSize);
    const int yDate = 163;
    // Each row starts at its designed place unless the row above pushes it down: with a 13-pixel
    // line, max(179, 163 + 13 + 1 = 177) gives 179; with a 20-pixel line it gives 184.
    const int yKibla = std::max(179, yDate + line + 1);
    const int ySoleil = std::max(197, yKibla + iconRow + 2);
    const int yAngle = std::max(215, ySoleil + iconRow + 2);
    const int yNote = std::max(229, yAngle + line);
    // The designed 247 stands unless the note row needs more: its top plus one line plus a 5-pixel
    // bottom margin.
    const int height = std::max(kClientHeight, yNote + line + 5);

    struct Place {
        QLabel* label;
        int x, y, h;
    };
    const std::array<Place, 5> places = {{{labelDate_, 8, yDate, line},
                                          {labelKibla_, 30, yKibla, iconRow},
                                          {labelSoleil_, 30, ySoleil, iconRow},
                                          {labelAngle_, 8, yAngle, line},
                                          {label4_, 8, yNote, line}}};
    // Never narrower than before: the window does not jitter as the
    // figures change length.
    int width = std::max(kClientWidth, isVisible() ? this->width() : 0);
    // Each label needs its left offset, its hinted width and an 8-pixel right margin; the widest
    // of these decides the window width.
    for (const Place& p : places) {
        width = std::max(width, p.x + p.label->sizeHint().width() + 8);
    }
    for (const Place& p : places) {
        // Every label is stretched to the same right margin, so a longer text later still fits
        // until the next LayOut.
        p.label->setGeometry(p.x, p.y, width - p.x - 8, p.h);
        p.label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    // The icons are centred in their row: with a 20-pixel row and a 16-pixel icon they sit 2
    // pixels down.
    imageKaaba_->move(8, yKibla + (iconRow - kCompassIconSize) / 2);
    imageSoleil_->move(8, ySoleil + (iconRow - kCompassIconSize) / 2);
    // At the designed width the compass keeps its designed x of 115; a wider window centres it.
    compass_->move(width == kClientWidth ? 115 : (width - kCompassSize) / 2, 8);
    setFixedSize(width, height);
}

void TFormKibla::SetFieldsFromView(const QiblaView& view) {
    // Kept so View() reports what is shown.
    view_ = view;
    labelDate_->setText(FromLatin1(view.dateText));
    labelKibla_->setText(FromLatin1(view.qiblaText));
    labelSoleil_->setText(FromLatin1(view.sunText));
    labelAngle_->setText(FromLatin1(view.angleText));
    compass_->SetArrows(view.sun, view.kaaba);
    // New texts may be wider than the old ones, so the window is measured again.
    LayOut();
}

void TFormKibla::Clear() {
    // No LayOut here: the window keeps the width the last figures gave it.
    view_.reset();
    for (QLabel* label : {labelDate_, labelKibla_, labelSoleil_, labelAngle_}) {
        label->setText(kNotComputed);
    }
    compass_->ClearArrows();
}

void TFormKibla::ShowBeside(const QWidget& main) {
    // A window already shown is neither moved nor shown again.
    if (isVisible()) {
        return;
    }
    if (!userPlaced_) {
        const QPoint at = PositionBeside(*this, main);
        move(at);
        // Remembered so hideEvent can tell whether the user moved the window away from this point.
        placedAt_ = at;
    }
    show();
}

void TFormKibla::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Put elsewhere by the user while it was shown: it comes back there.
    if (!event->spontaneous() && placedAt_ && pos() != *placedAt_) {
        userPlaced_ = true;
    }
}

void TFormKibla::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // A new font or style changes the line height the rows are spaced by.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        LayOut();
    }
}

} // namespace duskwheel::ui
