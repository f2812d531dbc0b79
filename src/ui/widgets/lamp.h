#pragma once
// A small round indicator light, lit or dark, as serial-port panels show the
// state of their line.

#include <QColor>
#include <QWidget>

namespace duskwheel::ui {

class Lamp : public QWidget {
    Q_OBJECT

  public:
    Lamp(const QColor& litColour, QWidget* parent = nullptr);

    bool IsLit() const { return lit_; }
    void SetLit(bool lit);

    QSize sizeHint() const override { return {16, 16}; }
    QSize minimumSizeHint() const override { return {12, 12}; }

  signals:
    void LitChanged(bool lit);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QColor colour_;
    bool lit_ = false;
};

} // namespace duskwheel::ui
