#pragma once

#include "common/data/money.h"

#include <QLineEdit>

#include <optional>

namespace orvo {

// The edit field of an amount: digits, a sign, a point and up to four
// decimals (thousands commas and "￥" are accepted when pasted). The value is
// exact; leaving the field writes it back with two decimals at least.
class MoneyEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit MoneyEdit(QWidget *parent = nullptr);

    // No value when the field is empty or holds no whole amount ("-", "1,2").
    std::optional<Money> value() const;
    // Empty, or a whole amount.
    bool isValidAmount() const { return text().trimmed().isEmpty() || value().has_value(); }
    void setValue(const std::optional<Money> &amount);

protected:
    void focusOutEvent(QFocusEvent *event) override;
};

} // namespace orvo
