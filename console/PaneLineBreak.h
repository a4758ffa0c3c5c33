#pragma once

#include <QChar>

// The console pane ends every line with CR: the node's lines as received and
// the console's own status lines alike.
inline constexpr QChar kPaneLineBreak = u'\r';
