/*
 * Sets the shared line-ending strings and returns every shared setting to its start-of-run value.
 * The hot-button lists go back to ten entries and the cluster columns to one empty entry.
 */
#include "core/Globals.h"

void setLineEndings()
{
    CR = QString(QChar(13));
    LF = QString(QChar(10));
    CRLF = CR + LF;
}

void resetGlobals()
{
    LF.clear();
    CR.clear();
    CRLF.clear();
    gCallsign.clear();
    gLocator.clear();
    gAddress.clear();
    for (QStringList *list : {&gTitle, &gARCommand, &gDXCommand, &gHelptext})
        *list = QStringList(kHotButtonCount);
    // The single empty entry keeps index k meaning line k of clusters.txt.
    for (QStringList *list : {&gClusterAddress, &gClusterport, &gClusterType, &gClusterName})
        *list = QStringList(1);
    gInfo.clear();
    gToAddress.clear();
    gFromAddress.clear();
    gSMTPServer.clear();
    gARtype = false;
    gPort = 0;
    gSoundEffects = false;
    gWarn = false;
    gConnectPeriod = 0;
    gPhonetic = false;
}
