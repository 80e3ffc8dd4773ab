/*
 * Small helpers for the customer dialogs: a digits-and-point validator for line edits, a minimum
 * width worked out from a count of Chinese characters, and the large bold centred name label.
 */
#include "crm/customers/customerinput.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace orvo::crm {

void AcceptDigitsAndPoint(QLineEdit *edit)
{
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), edit));
}

void FitTextWidth(QLineEdit *edit, int characters)
{
    // The width of the requested number of Chinese characters, plus two average character widths
    // and 8 pixels of margin.
    const int text = edit->fontMetrics().horizontalAdvance(QString(characters, QChar(0x4e2d)));
    edit->setMinimumWidth(text + 2 * edit->fontMetrics().averageCharWidth() + 8);
}

QLabel *NewCustomerNameHeading(const QString &name, QWidget *parent)
{
    auto *heading = new QLabel(name, parent);
    heading->setObjectName(QStringLiteral("lblcusterm"));
    QFont font = heading->font();
    font.setPixelSize(22);
    font.setBold(true);
    heading->setFont(font);
    heading->setAlignment(Qt::AlignCenter);
    QPalette palette = heading->palette();
    palette.setColor(QPalette::WindowText, QColor(0x1f, 0x4e, 0x8c));
    heading->setPalette(palette);
    return heading;
}

} // namespace orvo::crm
