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
// kLongestPaneLine; `column` is the length of the pane line it continues.
QString withPaneLinesBounded(const QString &text, qsizetype column);
