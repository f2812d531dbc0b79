#pragma once
// The main window's controls and menu items, private to its source files.
// Each carries the object name of the design (DatePicker, CBVerbose,
// EditFajr, LabelVille, Memo, Oneday1, ...), by which the tests find them.

#include "main_window/main_window.h"

#include <array>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTimeEdit;
class QTimer;
class QVBoxLayout;

namespace duskwheel::ui {

class DatePickerEdit;
class ElidedLabel;

struct TFormMain::Ui {
    // Top bar
    QWidget* PanelTop = nullptr;
    DatePickerEdit* DatePicker = nullptr;
    QTimeEdit* TimePicker = nullptr;
    QCheckBox* CBVerbose = nullptr;
    // Times panel
    QWidget* PanelTimes = nullptr;
    std::array<QLineEdit*, 6> timeFields{}; // EditFajr .. EditIsha
    ElidedLabel* LabelVille = nullptr;
    QLabel* LabelNight = nullptr; // midnight and the last third, shown on request
    // Report panel
    QPlainTextEdit* Memo = nullptr;
    QVBoxLayout* central = nullptr;

    QTimer* Timer1 = nullptr;

    // Menu items
    QAction* Saveconfiguration1 = nullptr;
    QAction* Loadconfiguration1 = nullptr;
    QAction* Exit1 = nullptr;
    QAction* Resetdatetonow1 = nullptr;
    QAction* Oneday1 = nullptr;
    QAction* Onemounth1 = nullptr;
    QAction* Oneyear1 = nullptr;
    QAction* Wallyearcalendarhtml1 = nullptr;
    QAction* Wallyearcalendar1 = nullptr;
    QAction* G1 = nullptr;
    QAction* ExportCalendar1 = nullptr;
    QAction* ButtonCalc_haz = nullptr;
    QAction* Kibladirection1 = nullptr;
    QAction* Moonposition1 = nullptr;
    QAction* Hidjraconversion1 = nullptr;
    QAction* TownsConfig = nullptr;
    QAction* Settings1 = nullptr;
    QAction* Options1 = nullptr;
    QAction* LCD1 = nullptr;
    QAction* Help2 = nullptr;
    QAction* Che1 = nullptr;
    QAction* About1 = nullptr;
};

} // namespace duskwheel::ui
