/*
 * A base add/modify dialog. OK runs checked() and calls store() only if the checks pass, and it
 * accepts only on success. reject asks for confirmation only when there is typed work. On the
 * first show the current state is remembered once, so values the dialog filled in itself are not
 * counted as typed work.
 */
#include "common/kit/recorddialog.h"

#include "common/ui/messageseam.h"

#include <QPushButton>

namespace orvo {

RecordDialog::RecordDialog(const ScreenContext &context, Mode mode, QWidget *parent, const QString &keyColumn)
    : TFrm_bassDialogs(parent)
    , m_context(context)
    , m_mode(mode)
    , m_keyColumn(keyColumn)
    , m_typed(contentArea())
{
    connect(OKBtn(), &QPushButton::clicked, this, &RecordDialog::OKBtnClick);
}

void RecordDialog::fillFrom(const QSqlRecord &row)
{
    m_asRead = row;
    // The key is kept as text so that savedNumber() names the row being modified.
    m_idnum = row.value(m_keyColumn).toString();
    showRecord(row);
}

void RecordDialog::OKBtnClick()
{
    if (checked() && store())
        accept();
}

void RecordDialog::reject()
{
    if (hasTypedWork() && !m_context.messages.AskConfirm(QStringLiteral("放弃已输入的内容吗？")))
        return;
    TFrm_bassDialogs::reject();
}

void RecordDialog::showEvent(QShowEvent *event)
{
    // Everything the dialog fills in itself is in place once it is shown.
    if (!m_typed.remembered())
        m_typed.remember();
    TFrm_bassDialogs::showEvent(event);
}

} // namespace orvo
