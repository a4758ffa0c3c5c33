/*
 * Tests how a spot text becomes an alert e-mail, and how the window that sends the e-mail reports
 * progress and outcome. alertEmail builds the message from the globals for the callsign and the
 * addresses. SendMailDialog holds an SmtpClient and a dismiss timer, and shows a status text, a
 * Cancel button that turns into OK, and a progress bar. Sending goes to a FakeSmtpServer on
 * loopback, to a loopback port with nothing listening, or to a host that cannot resolve, and
 * shown() notes the window's state after each client event. Several tests close the window and
 * check that it was deleted.
 */
#include "console/AlertEmail.h"
#include "console/Talvorek.h"
#include "core/AppClass.h"
#include "core/Globals.h"
#include "core/Startup.h"
#include "network/SendMailDialog.h"
#include "network/SmtpClient.h"
#include "platform/PushButton.h"
#include "platform/StaticText.h"
#include "platform/Timer.h"
#include "support/FakeSmtpServer.h"
#include "support/FreshRun.h"
#include "support/LoopbackPorts.h"

#include <QApplication>
#include <QPointer>
#include <QProgressBar>
#include <QtTest>

#include <memory>

namespace {

const QString kGreeting = QStringLiteral("fake.example ESMTP");
// The state expected when the server cannot take a non-ASCII sender: the reason, OK, no bar and no
// timer, so the window waits for the user.
const QString kBeyondAscii = QStringLiteral("Server takes ASCII addresses only: jörg@example.com|OK|-|off");

// The window as it shows itself: status | button | progress bar | dismiss timer.
QString shown(const SendMailDialog *dialog)
{
    // The timer's period appears only while the timer is armed, otherwise "off".
    const platform::Timer *timer = dialog->DismissTimer;
    return QStringList{dialog->StatusText->text(), dialog->CancelButton->text(),
                       dialog->ProgressBar1->isHidden() ? "-" : "bar",
                       timer->isArmed() ? QString::number(timer->period()) : "off"}
        .join(QLatin1Char('|'));
}

// How the window looked right after it handled each of its client's events,
// noted in the test's own list, which outlives a window that closes too soon.
void recordAfterEachEvent(SendMailDialog *dialog, QStringList &seen)
{
    // The dialog is the context of each connection, so the connections end when the dialog is
    // deleted. The list is captured by reference and stays with the test.
    SmtpClient *client = dialog->SMTPSocket1;
    const auto record = [dialog, &seen] { seen << shown(dialog); };
    QObject::connect(client, &SmtpClient::connectionEstablished, dialog, record);
    QObject::connect(client, &SmtpClient::mailSent, dialog, record);
    QObject::connect(client, &SmtpClient::serverError, dialog, record);
    QObject::connect(client, &SmtpClient::error, dialog, record);
}

QList<SendMailDialog *> mailWindows()
{
    QList<SendMailDialog *> found;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<SendMailDialog *>(window); dialog && dialog->isOpen())
            found << dialog;
    return found;
}

EmailMessage anAlert()
{
    EmailMessage message;
    message.fromAddress = QStringLiteral("me@example.com");
    message.addRecipient(QStringLiteral("you@example.net"));
    message.bodyPlainText = QStringLiteral("DX de N0TEST");
    return message;
}

// Closed uses a loopback port with no listener, and UnknownHost uses a .invalid name, which never
// resolves.
enum class Server { Fake, HangsUp, Closed, UnknownHost }; // HangsUp: closes as it accepts

}

Q_DECLARE_METATYPE(Server)

// The alert e-mail's composition, and the window that sends it: its statuses,
// its button and its timer.
class MailAlertTest : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_run = std::make_unique<FreshRun>();
        startApplication();
    }

    void cleanup() { m_run.reset(); }

    void composesTheAlert_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("callsign");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("mailer"); // %v: the short version
        QTest::addColumn<QString>("body");

        // The body is the spot text, two CRs and the sign-off. The X-Mailer header carries the
        // short version and the callsign.
        QTest::newRow("a spot") << "DX de N0TEST:    14025.0  K1ABC" << "N0CALL" << "me@example.com"
                                << "you@example.net" << "Brevorn %v N0CALL"
                                << "DX de N0TEST:    14025.0  K1ABC\r\r73 de Brevorn";
        QTest::newRow("empty text") << "" << "N0CALL" << "me@example.com" << "you@example.net"
                                    << "Brevorn %v N0CALL" << "\r\r73 de Brevorn";
        // With no callsign, the X-Mailer header ends in a space.
        QTest::newRow("no callsign") << "QRV" << "" << "me@example.com" << "you@example.net" << "Brevorn %v "
                                     << "QRV\r\r73 de Brevorn";
        // Empty sender and recipient settings are passed through into the message unchanged.
        QTest::newRow("empty settings, handed on") << "QRV" << "N0CALL" << "" << "" << "Brevorn %v N0CALL"
                                                   << "QRV\r\r73 de Brevorn";
    }

    void composesTheAlert()
    {
        QFETCH(QString, text);
        QFETCH(QString, callsign);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, mailer);
        QFETCH(QString, body);
        gCallsign = callsign;
        gFromAddress = from;
        gToAddress = to;
        // The short version must be non-empty, or the %v substitution below would prove nothing.
        QVERIFY(!App()->ShortVersion().isEmpty());

        const EmailMessage message = alertEmail(text);

        QCOMPARE(message.fromAddress, from);
        QCOMPARE(message.subject, QStringLiteral("Brevorn DX Alert"));
        QCOMPARE(message.recipients, QStringList{to});
        // The substitution is made on a copy of the fetched mailer text.
        const QPair<QString, QString> header{"X-Mailer", QString(mailer).replace("%v", App()->ShortVersion())};
        QCOMPARE(message.headers, QList({header}));
        QCOMPARE(message.bodyPlainText, body);
    }

    void eachAlertGetsAWindowOfItsOwn()
    {
        Talvorek *console = Talvorek::instance();
        QVERIFY(console);
        // A .invalid server name, so no connection can complete before the windows are checked.
        gSMTPServer = QStringLiteral("mail.example.invalid");
        gToAddress = QStringLiteral("you@example.net");

        console->SendEmailAlert(QStringLiteral("first"));
        console->SendEmailAlert(QStringLiteral("second"));

        const QList<SendMailDialog *> windows = mailWindows();
        // Two alerts give two open windows, and each has its own client.
        QCOMPARE(windows.size(), 2);
        QStringList bodies;
        for (SendMailDialog *window : windows) {
            QVERIFY(window->isVisible());
            QCOMPARE(shown(window), "Sending Mail...|Cancel|bar|off");
            QCOMPARE(window->SMTPSocket1->address(), gSMTPServer);
            QCOMPARE(window->SMTPSocket1->port(), 25);
            QCOMPARE(window->SMTPSocket1->message().recipients, QStringList{gToAddress});
            bodies << window->SMTPSocket1->message().bodyPlainText;
        }
        // Sorted, because the order of top-level widgets is not fixed.
        bodies.sort();
        QCOMPARE(bodies, QStringList({"first\r\r73 de Brevorn", "second\r\r73 de Brevorn"}));
        QVERIFY(windows.at(0)->SMTPSocket1 != windows.at(1)->SMTPSocket1);
    }

    void opensHiddenUntilItSends()
    {
        SendMailDialog *dialog = SendMailDialog::create();
        QCOMPARE(dialog->windowTitle(), QStringLiteral("EMail Progress"));
        QCOMPARE(dialog->centralWidget()->size(), QSize(400, 116));
        // A tool window with no close button in its title bar.
        QVERIFY(dialog->windowFlags().testFlag(Qt::Tool));
        QVERIFY(!dialog->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!dialog->isVisible());
        QCOMPARE(shown(dialog), "Sending Mail...|Cancel|bar|off");
        QCOMPARE(dialog->DismissTimer->period(), 10000);
        QVERIFY(!dialog->ProgressBar1->maximum() && !dialog->ProgressBar1->minimum()); // indeterminate
        QVERIFY(mailWindows().contains(dialog));

        FakeSmtpServer fake;
        // SendMessage shows the window, which until then was hidden.
        dialog->SendMessage(QStringLiteral("127.0.0.1"), anAlert(), fake.port());
        QVERIFY(dialog->isVisible());
        QCOMPARE(shown(dialog), "Sending Mail...|Cancel|bar|off");
    }

    void showsTheOutcome_data()
    {
        QTest::addColumn<Server>("server");
        QTest::addColumn<QByteArray>("verb");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("seen"); // after each event
        QTest::addColumn<QString>("from");

        // While the mail is still being sent, the status shows the server's greeting.
        const QString greeted = kGreeting + "|Cancel|bar|off";
        // After sending, OK replaces Cancel, the bar hides and the timer stays off. It arms for
        // 1000 ms only at the next event, when the server closes.
        QTest::newRow("sent, then the server closes") << Server::Fake << QByteArray() << QByteArray()
                                                      << QStringList{greeted, "Email Sent.|OK|-|off",
                                                                     "Email Sent.|OK|-|1000"} << "me@example.com";
        // A 550 reply to RCPT shows its text without the code, and no timer arms, so the user must
        // press OK.
        QTest::newRow("refused by the server, which then closes: waits for OK")
            << Server::Fake << QByteArray("RCPT") << QByteArray("550 5.1.1 No such user")
            << QStringList{greeted, "5.1.1 No such user|OK|-|off", "5.1.1 No such user|OK|-|off"}
            << "me@example.com";
        // A connection dropped during MAIL shows "Error:" followed by the client's code, and arms
        // the 10-second timer.
        QTest::newRow("dropped while sending") << Server::Fake << QByteArray("MAIL") << FakeSmtpServer::kDrop
                                               << QStringList{greeted, "Error: 102|OK|-|10000"} << "me@example.com";
        QTest::newRow("dropped before the greeting")
            << Server::HangsUp << QByteArray() << QByteArray() << QStringList{"Error: 102|OK|-|10000"}
            << "me@example.com";
        QTest::newRow("refused connection")
            << Server::Closed << QByteArray() << QByteArray() << QStringList{"Error: 200|OK|-|10000"}
            << "me@example.com";
        QTest::newRow("unknown server")
            << Server::UnknownHost << QByteArray() << QByteArray() << QStringList{"Error: 103|OK|-|10000"}
            << "me@example.com";
        // The non-ASCII sender is refused before the server sees it. The state stays the same at
        // the following event.
        QTest::newRow("an address the server cannot take: refused here, waits for OK")
            << Server::Fake << QByteArray() << QByteArray()
            << QStringList{greeted, kBeyondAscii, kBeyondAscii} << "jörg@example.com";
    }

    void showsTheOutcome()
    {
        QFETCH(Server, server);
        QFETCH(QByteArray, verb);
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, seen);
        QFETCH(QString, from);
        EmailMessage alert = anAlert();
        alert.fromAddress = from;
        FakeSmtpServer fake;
        if (!verb.isEmpty())
            fake.replies.insert(verb, reply);
        if (server == Server::HangsUp)
            fake.greeting = FakeSmtpServer::kDrop;
        // A loopback port with nothing listening, for a refused connection. 0 means no port was
        // found.
        const quint16 closedPort = freeLoopbackPort();
        QVERIFY(closedPort != 0);

        QPointer<SendMailDialog> dialog = SendMailDialog::create();
        QStringList record;
        // Hooked up before sending, so the first event is not missed.
        recordAfterEachEvent(dialog, record);
        switch (server) {
        case Server::Fake:
        case Server::HangsUp:
            dialog->SendMessage(QStringLiteral("127.0.0.1"), alert, fake.port());
            break;
        case Server::Closed:
            dialog->SendMessage(QStringLiteral("127.0.0.1"), alert, closedPort);
            break;
        case Server::UnknownHost:
            dialog->SendMessage(QStringLiteral("no-such-mail-server.invalid"), alert);
            break;
        }
        // QTRY_COMPARE keeps the event loop running until the record matches or the timeout ends.
        QTRY_COMPARE(record, seen);
        QVERIFY(dialog && dialog->isVisible());

        // Either way the window must close: an armed timer is fired at once rather than waited
        // for, otherwise OK is clicked.
        if (dialog->DismissTimer->isArmed())
            dialog->DismissTimer->fire();
        else
            dialog->CancelButton->click(); // "OK"
        QVERIFY(!dialog->isOpen());
        // Deletion is deferred. Processing the DeferredDelete events now lets the QPointer become
        // null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!dialog); // and its client and timer with it
    }

    void cancelAbandonsTheSending()
    {
        FakeSmtpServer fake;
        // With an empty greeting the client keeps waiting, so Cancel comes in the middle of the
        // exchange.
        fake.greeting.clear(); // the server keeps us waiting
        SendMailDialog *dialog = SendMailDialog::create();
        dialog->SendMessage(QStringLiteral("127.0.0.1"), anAlert(), fake.port());
        // Waits until the client has connected to the fake server.
        QTRY_VERIFY(fake.hasClient());

        dialog->CancelButton->click();

        QVERIFY(!dialog->isOpen());
        // Cancel must also drop the connection, and the server must have received no command.
        QTRY_VERIFY(fake.clientLeft());
        QCOMPARE(fake.commands, QByteArrayList());
    }

    void okClosesBeforeTheTimer()
    {
        FakeSmtpServer fake;
        QPointer<SendMailDialog> dialog = SendMailDialog::create();
        QStringList record;
        recordAfterEachEvent(dialog, record);
        dialog->SendMessage(QStringLiteral("127.0.0.1"), anAlert(), fake.port());
        // Waits until the window shows the sent state with OK, before the timer arms.
        QTRY_VERIFY(record.contains("Email Sent.|OK|-|off"));

        dialog->CancelButton->click();

        QVERIFY(!dialog->isOpen());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!dialog);
    }

private:
    std::unique_ptr<FreshRun> m_run;
};

QTEST_MAIN(MailAlertTest)
#include "tst_mailalert.moc"
