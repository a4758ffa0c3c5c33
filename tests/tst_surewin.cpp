/*
 * Tests SureWin, the question asked before the console closes, each test on a FreshRun with the
 * preferences store open. whenAsked queues a zero-delay timer before the call that shows the
 * question, so the action runs inside the question's modal display, finds the question through
 * openQuestion, and answers it with reply: the first button, the second, or closing the window
 * unanswered. The tests check the answer Init returns, how the tick box switches gWarn, how the
 * console's close and the application's quit depend on the answer and what is stored, and a quit
 * asked as the event loop ends.
 */
#include "console/Talvorek.h"
#include "core/Globals.h"
#include "core/Prefs.h"
#include "platform/Application.h"
#include "platform/CheckBox.h"
#include "platform/PushButton.h"
#include "platform/TextField.h"
#include "settings/EditWindow.h"
#include "settings/PreferencesWindow.h"
#include "settings/SureWin.h"
#include "support/FreshRun.h"

#include <QApplication>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// What the user does once the question is up.
enum class Reply { Yes, DontClose, CloseWindow };

// Returns the first top-level SureWin that is both open and visible, skipping one that is still
// around after closing; nullptr when there is none.
SureWin *openQuestion()
{
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *widget : windows) {
        auto *question = qobject_cast<SureWin *>(widget);
        if (question && question->isOpen() && question->isVisible())
            return question;
    }
    return nullptr;
}

// Answers the question as soon as the event loop runs, which is inside its
// modal display. Reports whether a question was up to be answered.
void whenAsked(std::function<void(SureWin &)> act, bool *asked = nullptr)
{
    // The action is moved into the timer's lambda. If there is no question when the timer fires,
    // asked is set to false and nothing is done. The caller's flag must still exist when the timer
    // fires, as it does when the call that asks the question is made in the same scope.
    QTimer::singleShot(0, [act = std::move(act), asked] {
        SureWin *question = openQuestion();
        if (asked)
            *asked = question != nullptr;
        if (question)
            act(*question);
    });
}

void reply(SureWin &question, Reply how)
{
    switch (how) {
    case Reply::Yes:
        // "Yes" is PushButton1 and "Don't Close" is PushButton2.
        question.PushButton1->click();
        break;
    case Reply::DontClose:
        question.PushButton2->click();
        break;
    case Reply::CloseWindow:
        // Closing the window gives no answer at all.
        question.close();
        break;
    }
}

}

// Registers Reply as a metatype so it can be a test data column and be read with QFETCH.
Q_DECLARE_METATYPE(Reply)

class SureWinTest : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_run = std::make_unique<FreshRun>();
        // Every test runs against an open preferences store.
        FreshRun::openStore();
    }

    void cleanup() { m_run.reset(); }

    void initReturnsTheAnswerAfterClosing_data()
    {
        QTest::addColumn<Reply>("how");
        QTest::addColumn<int>("answer");

        QTest::newRow("Yes") << Reply::Yes << 1;
        QTest::newRow("Don't Close") << Reply::DontClose << 2;
        // Init returns 1 for Yes, 2 for Don't Close and 0 when the window is closed unanswered.
        QTest::newRow("window closed unanswered") << Reply::CloseWindow << 0;
    }

    void initReturnsTheAnswerAfterClosing()
    {
        QFETCH(Reply, how);
        QFETCH(int, answer);
        SureWin *question = SureWin::instance();
        // A new question starts with no button pushed and the box unticked.
        QCOMPARE(question->buttonpushed, 0);
        QVERIFY(!question->CheckBox1->value());
        QPointer<SureWin> asked = question;

        whenAsked([how](SureWin &q) { reply(q, how); });
        // Init(nullptr) blocks in the modal display until the question goes away, then returns the
        // answer.
        QCOMPARE(question->Init(nullptr), answer);

        // The QPointer is null if the question was deleted; either way it is no longer open, and
        // instance() gives a different object from then on.
        QVERIFY(!asked || !asked->isOpen());
        QVERIFY(SureWin::instance() != asked);
    }

    void theBoxSwitchesTheWarningAndEveryQuestionStartsUnticked_data()
    {
        QTest::addColumn<int>("clicks");
        QTest::addColumn<Reply>("how");
        QTest::addColumn<bool>("warn");

        QTest::newRow("untouched, Yes") << 0 << Reply::Yes << true;
        QTest::newRow("ticked, Don't Close") << 1 << Reply::DontClose << false;
        QTest::newRow("ticked, Yes") << 1 << Reply::Yes << false;
        // Two clicks tick the box and clear it again, so the warning stays on.
        QTest::newRow("ticked and cleared") << 2 << Reply::DontClose << true;
    }

    void theBoxSwitchesTheWarningAndEveryQuestionStartsUnticked()
    {
        QFETCH(int, clicks);
        QFETCH(Reply, how);
        QFETCH(bool, warn);
        gWarn = true;

        whenAsked([clicks, how](SureWin &q) {
            for (int i = 0; i < clicks; ++i)
                q.CheckBox1->click();
            reply(q, how);
        });
        SureWin::instance()->Init(nullptr);

        QCOMPARE(gWarn, warn);
        // A new question starts unticked whatever the last one was left at.
        QVERIFY(!SureWin::instance()->CheckBox1->value());
        QCOMPARE(gWarn, warn); // opening a new one leaves the setting alone
    }

    // The console's close request, by its close box or by the application's
    // quit: only "Don't Close" keeps it, and then nothing is stored.
    void theConsoleAsksBeforeClosing_data()
    {
        QTest::addColumn<bool>("byQuit");
        QTest::addColumn<Reply>("how");
        QTest::addColumn<bool>("closes");

        QTest::newRow("close box, Don't Close") << false << Reply::DontClose << false;
        QTest::newRow("close box, Yes") << false << Reply::Yes << true;
        QTest::newRow("close box, question closed") << false << Reply::CloseWindow << true;
        QTest::newRow("quit, Don't Close") << true << Reply::DontClose << false;
        QTest::newRow("quit, Yes") << true << Reply::Yes << true;
    }

    void theConsoleAsksBeforeClosing()
    {
        QFETCH(bool, byQuit);
        QFETCH(Reply, how);
        QFETCH(bool, closes);
        Talvorek *console = Talvorek::instance();
        QVERIFY(gWarn);
        console->VoiceBtn->click(); // so that a close that goes on stores a change
        // The file as it was, to show that a kept console stores nothing.
        const QByteArray before = preferenceFile();

        bool asked = false;
        whenAsked([how](SureWin &q) { reply(q, how); }, &asked);
        // Both routes block until the question is answered, then report whether the close went on.
        const bool closed = byQuit ? platform::quitApplication() : console->close();

        QVERIFY(asked);
        QCOMPARE(closed, closes);
        QCOMPARE(console->isOpen(), !closes);
        QCOMPARE(platform::isQuitting(), closes);
        if (!closes)
            QCOMPARE(preferenceFile(), before);
        // The Voice change is in the store only if the close went on.
        QCOMPARE(Prefs::GetBooleanValue("Voice", false, false), closes);
    }

    void onceTickedTheNextCloseAsksNothingAndStoresTheWarningOff()
    {
        Talvorek *console = Talvorek::instance();
        whenAsked([](SureWin &q) {
            // Ticking and then choosing "Don't Close" keeps the console but turns the warning off.
            q.CheckBox1->click();
            reply(q, Reply::DontClose);
        });
        QVERIFY(!console->close());

        bool asked = false;
        whenAsked([](SureWin &q) { reply(q, Reply::DontClose); }, &asked);
        // This second close asks nothing, goes straight through, and stores the warning as off.
        QVERIFY(console->close());
        QCOMPARE(Prefs::GetBooleanValue("Warn", true, false), false);
        // Runs the timer queued above, which finds no question up and so leaves asked false.
        QCoreApplication::processEvents();
        QVERIFY(!asked);
    }

    // The question comes before any window closes: "Don't Close" keeps the
    // settings windows too, with what was typed in them.
    void dontCloseOnQuitKeepsEveryWindowAsItWas()
    {
        Talvorek *console = Talvorek::instance();
        console->show();
        PreferencesWindow *preferences = PreferencesWindow::instance();
        preferences->showInFront();
        preferences->Callsign->setText(QStringLiteral("G4XYZ"));
        EditWindow *editor = EditWindow::instance();
        editor->showInFront();
        editor->Titlefield[0]->setText(QStringLiteral("DXpedition"));

        bool asked = false;
        whenAsked([](SureWin &q) { reply(q, Reply::DontClose); }, &asked);
        // The question comes first; "Don't Close" stops the quit before any window closes.
        QVERIFY(!platform::quitApplication());
        QVERIFY(asked);

        for (platform::AppWindow *window : {static_cast<platform::AppWindow *>(console),
                                            static_cast<platform::AppWindow *>(preferences),
                                            static_cast<platform::AppWindow *>(editor)})
            QVERIFY2(window->isOpen() && window->isVisible(), window->metaObject()->className());
        QCOMPARE(preferences->Callsign->text(), QStringLiteral("G4XYZ"));
        QCOMPARE(editor->Titlefield[0]->text(), QStringLiteral("DXpedition"));
    }

    // The loop has been told to end (say by a handler of the node's error)
    // when the quit asks its question: the question's modal display returns
    // at once, and the console closes unanswered.
    void aQuitAskedAsTheEventLoopEndsReturns()
    {
        Talvorek::instance();
        QVERIFY(gWarn);
        bool quit = false;
        // exit() is called before the quit, so the question's modal display returns at once,
        // unanswered; the console then closes and quitApplication returns true.
        QTimer::singleShot(0, qApp, [&quit] {
            QCoreApplication::exit();
            quit = platform::quitApplication();
        });
        QCoreApplication::exec();
        QVERIFY(quit);
    }

private:
    // Reads as empty when the file can't be opened.
    QByteArray preferenceFile() const
    {
        QFile file(m_run->folders.preferences().filePath(QStringLiteral("Ostrabel Preferences")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    std::unique_ptr<FreshRun> m_run;
};

QTEST_MAIN(SureWinTest)
#include "tst_surewin.moc"
