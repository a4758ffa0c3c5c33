/*
 * Checks the status-line texts built for socket errors, a connection timeout and a disconnection,
 * with the host and port put into the text. The socket error cases run from a data table of code
 * and expected line, where several codes share the "dropped" text; the timeout and disconnection
 * lines are also tried with empty names.
 */
#include "console/StatusLine.h"

#include <QTest>

class TestStatusLine : public QObject
{
    Q_OBJECT

private slots:
    void socketError_data();
    void socketError();
    void timeoutAndDisconnection();
};

void TestStatusLine::socketError_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("line");

    // Every expected line ends in a CR, and most begin with a space.
    QTest::newRow("dropped") << 102 << " *** Connection dropped by dx.example.net Port:23 ***\r";
    QTest::newRow("name not found") << 103 << " *** Domain not found: dx.example.net Port:23 ***\r";
    QTest::newRow("network") << 100 << " *** NETWORK DRIVER PROBLEM ***\r";
    QTest::newRow("invalid state") << 106 << " *** INVALID STATE ERROR ***\r";
    // A code with no text of its own gives its number, and this line alone has no leading space.
    QTest::newRow("other") << 105 << "*** UNKNOWN ERROR Number 105 ***\r";
    // Codes 200 and 107 give the very same text as 102.
    QTest::newRow("refused, as dropped") << 200 << " *** Connection dropped by dx.example.net Port:23 ***\r";
    QTest::newRow("port out of range, as refused") << 107
                                                    << " *** Connection dropped by dx.example.net Port:23 ***\r";
}

void TestStatusLine::socketError()
{
    QFETCH(int, code);
    QFETCH(QString, line);

    QCOMPARE(StatusLine::forSocketError(code, "dx.example.net", 23), line);
}

void TestStatusLine::timeoutAndDisconnection()
{
    QCOMPARE(StatusLine::connectTimeout("dx.example.net", 7300),
             " *** Timeout trying to connect to dx.example.net Port:7300 ***\r");
    // An empty host leaves two spaces before "Port:".
    QCOMPARE(StatusLine::connectTimeout("", 23), " *** Timeout trying to connect to  Port:23 ***\r");
    QCOMPARE(StatusLine::disconnected("G4ABC"), " *** DISCONNECTED BY G4ABC ***\r");
    // An empty name likewise leaves two spaces before the closing stars.
    QCOMPARE(StatusLine::disconnected(""), " *** DISCONNECTED BY  ***\r");
}

QTEST_GUILESS_MAIN(TestStatusLine)
#include "tst_statusline.moc"
