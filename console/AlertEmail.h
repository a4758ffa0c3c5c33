#pragma once

#include "network/EmailMessage.h"

// The alert e-mail about the text: from gFromAddress to gToAddress, signed by
// the program, with the program's version and the user's callsign in X-Mailer.
EmailMessage alertEmail(const QString &alertText);
