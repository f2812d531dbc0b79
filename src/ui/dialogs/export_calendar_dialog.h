#pragma once
// "Export to calendar...": the days, the prayers and an optional reminder of
// an iCalendar export, and the file it goes to (the default name in the
// files' folder unless the user picks another).

#include "calendar/icalendar.h"

#include <QDate>
#include <QDialog>
#include <QString>

#include <array>
#include <optional>
#include <vector>

class QCheckBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QSpinBox;

namespace duskwheel::ui {

struct CalendarExportChoice {
    CivilDate from{};
    CivilDate to{};
    std::vector<Prayer> prayers;     // in prayer order
    std::optional<int> alarmMinutes; // a reminder before each event
    QString path;                    // the file picked; empty: the default name
};

class ExportCalendarDialog : public QDialog {
    Q_OBJECT

  public:
    explicit ExportCalendarDialog(QWidget* parent = nullptr);
    ~ExportCalendarDialog() override;

    // The range offered (the picked date's month), the town whose default
    // file name is shown and the folder it goes to. A file picked before is
    // forgotten: a new export starts from the default name.
    void Preselect(const QDate& from, const QDate& to, const QString& townName,
                   const QString& folder);
    CalendarExportChoice Choice() const;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void ChooseFile();
    // The file shown and "Export" only for a range and a choice it can take,
    // with the reason in the dialog otherwise.
    void Update();
    QString DefaultPath() const;

    QDateEdit* fromEdit_ = nullptr;
    QDateEdit* toEdit_ = nullptr;
    std::array<QCheckBox*, kPrayerCount> prayerBoxes_{};
    QCheckBox* alarmBox_ = nullptr;
    QSpinBox* alarmMinutes_ = nullptr;
    QLabel* fileLabel_ = nullptr;
    QPushButton* chooseButton_ = nullptr;
    QLabel* problemLabel_ = nullptr;
    QPushButton* exportButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QString townName_;
    QString folder_;
    QString pickedPath_;
};

} // namespace duskwheel::ui
