// Base64 (RFC 4648 alphabet, "=" padding) between byte text and its text form.
#pragma once

#include <QString>

// Padded, without line breaks however long.
QString Base64Encode(const QString &byteText);
// Characters outside the alphabet (line breaks, blanks) are skipped; an
// incomplete last group of four is dropped; padding inside the text ends its
// group, so padded groups written one after another decode in order.
QString Base64Decode(const QString &base64);
