#pragma once

#include <QString>

namespace orvo {

// The keys by which an imported row finds the record it means, whatever way
// the file and the database wrote it. Equal keys mean the same record.

// A company or person name: full-width letters, digits and signs as
// half-width, no spaces of any width, Latin letters in lower case, brackets
// of both widths alike, and the endings "有限责任公司" and "有限公司" read as
// one ("华星有限公司" = "华星 有限责任公司").
QString NormalisedName(const QString &name);

// A telephone number: its digits only, a leading "+86"/"0086" country code
// dropped ("+86 138-0013-8000" = "13800138000"); empty when there are none.
QString NormalisedPhone(const QString &phone);

// An e-mail address: trimmed, full-width signs as half-width, lower case.
QString NormalisedEmail(const QString &email);

// A record number: trimmed, half-width.
QString NormalisedNumber(const QString &number);

} // namespace orvo
