// Runs the console against a node on the loopback that pushes spot lines as
// fast as the console takes them, with Beep on and Voice off, and prints the
// lines handled per second and the console's peak resident memory.
//
//   bench_console [lines]     (default 1000000)

#include "console/Talvorek.h"
#include "core/Globals.h"
#include "core/Prefs.h"
#include "platform/Application.h"
#include "platform/Desktop.h"
#include "platform/Folders.h"
#include "platform/PushButton.h"
#include "platform/TcpSocket.h"
#include "platform/TextArea.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSize>
#include <QTemporaryDir>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <csignal>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The node's side, in a child process of its own so that its buffers do not
// count as the console's memory. Plain POSIX calls only: it runs after fork().
namespace node {

std::string spotLine(long index)
{
    static const char *const prefixes[] = {"K", "W", "N", "G", "F", "DL", "JA", "VK"};
    char callsign[16];
    std::snprintf(callsign, sizeof callsign, "%s%ld%c%c%c", prefixes[index % 8], index % 10,
                  char('A' + index / 10 % 26), char('A' + index / 260 % 26), char('A' + index / 6760 % 26));
    char line[128];
    std::snprintf(line, sizeof line, "DX de N0TEST:    14025.0  %-13scw test                        0523Z\a\a\r\n",
                  callsign);
    return line;
}

bool writeAll(int socket, const std::string &bytes)
{
    for (size_t sent = 0; sent < bytes.size();) {
        const ssize_t n = ::write(socket, bytes.data() + sent, bytes.size() - sent);
        if (n <= 0)
            return false;
        sent += size_t(n);
    }
    return true;
}

// Accepts the console, prompts, waits for the login line, pushes the spots and
// stays until the console closes the connection.
void serve(int listener, long lines)
{
    const int console = ::accept(listener, nullptr, nullptr);
    if (console < 0)
        return;
    writeAll(console, "login: ");
    for (char c = 0; c != '\n';) {
        if (::read(console, &c, 1) != 1)
            return;
    }
    std::string chunk;
    for (long i = 0; i < lines; ++i) {
        chunk += spotLine(i);
        if (chunk.size() >= 64 * 1024 || i + 1 == lines) {
            if (!writeAll(console, chunk))
                return;
            chunk.clear();
        }
    }
    char drain[4096];
    while (::read(console, drain, sizeof drain) > 0) {
    }
}

}

// Counts the beeps and plays nothing; the run ends at the last spot's beep.
class CountingDesktop final : public platform::Desktop
{
public:
    explicit CountingDesktop(long expectedBeeps)
        : m_expected(expectedBeeps)
    {
    }

    void showMessage(const QString &text) override { std::fprintf(stderr, "message: %s\n", qPrintable(text)); }
    void beep() override
    {
        if (++beeps == m_expected)
            QCoreApplication::exit();
    }
    void play(const platform::Sound &) override {}
    void openUrl(const QUrl &) override {}
    int screenCount() const override { return 1; }
    QSize firstScreenAvailableSize() const override { return {1920, 1050}; }

    long beeps = 0;

private:
    long m_expected;
};

long peakResidentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

int listenOnLoopback(quint16 &port)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
        || ::listen(listener, 1) != 0 || ::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        return -1;
    port = ntohs(address.sin_port);
    return listener;
}

}

int main(int argc, char **argv)
{
    const long lines = argc > 1 ? std::atol(argv[1]) : 1000000;
    if (lines <= 0) {
        std::fprintf(stderr, "usage: bench_console [lines]\n");
        return 2;
    }

    quint16 port = 0;
    const int listener = listenOnLoopback(port);
    if (listener < 0) {
        std::perror("listen");
        return 1;
    }
    const pid_t nodeProcess = ::fork();
    if (nodeProcess == 0) {
        node::serve(listener, lines);
        ::_exit(0);
    }
    ::close(listener);

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QTemporaryDir preferences;
    platform::Folders::overridePreferences(preferences.path());
    CountingDesktop desktop(lines);
    platform::setDesktop(&desktop);

    CR = QStringLiteral("\r");
    LF = QStringLiteral("\n");
    CRLF = CR + LF;
    Prefs::SetName(QStringLiteral("Ostrabel Preferences"), QStringLiteral("????"));
    Prefs::SetStringValue(QStringLiteral("Callsign"), QStringLiteral("N0CALL"), false);
    Prefs::SetStringValue(QStringLiteral("Address"), QStringLiteral("127.0.0.1"), false);
    Prefs::SetIntegerValue(QStringLiteral("Port"), port, false);
    Prefs::SetBooleanValue(QStringLiteral("Bell"), true, false);
    Prefs::SetBooleanValue(QStringLiteral("Voice"), false, false);

    Talvorek *console = Talvorek::instance();
    console->show();

    // A node that fails ends the run rather than leaving it waiting.
    QObject::connect(console->TelnetSocket1, &platform::TcpSocket::error, &application, [&] {
        std::fprintf(stderr, "socket error %d\n", console->TelnetSocket1->lastErrorCode());
        QCoreApplication::exit();
    });

    QElapsedTimer clock;
    QTimer::singleShot(0, console, [&] {
        clock.start();
        console->ConnectBtn->click();
    });
    application.exec();
    const double seconds = clock.nsecsElapsed() / 1e9;

    std::printf("lines: %ld\n", desktop.beeps);
    std::printf("seconds: %.3f\n", seconds);
    std::printf("lines per second: %.0f\n", desktop.beeps / seconds);
    std::printf("peak resident memory: %.1f MB\n", peakResidentKilobytes() / 1024.0);
    std::printf("pane lines kept: %d\n", console->EditField1->document()->blockCount());
    // The figures are out before the application is torn down, whatever becomes of that.
    std::fflush(stdout);

    ::kill(nodeProcess, SIGTERM);
    ::waitpid(nodeProcess, nullptr, 0);
    platform::quitApplication();
    return desktop.beeps == lines ? 0 : 1;
}
