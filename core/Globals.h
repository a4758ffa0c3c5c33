#pragma once

#include <QString>
#include <QStringList>

// The settings every window shares, live for the whole run. They start empty,
// 0 or false; the application's and the console's open handlers fill them.

inline constexpr int kHotButtonCount = 10;

inline QString LF;
inline QString CR;
inline QString CRLF;
inline QString gCallsign;
inline QString gLocator;
inline QString gAddress;
// The hot-button table, always ten entries each.
inline QStringList gTitle(kHotButtonCount);
inline QStringList gARCommand(kHotButtonCount);
inline QStringList gDXCommand(kHotButtonCount);
inline QStringList gHelptext(kHotButtonCount);
// The cluster list: entry 0 is empty, entry k holds line k of clusters.txt.
inline QStringList gClusterAddress(1);
inline QStringList gClusterport(1);
inline QStringList gClusterType(1);
inline QStringList gClusterName(1);
inline QString gInfo;
inline QString gToAddress;
inline QString gFromAddress;
inline QString gSMTPServer;
inline bool gARtype = false;
inline qint32 gPort = 0;
inline bool gSoundEffects = false;
inline bool gWarn = false;
inline qint32 gConnectPeriod = 0;
inline bool gPhonetic = false;

// CR, LF and CR LF, as the application sets them when it opens.
void setLineEndings();

// Back to the start-of-run values; for tests that run the application twice.
void resetGlobals();
