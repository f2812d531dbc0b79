#pragma once
// The detached display: a small borderless window floating over the desktop
// with the day's six times, a clock and the town. The main window's timer
// gives it its texts; the options window switches it; Duskwheel.ini keeps
// its place. It computes nothing.

#include <QPoint>
#include <QWidget>

#include <array>

class QFrame;
class QLabel;

namespace duskwheel::ui {

class ElidedLabel;

class TFormDisplay : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 78;
    static constexpr int kInitialAlpha = 200;

    // A top-level window of its own (no parent), so that it keeps floating
    // while the main window is minimised or hidden in the tray; the main
    // window owns and destroys it. Created hidden: the settings decide
    // whether it shows.
    TFormDisplay();
    ~TFormDisplay() override;

    // The clock ("hh:mm:ss"), and the town-and-date caption with the six
    // times (Fajr first).
    void ShowClock(const QString& clock);
    void ShowDay(const QString& caption, const std::array<QString, 6>& times);
    // "Asr in 1 h 04 min" before the clock, in place of its caption; empty:
    // the caption again.
    void ShowCountdown(const QString& countdown);

    // Translucency on or off, and the opacity it uses (0 transparent .. 255
    // opaque, kept within that range).
    void SetAlphaBlend(bool on);
    bool AlphaBlend() const { return alphaBlend_; }
    void SetAlphaBlendValue(int value);
    int AlphaBlendValue() const { return alphaBlendValue_; }

    // Topmost (stay on top) or an ordinary window, without moving, resizing,
    // hiding or activating it.
    void SetTopmost(bool on);
    bool IsTopmost() const;

    // Pinned: a press starts no drag (one under way goes on).
    void SetFixed(bool on) { fixed_ = on; }

    // The program is ending: a close from now on is not the user's.
    void SetProgramEnding() { ending_ = true; }

    // The mouse handlers of Panel3, positions in panel coordinates.
    void Panel3MouseDown(Qt::MouseButton button, const QPoint& pos);
    void Panel3MouseMove(const QPoint& pos);
    void Panel3MouseUp(Qt::MouseButton button);
    bool IsDragging() const { return dragging_; }

  signals:
    // The user closed the display through the window manager (Alt+F4).
    void ClosedByUser();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void ApplyOpacity();

    QFrame* Panel3 = nullptr;
    std::array<QLabel*, 6> timeLabels_{}; // LabelFajr .. LabelIsha
    QLabel* LabelHeure = nullptr;
    QLabel* LabelCountdown = nullptr;
    ElidedLabel* LabelVille = nullptr;

    bool alphaBlend_ = true;
    int alphaBlendValue_ = kInitialAlpha;
    bool fixed_ = false;
    bool ending_ = false;
    bool dragging_ = false;
    QPoint dragStart_; // (x0, y0)
};

} // namespace duskwheel::ui
