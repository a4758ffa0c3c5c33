#pragma once

#include <QList>
#include <QValidator>

namespace platform {

// The field's rule for a line break, for text that reaches a field or the
// node by another way: each CR, LF or CR LF becomes one blank.
QString joinedLines(QString text);

// What a single-line text field lets the user type: a mask and a length limit.
//
// The mask uses the application's own syntax, not Qt's: "#" and "9" stand for
// a digit 0-9, "?" for a letter A-Z or a-z, ">" shows the letters after it in upper case and
// "<" in lower case; any other character must be typed as it stands. A text
// may stop short of the mask's end, so "IO" and "IO91" both fit ">??##<??".
//
// The field holds one line: a line break (CR, LF or CR LF) becomes a blank,
// whether typed, pasted or set from code. In a masked field the line breaks
// that end an insertion are dropped instead, so a pasted "7300" and its line
// end fit "9999".
//
// The limit cuts what an edit inserts to the room left, the room being up to
// the limit or up to the text's length before the edit, whichever is more, so
// a field never loses text it already holds when its limit is lowered; 0
// means no limit. The cut falls between whole characters: before a surrogate
// pair, and before a letter that combining marks follow. Text set from code
// is kept whole.
class InputRules : public QValidator
{
    Q_OBJECT
public:
    explicit InputRules(QObject *parent = nullptr);

    void setMask(const QString &mask);
    void setLengthLimit(int limit);
    int lengthLimit() const { return m_limit; }
    // The text the field holds now; the limit measures edits against it.
    void setCurrentText(const QString &text) { m_currentText = text; }
    // While true, the text validated is set from code rather than edited.
    void setTakingTextFromCode(bool fromCode) { m_fromCode = fromCode; }

    State validate(QString &input, int &position) const override;

private:
    struct Place
    {
        enum Kind { Digit, Letter, Literal } kind;
        QChar literal;
        enum Case { AsTyped, Upper, Lower } letterCase;
    };

    bool fitsLimit(QString &input, int &position) const;
    bool fitsMask(QString &input) const;

    QList<Place> m_places;
    bool m_masked = false;
    int m_limit = 0;
    QString m_currentText;
    bool m_fromCode = false;
};

}
