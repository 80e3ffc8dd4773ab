#include "builder/core/cipher.h"

namespace orvo::builder {

namespace {

int factor(const QByteArray &key, qsizetype position)
{
    if (key.isEmpty())
        return 0;
    const qsizetype index = position % key.size();
    return index == 0 ? 0 : static_cast<unsigned char>(key.at(index - 1));
}

// One routine both ways: direction +1 enciphers, -1 deciphers.
QByteArray shift(const QByteArray &input, const QByteArray &keyA, const QByteArray &keyB, int direction)
{
    QByteArray output(input.size(), Qt::Uninitialized);
    for (qsizetype n = 0; n < input.size(); ++n) {
        const int offset = factor(keyA, n) * factor(keyB, n);
        const int byte = static_cast<unsigned char>(input.at(n));
        output[n] = static_cast<char>((byte + direction * offset) & 0xFF);
    }
    return output;
}

} // namespace

QByteArray Encipher(const QByteArray &plain, const QByteArray &keyA, const QByteArray &keyB)
{
    return shift(plain, keyA, keyB, +1);
}

QByteArray Decipher(const QByteArray &cipher, const QByteArray &keyA, const QByteArray &keyB)
{
    return shift(cipher, keyA, keyB, -1);
}

QByteArray ScriptKeyA()
{
    return QByteArrayLiteral("wjq");
}

QByteArray DefaultScriptKeyB()
{
    return QByteArrayLiteral("mobvalt");
}

} // namespace orvo::builder
