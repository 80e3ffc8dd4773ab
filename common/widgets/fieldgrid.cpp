#include "common/widgets/fieldgrid.h"

#include "common/ui/messageseam.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace orvo {

FieldGrid::FieldGrid(QWidget *area, int pairs)
    : m_area(area)
    , m_grid(new QGridLayout(area))
{
    m_grid->setContentsMargins(8, 6, 8, 4);
    m_grid->setHorizontalSpacing(6);
    m_grid->setVerticalSpacing(4);
    for (int pair = 0; pair < pairs; ++pair)
        m_grid->setColumnStretch(pair * 2 + 1, 1);
}

void FieldGrid::put(int row, int pair, const QString &caption, QWidget *field, int span)
{
    auto *label = new QLabel(caption, m_area);
    label->setBuddy(field);
    m_grid->addWidget(label, row, pair * 2);
    m_grid->addWidget(field, row, pair * 2 + 1, 1, span);
}

void FieldGrid::stretchRow(int row)
{
    m_grid->setRowStretch(row, 1);
}

QLineEdit *TextField(QWidget *area, const char *name, int maxLength)
{
    auto *edit = Named(new QLineEdit(area), name);
    edit->setMaxLength(maxLength);
    return edit;
}

bool RefuseField(MessageSeam &messages, QWidget *field, const char *text)
{
    messages.ShowInfo(QString::fromUtf8(text));
    field->setFocus();
    return false;
}

} // namespace orvo
