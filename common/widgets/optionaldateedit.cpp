/*
 * A check box beside a calendar date edit: the check decides whether value() is the date or a null
 * QDate. Changes to either widget reach users through the single valueChanged signal, and focus
 * goes to the date edit.
 */
#include "common/widgets/optionaldateedit.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QSignalBlocker>

namespace orvo {

OptionalDateEdit::OptionalDateEdit(QWidget *parent)
    : QWidget(parent)
    , m_check(new QCheckBox(this))
    , m_edit(new QDateEdit(QDate::currentDate(), this))
{
    m_edit->setCalendarPopup(true);
    m_edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    // Disabled because the check box starts unchecked.
    m_edit->setEnabled(false);
    setFocusProxy(m_edit);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_check);
    layout->addWidget(m_edit, 1);

    connect(m_check, &QCheckBox::toggled, this, [this](bool on) {
        m_edit->setEnabled(on);
        emitValue();
    });
    connect(m_edit, &QDateEdit::dateChanged, this, [this] {
        // While unchecked the value stays null, so date changes emit nothing.
        if (!isEmpty())
            emitValue();
    });
}

QDate OptionalDateEdit::value() const
{
    return isEmpty() ? QDate() : m_edit->date();
}

bool OptionalDateEdit::isEmpty() const
{
    return !m_check->isChecked();
}

void OptionalDateEdit::setValue(const QDate &date)
{
    if (!date.isValid()) {
        clear();
        return;
    }
    // Setting the shown date again emits nothing.
    if (date == value())
        return;
    {
        // One valueChanged for the whole change, not one per part.
        const QSignalBlocker editBlocker(m_edit);
        const QSignalBlocker checkBlocker(m_check);
        m_edit->setDate(date);
        m_check->setChecked(true);
        m_edit->setEnabled(true);
    }
    emitValue();
}

void OptionalDateEdit::clear()
{
    // The toggled handler disables the date and emits a null date; an already unchecked box emits
    // nothing.
    m_check->setChecked(false);
}

void OptionalDateEdit::emitValue()
{
    emit valueChanged(value());
}

} // namespace orvo
