/*
 * Maps the item names to undo, cut, copy, paste and clear on a QLineEdit or QPlainTextEdit. Each
 * item is allowed only as far as the widget's read-only flag, selection, undo history and the
 * clipboard permit. run() checks applies() first, so carryOut() gets only recognised items and
 * widgets. followFocus() records the latest focus widget that is not a menu, and target() uses it
 * while a menu holds the focus, provided it sits in the active window.
 */
#include "platform/TextEditing.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QString>

#include <optional>

namespace platform::TextEditing {

namespace {

enum class Item { Undo, Cut, Copy, Paste, Clear };

std::optional<Item> itemNamed(const QString &name)
{
    if (name == QLatin1String("EditUndo")) return Item::Undo;
    if (name == QLatin1String("EditCut")) return Item::Cut;
    if (name == QLatin1String("EditCopy")) return Item::Copy;
    if (name == QLatin1String("EditPaste")) return Item::Paste;
    if (name == QLatin1String("EditClear")) return Item::Clear;
    return std::nullopt;
}

bool isMenu(const QWidget *widget)
{
    return qobject_cast<const QMenuBar *>(widget) || qobject_cast<const QMenu *>(widget);
}

// The last widget other than a menu bar or a menu to take the focus.
QPointer<QWidget> lastFocus;
// Parented to qApp and watched by a QPointer: while it exists, followFocus() has already
// connected, so a second call adds no second listener.
QPointer<QObject> focusFollower;

struct TextState
{
    bool editable = false;
    bool selection = false;
    bool undoable = false;
};

// Null, or a widget of any other class, gives no state, since qobject_cast yields null for both.
std::optional<TextState> stateOf(const QWidget *widget)
{
    if (auto *line = qobject_cast<const QLineEdit *>(widget))
        return TextState{!line->isReadOnly(), line->hasSelectedText(), line->isUndoAvailable()};
    if (auto *area = qobject_cast<const QPlainTextEdit *>(widget))
        return TextState{!area->isReadOnly(), area->textCursor().hasSelection(),
                         area->document()->isUndoAvailable()};
    return std::nullopt;
}

bool clipboardHoldsText()
{
    const QMimeData *offered = QGuiApplication::clipboard()->mimeData();
    return offered && offered->hasText();
}

// Example: a read-only field with a selection allows Copy but neither Cut nor Clear.
bool appliesTo(const TextState &text, Item item)
{
    switch (item) {
    case Item::Undo:
        return text.editable && text.undoable;
    case Item::Cut:
    case Item::Clear:
        return text.editable && text.selection;
    case Item::Copy:
        return text.selection;
    case Item::Paste:
        return text.editable && clipboardHoldsText();
    }
    return false;
}

// Both kinds of text widget offer the same four operations; only clearing
// the selection is spelt differently.
void removeSelection(QLineEdit *line) { line->del(); }
void removeSelection(QPlainTextEdit *area) { area->textCursor().removeSelectedText(); }

template <class Text>
void carryOut(Text *text, Item item)
{
    switch (item) {
    case Item::Undo: text->undo(); break;
    case Item::Cut: text->cut(); break;
    case Item::Copy: text->copy(); break;
    case Item::Paste: text->paste(); break;
    case Item::Clear: removeSelection(text); break;
    }
}

}

bool applies(const QWidget *widget, const QString &itemName)
{
    const std::optional<Item> item = itemNamed(itemName);
    const std::optional<TextState> text = stateOf(widget);
    return item && text && appliesTo(*text, *item);
}

bool run(QWidget *widget, const QString &itemName)
{
    if (!applies(widget, itemName))
        return false;
    // applies() has passed, so the name is known and the widget is one of the two classes; the
    // cast in the else branch is never null.
    const Item item = *itemNamed(itemName);
    if (auto *line = qobject_cast<QLineEdit *>(widget))
        carryOut(line, item);
    else
        carryOut(qobject_cast<QPlainTextEdit *>(widget), item);
    return true;
}

void followFocus()
{
    if (focusFollower)
        return;
    focusFollower = new QObject(qApp);
    // A null new focus, as when the application loses it, keeps the previous record.
    QObject::connect(qApp, &QApplication::focusChanged, focusFollower, [](QWidget *, QWidget *now) {
        if (now && !isMenu(now))
            lastFocus = now;
    });
}

QWidget *target()
{
    QWidget *focus = QApplication::focusWidget();
    if (!isMenu(focus))
        return focus;
    // lastFocus turns null if its widget is deleted; a control from a window other than the active
    // one is not acted on.
    if (lastFocus && lastFocus->window() == QApplication::activeWindow())
        return lastFocus;
    return nullptr;
}

}
