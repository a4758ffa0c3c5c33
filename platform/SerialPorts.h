#pragma once

#include <QStringList>

namespace platform {

// The machine's serial ports, by name, in the platform's order. The
// application asks Qt; tests list pseudo-terminals of their own instead.
class SerialPortList
{
public:
    virtual ~SerialPortList() = default;
    virtual QStringList names() const = 0;
};

SerialPortList &serialPorts();
// Installs a list without taking ownership; nullptr goes back to Qt's.
void setSerialPorts(SerialPortList *replacement);

}
