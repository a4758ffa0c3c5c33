/*
 * Serves serial port names from Qt unless a replacement list has been installed, which
 * serialPorts() then returns instead.
 */
#include "platform/SerialPorts.h"

#include <QSerialPortInfo>

namespace platform {

namespace {

class QtSerialPorts final : public SerialPortList
{
public:
    QStringList names() const override
    {
        QStringList found;
        // Each call asks Qt afresh, so ports added since the last call show up.
        const auto ports = QSerialPortInfo::availablePorts();
        for (const QSerialPortInfo &port : ports)
            found << port.portName();
        return found;
    }
};

SerialPortList *installed = nullptr;

}

SerialPortList &serialPorts()
{
    static QtSerialPorts qtPorts;
    // The installed list is never deleted here; its installer keeps it alive.
    return installed ? *installed : qtPorts;
}

void setSerialPorts(SerialPortList *replacement)
{
    installed = replacement;
}

}
