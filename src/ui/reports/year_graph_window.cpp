/*
 * A window showing one YearGraph. The constructor copies the graph and builds its scene of lines,
 * dots and texts once. It then builds the panel (day label, six read-only time fields with Arabic
 * and Latin names, day scroll bar) and fits the title. The scroll bar's value is the day cursor:
 * every change, whether dragged, sent by keyPressEvent or set by ShowDay, goes through
 * ScrollBarJourChange, which refills the label and times and repaints. resizeEvent derives one
 * scale from the window size; LayOut places the controls by it, and FormPaint draws the scene
 * under it and then the cursor line.
 */
#include "reports/year_graph_window.h"

#include "app/app_icon.h"
#include "dialogs/dialog_support.h"
#include "text.h"
#include "widgets/prayer_names.h"

#include <QDate>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>
#include <type_traits>
#include <variant>

namespace duskwheel::ui {

namespace {

// The controls beside and under the plot, in pixels of the client area.
constexpr int kPanelLeft = 410;
// The panel runs from x 410 to 4 pixels short of the client area's right edge.
constexpr int kPanelWidth = graph::kClientWidth - kPanelLeft - 4;
constexpr int kNameWidth = 56;
// The time fields start 4 pixels after the 56-pixel name column, at x 470.
constexpr int kFieldLeft = kPanelLeft + kNameWidth + 4;
constexpr int kFirstRowTop = 48;
constexpr int kRowHeight = 38;
// The scroll bar lies 4 pixels below the cursor line's lower end.
constexpr int kScrollTop = graph::kY0 + graph::kCursorLength + 4;
constexpr int kScrollHeight = 17;
// The design's 8-point type, in pixels so the plot keeps its geometry on any screen.
constexpr int kTextPixels = 11;
// FitTitle shrinks the title's type down to this size before it shortens the place name.
constexpr int kSmallestTitlePixels = 9;
constexpr int kTitleLeft = 10;
constexpr int kTitleRightMargin = 4;

QColor ToColor(graph::Rgb c) {
    return QColor(c.r, c.g, c.b);
}

int Sign(int v) {
    // Gives -1, 0 or 1; drawLine uses it to pull a straight line's end back one pixel towards its
    // start.
    return (v > 0) - (v < 0);
}

} // namespace

TFormGraph::TFormGraph(YearGraph graph, QWidget* owner)
    : QWidget(owner, Qt::Window), graph_(std::move(graph)), scene_(graph::PlotScene(graph_)) {
    // Closing the window deletes it.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_QuitOnClose, false);
    setObjectName(QStringLiteral("FormGraph"));
    setWindowTitle(FromLatin1(graph::kWindowCaption) + QStringLiteral(" - ") +
                   QString::number(graph_.year));
    setWindowIcon(AppIcon());
    BuildForm();
    // Comes after BuildForm because the title is measured in plotFont_.
    FitTitle();
}

TFormGraph::~TFormGraph() = default;

void TFormGraph::BuildForm() {
    plotFont_ = font();
    plotFont_.setPixelSize(kTextPixels);
    // Set on the window so the labels and fields inherit the 11-pixel type.
    setFont(plotFont_);
    // The designed size is the smallest; larger, the plot grows with it.
    resize(graph::kClientWidth, graph::kClientHeight);
    // The designed size is also the minimum, so both ratios in resizeEvent start at 1 or more.
    setMinimumSize(graph::kClientWidth, graph::kClientHeight);

    QFont bold = plotFont_;
    bold.setBold(true);
    LabelJour = new QLabel(FromLatin1(graph::kDayLabelInitial), this);
    LabelJour->setObjectName(QStringLiteral("LabelJour"));
    LabelJour->setFont(bold);
    LabelJour->setAlignment(Qt::AlignCenter);

    const QFont arabic = ArabicFont(14, false);
    std::array<QLineEdit*, 6>& fields = timeFields_;
    for (int i = 0; i < 6; ++i) {
        const auto u = static_cast<std::size_t>(i);
        const QString& latin = LatinPrayerNames()[u];
        auto* arabicName = new QLabel(ArabicPrayerNames()[u], this);
        arabicName->setObjectName(QStringLiteral("Arabic") + latin);
        arabicName->setFont(arabic);
        arabicName->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        // The name labels and fields share index u, so LayOut places each row's three controls
        // together.
        arabicNames_[u] = arabicName;
        auto* name = new QLabel(latin, this);
        name->setObjectName(QStringLiteral("Name") + latin);
        name->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        latinNames_[u] = name;
        fields[u] = new QLineEdit(this);
        fields[u]->setObjectName(QStringLiteral("Edit") + latin);
        fields[u]->setReadOnly(true);
        fields[u]->setAlignment(Qt::AlignCenter);
        fields[u]->setToolTip(latin + QStringLiteral(" time"));
    }
    ScrollBarJour = new QScrollBar(Qt::Horizontal, this);
    ScrollBarJour->setObjectName(QStringLiteral("ScrollBarJour"));
    ScrollBarJour->setRange(kDayScrollMin, kDayScrollMax);
    ScrollBarJour->setPageStep(kDayScrollLargeStep);
    ScrollBarJour->setSingleStep(kDayScrollSmallStep);
    // This runs before the valueChanged connection below, so it fills nothing in; the first fill
    // comes from ShowDay or the first change.
    ScrollBarJour->setValue(kDayScrollMin);
    LayOut();
    // The window itself takes the keys that move the cursor (the scroll bar
    // takes none); a field takes the focus only when clicked, to copy a time.
    setFocusPolicy(Qt::StrongFocus);
    ScrollBarJour->setFocusPolicy(Qt::NoFocus);
    for (QLineEdit* field : timeFields_) {
        field->setFocusPolicy(Qt::ClickFocus);
    }
    connect(ScrollBarJour, &QScrollBar::valueChanged, this, &TFormGraph::ScrollBarJourChange);
}

void TFormGraph::LayOut() {
    // The plot, with the scroll bar under it, grows by the scale; the panel
    // keeps its controls' size and follows the plot's right edge.
    const auto at = [this](int designed) { return static_cast<int>(designed * scale_ + 0.5); };
    const int left = at(kPanelLeft);
    // Only the panel's position scales; its controls keep their designed width and height.
    LabelJour->setGeometry(left, at(24), kPanelWidth, 20);
    for (std::size_t u = 0; u < timeFields_.size(); ++u) {
        const int top = at(kFirstRowTop + static_cast<int>(u) * kRowHeight);
        arabicNames_[u]->setGeometry(left, top - 2, kNameWidth, 22);
        latinNames_[u]->setGeometry(left, top + 20, kNameWidth, 16);
        // Each field starts 60 pixels into the panel and runs to the panel's right edge.
        timeFields_[u]->setGeometry(left + kFieldLeft - kPanelLeft, top + 8,
                                    kPanelLeft + kPanelWidth - kFieldLeft, 22);
    }
    // The bar spans the plot's width plus one pixel at the plot's scale; its height stays 17.
    ScrollBarJour->setGeometry(at(graph::kX0), at(kScrollTop), at(graph::kPlotWidth + 1),
                               kScrollHeight);
}

void TFormGraph::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The panel's width stays fixed, so the rest of the window over the plot's designed 410 gives
    // the ratio: a window 205 pixels wider than designed gives (410 + 205) / 410 = 1.5.
    const double wide =
        static_cast<double>(width() - (graph::kClientWidth - kPanelLeft)) / kPanelLeft;
    // The same for height, with the strip below the scroll bar's top held fixed.
    const double high =
        static_cast<double>(height() - (graph::kClientHeight - kScrollTop)) / kScrollTop;
    // The smaller ratio keeps the plot's proportions and fits it in both directions; it is never
    // below 1.
    scale_ = std::max(1.0, std::min(wide, high));
    LayOut();
    update();
}

void TFormGraph::ShowDay(const QDate& date) {
    if (!date.isValid()) {
        return;
    }
    const int month = date.month() - 1;
    // The max(…, 1) keeps a month counted as empty from giving a day index of -1.
    const int days = std::max(graph_.months[static_cast<std::size_t>(month)].days, 1);
    // The day is clamped to the month's length: 29 February in a 28-day February becomes index 27,
    // the 28th.
    const DayCursor want{month, std::min(date.day(), days) - 1};
    const auto before = [](DayCursor a, DayCursor b) {
        return a.month < b.month || (a.month == b.month && a.day < b.day);
    };
    // The first position showing that day, else the last one before it.
    int position = kDayScrollMin;
    // The walk relies on positions showing days in increasing order: it stops at the first
    // position past the wanted day and keeps the one before. If the very first is already past it,
    // the minimum stays.
    for (int p = kDayScrollMin; p <= kDayScrollMax; ++p) {
        const DayCursor c = DayCursorAt(graph_, p);
        if (c == want) {
            position = p;
            break;
        }
        if (!before(c, want)) {
            break;
        }
        position = p;
    }
    // The blocker stops valueChanged. The refresh is called directly, so it runs even when the
    // position equals the current value, when setValue would signal nothing.
    const QSignalBlocker quiet(ScrollBarJour);
    ScrollBarJour->setValue(position);
    ScrollBarJourChange();
}

void TFormGraph::FitTitle() {
    // Country and town names may each run to 31 letters: the type gets
    // smaller first, then the place is shortened, so the coordinates always
    // show whole.
    const std::string place = graph_.town.Country + " \\ " + graph_.town.Name;
    const std::string whole = graph::GraphTitle(graph_.town);
    titleLatin1_ = whole;
    const QString placeText = FromLatin1(place);
    // The coordinates are whatever follows the place in the full title; the min keeps substr in
    // range if the title is shorter than the place.
    const QString coordinates = FromLatin1(whole.substr(std::min(place.size(), whole.size())));
    // The title starts 10 pixels in and keeps a 4-pixel right margin at the designed width.
    const int room = graph::kClientWidth - kTitleLeft - kTitleRightMargin;
    titleFont_ = plotFont_;
    // Tries 11, 10 and 9 pixels in turn and keeps the first size at which place and coordinates
    // fit whole.
    for (int px = kTextPixels; px >= kSmallestTitlePixels; --px) {
        titleFont_.setPixelSize(px);
        if (QFontMetrics(titleFont_).horizontalAdvance(placeText + coordinates) <= room) {
            titleText_ = placeText + coordinates;
            return;
        }
    }
    // Nothing fitted, so the type stays at 9 pixels and the place name is shortened instead.
    const QFontMetrics fm(titleFont_);
    const int placeRoom = room - fm.horizontalAdvance(coordinates);
    // The place gets what the coordinates leave, never a negative width; when the coordinates
    // alone fill the room, the place elides to nothing.
    titleText_ = fm.elidedText(placeText, Qt::ElideRight, std::max(placeRoom, 0)) + coordinates;
    if (fm.horizontalAdvance(titleText_) > room) {
        // The coordinates alone are too wide, so the whole text is cut at the right.
        titleText_ = fm.elidedText(titleText_, Qt::ElideRight, room);
    }
}

void TFormGraph::CentreOn(const QWidget* owner) {
    // Without an owner the window keeps its position and is fitted to the primary screen.
    QPoint place = pos();
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (owner != nullptr) {
        const QRect o = owner->frameGeometry();
        place = o.center() - QPoint(width() / 2, height() / 2);
        if (owner->screen() != nullptr) {
            screen = owner->screen();
        }
    }
    if (screen != nullptr) {
        // Whole on the owner's screen, the title bar above all; with the
        // frame the owner's window manager gives it.
        const QSize frame = owner != nullptr ? FrameSizeFor(*this, size(), *owner) : size();
        const QRect placed = FrameWithin(QRect(place, frame), screen->availableGeometry());
        place = placed.topLeft();
        if (placed.size() != frame) {
            // FrameWithin had to shrink the frame, so the client area shrinks by the same amount.
            resize(size() - (frame - placed.size()));
        }
    }
    move(place);
}

void TFormGraph::ScrollBarJourChange() {
    // The cursor is read back from the scroll bar, which is its only source.
    cursor_ = DayCursorAt(graph_, ScrollBarJour->value());
    LabelJour->setText(FromLatin1(DayCursorLabel(graph_, cursor_)));
    const auto times = DayCursorTimes(graph_, cursor_);
    for (std::size_t i = 0; i < timeFields_.size(); ++i) {
        timeFields_[i]->setText(FromLatin1(times[i]));
    }
    // Repaints the cursor line in its new place.
    update();
}

void TFormGraph::keyPressEvent(QKeyEvent* event) {
    // Each key maps to a slider action; triggerAction keeps the value in range and emits
    // valueChanged, which reaches ScrollBarJourChange.
    QAbstractSlider::SliderAction action = QAbstractSlider::SliderNoAction;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        action = QAbstractSlider::SliderSingleStepSub;
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        action = QAbstractSlider::SliderSingleStepAdd;
        break;
    case Qt::Key_PageUp:
        action = QAbstractSlider::SliderPageStepSub;
        break;
    case Qt::Key_PageDown:
        action = QAbstractSlider::SliderPageStepAdd;
        break;
    case Qt::Key_Home:
        action = QAbstractSlider::SliderToMinimum;
        break;
    case Qt::Key_End:
        action = QAbstractSlider::SliderToMaximum;
        break;
    default:
        // Any other key goes to the base class unaccepted, so it can travel on.
        QWidget::keyPressEvent(event);
        return;
    }
    ScrollBarJour->triggerAction(action);
    event->accept();
}

void TFormGraph::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    QPainter painter(this);
    FormPaint(painter);
}

void TFormGraph::FormPaint(QPainter& painter) const {
    // Without antialiasing, 1-pixel lines and dots land on whole pixels as designed.
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The scene is in designed coordinates, so a single scale grows the whole plot.
    painter.scale(scale_, scale_);
    const QFontMetrics plotMetrics(plotFont_);

    const auto drawLine = [&painter](const graph::Line& line) {
        painter.setPen(QPen(ToColor(line.colour), 1));
        const QPoint from(line.from.x, line.from.y);
        const QPoint to(line.to.x, line.to.y);
        // A zero-length line is skipped.
        if (from == to) {
            return;
        }
        if (from.x() == to.x() || from.y() == to.y()) {
            // As the Windows pen draws it: up to its last point, not onto it,
            // so an axis and a grid line that meet end to end do not overlap.
            painter.drawLine(from, to - QPoint(Sign(to.x() - from.x()), Sign(to.y() - from.y())));
        } else {
            // Diagonal lines are drawn to their end point.
            painter.drawLine(from, to);
        }
    };

    for (const graph::Shape& shape : scene_) {
        std::visit(
            [&](const auto& s) {
                using T = std::decay_t<decltype(s)>;
                if constexpr (std::is_same_v<T, graph::Line>) {
                    drawLine(s);
                } else if constexpr (std::is_same_v<T, graph::Dot>) {
                    const int w = s.right - s.left;
                    const int h = s.bottom - s.top;
                    if (w <= 0 || h <= 0) {
                        return;
                    }
                    // The box's right and bottom edges lie outside the
                    // ellipse; a 2 by 2 box makes a solid 2 by 2 dot.
                    const QColor colour = ToColor(s.colour);
                    painter.setPen(QPen(colour, 1));
                    painter.setBrush(colour);
                    // A 2 by 2 box becomes a 1 by 1 rectangle; with a 1-pixel pen and fill it
                    // covers 2 by 2 pixels.
                    painter.drawEllipse(QRectF(s.left, s.top, w - 1, h - 1));
                    painter.setBrush(Qt::NoBrush);
                } else {
                    painter.setPen(ToColor(s.colour));
                    if (s.anchor == graph::Anchor::TopLeft) {
                        // The title is recognised by its scene text and drawn with the fitted text
                        // and font instead.
                        const bool isTitle = s.text == titleLatin1_;
                        const QFont& font = isTitle ? titleFont_ : plotFont_;
                        painter.setFont(font);
                        const QString text = isTitle ? titleText_ : FromLatin1(s.text);
                        // drawText at a point takes the baseline, so the ascent turns the scene's
                        // top edge into a baseline.
                        painter.drawText(QPoint(s.at.x, s.at.y + QFontMetrics(font).ascent()),
                                         text);
                    } else {
                        painter.setFont(plotFont_);
                        const QString text = FromLatin1(s.text);
                        // A centred text gets a box two pixels wider than its advance, centred on
                        // its anchor's x; TextDontClip lets a wider glyph run past the box.
                        const int w = plotMetrics.horizontalAdvance(text) + 2;
                        painter.drawText(
                            QRect(s.at.x - w / 2 - 1, s.at.y, w + 2, plotMetrics.height()),
                            Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip, text);
                    }
                }
            },
            shape);
    }
    // The cursor is drawn last, over the curves.
    drawLine(graph::CursorLine(cursor_));
}

} // namespace duskwheel::ui
