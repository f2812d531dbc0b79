/*
 * Edits the serial line a GPS receiver is read on: port, speed, data bits, parity, stop bits and
 * flow control. SetFieldsFromLine fills the fields from a SerialLine, refilling the port list from
 * the machine's ports, and LineFromFields reads them back. Each choice box stores its enum as int
 * item data, so ValueOf returns what NewChoice added. OK stays disabled until IsComplete holds,
 * and every edit of the port or speed checks it again.
 */
#include "location/com_port_dialog.h"

#include "config/ini_settings.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace duskwheel::ui {

using io::DataBits;
using io::FlowControl;
using io::Parity;
using io::StopBits;

namespace {

// What the port drivers of the day accept; anything above is a typing slip.
constexpr int kMaxSpeed = 4000000;

// Each item's data is the enum cast to int; SelectValue and ValueOf depend on the same cast.
template <typename Enum>
QComboBox* NewChoice(QWidget* parent, const QString& name,
                     std::initializer_list<std::pair<QString, Enum>> items) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    for (const auto& [text, value] : items) {
        box->addItem(text, static_cast<int>(value));
    }
    return box;
}

// A value missing from the box makes findData return -1, and max turns that into index 0, the
// box's first item.
template <typename Enum> void SelectValue(QComboBox* box, Enum value) {
    const int i = box->findData(static_cast<int>(value));
    box->setCurrentIndex(std::max(i, 0));
}

template <typename Enum> Enum ValueOf(const QComboBox* box) {
    return static_cast<Enum>(box->currentData().toInt());
}

} // namespace

// Index 0, negatives and indexes past the table all give customSpeed; only indexes 1 and up read
// kBaudRates.
qint32 SpeedOfBaudIndex(int index, qint32 customSpeed) {
    if (index <= 0 || index >= static_cast<int>(kBaudRates.size())) {
        return customSpeed;
    }
    return kBaudRates[static_cast<std::size_t>(index)];
}

// The current index is kept when it already gives the speed, so index 0 stays chosen when the
// speed equals customSpeed. The search starts at 1, so entry 0 never matches, and an unlisted
// speed gives 0.
int BaudIndexOfSpeed(qint32 speed, int currentIndex, qint32 customSpeed) {
    if (SpeedOfBaudIndex(currentIndex, customSpeed) == speed) {
        return currentIndex;
    }
    const auto it = std::find(kBaudRates.begin() + 1, kBaudRates.end(), speed);
    return it == kBaudRates.end() ? 0 : static_cast<int>(it - kBaudRates.begin());
}

ComPortDialog::ComPortDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ComPortDialog"));
    setWindowTitle(QStringLiteral("COM port settings"));

    port_ = new QComboBox(this);
    port_->setObjectName(QStringLiteral("CBPort"));
    port_->setEditable(true);
    port_->setInsertPolicy(QComboBox::NoInsert);
    port_->setMinimumContentsLength(16);
    port_->setToolTip(QStringLiteral("The receiver's serial port: pick one of this machine's "
                                     "ports or type its name (COM3, /dev/ttyUSB0)"));
    portDescription_ = new QLabel(this);
    portDescription_->setObjectName(QStringLiteral("LabelPortDescription"));
    QFont small = portDescription_->font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    portDescription_->setFont(small);

    speed_ = new QComboBox(this);
    speed_->setObjectName(QStringLiteral("CBBaudRate"));
    speed_->setEditable(true);
    speed_->setInsertPolicy(QComboBox::NoInsert);
    // The list starts at table entry 1, so combo item i shows kBaudRates[i + 1].
    for (std::size_t i = 1; i < kBaudRates.size(); ++i) {
        speed_->addItem(QString::number(kBaudRates[i]));
    }
    // The validator still lets through an empty or partial text while it is typed, so IsComplete
    // checks the range again.
    speed_->setValidator(new QIntValidator(1, kMaxSpeed, speed_));
    speed_->setToolTip(QStringLiteral("Bit/s; another speed can be typed"));

    dataBits_ = NewChoice<DataBits>(this, QStringLiteral("CBDataBits"),
                                    {{QStringLiteral("5"), DataBits::Five},
                                     {QStringLiteral("6"), DataBits::Six},
                                     {QStringLiteral("7"), DataBits::Seven},
                                     {QStringLiteral("8"), DataBits::Eight}});
    parity_ = NewChoice<Parity>(this, QStringLiteral("CBParity"),
                                {{QStringLiteral("None"), Parity::None},
                                 {QStringLiteral("Odd"), Parity::Odd},
                                 {QStringLiteral("Even"), Parity::Even},
                                 {QStringLiteral("Mark"), Parity::Mark},
                                 {QStringLiteral("Space"), Parity::Space}});
    stopBits_ = NewChoice<StopBits>(this, QStringLiteral("CBStopBits"),
                                    {{QStringLiteral("1"), StopBits::One},
                                     {QStringLiteral("1.5"), StopBits::OneAndHalf},
                                     {QStringLiteral("2"), StopBits::Two}});
    flowControl_ =
        NewChoice<FlowControl>(this, QStringLiteral("CBFlowControl"),
                               {{QStringLiteral("None"), FlowControl::None},
                                {QStringLiteral("Hardware (RTS/CTS)"), FlowControl::Hardware},
                                {QStringLiteral("Software (XON/XOFF)"), FlowControl::Software}});

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Port"), port_);
    form->addRow(QString(), portDescription_);
    form->addRow(QStringLiteral("Baud rate"), speed_);
    form->addRow(QStringLiteral("Data bits"), dataBits_);
    form->addRow(QStringLiteral("Parity"), parity_);
    form->addRow(QStringLiteral("Stop bits"), stopBits_);
    form->addRow(QStringLiteral("Flow control"), flowControl_);

    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons_->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ButtonOK"));
    buttons_->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("ButtonCancel"));
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons_);
    // The dialog takes the size of its contents and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(port_, &QComboBox::currentTextChanged, this, [this] {
        ShowPortDescription();
        UpdateOk();
    });
    connect(speed_, &QComboBox::currentTextChanged, this, [this] { UpdateOk(); });
    // This sets OK for the empty fields the dialog starts with.
    UpdateOk();
}

void ComPortDialog::FillPorts(const QString& current) {
    port_->clear();
    // Each listed port carries its description as item data, which ShowPortDescription reads.
    for (const io::SerialPortChoice& choice : io::AvailableSerialPorts()) {
        port_->addItem(choice.name, choice.about);
    }
    // A name the machine does not list (a receiver not plugged in yet, a
    // pseudo-terminal) stays the user's choice.
    if (!current.isEmpty() && port_->findText(current) < 0) {
        // An item added here has no data, so its description reads "(not listed by this machine)".
        port_->addItem(current);
    }
}

void ComPortDialog::SetFieldsFromLine(const SerialLine& line) {
    FillPorts(line.portName);
    // For an empty name findText gives -1, which clears the selection. setEditText then puts the
    // exact name in the edit line.
    port_->setCurrentIndex(port_->findText(line.portName));
    port_->setEditText(line.portName);
    // The speed is written as text, so a speed that is not in the list still shows.
    speed_->setEditText(QString::number(line.baudRate));
    SelectValue(dataBits_, line.dataBits);
    SelectValue(parity_, line.parity);
    SelectValue(stopBits_, line.stopBits);
    SelectValue(flowControl_, line.flowControl);
    ShowPortDescription();
    UpdateOk();
}

SerialLine ComPortDialog::LineFromFields() const {
    SerialLine line;
    line.portName = port_->currentText().trimmed();
    // Text that is not a number gives 0; IsComplete keeps OK disabled in that case.
    line.baudRate = speed_->currentText().toInt();
    line.dataBits = ValueOf<DataBits>(dataBits_);
    line.parity = ValueOf<Parity>(parity_);
    line.stopBits = ValueOf<StopBits>(stopBits_);
    line.flowControl = ValueOf<FlowControl>(flowControl_);
    return line;
}

// For example, port "COM3" with "9600" passes, while an empty port or a speed of "5000000" keeps
// OK disabled.
bool ComPortDialog::IsComplete() const {
    bool number = false;
    const int speed = speed_->currentText().toInt(&number);
    return !port_->currentText().trimmed().isEmpty() && number && speed >= 1 && speed <= kMaxSpeed;
}

void ComPortDialog::ShowPortDescription() {
    // The match is on the exact trimmed text, so a typed name that equals a listed port shows that
    // port's description.
    const int i = port_->findText(port_->currentText().trimmed());
    const QVariant about = i >= 0 ? port_->itemData(i) : QVariant();
    // An invalid variant means the name is not in the list or has no data.
    if (!about.isValid()) {
        portDescription_->setText(QStringLiteral("(not listed by this machine)"));
    } else {
        const QString text = about.toString();
        portDescription_->setText(text.isEmpty() ? QStringLiteral("(a port of this machine)")
                                                 : text);
    }
}

void ComPortDialog::UpdateOk() {
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(IsComplete());
}

} // namespace duskwheel::ui
