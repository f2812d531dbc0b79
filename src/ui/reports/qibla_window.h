#pragma once
// Qibla compass: the Qibla bearing and the Sun's bearing drawn as two arrows
// on a compass rose, and the four texts of the Qibla computation, for the
// town in use at the picked date and time. Created hidden at start-up; the
// main window's Qibla command fills and shows it, and closing it hides it.

#include "astro/qibla.h"

#include <QPoint>
#include <QWidget>

#include <optional>

class QLabel;

namespace duskwheel::ui {

class CompassView;
class CompassIconView;

class TFormKibla : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kClientWidth = 380, kClientHeight = 247;

    explicit TFormKibla(QWidget* parent = nullptr);
    ~TFormKibla() override;

    // The four texts and the two arrows of a computed Qibla.
    void SetFieldsFromView(const QiblaView& view);
    // Nothing computed: "Non calculé" and the bare rose.
    void Clear();
    // What the window shows now; empty before the first computation.
    const std::optional<QiblaView>& View() const { return view_; }

    // Shows the window, beside `main` (to its right, or to its left where
    // the screen has no room on the right) unless the user has put it
    // somewhere of their own. A window already visible stays where it is.
    void ShowBeside(const QWidget& main);

  protected:
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void LayOut();

    CompassView* compass_ = nullptr;
    QLabel* labelDate_ = nullptr;
    CompassIconView* imageKaaba_ = nullptr;
    CompassIconView* imageSoleil_ = nullptr;
    QLabel* labelKibla_ = nullptr;
    QLabel* labelSoleil_ = nullptr;
    QLabel* labelAngle_ = nullptr;
    QLabel* label4_ = nullptr;
    std::optional<QiblaView> view_;
    std::optional<QPoint> placedAt_; // where the window was last put beside the main window
    bool userPlaced_ = false;        // moved by the user: it reopens where they put it
};

} // namespace duskwheel::ui
