/*
 * Opens a pseudo-terminal pair, keeping only the master end, set non-blocking, and the name of the
 * other end for the bridge to open.
 */
#include "support/PseudoTerminal.h"

#include <QTest>

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

PseudoTerminal::PseudoTerminal()
{
    int terminal = -1;
    char name[256] = {};
    // On failure m_master stays -1 and the name empty, so isOpen() is false.
    if (openpty(&m_master, &terminal, name, nullptr, nullptr) != 0)
        return;
    ::close(terminal);
    fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
    m_name = QString::fromLocal8Bit(name);
}

PseudoTerminal::~PseudoTerminal()
{
    hangUp();
}

void PseudoTerminal::type(const QByteArray &bytes)
{
    QCOMPARE(::write(m_master, bytes.constData(), bytes.size()), bytes.size());
}

QByteArray PseudoTerminal::takeReceived()
{
    QByteArray received;
    char chunk[65536];
    // Non-blocking, so the loop stops once nothing more is waiting instead of blocking.
    for (ssize_t got; (got = ::read(m_master, chunk, sizeof chunk)) > 0;)
        received.append(chunk, got);
    return received;
}

void PseudoTerminal::hangUp()
{
    if (m_master >= 0)
        ::close(m_master);
    m_master = -1;
}
