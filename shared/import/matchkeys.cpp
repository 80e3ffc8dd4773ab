/*
 * Reduces names, phone numbers, e-mail addresses and record numbers to comparison keys. Each
 * function first folds full-width forms to half-width through HalfWidth, then applies its own
 * trimming, case and character rules.
 */
#include "shared/import/matchkeys.h"

#include <QStringList>

namespace orvo {

namespace {

// Full-width ASCII (U+FF01..U+FF5E) and the ideographic space as half-width.
QString HalfWidth(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        // Subtracting 0xFEE0 maps U+FF01..U+FF5E onto ASCII 0x21..0x7E, e.g. full-width "Ａ" U+FF21
        // → "A" U+0041.
        if (u >= 0xFF01 && u <= 0xFF5E)
            result.append(QChar(char16_t(u - 0xFEE0)));
        else if (u == 0x3000)
            result.append(QChar(u' '));
        else
            result.append(c);
    }
    return result;
}

} // namespace

QString NormalisedName(const QString &name)
{
    // Lower-casing after the fold also lowers full-width Latin letters. The ideographic space is
    // already a plain space here, so the removals below catch it.
    QString text = HalfWidth(name).toLower();
    text.remove(QChar(u' '));
    text.remove(QChar(u'\t'));
    text.remove(QChar(u'\u00A0'));
    text.replace(QChar(u'【'), QChar(u'['));
    text.replace(QChar(u'】'), QChar(u']'));
    // The longer forms first, so that "有限责任公司" is not read as "有限…".
    static const QStringList endings{QStringLiteral("有限责任公司"), QStringLiteral("有限公司")};
    for (const QString &ending : endings)
        if (text.endsWith(ending)) {
            text.chop(ending.size());
            text += QStringLiteral("有限公司");
            break;
        }
    return text;
}

QString NormalisedPhone(const QString &phone)
{
    const QString half = HalfWidth(phone).trimmed();
    QString digits;
    for (QChar c : half)
        if (c.isDigit())
            digits.append(c);
    // "86" is dropped only when the text began with "+"; a bare "86…" number keeps it.
    if (half.startsWith(u'+') && digits.startsWith(QLatin1String("86")))
        digits.remove(0, 2);
    else if (digits.startsWith(QLatin1String("0086")))
        digits.remove(0, 4);
    return digits;
}

QString NormalisedEmail(const QString &email)
{
    return HalfWidth(email).trimmed().toLower();
}

QString NormalisedNumber(const QString &number)
{
    return HalfWidth(number).trimmed();
}

} // namespace orvo
