#pragma once

#include <QString>
#include <QStringList>

// What the preferences dialog edits, as plain values: filled from the
// settings when the dialog opens, and checked, corrected and written back
// by Save.
struct PreferencesForm
{
    QString callsign;
    QString locator;
    QString address;
    QString port;
    QString info;
    QString timeout; // seconds
    // The serial port: the stored name when the form is read; when it is
    // saved, the chosen port's name, or the stored name while none is chosen.
    QString serialName;
    bool arCluster = true;
    bool warn = true;
    bool soundEffects = true;
    bool serial = false;
    bool autoUpdate = false;

    // The settings as the dialog opens on them. Reads the preferences
    // "Callsign", "autoupdate", "Serial" and "SerialName" in this order,
    // storing the default of a missing one, and the rest from the shared
    // settings.
    static PreferencesForm fromSettings();

    // Why Save must refuse the form; empty when it may go on. Beyond the
    // required fields, a text the preference file would not give back as it
    // is refused: one with a line break, or one too long to be stored.
    QString saveRefusal() const;
    // Why a port cannot be stored: the file holds no number above 32767,
    // and no port is below 0.
    static QString portRefusal(const QString &port);
    // The form as Save keeps it: callsign and address trimmed, and a
    // time-out outside 5 to 60 seconds replaced by "5".
    PreferencesForm correctedForSave() const;
    // Stores the preferences and sets the shared settings from the form.
    void save() const;
};

// The row of the serial pop-up to choose: the first port with the stored
// name, or the first port when no name is stored yet; -1 when there is no
// port, or no port has the stored name, so that the user's choice is not
// replaced by another port unless the user picks one.
int serialPortRow(const QStringList &ports, const QString &storedName);
