#include "dialogs/dialog_support.h"

#include "calendar/calendar_data.h"

#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace duskwheel::ui {

namespace {

// Room the window manager takes beside the caption: the icon at the left,
// the close button at the right, their margins.
constexpr int kTitleBarExtra = 120;

} // namespace

void SetDialogFrame(QDialog* dialog, const QString& caption) {
    dialog->setWindowTitle(caption);
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint);
    // Window managers draw captions bold and often larger than the text of
    // the dialog: measure in a bold face a quarter larger.
    QFont titleFont = dialog->font();
    titleFont.setBold(true);
    if (titleFont.pointSizeF() > 0) {
        titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
    } else {
        titleFont.setPixelSize(titleFont.pixelSize() * 5 / 4);
    }
    const int title = QFontMetrics(titleFont).horizontalAdvance(caption);
    // A fixed-size dialog takes its size from its layout.
    if (auto* box = qobject_cast<QBoxLayout*>(dialog->layout())) {
        box->addStrut(title + kTitleBarExtra);
    } else {
        dialog->setMinimumWidth(title + kTitleBarExtra);
    }
}

void LimitListRows(QComboBox* list) {
    list->setMaxVisibleItems(kListRows);
    // Styles that open the list as a menu over the box (Fusion among them)
    // ignore the row count; as a plain list it is kept.
    list->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
}

QComboBox* NewYearList(QWidget* parent) {
    auto* list = new QComboBox(parent);
    list->setObjectName(QStringLiteral("CBAnnee"));
    list->setToolTip(QStringLiteral("Choose the year"));
    for (int year = kDialogFirstYear; year <= kDialogLastYear; ++year) {
        list->addItem(QString::number(year));
    }
    LimitListRows(list);
    return list;
}

void SelectYear(QComboBox* list, int year) {
    list->setCurrentIndex(DialogYearIndex(year));
}

int SelectedYear(const QComboBox* list) {
    const int index = list->currentIndex();
    if (index < 0 || index > kDialogLastYear - kDialogFirstYear) {
        return 0;
    }
    return kDialogFirstYear + index;
}

QString GenerateHint() {
    return QStringLiteral("Compute the calendar");
}

void AddGenerateButtons(QDialog* dialog, QHBoxLayout* choice, const QString& generateHint,
                        QPushButton*& ok, QPushButton*& cancel) {
    ok = new QPushButton(QStringLiteral("Generate"), dialog);
    ok->setObjectName(QStringLiteral("OKBtn"));
    ok->setDefault(true);
    ok->setToolTip(generateHint);
    cancel = new QPushButton(QStringLiteral("Cancel"), dialog);
    cancel->setObjectName(QStringLiteral("CancelBtn"));

    auto* layout = new QVBoxLayout(dialog);
    // A dialog border: no resizing; the minimum width keeps the caption whole.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(choice);
    layout->addSpacing(6);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
}

void CentreOnScreen(QWidget* dialog) {
    const QWidget* owner = dialog->parentWidget();
    const QScreen* screen = owner != nullptr ? owner->screen() : nullptr;
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    if (screen == nullptr) {
        return;
    }
    const QRect avail = screen->availableGeometry();
    const QSize size = dialog->frameGeometry().size();
    dialog->move(avail.center() - QPoint(size.width() / 2, size.height() / 2));
}

QRect FrameWithin(const QRect& frame, const QRect& avail) {
    const QSize size = frame.size().boundedTo(avail.size());
    const int x = std::clamp(frame.x(), avail.x(), avail.x() + avail.width() - size.width());
    const int y = std::clamp(frame.y(), avail.y(), avail.y() + avail.height() - size.height());
    return {QPoint(x, y), size};
}

QRect FrameBeside(QSize frame, const QRect& anchor, const QRect& avail) {
    frame = frame.boundedTo(avail.size());
    const int availRight = avail.x() + avail.width(); // first column past the area
    const int anchorRight = anchor.x() + anchor.width();
    int x = anchorRight;
    if (anchorRight + frame.width() > availRight) {
        const int leftSide = anchor.x() - frame.width();
        if (leftSide >= avail.x()) {
            x = leftSide;
        } else {
            // No room beside it: over it, against the edge with more room,
            // so as much of the anchor as possible stays in sight.
            const bool rightHasMore = availRight - anchorRight >= anchor.x() - avail.x();
            x = rightHasMore ? availRight - frame.width() : avail.x();
        }
    }
    return FrameWithin(QRect(QPoint(x, anchor.y()), frame), avail);
}

QSize FrameSizeFor(const QWidget& window, QSize size, const QWidget& like) {
    const QSize ownMargins = window.frameGeometry().size() - window.size();
    if (!ownMargins.isEmpty()) {
        return size + ownMargins;
    }
    // Never shown, so no frame yet: it will get one like the other's.
    return size + (like.frameGeometry().size() - like.size());
}

QPoint PositionBeside(const QWidget& window, const QWidget& anchor) {
    const QRect m = anchor.frameGeometry();
    const QScreen* screen = anchor.screen();
    if (screen == nullptr) {
        return {m.x() + m.width(), m.y()};
    }
    const QSize frame = FrameSizeFor(window, window.size(), anchor);
    return FrameBeside(frame, m, screen->availableGeometry()).topLeft();
}

} // namespace duskwheel::ui
