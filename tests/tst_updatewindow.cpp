/*
 * Runs the whole update check against a LoopbackHttpServer: a web server started in the test,
 * listening on the local machine's loopback address. init gives each test a fresh FreshRun, starts
 * the application and points UpdateServer at the server. The check helper sets automaticCheck,
 * fires Timer1 to start the request, then runs the window modally until it closes. Outcomes are
 * read from the recording desktop in FreshRun (messages, beeps, dialogs, opened urls) and from the
 * server (request lines, open connections, bytes sent). For tests that must see the real
 * QMessageBox, setDesktop(nullptr) is set around one check and the recording desktop is put back
 * afterwards.
 */
#include "console/Talvorek.h"
#include "core/AboutWin.h"
#include "core/AppClass.h"
#include "core/Globals.h"
#include "core/MakerWebHost.h"
#include "core/Startup.h"
#include "network/UpdateDocument.h"
#include "network/UpdateServer.h"
#include "network/UpdateWindow.h"
#include "platform/ButtonRoles.h"
#include "platform/HttpGet.h"
#include "platform/PushButton.h"
#include "platform/StaticText.h"
#include "platform/Timer.h"
#include "support/FreshRun.h"
#include "support/LoopbackHttpServer.h"
#include "support/OnScreenMessageBox.h"

#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QScreen>
#include <QtTest>

#include <memory>

// Lets platform::DialogButton travel through QTest columns and QFETCH.
Q_DECLARE_METATYPE(platform::DialogButton)

namespace {

// This is the message a check started from the menu shows when the offered version is the running
// one.
const QString kCurrentMessage = QStringLiteral("You are using the current version. No update is available.");
// This is the message for a reply refused as content: no "standalone", an empty body, a status of
// 404, or more bytes than allowed.
const QString kContentMessage =
    QStringLiteral("There was a problem with the website content. Please try again later.");
// The product page on the maker's host, which the Alternate answer and refused download addresses
// open.
const QUrl kProductPage(QStringLiteral("http://%1/Ostrabel/Ostrabel.htm").arg(QLatin1String(kMakerWebHost)));
const QUrl kDownload(QStringLiteral("http://dl.example/Brevorn.dmg"));

// Builds a reply body that passes isUsable because its declaration holds "standalone". It has the
// four elements in a fixed order, and the default description contains a line break.
QByteArray updateFile(const QString &version, const QString &free, const QString &download,
                      const QString &description = QStringLiteral("Faster.\nFewer bugs."))
{
    return ("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<Update>\n"
            "<CurrentVersion>" + version + "</CurrentVersion>\n"
            "<Description>" + description + "</Description>\n"
            "<Free>" + free + "</Free>\n"
            "<DownloadURLOSX>" + download + "</DownloadURLOSX>\n</Update>\n")
        .toUtf8();
}

// Offers App()->ShortVersion(), so namesVersion matches and the check ends as "This version is
// current."
QByteArray runningVersionFile()
{
    return updateFile(App()->ShortVersion(), QStringLiteral("Yes"), kDownload.toString());
}

// The three ways a user can end a check that is still waiting.
enum class Ending { CancelButton, ReturnKey, CloseBox };

// The expected text for a transport failure, ending with the QNetworkReply error number.
QString communicationError(int code)
{
    return "There was a communication error with the website. Please try again later. (Code: "
        + QString::number(code) + ")";
}

}

Q_DECLARE_METATYPE(Ending)

// The update check against a web server on the loopback: its request, each
// outcome, and the window closing itself in every case.
class UpdateWindowTest : public QObject
{
    Q_OBJECT
private slots:
    // A fresh run per test, so no desktop record or window state carries over between tests.
    void init()
    {
        m_run = std::make_unique<FreshRun>();
        // An empty clusters.txt is written into the fresh application folder before
        // startApplication runs.
        QFile list(m_run->folders.application().filePath(QStringLiteral("clusters.txt")));
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.close();
        startApplication();
        // The splash stays: the console plays no part in the check.
        AboutWin::instance()->Timer2->setMode(platform::Timer::Off);
        // Start-up must have shown no messages, so every message a test sees comes from its own
        // check.
        QCOMPARE(m_run->desktop.messages, QStringList());
        m_server = std::make_unique<LoopbackHttpServer>();
        // The override is set after start-up, so only the check itself talks to the loopback
        // server.
        UpdateServer::overrideServerForTests(m_server->origin());
    }

    // The override is cleared first so the next test does not inherit this server's origin. The
    // run is then dropped before the server.
    void cleanup()
    {
        UpdateServer::overrideServerForTests(QUrl());
        m_run.reset();
        m_server.reset();
    }

    // This is the window's state before Timer1 fires. Timer1 is a 10 ms single shot, which the
    // other tests fire by hand to start the request. The second instance() call must return the
    // same open window.
    void opensReadyToCheck()
    {
        UpdateWindow *window = UpdateWindow::instance();
        QCOMPARE(window->windowTitle(), QStringLiteral("Update"));
        QCOMPARE(window->StaticText1->text(), QStringLiteral("Checking for updates..."));
        QCOMPARE(window->PushButton1->text(), QStringLiteral("Cancel"));
        QVERIFY(platform::hasDefaultRole(window->PushButton1));
        QCOMPARE(window->ProgressBar1->maximum(), 0); // indeterminate
        QCOMPARE(window->Timer1->period(), 10);
        QCOMPARE(window->Timer1->mode(), platform::Timer::SingleShot);
        QVERIFY(!window->automaticCheck);
        QCOMPARE(UpdateWindow::instance(), window);
        window->close();
    }

    // Check for Updates chosen from the about box: the box closes by itself
    // while the check is up, and the console stays behind the update window.
    void theAboutBoxClosingLeavesTheUpdateWindowInFront()
    {
        // Closing the splash by hand brings up the console, which the menu actions below need.
        AboutWin::instance()->close(); // the splash ends and shows the console
        gCallsign = QStringLiteral("N0CALL"); // no preferences window on the console's activation
        // Opens the about box again, this time as the box the user chose Check for Updates from.
        App()->_About_Action();
        QPointer<AboutWin> about = AboutWin::instance();
        // The server never replies, so the update window stays open while the about box closes.
        m_server->answerNothing();
        QPointer<UpdateWindow> window = UpdateWindow::instance();

        QWidget *activeOnceTheAboutBoxHasClosed = nullptr;
        // The single shot runs inside the modal loop of _HelpCheckforupdates_Action. It waits
        // until the update window is active, fires the about box's Timer2 so the box closes
        // itself, and lets that close take effect. It then records the active window and ends the
        // check with Cancel so the action returns.
        QTimer::singleShot(0, [&] {
            if (!QTest::qWaitForWindowActive(window))
                return;
            about->Timer2->fire();
            QCoreApplication::processEvents();
            activeOnceTheAboutBoxHasClosed = QApplication::activeWindow();
            window->PushButton1->click(); // "Cancel"
        });
        App()->_HelpCheckforupdates_Action();
        // The box may delete itself, so a null QPointer also passes.
        QVERIFY(!about || !about->isOpen());
        QCOMPARE(activeOnceTheAboutBoxHasClosed, window.data());
    }

    // A check started at start-up says nothing when the version is current; one started from the
    // menu reports it.
    void currentVersion_data()
    {
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<QStringList>("messages");

        QTest::newRow("from the menu") << false << QStringList{kCurrentMessage};
        QTest::newRow("at start-up") << true << QStringList();
    }

    void currentVersion()
    {
        QFETCH(bool, automatic);
        QFETCH(QStringList, messages);
        m_server->setReply(200, runningVersionFile());

        QPointer<UpdateWindow> window = check(automatic);

        // Exactly one GET for the update file's path: no repeat and no extra request.
        QCOMPARE(m_server->requestLines, QStringList{"GET /Ostrabel/updates/Ostrabel.xml HTTP/1.1"});
        QVERIFY(window && !window->isOpen());
        QCOMPARE(window->StaticText1->text(), QStringLiteral("This version is current."));
        QVERIFY(window->ProgressBar1->isHidden());
        QCOMPARE(m_run->desktop.messages, messages);
        QCOMPARE(m_run->desktop.beeps, 0);
        QVERIFY(m_run->desktop.dialogs.isEmpty());
        QVERIFY(m_run->desktop.urls.isEmpty());
    }

    void theMenuItemChecksAndReturnsOnceClosed()
    {
        m_server->setReply(200, runningVersionFile());
        // Firing Timer1 first puts the request under way, so the menu action meets a window that
        // is already checking. It returns false once that window has closed.
        UpdateWindow::instance()->Timer1->fire(); // the menu item finds this window open
        QCOMPARE(App()->_HelpCheckforupdates_Action(), false);
        QCOMPARE(m_run->desktop.messages, QStringList{kCurrentMessage});
    }

    // The offer is made even for a lower version, because the version test is equality. A download
    // that is not a web address sends Confirm to the product page instead.
    void anotherVersionIsOffered_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("free");
        QTest::addColumn<QString>("download");
        QTest::addColumn<platform::DialogButton>("answer");
        QTest::addColumn<QList<QUrl>>("opened");

        const QString link = kDownload.toString();
        QTest::newRow("free, download") << "99.0" << "Yes" << link << platform::DialogButton::Confirm
                                        << QList<QUrl>{kDownload};
        QTest::newRow("free, website") << "99.0" << "Yes" << link << platform::DialogButton::Alternate
                                       << QList<QUrl>{kProductPage};
        QTest::newRow("free, cancel") << "99.0" << "Yes" << link << platform::DialogButton::Cancel << QList<QUrl>();
        QTest::newRow("paid, download") << "99.0" << "No" << link << platform::DialogButton::Confirm
                                        << QList<QUrl>{kDownload};
        QTest::newRow("lower version") << "0.0.1" << "Yes" << link << platform::DialogButton::Confirm
                                       << QList<QUrl>{kDownload};
        QTest::newRow("not a web address") << "99.0" << "Yes" << "file:///etc/passwd"
                                           << platform::DialogButton::Confirm << QList<QUrl>{kProductPage};
    }

    void anotherVersionIsOffered()
    {
        QFETCH(QString, version);
        QFETCH(QString, free);
        QFETCH(QString, download);
        QFETCH(platform::DialogButton, answer);
        QFETCH(QList<QUrl>, opened);
        m_server->setReply(200, updateFile(version, free, download));
        m_run->desktop.dialogAnswer = answer;

        // The check runs as at start-up, which shows that the offer dialog appears for automatic
        // checks too.
        QPointer<UpdateWindow> window = check(true);

        QVERIFY(window && !window->isOpen());
        QCOMPARE(m_run->desktop.dialogs.size(), 1);
        const platform::MessageDialog &dialog = m_run->desktop.dialogs.first();
        QCOMPARE(dialog.title, QStringLiteral("New version available!"));
        const QString offer = "Version " + version + " is now available.  (You are using version "
            + App()->ShortVersion() + ").";
        // Only the start of the message is fixed here. The free sentence is checked on its own,
        // since the paid wording ends differently.
        QCOMPARE(dialog.message.left(offer.size()), offer);
        QCOMPARE(dialog.message.contains("This is a free upgrade."), free == "Yes");
        QCOMPARE(dialog.explanation, QStringLiteral("Faster.\nFewer bugs."));
        QCOMPARE(dialog.alternateCaption, QStringLiteral("Go to Website"));
        QCOMPARE(m_run->desktop.urls, opened);
        // Behind the dialog the window kept its first words, without the bar.
        QCOMPARE(window->StaticText1->text(), QStringLiteral("Checking for updates..."));
        QVERIFY(window->ProgressBar1->isHidden());
        QVERIFY(m_run->desktop.messages.isEmpty());
        QCOMPARE(m_run->desktop.beeps, 0);
    }

    // With the recording desktop removed, a real QMessageBox appears, and readNextMessageBox reads
    // its informative label. A bare CR and a CRLF both become "\n". The markup is shown literally
    // because the label is set to plain text.
    void theDescriptionShowsAsPlainLines()
    {
        m_server->setReply(200,
                           updateFile("99.0", "Yes", kDownload.toString(), "Faster.\rFewer <b>bugs</b>.\r\nSame."));
        QString shown;
        Qt::TextFormat format = Qt::AutoText;
        readNextMessageBox([&](QMessageBox *box) {
            shown = messageBoxLabel(box, "qt_msgbox_informativelabel")->text();
            format = messageBoxLabel(box, "qt_msgbox_informativelabel")->textFormat();
        });

        platform::setDesktop(nullptr); // the dialog the user sees
        check(false);
        // The recording desktop is put back before the QCOMPAREs, since a failed QCOMPARE returns
        // from the slot.
        platform::setDesktop(&m_run->desktop);

        QCOMPARE(shown, QStringLiteral("Faster.\nFewer <b>bugs</b>.\nSame."));
        QCOMPARE(format, Qt::PlainText);
    }

    // An 800-line description must not push the dialog or any of its three buttons off the
    // available screen area, and the label still holds the whole text.
    void aLongDescriptionKeepsTheDialogOnScreen()
    {
        QString description; // 50 KB, well within the file's bound
        for (int line = 1; line <= 800; ++line)
            description += QStringLiteral("Fixed: a spot whose comment is long keeps its columns (%1).\n").arg(line, 3);
        m_server->setReply(200, updateFile("99.0", "Yes", kDownload.toString(), description));
        QRect screen;
        QRect dialog;
        QList<QRect> buttons;
        QString shown;
        readNextMessageBox([&](QMessageBox *box) {
            screen = box->screen()->availableGeometry();
            dialog = box->frameGeometry();
            for (QAbstractButton *button : box->buttons())
                buttons << QRect(button->mapToGlobal(QPoint(0, 0)), button->size());
            shown = messageBoxLabel(box, "qt_msgbox_informativelabel")->text();
        });

        platform::setDesktop(nullptr); // the dialog the user sees
        check(false);
        platform::setDesktop(&m_run->desktop);

        QVERIFY2(screen.contains(dialog), qPrintable(QStringLiteral("%1x%2").arg(dialog.width()).arg(dialog.height())));
        QCOMPARE(buttons.size(), 3);
        for (const QRect &button : buttons)
            QVERIFY(screen.contains(button));
        QCOMPARE(shown, description); // all of it, for the reader to scroll through
    }

    // Each row lacks "standalone" and is refused with one beep and the content message. The last
    // row shows this message appears even at start-up, unlike the current-version message.
    void aReplyWithoutStandaloneIsRefused_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("automatic");

        QTest::newRow("error page") << 404 << QByteArray("<html>Not Found</html>") << false;
        QTest::newRow("empty body") << 200 << QByteArray() << false;
        QTest::newRow("at start-up") << 200 << QByteArray("<CurrentVersion>9</CurrentVersion>") << true;
    }

    void aReplyWithoutStandaloneIsRefused()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, automatic);
        m_server->setReply(status, body);

        QPointer<UpdateWindow> window = check(automatic);

        QVERIFY(!window || !window->isOpen());
        QCOMPARE(m_run->desktop.beeps, 1);
        QCOMPARE(m_run->desktop.messages, QStringList{kContentMessage});
        QVERIFY(m_run->desktop.dialogs.isEmpty());
    }

    // Each row sends a reply that never ends at a different stage: the body, one header line, an
    // endless run of header lines, or the status line. The 4096 header lines of 11 bytes come to
    // 45056 bytes, and the other rows repeat 64 KB blocks.
    void anEndlessReplyIsRefusedAsContent_data()
    {
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<QByteArray>("repeated");

        const QByteArray bytes(64 * 1024, 'x');
        QTest::newRow("body") << LoopbackHttpServer::kEndlessBodyStart << bytes;
        QTest::newRow("header line") << QByteArray("HTTP/1.1 200 OK\r\nX-Long: ") << bytes;
        QTest::newRow("header lines") << QByteArray("HTTP/1.1 200 OK\r\n")
                                      << QByteArray("X-Line: x\r\n").repeated(4096);
        QTest::newRow("status line") << QByteArray("HTTP/1.1 200 OK") << bytes;
    }

    void anEndlessReplyIsRefusedAsContent()
    {
        QFETCH(QByteArray, start);
        QFETCH(QByteArray, repeated);
        m_server->answerWithoutEnd(start, repeated);

        QPointer<UpdateWindow> window = check(false);

        QVERIFY(window && !window->isOpen());
        QCOMPARE(m_run->desktop.beeps, 1);
        QCOMPARE(m_run->desktop.messages, QStringList{kContentMessage});
        // The client must drop the connection rather than keep reading.
        QTRY_COMPARE(m_server->openConnections, 0); // no longer read
        // The bytes read stay within the head limit of HttpGet plus the document size limit.
        QVERIFY(window->hp->bytesTaken() <= platform::HttpGet::kLargestHead + UpdateDocument::kLargestSize);
        // What the loopback's buffers took besides the little that was read.
        QVERIFY2(m_server->bytesSent < 16 * 1024 * 1024, QByteArray::number(m_server->bytesSent));
    }

    // A failure is reported with its code and never retried: each row's request lines show every
    // request that was sent.
    void aFailedRequestIsNotSentAgain_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QStringList>("requests");
        QTest::addColumn<int>("code");

        const QStringList once{"GET /Ostrabel/updates/Ostrabel.xml HTTP/1.1"};
        QTest::newRow("closed without a reply") << QByteArray() << once << int(QNetworkReply::RemoteHostClosedError);
        QTest::newRow("not HTTP") << QByteArray("SSH-2.0-OpenSSH_9.2\r\n") << once
                                  << int(QNetworkReply::RemoteHostClosedError);
        // The server would close unanswered a request sent on the connection it
        // kept after a redirect, so every request goes on a new one, until the
        // redirects run out.
        QStringList redirects = once;
        // Makes /next1 to /next50: with the first GET, 51 request lines in all before
        // TooManyRedirectsError.
        for (int next = 1; next <= 50; ++next)
            redirects << QStringLiteral("GET /next%1 HTTP/1.1").arg(next);
        QTest::newRow("redirected, then closed on the kept connection")
            << LoopbackHttpServer::kRedirectThenHangUp << redirects << int(QNetworkReply::TooManyRedirectsError);
    }

    void aFailedRequestIsNotSentAgain()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QStringList, requests);
        QFETCH(int, code);
        m_server->answerRaw(answer);

        check(false);

        QCOMPARE(m_server->requestLines, requests);
        QCOMPARE(m_run->desktop.beeps, 1);
        QCOMPARE(m_run->desktop.messages, QStringList{communicationError(code)});
    }

    // A redirect is followed only to an http address. ftp and file locations end with
    // ProtocolUnknownError, and the target server receives nothing.
    void redirectsLeadToWebAddressesOnly_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QStringList>("messages");

        QTest::newRow("http") << "%1/Ostrabel/updates/Ostrabel.xml" << QStringList{kCurrentMessage};
        QTest::newRow("ftp") << "ftp://127.0.0.1:21/Ostrabel.xml"
                             << QStringList{communicationError(QNetworkReply::ProtocolUnknownError)};
        QTest::newRow("file") << "file:///etc/passwd"
                              << QStringList{communicationError(QNetworkReply::ProtocolUnknownError)};
    }

    void redirectsLeadToWebAddressesOnly()
    {
        QFETCH(QString, location);
        QFETCH(QStringList, messages);
        LoopbackHttpServer target;
        target.setReply(200, runningVersionFile());
        // %1 is filled with the target's origin, so the http row redirects to a second loopback
        // server that offers the running version.
        m_server->answerRaw("HTTP/1.1 302 Found\r\nLocation: " + location.arg(target.origin().toString()).toUtf8()
                            + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");

        check(false);

        QCOMPARE(m_run->desktop.messages, messages);
        // The target must see one request in the http case and none otherwise.
        QCOMPARE(target.requestLines.size(), messages == QStringList{kCurrentMessage} ? 1 : 0);
    }

    // http_proxy points at the loopback server and no_proxy is unset. The update host under
    // .invalid, a name reserved never to resolve, can therefore be reached only through the proxy.
    // The request line carrying the full address shows the request went to the proxy.
    void theProxyComesFromTheEnvironment()
    {
        m_server->setReply(200, runningVersionFile());
        const bool hadProxy = qEnvironmentVariableIsSet("http_proxy");
        const bool hadExceptions = qEnvironmentVariableIsSet("no_proxy");
        const QByteArray savedProxy = qgetenv("http_proxy");
        const QByteArray savedExceptions = qgetenv("no_proxy");
        qputenv("http_proxy", m_server->origin().toString().toUtf8());
        qunsetenv("no_proxy");
        UpdateServer::overrideServerForTests(QUrl(QStringLiteral("http://updates.invalid")));

        check(false);

        // The environment is restored before the QCOMPAREs, since a failed QCOMPARE would return
        // and leave the proxy set for later tests.
        hadProxy ? qputenv("http_proxy", savedProxy) : qunsetenv("http_proxy");
        hadExceptions ? qputenv("no_proxy", savedExceptions) : qunsetenv("no_proxy");
        QCOMPARE(m_server->requestLines,
                 QStringList{"GET http://updates.invalid/Ostrabel/updates/Ostrabel.xml HTTP/1.1"});
        QCOMPARE(m_run->desktop.messages, QStringList{kCurrentMessage});
    }

    // room pads the running-version file to exactly kLargestSize bytes, which is accepted; one
    // byte more is refused as content.
    void aReplyJustOverTheLimitIsRefusedAsContent_data()
    {
        QTest::addColumn<qint64>("padding");
        QTest::addColumn<QStringList>("messages");

        const qint64 room = UpdateDocument::kLargestSize - runningVersionFile().size();
        QTest::newRow("at the limit") << room << QStringList{kCurrentMessage};
        QTest::newRow("a byte over") << room + 1 << QStringList{kContentMessage};
    }

    void aReplyJustOverTheLimitIsRefusedAsContent()
    {
        QFETCH(qint64, padding);
        QFETCH(QStringList, messages);
        m_server->setReply(200, runningVersionFile() + QByteArray(padding, ' '));

        check(false);

        QCOMPARE(m_run->desktop.messages, messages);
    }

    // TransferTimer has a 30000 ms period and must be armed once the request is sent. Firing it by
    // hand ends the check with TimeoutError and closes the connection without waiting 30 seconds.
    void aServerThatNeverAnswersTimesOut()
    {
        m_server->answerNothing();
        QPointer<UpdateWindow> window = UpdateWindow::instance();
        QCOMPARE(window->TransferTimer->period(), 30000);
        window->Timer1->fire();
        QTRY_COMPARE(m_server->requestLines.size(), 1);
        QVERIFY(window->TransferTimer->isArmed());

        // Posted before showModal, so the timer fires from inside the window's modal loop; with
        // the window as context, the call is dropped if the window is gone.
        QTimer::singleShot(0, window, [window] { window->TransferTimer->fire(); });
        window->showModal();

        QVERIFY(!window || !window->isOpen());
        QCOMPARE(m_run->desktop.beeps, 1);
        QCOMPARE(m_run->desktop.messages,
                 QStringList{"There was a communication error with the website. Please try again later. (Code: "
                             + QString::number(QNetworkReply::TimeoutError) + ")"});
        QTRY_COMPARE(m_server->openConnections, 0);
    }

    // A 500 status with a valid body still reports the current version: only the body decides the
    // outcome.
    void theStatusPlaysNoPart()
    {
        m_server->setReply(500, runningVersionFile());
        check(false);
        QCOMPARE(m_run->desktop.messages, QStringList{kCurrentMessage});
        QCOMPARE(m_run->desktop.beeps, 0);
    }

    void aRefusedConnectionShowsItsCode_data()
    {
        QTest::addColumn<bool>("automatic");
        QTest::newRow("from the menu") << false;
        QTest::newRow("at start-up") << true;
    }

    void aRefusedConnectionShowsItsCode()
    {
        QFETCH(bool, automatic);
        // Points the check at an origin whose connections are refused, so it fails before any
        // request is sent.
        UpdateServer::overrideServerForTests(LoopbackHttpServer::refusingOrigin());

        QPointer<UpdateWindow> window = check(automatic);

        QVERIFY(!window || !window->isOpen());
        QCOMPARE(m_run->desktop.beeps, 1);
        QCOMPARE(m_run->desktop.messages,
                 QStringList{"There was a communication error with the website. Please try again later. (Code: "
                             + QString::number(QNetworkReply::ConnectionRefusedError) + ")"});
    }

    // Each ending closes the window with no message and no beep, and the server's connection is
    // closed.
    void endingTheCheckEndsTheRequest_data()
    {
        QTest::addColumn<Ending>("ending");
        QTest::newRow("Cancel") << Ending::CancelButton;
        QTest::newRow("Return") << Ending::ReturnKey;
        QTest::newRow("close box") << Ending::CloseBox;
    }

    void endingTheCheckEndsTheRequest()
    {
        QFETCH(Ending, ending);
        m_server->answerNothing();
        QPointer<UpdateWindow> window = UpdateWindow::instance();
        window->Timer1->fire();
        QTRY_COMPARE(m_server->requestLines.size(), 1);

        // With the window as context, the queued ending is dropped if the window is deleted first.
        QTimer::singleShot(0, window, [window, ending] {
            switch (ending) {
            case Ending::CancelButton:
                window->PushButton1->click();
                break;
            case Ending::ReturnKey:
                QTest::keyClick(window, Qt::Key_Return);
                break;
            case Ending::CloseBox:
                window->close();
                break;
            }
        });
        window->showModal();

        QVERIFY(!window || !window->isOpen());
        QTRY_COMPARE(m_server->openConnections, 0);
        QCOMPARE(m_run->desktop.beeps, 0);
        QVERIFY(m_run->desktop.messages.isEmpty());
    }

private:
    // Runs one check as its openers do, with the start timer fired rather
    // than waited for; returns once the window has closed.
    static QPointer<UpdateWindow> check(bool automatic)
    {
        // The QPointer lets callers tell whether the window deleted itself on closing, which is
        // why some tests accept a null window.
        QPointer<UpdateWindow> window = UpdateWindow::instance();
        window->automaticCheck = automatic;
        window->Timer1->fire();
        window->showModal();
        return window;
    }

    // Replaced in init and reset in cleanup, so each test has its own run.
    std::unique_ptr<FreshRun> m_run;
    std::unique_ptr<LoopbackHttpServer> m_server;
};

// A full application object is created, because these tests show windows and message boxes.
QTEST_MAIN(UpdateWindowTest)
#include "tst_updatewindow.moc"
