#pragma once

#include <QByteArray>
#include <QString>

// A pseudo-terminal pair: the bridge opens the terminal by its name; the test
// is the other end of the line, the logging program.
class PseudoTerminal
{
public:
    PseudoTerminal();
    ~PseudoTerminal();

    QString name() const { return m_name; }
    bool isOpen() const { return m_master >= 0; }

    void type(const QByteArray &bytes);
    // What has reached this end so far.
    QByteArray takeReceived();
    void hangUp();

private:
    int m_master = -1;
    QString m_name;
};
