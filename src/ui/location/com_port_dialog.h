#pragma once
// "COM port settings": the small dialog that edits the serial line of the GPS
// receiver (port, speed, data bits, parity, stop bits, flow control), and the
// speeds of Duskwheel.ini's "Baud Rate" index. The port list is the machine's
// ports plus whatever name the user types (/dev/ttyUSB0, a pseudo-terminal,
// COM3).

#include "serial_receiver.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QDialogButtonBox;
class QLabel;

namespace duskwheel::ui {

using io::SerialLine;

// The speed of a "Baud Rate" index of Duskwheel.ini: the speed table's entry,
// or `customSpeed` for index 0, the port's own speed, and for an index the
// table does not have.
qint32 SpeedOfBaudIndex(int index, qint32 customSpeed);
// The index to store for a speed: `currentIndex` while it still means that
// speed (a file's index stays as it was written), else the table's index of
// the speed, else 0, the custom speed.
int BaudIndexOfSpeed(qint32 speed, int currentIndex, qint32 customSpeed);

class ComPortDialog : public QDialog {
    Q_OBJECT

  public:
    explicit ComPortDialog(QWidget* parent = nullptr);

    // Fills the port list anew from the machine's ports, then shows `line`.
    void SetFieldsFromLine(const SerialLine& line);
    // The line the fields describe; meaningful while IsComplete().
    SerialLine LineFromFields() const;
    // A port name and a speed of at least 1 bit/s: what OK needs.
    bool IsComplete() const;

  private:
    void FillPorts(const QString& current);
    void ShowPortDescription();
    void UpdateOk();

    QComboBox* port_ = nullptr;
    QLabel* portDescription_ = nullptr;
    QComboBox* speed_ = nullptr;
    QComboBox* dataBits_ = nullptr;
    QComboBox* parity_ = nullptr;
    QComboBox* stopBits_ = nullptr;
    QComboBox* flowControl_ = nullptr;
    QDialogButtonBox* buttons_ = nullptr;
};

} // namespace duskwheel::ui
