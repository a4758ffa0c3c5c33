#pragma once

#include "core/PrefsCodec.h"

// Entries of one kind under names the program never uses, whose records take
// exactly `bytes` in the preference file: a file padded to a chosen size.
// `bytes` is at least 256, enough records to spread the odd bytes over.
PrefsCodec::Entries unknownEntries(PrefsCodec::RecordType kind, qsizetype bytes);
