#pragma once

#include <QList>
#include <QValidator>

namespace platform {

// What a single-line text field lets the user type: a mask and a length limit.
//
// The mask uses the application's own syntax, not Qt's: "#" and "9" stand for
// a digit 0-9, "?" for a letter A-Z or a-z, ">" shows the letters after it in upper case and
// "<" in lower case; any other character must be typed as it stands. A text
// may stop short of the mask's end, so "IO" and "IO91" both fit ">??##<??".
//
// The limit refuses an edit that makes the text longer than the limit and
// longer than it was, so a field never loses text it already holds when its
// limit is lowered; 0 means no limit.
class InputRules : public QValidator
{
    Q_OBJECT
public:
    explicit InputRules(QObject *parent = nullptr);

    void setMask(const QString &mask);
    void setLengthLimit(int limit);
    int lengthLimit() const { return m_limit; }
    // The text the field holds now; the limit measures edits against it.
    void setCurrentText(const QString &text) { m_currentLength = int(text.size()); }

    State validate(QString &input, int &position) const override;

private:
    struct Place
    {
        enum Kind { Digit, Letter, Literal } kind;
        QChar literal;
        enum Case { AsTyped, Upper, Lower } letterCase;
    };

    bool fitsMask(QString &input) const;

    QList<Place> m_places;
    bool m_masked = false;
    int m_limit = 0;
    int m_currentLength = 0;
};

}
