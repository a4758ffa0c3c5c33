/*
 * Checks the parts of the update check that need no window. These are finding an element's text in
 * the downloaded file, deciding whether the file is usable, reading its four values into an
 * UpdateDocument, comparing the offered version with the running one, wording the offer dialog,
 * choosing the address each answer opens, and locating the update file. QtTest runs each slot once
 * per row built by its _data twin. The only state shared between slots is the server override in
 * UpdateServer, which the last slot sets and then clears again.
 */
#include "core/MakerWebHost.h"
#include "network/NewVersionDialog.h"
#include "network/UpdateDocument.h"
#include "network/UpdateServer.h"

#include <QtTest>

// Lets platform::DialogButton travel through QTest columns and QFETCH.
Q_DECLARE_METATYPE(platform::DialogButton)

namespace {

// This is the page that answerOpens expects for the Alternate answer and for every refused
// download address. The last slot also expects it to stay the same when the update server is
// overridden.
const QUrl productPage(QStringLiteral("http://%1/Ostrabel/Ostrabel.htm").arg(QLatin1String(kMakerWebHost)));

}

// Reading the update file, the version test and the offer, without a window.
class UpdateDocumentTest : public QObject
{
    Q_OBJECT
private slots:
    // The rows pin returnValue down as a plain text search rather than an XML parse. It finds the
    // exact start tag "<a>", then the first "</a>" after it, and returns what lies between; with
    // no match it returns empty.
    void returnValue_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("expected");

        QTest::newRow("plain") << "<r><a>2.1</a></r>" << "2.1";
        QTest::newRow("blanks and line breaks kept") << "<a>\n  first\nsecond \n</a>" << "\n  first\nsecond \n";
        QTest::newRow("first occurrence wins") << "<a>one</a><a>two</a>" << "one";
        // The search for the end tag begins after the start tag, so the "</a>" at position 0 is
        // passed over.
        QTest::newRow("end tag before the start tag skipped") << "</a><a>v</a>" << "v";
        // Tags are not nested: the text runs from the first "<a>" to the nearest "</a>", so the
        // inner start tag stays in the result.
        QTest::newRow("first end tag after the start") << "<a><a>x</a></a>" << "<a>x";
        QTest::newRow("entities not decoded") << "<a>R&amp;D</a>" << "R&amp;D";
        QTest::newRow("empty element") << "<a></a>" << "";
        // "<a lang=...>" is not the literal "<a>", so no start tag is found and the result is
        // empty.
        QTest::newRow("start tag with attributes not recognised") << "<a lang=\"en\">v</a>" << "";
        QTest::newRow("letter case counts") << "<A>v</A>" << "";
        QTest::newRow("no start tag") << "v</a>" << "";
        QTest::newRow("no end tag") << "<a>v" << "";
        // When the only end tag comes before the start tag, the result is empty.
        QTest::newRow("end tag only before the start tag") << "</a><a>v" << "";
    }

    void returnValue()
    {
        QFETCH(QString, source);
        QFETCH(QString, expected);
        // The leading :: calls the returnValue at global scope, not this slot of the same name.
        QCOMPARE(::returnValue(source, QStringLiteral("a")), expected);
    }

    // isUsable only looks for the word "standalone" anywhere in the text. The "anywhere" row shows
    // that no XML declaration is required.
    void usableOnlyWithStandalone_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<bool>("usable");

        QTest::newRow("declaration") << "<?xml version=\"1.0\" standalone=\"yes\"?><CurrentVersion>1</CurrentVersion>"
                                     << true;
        QTest::newRow("anywhere") << "text standalone text" << true;
        QTest::newRow("error page") << "<html><body>404 Not Found</body></html>" << false;
        QTest::newRow("empty") << "" << false;
    }

    void usableOnlyWithStandalone()
    {
        QFETCH(QString, content);
        QFETCH(bool, usable);
        QCOMPARE(UpdateDocument::isUsable(content), usable);
    }

    // The element order differs from the one updateFile uses elsewhere, and the file holds an
    // unknown <Other>. Free is true only for the exact text "Yes", so "yes" and an empty value
    // both read as false.
    void readsTheFourValuesInAnyOrder_data()
    {
        QTest::addColumn<QString>("freeValue");
        QTest::addColumn<bool>("free");

        QTest::newRow("Yes") << "Yes" << true;
        QTest::newRow("No") << "No" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("lower case") << "yes" << false;
    }

    void readsTheFourValuesInAnyOrder()
    {
        QFETCH(QString, freeValue);
        QFETCH(bool, free);
        const QString content = "<?xml version=\"1.0\" standalone=\"yes\"?>\n<Update>\n"
                                "<DownloadURLOSX>http://dl.example/B.dmg</DownloadURLOSX>\n"
                                "<Free>" + freeValue + "</Free>\n"
                                "<Description>Faster.\nFewer bugs.</Description>\n"
                                "<Other>ignored</Other>\n"
                                "<CurrentVersion>2.0.1</CurrentVersion>\n</Update>\n";

        const UpdateDocument document = UpdateDocument::read(content);
        QCOMPARE(document.currentVersion, QStringLiteral("2.0.1"));
        QCOMPARE(document.description, QStringLiteral("Faster.\nFewer bugs."));
        QCOMPARE(document.free, free);
        QCOMPARE(document.downloadAddress, QStringLiteral("http://dl.example/B.dmg"));
    }

    // namesVersion is true only when the offered text names exactly the running
    // major.minor.revision. Missing fields count as 0 and fields after the third are ignored. Each
    // field is read as its leading number, blanks around the text are dropped, and a field with no
    // number is 0.
    void versionTest_data()
    {
        QTest::addColumn<QString>("offered");
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<int>("revision");
        QTest::addColumn<bool>("running");

        QTest::newRow("same") << "2.1.0" << 2 << 1 << 0 << true;
        QTest::newRow("missing revision counts as 0") << "2.1" << 2 << 1 << 0 << true;
        QTest::newRow("missing revision against 1") << "2.1" << 2 << 1 << 1 << false;
        QTest::newRow("fourth field ignored") << "2.1.0.5" << 2 << 1 << 0 << true;
        // The fields are compared as numbers, so "01" equals 1.
        QTest::newRow("numbers, not texts") << "2.01.0" << 2 << 1 << 0 << true;
        QTest::newRow("multi-digit fields") << "10.12.3" << 10 << 12 << 3 << true;
        QTest::newRow("surrounding blanks") << " 2.1.0 " << 2 << 1 << 0 << true;
        QTest::newRow("non-number field is 0") << "2.x.0" << 2 << 0 << 0 << true;
        // The third field "1b3" is cut at its first non-digit, giving minor 1 and revision 0.
        QTest::newRow("number at the start of a field") << "2.1b3" << 2 << 1 << 0 << true;
        QTest::newRow("empty against 0.0.0") << "" << 0 << 0 << 0 << true;
        QTest::newRow("newer revision") << "2.1.1" << 2 << 1 << 0 << false;
        QTest::newRow("newer major") << "3.1.0" << 2 << 1 << 0 << false;
        // This is an equality test, not a newer-than test: an older offer also counts as another
        // version.
        QTest::newRow("lower version is another version") << "1.9.9" << 2 << 0 << 0 << false;
        QTest::newRow("empty against 1.0.0") << "" << 1 << 0 << 0 << false;
        // The 11-digit field does not match even the largest int, so an out-of-range number is not
        // clamped to 2147483647.
        QTest::newRow("beyond any integer") << "99999999999.0.0" << 2147483647 << 0 << 0 << false;
    }

    void versionTest()
    {
        QFETCH(QString, offered);
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(int, revision);
        QFETCH(bool, running);
        UpdateDocument document;
        document.currentVersion = offered;
        QCOMPARE(document.namesVersion(major, minor, revision), running);
    }

    // A free offer ends with the question about downloading. A paid one ends after "paid upgrade.
    // ", trailing space included. The version text is put in as read, so " 1.9 " leaves double
    // blanks around it.
    void offerWording_data()
    {
        QTest::addColumn<QString>("offered");
        QTest::addColumn<bool>("free");
        QTest::addColumn<QString>("message");

        QTest::newRow("free") << "2.0.1" << true
                              << "Version 2.0.1 is now available.  (You are using version 2.0). This is a free "
                                 "upgrade. Would you like to automatically download this update (using your web "
                                 "browser)?";
        QTest::newRow("paid") << "3.0" << false
                              << "Version 3.0 is now available.  (You are using version 2.0). This is a paid upgrade. ";
        QTest::newRow("version as read") << " 1.9 " << false
                                         << "Version  1.9  is now available.  (You are using version 2.0). This is a "
                                            "paid upgrade. ";
    }

    void offerWording()
    {
        QFETCH(QString, offered);
        QFETCH(bool, free);
        QFETCH(QString, message);

        // design only returns a description of the dialog; nothing is shown on screen.
        const platform::MessageDialog dialog =
            NewVersionDialog::design(offered, QStringLiteral("Line one\nLine two"), free, QStringLiteral("2.0"));
        QCOMPARE(dialog.title, QStringLiteral("New version available!"));
        QCOMPARE(dialog.message, message);
        // The description is passed through unchanged, line break included.
        QCOMPARE(dialog.explanation, QStringLiteral("Line one\nLine two"));
        QCOMPARE(dialog.icon, platform::MessageDialog::Icon::Question);
        QCOMPARE(dialog.alternateCaption, QStringLiteral("Go to Website"));
        QVERIFY(dialog.cancelVisible);
    }

    // Confirm opens the download only when it is an http or https address with a host; anything
    // else falls back to the product page. Alternate always opens the product page, and Cancel
    // gives an empty QUrl.
    void answerOpens_data()
    {
        QTest::addColumn<platform::DialogButton>("answer");
        QTest::addColumn<QString>("download");
        QTest::addColumn<QUrl>("opened");

        // The %20 in the address must survive unchanged into the opened QUrl.
        const QString http = QStringLiteral("http://dl.example/Brevorn%202.dmg");
        QTest::newRow("confirm http") << platform::DialogButton::Confirm << http << QUrl(http);
        QTest::newRow("confirm https") << platform::DialogButton::Confirm << "https://dl.example/B.zip"
                                       << QUrl("https://dl.example/B.zip");
        QTest::newRow("confirm file") << platform::DialogButton::Confirm << "file:///etc/passwd" << productPage;
        QTest::newRow("confirm script") << platform::DialogButton::Confirm << "javascript:alert(1)" << productPage;
        QTest::newRow("confirm no host") << platform::DialogButton::Confirm << "http:B.dmg" << productPage;
        QTest::newRow("confirm relative") << platform::DialogButton::Confirm << "B.dmg" << productPage;
        QTest::newRow("confirm empty") << platform::DialogButton::Confirm << "" << productPage;
        QTest::newRow("website") << platform::DialogButton::Alternate << http << productPage;
        QTest::newRow("cancel") << platform::DialogButton::Cancel << http << QUrl();
    }

    void answerOpens()
    {
        QFETCH(platform::DialogButton, answer);
        QFETCH(QString, download);
        QFETCH(QUrl, opened);
        QCOMPARE(NewVersionDialog::addressToOpen(answer, download), opened);
    }

    // The override replaces only scheme, host and port; the file path stays the same. An empty
    // QUrl restores the maker's host. The product page keeps the maker's host even while the
    // override is set.
    void documentUrlOnTheMakersHostUnlessOverridden()
    {
        const QString path = QStringLiteral("/Ostrabel/updates/Ostrabel.xml");
        QCOMPARE(UpdateServer::documentUrl(), QUrl("http://" + QLatin1String(kMakerWebHost) + path));

        UpdateServer::overrideServerForTests(QUrl("http://127.0.0.1:8080"));
        QCOMPARE(UpdateServer::documentUrl(), QUrl("http://127.0.0.1:8080" + path));
        QCOMPARE(UpdateServer::productPageUrl(), productPage);

        UpdateServer::overrideServerForTests(QUrl());
        QCOMPARE(UpdateServer::documentUrl(), QUrl("http://" + QLatin1String(kMakerWebHost) + path));
    }
};

// No QApplication is created, which confirms these checks need no widgets.
QTEST_APPLESS_MAIN(UpdateDocumentTest)
#include "tst_updatedocument.moc"
