#include "serial_receiver.h"

#include <QSerialPort>
#include <QSerialPortInfo>

#include <string_view>

namespace duskwheel::io {

namespace {

static_assert(static_cast<int>(DataBits::Five) == QSerialPort::Data5 &&
              static_cast<int>(DataBits::Eight) == QSerialPort::Data8);
static_assert(static_cast<int>(Parity::None) == QSerialPort::NoParity &&
              static_cast<int>(Parity::Even) == QSerialPort::EvenParity &&
              static_cast<int>(Parity::Odd) == QSerialPort::OddParity &&
              static_cast<int>(Parity::Space) == QSerialPort::SpaceParity &&
              static_cast<int>(Parity::Mark) == QSerialPort::MarkParity);
static_assert(static_cast<int>(StopBits::One) == QSerialPort::OneStop &&
              static_cast<int>(StopBits::Two) == QSerialPort::TwoStop &&
              static_cast<int>(StopBits::OneAndHalf) == QSerialPort::OneAndHalfStop);
static_assert(static_cast<int>(FlowControl::None) == QSerialPort::NoFlowControl &&
              static_cast<int>(FlowControl::Hardware) == QSerialPort::HardwareControl &&
              static_cast<int>(FlowControl::Software) == QSerialPort::SoftwareControl);

void ApplyLineSettings(const SerialLine& line, QSerialPort& port) {
    port.setBaudRate(line.baudRate);
    port.setDataBits(static_cast<QSerialPort::DataBits>(line.dataBits));
    port.setParity(static_cast<QSerialPort::Parity>(line.parity));
    port.setStopBits(static_cast<QSerialPort::StopBits>(line.stopBits));
    port.setFlowControl(static_cast<QSerialPort::FlowControl>(line.flowControl));
}

} // namespace

std::vector<SerialPortChoice> AvailableSerialPorts() {
    std::vector<SerialPortChoice> ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        QString about = info.description();
        if (!info.manufacturer().isEmpty() && !about.contains(info.manufacturer())) {
            about += (about.isEmpty() ? QString() : QStringLiteral(", ")) + info.manufacturer();
        }
        ports.push_back({info.portName(), about});
    }
    return ports;
}

SerialReceiver::SerialReceiver(QObject* parent) : QObject(parent) {
    port_ = new QSerialPort(this);
    port_->setObjectName(QStringLiteral("ComPort1"));
    connect(port_, &QSerialPort::readyRead, this, &SerialReceiver::ReadBytes);
    connect(port_, &QSerialPort::errorOccurred, this,
            [this](QSerialPort::SerialPortError error) { PortError(error); });
}

SerialReceiver::~SerialReceiver() = default;

bool SerialReceiver::IsOpen() const {
    return port_->isOpen();
}

bool SerialReceiver::Open(const SerialLine& line) {
    error_.clear();
    // Half a sentence from an earlier opening must not glue onto the next one.
    framer_.Reset();
    port_->setPortName(line.portName);
    ApplyLineSettings(line, *port_);
    if (!port_->open(QIODevice::ReadOnly)) {
        error_ = port_->errorString();
        port_->clearError();
        return false;
    }
    // A receiver needs neither modem line, and some restart on a raised DTR.
    // Pseudo-terminals and some adapters have no such lines: their refusal
    // is no fault of the port.
    port_->setDataTerminalReady(false);
    if (line.flowControl != FlowControl::Hardware) {
        port_->setRequestToSend(false);
    }
    port_->clearError();
    openName_ = line.portName;
    return true;
}

void SerialReceiver::Close() {
    port_->close();
    framer_.Reset();
}

bool SerialReceiver::Reconfigure(const SerialLine& line) {
    error_.clear();
    ApplyLineSettings(line, *port_);
    if (port_->error() == QSerialPort::NoError) {
        return true;
    }
    error_ = port_->errorString();
    port_->clearError();
    return false;
}

void SerialReceiver::ReadBytes() {
    const QByteArray bytes = port_->readAll();
    if (bytes.isEmpty()) {
        return;
    }
    emit Received(
        framer_.Feed(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))));
}

void SerialReceiver::PortError(int error) {
    // A failed open is told by Open. While open, a vanished device (an
    // adapter unplugged) is a ResourceError; a line that hangs up reads as
    // end of file, which Qt reports as a ReadError again on every turn of
    // the event loop. Either way nothing more will come.
    if (!port_->isOpen() ||
        (error != QSerialPort::ResourceError && error != QSerialPort::ReadError)) {
        return;
    }
    const QString reason = error == QSerialPort::ResourceError ? port_->errorString()
                                                               : QStringLiteral("the line hung up");
    Close();
    port_->clearError();
    emit LineGone(reason);
}

} // namespace duskwheel::io
