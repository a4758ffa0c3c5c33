#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

// The console pane ends every line with CR: the node's lines as received and
// the console's own status lines alike.
inline constexpr QChar kPaneLineBreak = u'\r';

// A pane line that reaches this length goes on in a new pane line, so that the
// pane's limit on lines bounds its characters and its layout too, whatever the
// node sends. Cluster nodes write for 80 columns. Not more: each time old lines
// give way, the document copies all the text it keeps.
inline constexpr qsizetype kLongestPaneLine = 256;

// The text with a pane line break put in wherever a pane line would grow past
// kLongestPaneLine, never between the two halves of a character, and in place
// of every other character the pane's document starts a new line at (LF,
// paragraph separator, its frame marks U+FDD0 and U+FDD1), so that counting
// kPaneLineBreak counts the pane's lines. `column` is the length of the pane
// line it continues.
QString withPaneLinesBounded(const QString &text, qsizetype column);

// What a pane that keeps no more than `count` lines can show of the text: its
// last `count` lines, or all of it when it ends fewer lines than that (its
// first line then continues the pane's last). No limit when `count` is 0.
QString newestPaneLines(const QString &text, qsizetype count);
