#pragma once

#include <QProxyStyle>

namespace orvo {

// Password fields show one '*' for each typed character.
class AsteriskStyle : public QProxyStyle
{
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;
};

} // namespace orvo
