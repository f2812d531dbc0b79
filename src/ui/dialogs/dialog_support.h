#pragma once
// What the month, year and graph dialogs share: their frame (a caption that
// shows whole, no minimise or maximise button), the year list, the row of
// "Generate" and "Cancel", and their place on the screen.

#include <QString>

class QComboBox;
class QPoint;
class QRect;
class QSize;
class QDialog;
class QHBoxLayout;
class QPushButton;
class QWidget;

namespace duskwheel::ui {

// Title bar with a close button only, and a width that leaves the caption
// whole beside the window manager's buttons. Called once the dialog has its
// layout.
void SetDialogFrame(QDialog* dialog, const QString& caption);

// A drop-down list opens about this many rows high, not the screen's height.
inline constexpr int kListRows = 15;
void LimitListRows(QComboBox* list);

// The dialogs' year list, "1950" to "2049" (entry index = year minus the
// first), filled and with its hint.
QComboBox* NewYearList(QWidget* parent);
// Selects the year's entry, or none at all when the list lacks the year: a
// year outside the list must be chosen, never guessed.
void SelectYear(QComboBox* list, int year);
// The selected year, or 0 while no entry is selected.
int SelectedYear(const QComboBox* list);

// The hint of the calendars' "Generate" button.
QString GenerateHint();
// Lays a dialog out as its row of lists above "Generate" (the default
// button, accepting) and "Cancel" (rejecting), and creates those two buttons.
void AddGenerateButtons(QDialog* dialog, QHBoxLayout* choice, const QString& generateHint,
                        QPushButton*& ok, QPushButton*& cancel);

// Centres a dialog on its owner's screen (else the primary one).
void CentreOnScreen(QWidget* dialog);

// Where a window goes beside another, in screen coordinates of frames (title
// bar and border included): to the anchor's right, else to its left, else
// over it on the side with more room; its top level with the anchor's; the
// whole frame inside `avail`, the free area of the anchor's screen, so the
// user can reach every edge. A window larger than that area is made smaller.
QRect FrameBeside(QSize frame, const QRect& anchor, const QRect& avail);

// `frame` moved, and made smaller where it must, to lie whole inside `avail`;
// a frame already inside stays as it is.
QRect FrameWithin(const QRect& frame, const QRect& avail);

// The frame `window` will have at `size` (its client area): its own frame's
// margins once shown, else those of `like` (a window the manager framed).
QSize FrameSizeFor(const QWidget& window, QSize size, const QWidget& like);

// FrameBeside for `window` at its present size beside `anchor`, on the
// anchor's screen: the place to move it to.
QPoint PositionBeside(const QWidget& window, const QWidget& anchor);

} // namespace duskwheel::ui
