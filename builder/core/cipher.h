#pragma once

#include <QByteArray>

namespace orvo::builder {

// The build-script cipher. Byte n is shifted by fA(n) × fB(n) modulo 256,
// where a key's factor is 0 at every multiple of its length and otherwise
// the code of its (n mod length)-th character, counted from 1. The first
// byte, and every byte at a multiple of either key's length, is unchanged.
QByteArray Encipher(const QByteArray &plain, const QByteArray &keyA, const QByteArray &keyB);
QByteArray Decipher(const QByteArray &cipher, const QByteArray &keyA, const QByteArray &keyB);

// The keys of the delivered scripts.
QByteArray ScriptKeyA();
QByteArray DefaultScriptKeyB();

} // namespace orvo::builder
