#include "dialog_support.h"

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

QPoint PositionBeside(const QWidget& window, const QWidget& anchor) {
    const QRect m = anchor.frameGeometry();
    QPoint at(m.x() + m.width(), m.y());
    const QScreen* screen = anchor.screen();
    if (screen == nullptr) {
        return at;
    }
    const QRect avail = screen->availableGeometry();
    QSize size = window.frameGeometry().size();
    if (size == window.size()) {
        // Never shown, so no frame yet: it will get one like the anchor's.
        size += anchor.frameGeometry().size() - anchor.size();
    }
    if (at.x() + size.width() > avail.x() + avail.width()) {
        const int leftSide = m.x() - size.width();
        at.setX(leftSide >= avail.x() ? leftSide : avail.x() + avail.width() - size.width());
    }
    at.setX(std::max(at.x(), avail.x()));
    at.setY(std::clamp(at.y(), avail.y(),
                       std::max(avail.y(), avail.y() + avail.height() - size.height())));
    return at;
}

} // namespace duskwheel::ui
