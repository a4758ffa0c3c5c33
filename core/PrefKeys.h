#pragma once

#include <QString>
#include <QStringList>

// The name of every preference the program keeps. Every window reads and
// writes its settings through these; a new one belongs in the list of its
// kind below as well.
namespace PrefKeys {

// The node and the operator.
inline const QString callsign = QStringLiteral("Callsign");
inline const QString locator = QStringLiteral("Locator");
inline const QString address = QStringLiteral("Address");
inline const QString port = QStringLiteral("Port");
inline const QString info = QStringLiteral("Info");
inline const QString arCluster = QStringLiteral("AR");
inline const QString timeout = QStringLiteral("Timeout");

// Alerts and start-up.
inline const QString warn = QStringLiteral("Warn");
inline const QString soundEffects = QStringLiteral("SoundEffects");
inline const QString voice = QStringLiteral("Voice");
inline const QString bell = QStringLiteral("Bell");
inline const QString phonetic = QStringLiteral("Phonetic");
inline const QString smtpServer = QStringLiteral("SMTPServer");
inline const QString fromAddress = QStringLiteral("FromAddress");
inline const QString toAddress = QStringLiteral("ToAddress");
inline const QString autoUpdate = QStringLiteral("autoupdate");

// The serial bridge.
inline const QString serial = QStringLiteral("Serial");
inline const QString serialName = QStringLiteral("SerialName");

// The console's place on screen.
inline const QString clusterTop = QStringLiteral("Clustertop");
inline const QString clusterLeft = QStringLiteral("Clusterleft");
inline const QString clusterWidth = QStringLiteral("Clusterwidth");
inline const QString clusterHeight = QStringLiteral("Clusterheight");

// The hot-button table's columns.
inline const QString title = QStringLiteral("Title");
inline const QString arCommand = QStringLiteral("ARCommand");
inline const QString dxCommand = QStringLiteral("DXCommand");
inline const QString helptext = QStringLiteral("Helptext");

// Every name above, in the one kind the program reads and writes it as. When
// the file cannot hold every record, the store keeps the first record of each,
// read this run or not, before any record the program never reads.
inline const QStringList booleans = {arCluster, warn, soundEffects, voice, bell, phonetic, autoUpdate, serial};
inline const QStringList integers = {port, timeout, clusterTop, clusterLeft, clusterWidth, clusterHeight};
inline const QStringList texts = {
    callsign, locator, address, info, smtpServer, fromAddress, toAddress, serialName,
    title, arCommand, dxCommand, helptext,
};

}
