#pragma once
// A radio group as the design has them (Asr, DST): a framed caption over one
// column or row of exclusive choices, read and set by item index.

#include <QGroupBox>

class QButtonGroup;

namespace duskwheel::ui {

class RadioGroup : public QGroupBox {
    Q_OBJECT

  public:
    // Each item becomes a radio button named <group name>_<item>, so a test
    // finds "RGDST_Sunday" as a user finds "Sunday".
    RadioGroup(const QString& objectName, const QString& caption, const QStringList& items,
               Qt::Orientation orientation, QWidget* parent);

    // -1 while no item is chosen.
    int ItemIndex() const;
    // An index outside the items chooses none.
    void SetItemIndex(int index);

  private:
    QButtonGroup* group_ = nullptr;
};

} // namespace duskwheel::ui
