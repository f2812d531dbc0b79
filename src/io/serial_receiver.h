#pragma once
// A GPS receiver on a serial line, read through Qt's event loop: the line
// opened read-only with its settings and both modem lines low, its bytes cut
// into NMEA sentences, and a line that goes away (an adapter unplugged, a
// hang-up) closed and told once. The town window's GPS panel and the command
// line's `gps` read receivers through it, so both treat a line alike.

#include "location/nmea.h"

#include <QObject>
#include <QString>

#include <string>
#include <vector>

class QSerialPort;

namespace duskwheel::io {

// A line's framing as the user picks it. The values are QSerialPort's, so the
// windows and the command line name a setting without depending on the
// serial-port module, which only this library links.
enum class DataBits { Five = 5, Six = 6, Seven = 7, Eight = 8 };
enum class Parity { None = 0, Even = 2, Odd = 3, Space = 4, Mark = 5 };
enum class StopBits { One = 1, Two = 2, OneAndHalf = 3 };
enum class FlowControl { None = 0, Hardware = 1, Software = 2 };

// How a receiver talks when nobody has said otherwise: 38400 bit/s, 8 data
// bits, no parity, one stop bit, no flow control.
struct SerialLine {
    QString portName;
    qint32 baudRate = 38400;
    DataBits dataBits = DataBits::Eight;
    Parity parity = Parity::None;
    StopBits stopBits = StopBits::One;
    FlowControl flowControl = FlowControl::None;

    bool operator==(const SerialLine&) const = default;
};

// A port of this machine as the port list offers it.
struct SerialPortChoice {
    QString name;  // as the port is opened: ttyUSB0, COM3
    QString about; // the driver's description and the maker, where known
};
std::vector<SerialPortChoice> AvailableSerialPorts();

class SerialReceiver : public QObject {
    Q_OBJECT

  public:
    // The port is a child named "ComPort1", as the design calls it.
    explicit SerialReceiver(QObject* parent = nullptr);
    ~SerialReceiver() override;

    // Opens `line` read-only. False with the port's reason in ErrorString()
    // when it cannot be opened.
    bool Open(const SerialLine& line);
    void Close();
    bool IsOpen() const;
    // The name of the open port as it was given: Qt keeps /dev/pts/3 as pts/3.
    const QString& OpenName() const { return openName_; }
    // Gives the open port every setting of `line` but its name. False with
    // the port's reason in ErrorString() when the port refused one.
    bool Reconfigure(const SerialLine& line);
    const QString& ErrorString() const { return error_; }

  signals:
    // Bytes came in; `sentences` are the whole sentences they completed, in
    // order (often none: a sentence comes in several pieces).
    void Received(const std::vector<std::string>& sentences);
    // The open line stopped answering and is closed now; `reason` is the
    // port's reason, or "the line hung up". Nothing more will come.
    void LineGone(const QString& reason);

  private:
    void ReadBytes();
    void PortError(int error); // a QSerialPort::SerialPortError

    QSerialPort* port_ = nullptr;
    QString openName_;
    QString error_;
    NmeaFramer framer_;
};

} // namespace duskwheel::io
