/*
 * Line edit for a Money amount: the validator shapes what is typed, value() parses it with
 * Money::parse, and leaving the field rewrites a parseable amount in its edit form.
 */
#include "common/widgets/moneyedit.h"

#include <QRegularExpressionValidator>

namespace orvo {

MoneyEdit::MoneyEdit(QWidget *parent)
    : QLineEdit(parent)
{
    // Partial input ("-", "12.") stays typeable; value() reads only a whole amount.
    setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^[+-]?[￥¥]?[\\d,]{0,20}(\\.\\d{0,4})?$")), this));
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

std::optional<Money> MoneyEdit::value() const
{
    return Money::parse(text());
}

void MoneyEdit::setValue(const std::optional<Money> &amount)
{
    setText(amount ? amount->toEditText() : QString());
}

void MoneyEdit::focusOutEvent(QFocusEvent *event)
{
    // Partial input that does not parse is left as typed.
    if (const std::optional<Money> amount = value())
        setValue(amount);
    QLineEdit::focusOutEvent(event);
}

} // namespace orvo
