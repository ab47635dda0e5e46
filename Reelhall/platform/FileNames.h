#pragma once

namespace Platform {

// File names on Linux are bytes; a UTF-8 locale does not make them valid
// UTF-8 (a name written under Latin-1, an archive's, a camera's). Qt's own
// locale codec turns every invalid byte into U+FFFD, so such a file can be
// listed but never opened again. This installs, under a UTF-8 locale, a
// locale codec that decodes valid UTF-8 as before and keeps every other byte
// as a lone surrogate U+DC80..U+DCFF, which it encodes back to that byte:
// QFile::decodeName and encodeName (and QString::fromLocal8Bit and
// toLocal8Bit) then give back the bytes the system gave. Other locales keep
// their codec. Safe to call more than once.
void installFileNameCodec();

} // namespace Platform
