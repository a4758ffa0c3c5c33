// Runs the console against a node on the loopback that pushes text as fast as
// the console takes it, with Beep on and Voice off, and prints the rate, the
// console's peak resident memory and the longest time its event loop did not
// answer.
//
//   bench_console [lines]     spot lines (default 1000000)
//   bench_console unbroken    20 MB of text with no line break
//   bench_console long-lines  1,000 lines of 100 KB
//   bench_console short-lines 20 MB of CR LF: far more lines per read than the pane keeps
//   bench_console separators  20 MB of short lines of paragraph separators and frame marks

#include "support/StallProbe.h"

#include "console/Talvorek.h"
#include "core/Globals.h"
#include "core/PrefKeys.h"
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

#include <functional>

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

// Pushes the spot lines in chunks of about 64 KB.
bool pushSpots(int console, long lines)
{
    std::string chunk;
    for (long i = 0; i < lines; ++i) {
        chunk += spotLine(i);
        if (chunk.size() >= 64 * 1024 || i + 1 == lines) {
            if (!writeAll(console, chunk))
                return false;
            chunk.clear();
        }
    }
    return true;
}

constexpr long kUnbrokenBytes = 20L * 1024 * 1024;
constexpr long kLongLines = 1000;
constexpr long kLongLineBytes = 100L * 1024; // with its CR LF

// Words and blanks with no line end, then one spot line whose beep ends the run.
bool pushUnbrokenText(int console)
{
    std::string chunk;
    while (chunk.size() < 64 * 1024)
        chunk += "cq dx de n0test up 5 listening ";
    chunk.resize(64 * 1024);
    for (long sent = 0; sent < kUnbrokenBytes; sent += long(chunk.size())) {
        if (!writeAll(console, chunk))
            return false;
    }
    return writeAll(console, "\r\n" + spotLine(0));
}

// Lines of words far longer than a cluster's, then one spot line whose beep
// ends the run.
bool pushLongLines(int console)
{
    std::string line;
    while (line.size() < size_t(kLongLineBytes))
        line += "cq dx de n0test up 5 listening ";
    line.resize(size_t(kLongLineBytes) - 2);
    line += "\r\n";
    for (long i = 0; i < kLongLines; ++i) {
        if (!writeAll(console, line))
            return false;
    }
    return writeAll(console, spotLine(0));
}

constexpr long kShortLineBytes = 20L * 1024 * 1024;

// The piece repeated to 20 MB, then one spot line whose beep ends the run.
bool pushRepeated(int console, const std::string &piece)
{
    std::string chunk;
    while (chunk.size() + piece.size() <= 64 * 1024)
        chunk += piece;
    for (long sent = 0; sent < kShortLineBytes; sent += long(chunk.size())) {
        if (!writeAll(console, chunk))
            return false;
    }
    return writeAll(console, spotLine(0));
}

// Empty lines.
bool pushLineEnds(int console)
{
    return pushRepeated(console, "\r\n");
}

// Lines that the pane's document would break further: U+2029, U+FDD0, U+FDD1.
const std::string kSeparatorLine = "de\xe2\x80\xa9n0\xef\xb7\x90te\xef\xb7\x91st\xe2\x80\xa9\xe2\x80\xa9\r\n";

bool pushSeparators(int console)
{
    return pushRepeated(console, kSeparatorLine);
}

// Accepts the console, prompts, waits for the login line, pushes the text and
// stays until the console closes the connection.
void serve(int listener, const std::function<bool(int)> &push)
{
    const int console = ::accept(listener, nullptr, nullptr);
    if (console < 0)
        return;
    writeAll(console, "login: ");
    for (char c = 0; c != '\n';) {
        if (::read(console, &c, 1) != 1)
            return;
    }
    if (!push(console))
        return;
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

// What the node sends in one run, and how many spots (beeps) end it.
struct Stream
{
    const char *name;
    std::function<bool(int)> push;
    long bytes;
    long spots;
    bool spotsOnly; // the lines figures count the whole stream
};

bool streamFor(const char *argument, Stream &stream)
{
    using namespace node;
    const std::string name = argument ? argument : "";
    if (name == "unbroken") {
        stream = {"20 MB with no line break", pushUnbrokenText, kUnbrokenBytes + 2 + long(spotLine(0).size()), 1,
                  false};
        return true;
    }
    if (name == "long-lines") {
        stream = {"1,000 lines of 100 KB", pushLongLines, kLongLines * kLongLineBytes + long(spotLine(0).size()), 1,
                  false};
        return true;
    }
    // Whole chunks of 64 KB to 20 MB.
    const auto repeatedBytes = [](const std::string &piece) {
        const long chunk = long(64 * 1024 / piece.size() * piece.size());
        return (kShortLineBytes + chunk - 1) / chunk * chunk + long(spotLine(0).size());
    };
    if (name == "short-lines") {
        stream = {"20 MB of CR LF", pushLineEnds, repeatedBytes("\r\n"), 1, false};
        return true;
    }
    if (name == "separators") {
        stream = {"20 MB of lines of paragraph separators and frame marks", pushSeparators,
                  repeatedBytes(kSeparatorLine), 1, false};
        return true;
    }
    const long lines = argument ? std::atol(argument) : 1000000;
    if (lines <= 0)
        return false;
    stream = {"spot lines", [lines](int console) { return pushSpots(console, lines); },
              lines * long(spotLine(0).size()), lines, true};
    return true;
}

// A run that has not ended by then is reported as unfinished.
constexpr int kLongestRunSeconds = 300;

}

int main(int argc, char **argv)
{
    Stream stream;
    if (!streamFor(argc > 1 ? argv[1] : nullptr, stream)) {
        std::fprintf(stderr, "usage: bench_console [lines | unbroken | long-lines | short-lines | separators]\n");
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
        node::serve(listener, stream.push);
        ::_exit(0);
    }
    ::close(listener);

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QTemporaryDir preferences;
    platform::Folders::overridePreferences(preferences.path());
    CountingDesktop desktop(stream.spots);
    platform::setDesktop(&desktop);

    CR = QStringLiteral("\r");
    LF = QStringLiteral("\n");
    CRLF = CR + LF;
    Prefs::SetName(QStringLiteral("Ostrabel Preferences"), QStringLiteral("????"));
    Prefs::SetStringValue(PrefKeys::callsign, QStringLiteral("N0CALL"), false);
    Prefs::SetStringValue(PrefKeys::address, QStringLiteral("127.0.0.1"), false);
    Prefs::SetIntegerValue(PrefKeys::port, port, false);
    Prefs::SetBooleanValue(PrefKeys::bell, true, false);
    Prefs::SetBooleanValue(PrefKeys::voice, false, false);
    // Nobody is there to answer the quit question at the end.
    Prefs::SetBooleanValue(PrefKeys::warn, false, false);

    Talvorek *console = Talvorek::instance();
    console->show();

    // A node that fails ends the run rather than leaving it waiting.
    const QMetaObject::Connection nodeFailure =
        QObject::connect(console->TelnetSocket1, &platform::TcpSocket::error, &application, [&] {
            std::fprintf(stderr, "socket error %d\n", console->TelnetSocket1->lastErrorCode());
            QCoreApplication::exit();
        });
    QTimer::singleShot(kLongestRunSeconds * 1000, &application, [] { QCoreApplication::exit(); });

    QElapsedTimer clock;
    StallProbe probe;
    QTimer::singleShot(0, console, [&] {
        clock.start();
        probe.start();
        console->ConnectBtn->click();
    });
    application.exec();
    const double seconds = clock.nsecsElapsed() / 1e9;
    const bool finished = desktop.beeps == stream.spots;

    std::printf("stream: %s%s\n", stream.name, finished ? "" : " (unfinished: not all read)");
    if (stream.spotsOnly)
        std::printf("lines: %ld\n", desktop.beeps);
    std::printf("seconds: %.3f\n", seconds);
    if (stream.spotsOnly)
        std::printf("lines per second: %.0f\n", desktop.beeps / seconds);
    if (finished)
        std::printf("bytes per second: %.0f\n", stream.bytes / seconds);
    std::printf("peak resident memory: %.1f MB\n", peakResidentKilobytes() / 1024.0);
    std::printf("longest event-loop stall: %lld ms\n", probe.longestMilliseconds());
    std::printf("stalls over 100 ms: %d\n", probe.gapsOver100Milliseconds());
    std::printf("pane lines kept: %d\n", console->EditField1->document()->blockCount());
    // The figures are out before the application is torn down, whatever becomes of that.
    std::fflush(stdout);

    // The node ends now; its going is no failure of the run.
    QObject::disconnect(nodeFailure);
    ::kill(nodeProcess, SIGTERM);
    ::waitpid(nodeProcess, nullptr, 0);
    platform::quitApplication();
    return finished ? 0 : 1;
}
